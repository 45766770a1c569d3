// Specific heat by the sapphire ratio method (ASTM E1269, ISO 11357-4): three runs of one
// temperature programme (a blank with empty crucibles, sapphire, the sample) give
//   c_p(T) = c_p,sap(T) · (m_sap / m) · (S − S_blank) / (S_sap − S_blank)
// on a ramp, or, for a stepped programme, each step's c_p from its enthalpy against
// sapphire's over the same step. Qt-free; the runs are values, nothing global is read.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct Run;

// The range of the sapphire polynomial, in kelvin.
constexpr double kSapphireLowK = 100;
constexpr double kSapphireHighK = 1200;

// Specific heat of sapphire (α-Al2O3) in J/(g K) at `kelvin`, from the ISO 11357-4
// polynomial Σ A_i x^i, x = (T/K − 650)/550, i = 0…10; nothing outside 100–1200 K.
std::optional<double> sapphireCp(double kelvin);

// The mean of sapphireCp over [fromK, toK] (either order), as the enthalpy of a step over
// its span needs it; nothing when either end lies outside the polynomial's range.
std::optional<double> sapphireMeanCp(double fromK, double toK);

// One part of a temperature programme: rows [first, last] of a run, both included.
struct ProgrammeSegment {
    enum class Kind { Hold, Heating, Cooling };
    Kind kind = Kind::Hold;
    std::size_t first = 0;
    std::size_t last = 0;
};

// The programme that temperatures `temp` at times `t` follow, as holds and ramps: each
// row's slope is the least-squares slope of the kRampWindow rows around it; the rate is
// the median slope of the rows beyond half the largest one; a row is heating above half
// that rate, cooling below minus half of it, and a hold in between. Half a window's slope
// is reached at a corner, so the segments change there. Stretches shorter than half a
// window join the segment before them.
//
//   temp   ‾‾‾‾‾/‾‾‾‾‾/‾‾‾‾‾      ____/‾‾‾‾‾‾‾
//   kinds  H    R H   R H         H   R  H
struct TemperatureProgramme {
    std::vector<ProgrammeSegment> segments;
    double rate = 0;  // temperature units per time unit
};
TemperatureProgramme temperatureProgramme(std::span<const double> t, std::span<const double> temp);

// The fraction of a ramp's time left out at its start (the signal settles after the
// heating starts) and at its end (and as it stops), for the table of a single ramp.
constexpr double kSettleStart = 0.10;
constexpr double kSettleEnd = 0.05;
// The signals of a single ramp are averaged over this many kelvin (half before, half
// after each row) before they are divided.
constexpr double kSmoothKelvin = 2;
// Start, end and rate of two runs' ramps may differ by this fraction (of the ramp's
// temperature span for start and end, of its rate for the rate).
constexpr double kProgrammeTolerance = 0.01;

// One row of a single ramp's table.
struct CpRow {
    double time = 0;         // s, of the sample's row
    double temperature = 0;  // the sample's temperature, °C
    double cp = 0;           // J/(g K)
    double sapphireCp = 0;   // c_p,sap at that temperature, J/(g K)
    // The signals used, each referred to its own isothermal levels and averaged over
    // kSmoothKelvin; the blank and sapphire at the sample's temperature. The runs' unit.
    double sample = 0, sapphire = 0, blank = 0;
};

// One step of a stepped programme.
struct CpStep {
    double from = 0, to = 0;  // the sample's hold temperatures before and after, °C
    double temperature = 0;   // their mean, °C
    double cp = 0;            // J/(g K), the mean over the step
    double sapphireCp = 0;    // the mean of c_p,sap over the step, J/(g K)
    // The areas of the signals above their isothermal levels over the step, from the
    // start of its ramp to the middle of the hold after it: the runs' unit times s.
    double sample = 0, sapphire = 0, blank = 0;
};

// The three runs in the order the ratio takes them.
enum class CpRole { Blank, Sapphire, Sample };
const char* cpRoleName(CpRole role);  // "blank", "sapphire", "sample"

struct CpOutcome {
    // Empty when c_p was found; else why not, in a sentence that names the run.
    std::string refusal;
    // The run whose mass is missing (a mass of 0 is no mass), when that is the refusal.
    std::optional<CpRole> missingMass;
    bool stepped = false;        // more than one ramp: the steps hold the result
    std::vector<CpRow> rows;     // a single ramp
    std::vector<CpStep> steps;   // a stepped programme
    double rate = 0;             // the sample's heating rate, K/min
    std::size_t ramps = 0;       // ramps of the programme
    std::size_t holds = 0;       // holds of the programme

    bool ok() const { return refusal.empty(); }
};

// c_p of `sample` from `blank` and `sapphire`, with the masses in mg (the sample's and
// the sapphire's). The programme is read from each run's reference temperature; every
// run needs a hold before and after each ramp, all ramps heating; the signals are
// referred to the holds' levels (the mean of each hold's second half, joined by a line
// in time) and aligned on the sample temperature. Refused, with the reason, when a mass
// is not above 0, the units differ, the programmes differ by more than
// kProgrammeTolerance, the sapphire's signal is not beyond the blank's, or a temperature
// lies outside the sapphire polynomial's range.
CpOutcome specificHeat(const Run& blank, const Run& sapphire, const Run& sample, double sapphireMass,
                       double sampleMass);

// The mean c_p of the rows (or steps) whose temperature lies in [from, to] °C (either
// order), and how many there were; nothing when none does.
struct CpMean {
    double cp = 0;
    std::size_t count = 0;
};
std::optional<CpMean> meanCp(const CpOutcome& outcome, double from, double to);
