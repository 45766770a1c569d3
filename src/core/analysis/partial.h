// Partial areas: the running area of a peak and the fraction of it reached, α, row by row,
// by the left rectangle rule the peak area uses. Qt-free; works on columns indexed by row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/evaluation.h"

// The running area of (y - base) over time t on rows i1..i2 (i1 <= i2) into `area`:
// area[i1] = 0 and area[i + 1] = area[i] + (t[i + 1] - t[i])·(y[i] - base[i]), the sum
// the peak area forms, in its order; without `base` the baseline is 0 and area[i2] is the
// peak area to the last bit.
void runningArea(const X_VECTOR& t, const X_VECTOR& y, const X_VECTOR* base, int32_t i1,
                 int32_t i2, X_VECTOR& area);

// One row of the fraction reached: sample temperature (°C), time (s) and α (0 at the lower
// limit, 1 at the upper one).
struct PartialRow {
    double temp = 0, time = 0, alpha = 0;
    bool operator==(const PartialRow&) const = default;
};

// α on rows i1..i2 (either order) of a curve y whose baseline is subtracted; empty when
// the rows are one or the whole area is 0 or not finite.
std::vector<PartialRow> partialAreas(const X_VECTOR& t, const X_VECTOR& temp, const X_VECTOR& y,
                                     int32_t i1, int32_t i2);
// The same with the running area summed into the caller's working column (its rows i1..i2
// are overwritten): a caller that takes α again and again keeps one column for it instead
// of a fresh one for each call.
std::vector<PartialRow> partialAreas(const X_VECTOR& t, const X_VECTOR& temp, const X_VECTOR& y,
                                     int32_t i1, int32_t i2, X_VECTOR& running);

// The rows as CSV: a header "temperature,time,alpha" and one line per row, each number the
// shortest text that reads back to the same double, "." as decimal point, CR LF line ends.
std::string partialCsv(const std::vector<PartialRow>& rows);
// One row's "temperature,time,alpha" without the line end, as partialCsv writes it.
void appendPartialFields(std::string& out, const PartialRow& row);

// The axes of a plot of α against sample temperature in chart units (c = v·scale + offset):
// the rows' temperature range across the plot, α from -0.05 to 1.05 up it.
struct PartialAxes {
    double tempScale = 1, tempOffset = 0;
    double alphaScale = 1, alphaOffset = 0;
};
PartialAxes partialAxes(const std::vector<PartialRow>& rows);
// The rows as points of that plot, in chart units: {x, y} per row.
std::vector<std::array<double, 2>> partialChartPoints(const std::vector<PartialRow>& rows,
                                                      const PartialAxes& axes);
