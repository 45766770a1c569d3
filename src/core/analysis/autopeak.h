// The automatic peak: the row of a peak between two rows, found on the signal smoothed
// enough that its noise cannot decide it. Qt-free; works on a run's columns.
#pragma once

#include <cstdint>

#include "core/model/evaluation.h"

// The smoothing takes the rows within this many kelvin of reference temperature on each
// side of a row: wide enough to average the noise of many rows, narrow against a peak's
// width of several kelvin.
constexpr double kAutoPeakHalfWidthK = 1.0;

// The rows on each side of a row that the smoothing of rows i1..i2 (ordered) takes: those
// that cover kAutoPeakHalfWidthK at the bracket's mean step of reference temperature, at
// least 2 and at most a quarter of the bracket; a fiftieth of the bracket (at least 2)
// where the reference temperature does not move.
int32_t autoPeakHalfWindow(const RunColumns& run, int32_t i1, int32_t i2);

// The peak on rows i1..i2 (either order) of A1, the curve as measured: where the mean of
// A1 over the rows within autoPeakHalfWindow of each row (those inside the bracket) is
// highest, for a peak that rises farther above the mean level of the bracket's two ends
// than it falls below it, else lowest; the earliest of equal ones. Taken before the
// baseline is subtracted, with the level that the eye holds the curve against.
int32_t autoPeakRow(const RunColumns& run, int32_t i1, int32_t i2);
