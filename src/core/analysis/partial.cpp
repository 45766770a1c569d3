// Partial areas: the running area and the fraction α reached, row by row.
#include "core/analysis/partial.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "core/model/vectorstate.h"

// Sums a signal over time and turns the running sums into the fraction of the area reached, ready
// as CSV text or chart points. partialAreas fills a scratch column through runningArea and divides
// each entry by the last one. partialCsv formats the rows, while partialChartPoints maps them with
// the scales that partialAxes must first have taken from the same rows.
void runningArea(const X_VECTOR& t, const X_VECTOR& y, const X_VECTOR* base, int32_t i1,
                 int32_t i2, X_VECTOR& area)
{
    clearUpperVectorState();
    double summ = 0;
    area[i1] = 0;
    // Each interval takes the signal at its left end, so the last row's signal does not count.
    // Times 0, 1, 3 with signals 2, 4, 9 give areas 0, 2, 10, and hence α of 0, 0.2 and 1.
    for (int32_t i = i1; i <= i2 - 1; ++i) {
        const double v = base ? y[i] - (*base)[i] : y[i];
        summ = summ + (t[i + 1] - t[i]) * v;
        area[i + 1] = summ;
    }
}

std::vector<PartialRow> partialAreas(const X_VECTOR& t, const X_VECTOR& temp, const X_VECTOR& y,
                                     int32_t i1, int32_t i2)
{
    // The work column is overwritten from i1 to i2; callers needing its contents should pass a
    // column of their own.
    return partialAreas(t, temp, y, i1, i2, *workColumn());
}

std::vector<PartialRow> partialAreas(const X_VECTOR& t, const X_VECTOR& temp, const X_VECTOR& y,
                                     int32_t i1, int32_t i2, X_VECTOR& running)
{
    if (i1 > i2) std::swap(i1, i2);
    std::vector<PartialRow> rows;
    if (i1 < 1 || i1 == i2 || i2 > kCapacity) return rows;
    runningArea(t, y, nullptr, i1, i2, running);
    const double whole = running[i2];
    // Without a finite, nonzero total there is no fraction to form, and the caller gets no rows. A
    // negative total is fine, as the signs cancel in the division.
    if (whole == 0 || !std::isfinite(whole)) return rows;
    rows.reserve(static_cast<std::size_t>(i2 - i1 + 1));
    // + 0.0 turns the -0 of a negative peak's first row into 0.
    for (int32_t i = i1; i <= i2; ++i) rows.push_back({temp[i], t[i], running[i] / whole + 0.0});
    return rows;
}

void appendPartialFields(std::string& out, const PartialRow& row)
{
    // The shortest text that reads back to the same double; "." whatever the locale.
    const auto number = [&out](double v) {
        // The shortest form of a double takes at most 24 characters, so 32 always suffice.
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out.append(buf, end);
    };
    number(row.temp);
    out += ',';
    number(row.time);
    out += ',';
    number(row.alpha);
}

std::string partialCsv(const std::vector<PartialRow>& rows)
{
    std::string out = "temperature,time,alpha\r\n";
    for (const PartialRow& r : rows) {
        appendPartialFields(out, r);
        out += "\r\n";
    }
    return out;
}

PartialAxes partialAxes(const std::vector<PartialRow>& rows)
{
    PartialAxes axes;
    double lo = 0, hi = 1;
    if (!rows.empty()) {
        lo = hi = rows.front().temp;
        for (const PartialRow& r : rows) {
            lo = std::min(lo, r.temp);
            hi = std::max(hi, r.temp);
        }
    }
    // Rows all at one temperature get an axis 1 degree wide instead of a division by zero.
    if (!(hi > lo)) hi = lo + 1;
    // Temperatures from 50 to 250 give scale 0.005 and offset −0.25, so the ends map to 0 and 1.
    axes.tempScale = 1 / (hi - lo);
    axes.tempOffset = -lo * axes.tempScale;
    // The α axis runs from −0.05 to 1.05, which puts α = 0 at about 0.045 and α = 1 at about
    // 0.955, clear of the edges.
    axes.alphaScale = 1 / 1.1;
    axes.alphaOffset = 0.05 / 1.1;
    return axes;
}

std::vector<std::array<double, 2>> partialChartPoints(const std::vector<PartialRow>& rows,
                                                      const PartialAxes& axes)
{
    std::vector<std::array<double, 2>> points;
    points.reserve(rows.size());
    for (const PartialRow& r : rows)
        points.push_back({r.temp * axes.tempScale + axes.tempOffset,
                          r.alpha * axes.alphaScale + axes.alphaOffset});
    return points;
}
