// The perpendicular drop: two areas that add up to the whole.
#include "core/analysis/split.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/analysis/annotations.h"
#include "core/analysis/partial.h"

namespace {
constexpr double kValleyDepth = 0.05;  // of the curve's span between the limits
}  // namespace

int32_t splitValleyRow(const X_VECTOR& y, int32_t i1, int32_t i2, double sign)
{
    if (i1 > i2) std::swap(i1, i2);
    // leftHigh[r]: the highest signed value on rows i1..r.
    const auto leftHighColumn = workColumn();
    X_VECTOR& leftHigh = *leftHighColumn;
    double high = -std::numeric_limits<double>::infinity();
    for (int32_t r = i1; r <= i2; ++r) {
        high = std::max(high, sign * y[r]);
        leftHigh[r] = high;
    }
    // A dip of the noise is no valley: it must go down by 5 % of the curve's span here.
    double low = std::numeric_limits<double>::infinity();
    for (int32_t r = i1; r <= i2; ++r) low = std::min(low, sign * y[r]);
    const double span = high - low;
    int32_t best = 0;
    double deepest = kValleyDepth * span;
    double rightHigh = -std::numeric_limits<double>::infinity();
    for (int32_t r = i2 - 1; r > i1; --r) {
        rightHigh = std::max(rightHigh, sign * y[r + 1]);
        const double depth = std::min(leftHigh[r - 1], rightHigh) - sign * y[r];
        if (depth > deepest) {
            deepest = depth;
            best = r;
        }
    }
    return best;
}

SplitOutcome splitArea(const X_VECTOR& t, const X_VECTOR& y, int32_t i1, int32_t i2, int32_t at)
{
    using Status = SplitOutcome::Status;
    SplitOutcome out;
    if (i1 > i2) std::swap(i1, i2);
    out.first = i1;
    out.last = i2;
    if (i1 == i2) return out;
    const auto runningColumn = workColumn();
    X_VECTOR& running = *runningColumn;
    runningArea(t, y, nullptr, i1, i2, running);
    out.whole = running[i2];
    if (at == 0) {
        at = splitValleyRow(y, i1, i2, out.whole < 0 ? -1.0 : 1.0);
        if (at == 0) {
            out.status = Status::NoValley;
            return out;
        }
    }
    if (at <= i1 || at >= i2) {
        out.status = Status::Outside;
        return out;
    }
    out.row = at;
    out.part1 = running[at];
    // The second part as the area sums it from the split row differs from whole - part1
    // in the last bits only; it is taken so that the sum of the two is the whole.
    double part2 = out.whole - out.part1;
    for (int k = 0; k < 64 && out.part1 + part2 != out.whole; ++k) {
        const double sum = out.part1 + part2;
        part2 = std::nextafter(part2, sum < out.whole ? std::numeric_limits<double>::infinity()
                                                      : -std::numeric_limits<double>::infinity());
    }
    out.part2 = part2;
    out.status = Status::Split;
    return out;
}

EvalOutcome splitResult(const RunColumns& run, AnnotationTables& tables, int32_t areaFirst,
                        int32_t areaLast, int32_t row, SplitOutcome::Status& why)
{
    why = SplitOutcome::Status::Split;
    if (!roomForSplit(tables)) return {EvalOutcome::Status::TablesFull, {}};
    const SplitOutcome s = splitArea(run.T1, run.A1, areaFirst, areaLast, row < 1 ? -1 : row);
    why = s.status;
    if (s.status != SplitOutcome::Status::Split) return {EvalOutcome::Status::NoTangent, {}};
    std::string line = appendAreaResult(run, tables, s.first, s.row, s.part1, ResultKind::SplitPart);
    line += "| " + appendAreaResult(run, tables, s.row, s.last, s.part2, ResultKind::SplitPart);
    return {EvalOutcome::Status::Stored, line, 0, 0, 0, s.first, s.last};
}
