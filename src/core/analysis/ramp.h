// The steady ramp of a run: the part where the temperature rises (or falls) at one rate,
// its heating rate as a least-squares slope and how far the temperature strays from it.
// Qt-free; used for the header of imported runs and wherever a run's rate is needed.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Rows [first, last] of the run, both included. `rate` is in temperature units per time
// unit (K/s for seconds and °C); `rmsResidual` is the root mean square of the
// temperature about the fitted line, in temperature units.
struct SteadyRamp {
    std::size_t first = 0;
    std::size_t last = 0;
    double rate = 0;
    double intercept = 0;  // the line is intercept + rate * t
    double rmsResidual = 0;
};

// Rows in the moving window whose slopes decide where the ramp is steady, and how far
// (as a fraction of their median) a window's slope may stray from the median.
constexpr std::size_t kRampWindow = 60;
constexpr double kRampTolerance = 0.05;

// The steady ramp of temperatures `temp` taken at times `t` (same length, at least 2):
// the longest run of consecutive rows whose windows of kRampWindow rows each have a
// least-squares slope within kRampTolerance of the median of all window slopes. On a tie
// the earlier run. When that stretch is shorter than one window (a heat-cool cycle of
// two nearly equal halves puts the median between the two rates), the median of the
// windows of the direction that holds more of them is taken instead. A run shorter than
// one window is fitted whole.
//
//   rows     0 1 2 ............................................. n-1
//   windows  [0..59] [1..60] ... [i..i+59] ... [j..j+59] ... [n-60..n-1]
//   steady windows i..j (consecutive)  ->  ramp rows i .. j+59
SteadyRamp steadyRamp(std::span<const double> t, std::span<const double> temp);

// Least-squares line through (t[k], temp[k]) for k in [first, last]: slope, intercept
// and the RMS residual, filled into a SteadyRamp over those rows.
SteadyRamp fitLine(std::span<const double> t, std::span<const double> temp, std::size_t first,
                   std::size_t last);

// The median of `v` (the mean of the two middle values of an even count); 0 when empty.
double medianOf(std::vector<double> v);

// The first row (from 0) whose time or temperature is no finite number, where a ramp
// cannot be fitted; the rows' count when there is none.
std::size_t firstRowNotFinite(std::span<const double> t, std::span<const double> temp);

// The span of a temperature programme of ramps and holds, for a run's header: the rows
// from the start of its first ramp to the end of its last, the ramps taken in the
// direction whose ramps cover more temperature (within 20 % of each other: that of the
// first ramp), outwards from its largest steady rate (a slope that a median over
// kRampWindow window slopes keeps) up to the first ramp the other way; holds at either
// end are left out, and the ends are the corners where the first ramp starts and the last
// one stops. A hold is a window whose slope is below kHoldFraction of that rate. `rate` is the
// median slope of the windows inside the ramps (within kRampTolerance of the steady
// slope there; never a hold, nor a window that straddles a ramp's end), in temperature
// units per time unit. A run of at most kRampWindow rows is one line fitted whole.
//
//   temp      ____/‾‾‾‾/‾‾‾‾/‾‾‾‾\____
//   span          [first ... last]        holds inside are kept, the cooling is not
struct ProgrammeSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    double rate = 0;
};

constexpr double kHoldFraction = 0.1;

ProgrammeSpan programmeSpan(std::span<const double> t, std::span<const double> temp);
