// Conversions between real values and chart units (0..1), the linear maps behind them,
// and the axis bookkeeping that needs no widget.
#pragma once

#include <cstdint>

// Forward maps clamp to 0..1 and pass a NaN unchanged; inverse maps do not clamp.
double TIME2_01(double x);
double T01_TIME(double c);
double TEMP2_01(double x);
double T01_TEMP(double c);
double Q2_01(double x);
double T01_Q(double c);

// A range is applied only when its maximum exceeds its minimum and both are finite,
// so a scale never becomes infinite or NaN.
bool rangeUsable(double min, double max);

// Chart x of row r in the current view: TIME2_01(T1[r]) or TEMP2_01(TEMP2[r]).
double rowXc(int32_t r);
// Data x of row r in the current view: T1[r] or TEMP2[r].
double rowX(int32_t r);
// Inverse map of the current view's x: T01_TIME or T01_TEMP.
double xcToData(double c);

// Moves YAXISPOINTER off a vertical axis that may not be shown.
void GETYAXISPOINTER();
