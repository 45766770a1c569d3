// Conversions between real values and chart units (0..1), the linear maps behind them,
// and the axis bookkeeping that needs no widget.
#pragma once

struct SharedState;

#include <cstdint>

// Forward maps clamp to 0..1 and pass a NaN unchanged; inverse maps do not clamp.
double TIME2_01(const SharedState& ev, double x);
double T01_TIME(const SharedState& ev, double c);
double TEMP2_01(const SharedState& ev, double x);
double T01_TEMP(const SharedState& ev, double c);
double Q2_01(const SharedState& ev, double x);
double T01_Q(const SharedState& ev, double c);

// A range is applied only when its maximum exceeds its minimum, both are finite, and it
// is wide enough for its axis to label: at least kMinRelativeWidth of the larger bound's
// magnitude. So a scale never becomes infinite or NaN, and the marks of an axis differ in
// their first fifteen significant digits: 0.1 .. 0.10000000000000001 is refused, like an
// empty range, and so is 100 .. 100.00000000001; 0 .. 1e-300 is a range.
constexpr double kMinRelativeWidth = 1e-12;
bool rangeUsable(double min, double max);

// Chart x of row r in the current view: TIME2_01(T1[r]) or TEMP2_01(TEMP2[r]).
double rowXc(const SharedState& ev, int32_t r);
// Data x of row r in the current view: T1[r] or TEMP2[r].
double rowX(const SharedState& ev, int32_t r);
// Inverse map of the current view's x: T01_TIME or T01_TEMP.
double xcToData(const SharedState& ev, double c);
// Chart x of data x `x` in the current view, not clamped to the plot: the map of
// TIME2_01 or TEMP2_01 before it clamps, so a value off the plot says how far off it lies.
double dataToXc(const SharedState& ev, double x);

// Moves YAXISPOINTER off a vertical axis that may not be shown.
void GETYAXISPOINTER(SharedState& ev);
