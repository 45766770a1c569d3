// The glass transition by the tangent construction: L1 and L2 fitted to the stretches
// before and after the step, the tangent at the inflection of a cubic fitted to the step's
// middle, and the three temperatures where the tangent meets L1 and L2 and where the
// curve crosses their mean.
#include "core/analysis/glass.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/annotations.h"
#include "core/analysis/baseline.h"
#include "core/model/numbers.h"
#include "core/model/signalunit.h"
#include "core/model/vectorstate.h"

namespace {

// The tangent is fitted to the rows where the smoothed curve has gone from 20 % to 80 % of
// the way from L1 to L2: a stretch that scales with the step, whatever the sampling.
constexpr double kTangentBand = 0.2;
// At least this many rows, so that a step of a few rows still has a cubic of its own.
constexpr int32_t kTangentMinRows = 11;

// The point of sample temperature `temp`, interpolated between the two rows of
// first..last it lies between (extrapolated from the end pair beyond them).
GlassPoint pointAt(const RunColumns& run, double temp, double y, int32_t first, int32_t last)
{
    const X_VECTOR& x = run.TEMP1;
    int32_t r = -1;
    for (int32_t i = first; i < last; ++i) {
        if (x[i] == x[i + 1]) continue;
        if ((x[i] <= temp && temp <= x[i + 1]) || (x[i + 1] <= temp && temp <= x[i])) {
            r = i;
            break;
        }
    }
    if (r < 0) {
        // Beyond the bracket: the nearer end pair carries on its line.
        const bool nearFirst = std::fabs(temp - x[first]) <= std::fabs(temp - x[last]);
        r = nearFirst ? first : last - 1;
    }
    GlassPoint p;
    p.temp = temp;
    p.y = y;
    const double dx = x[r + 1] - x[r];
    const double f = dx == 0 ? 0 : (temp - x[r]) / dx;
    p.time = run.T1[r] + f * (run.T1[r + 1] - run.T1[r]);
    p.refTemp = run.TEMP2[r] + f * (run.TEMP2[r + 1] - run.TEMP2[r]);
    p.row = f < 0.5 ? r : r + 1;
    p.row = std::clamp(p.row, first, last);
    return p;
}

}  // namespace

LineFitResult fitStraightLine(const X_VECTOR& x, const X_VECTOR& y, int32_t first, int32_t last)
{
    LineFitResult fit;
    const int32_t n = last - first + 1;
    if (n < 2) return fit;
    // About the means, so that a line far from x = 0 keeps its digits.
    double sx = 0, sy = 0;
    for (int32_t i = first; i <= last; ++i) {
        sx = sx + x[i];
        sy = sy + y[i];
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (int32_t i = first; i <= last; ++i) {
        const double dx = x[i] - mx;
        sxx = sxx + dx * dx;
        sxy = sxy + dx * (y[i] - my);
    }
    if (!(sxx > 0) || !std::isfinite(sxx) || !std::isfinite(sxy)) return fit;
    fit.line.slope = sxy / sxx;
    fit.line.intercept = my - fit.line.slope * mx;
    double ssr = 0;
    for (int32_t i = first; i <= last; ++i) {
        const double e = y[i] - fit.line.at(x[i]);
        ssr = ssr + e * e;
    }
    fit.residual = ssr;
    fit.ok = std::isfinite(fit.line.slope) && std::isfinite(fit.line.intercept);
    return fit;
}

CubicFitResult fitCubic(const X_VECTOR& x, const X_VECTOR& y, int32_t first, int32_t last)
{
    CubicFitResult fit;
    if (last - first + 1 < 4) return fit;
    double lo = x[first], hi = x[first];
    for (int32_t i = first; i <= last; ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    fit.centre = (lo + hi) / 2;
    fit.half = (hi - lo) / 2;
    if (!(fit.half > 0) || !std::isfinite(fit.half)) return fit;
    // The normal equations in u, which keeps them well conditioned however far the rows
    // lie from x = 0: m[j][k] = sum u^(j+k), m[j][4] = sum u^j y.
    double m[4][5] = {};
    int distinct = 0;
    double seen[4] = {};
    for (int32_t i = first; i <= last; ++i) {
        const double u = (x[i] - fit.centre) / fit.half;
        if (distinct < 4 && std::find(seen, seen + distinct, u) == seen + distinct) seen[distinct++] = u;
        const double p[4] = {1, u, u * u, u * u * u};
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) m[j][k] = m[j][k] + p[j] * p[k];
            m[j][4] = m[j][4] + p[j] * y[i];
        }
    }
    if (distinct < 4) return fit;
    // Gaussian elimination with the largest pivot of each column.
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        if (!(m[pivot][col] != 0) || !std::isfinite(m[pivot][col])) return fit;
        for (int k = 0; k < 5; ++k) std::swap(m[col][k], m[pivot][k]);
        for (int r = col + 1; r < 4; ++r) {
            const double f = m[r][col] / m[col][col];
            for (int k = col; k < 5; ++k) m[r][k] = m[r][k] - f * m[col][k];
        }
    }
    for (int j = 3; j >= 0; --j) {
        double v = m[j][4];
        for (int k = j + 1; k < 4; ++k) v = v - m[j][k] * fit.c[k];
        fit.c[j] = v / m[j][j];
    }
    fit.ok = std::isfinite(fit.c[0]) && std::isfinite(fit.c[1]) && std::isfinite(fit.c[2]) &&
             std::isfinite(fit.c[3]);
    return fit;
}

bool lineCrossing(const StraightLine& a, const StraightLine& b, double& x)
{
    // Slopes that differ by less than the rounding of a fit's sums make a crossing
    // anywhere: taken as parallel.
    const double ds = a.slope - b.slope;
    if (!(std::fabs(ds) > 1e-9 * std::max(std::fabs(a.slope), std::fabs(b.slope)))) return false;
    x = (b.intercept - a.intercept) / ds;
    return std::isfinite(x);
}

int32_t glassStretchRows(int32_t rows, int percent)
{
    return static_cast<int32_t>(static_cast<int64_t>(rows) * percent / 100);
}

GlassOutcome glassTransition(const RunColumns& run, int32_t i1, int32_t i2,
                             GlassStretches stretches)
{
    clearUpperVectorState();
    GlassOutcome out;
    using Status = GlassOutcome::Status;
    i1 = clampRow(i1, run.DATANUM1);
    i2 = clampRow(i2, run.DATANUM1);
    if (i1 > i2) std::swap(i1, i2);
    out.first = i1;
    out.last = i2;
    const int32_t rows = i2 - i1 + 1;
    const int32_t nBefore = glassStretchRows(rows, stretches.beforePercent);
    const int32_t nAfter = glassStretchRows(rows, stretches.afterPercent);
    out.beforeLast = i1 + nBefore - 1;
    out.afterFirst = i2 - nAfter + 1;
    // Each line needs three rows, and the inflection a row between the stretches with a
    // neighbour on each side.
    out.status = Status::ShortStretch;
    if (nBefore < 3 || nAfter < 3 || out.afterFirst - out.beforeLast < 2) return out;

    const X_VECTOR& x = run.TEMP1;
    const X_VECTOR& y = run.A1;
    const LineFitResult f1 = fitStraightLine(x, y, i1, out.beforeLast);
    const LineFitResult f2 = fitStraightLine(x, y, out.afterFirst, i2);
    out.status = Status::NoStep;
    if (!f1.ok || !f2.ok) return out;
    out.l1 = f1.line;
    out.l2 = f2.line;

    // A step counts when L2 - L1 in the middle of the bracket stands out of the stretches'
    // scatter (three standard deviations) and of the rounding of the values.
    const double xm = (x[out.beforeLast] + x[out.afterFirst]) / 2;
    const double gap = out.l2.at(xm) - out.l1.at(xm);
    const double scatter = std::sqrt((f1.residual + f2.residual) / (nBefore + nAfter - 4));
    double largest = 0;
    for (int32_t i = i1; i <= i2; ++i) largest = std::max(largest, std::fabs(y[i]));
    if (!(std::fabs(gap) > 3 * scatter) || !(std::fabs(gap) > 1e-9 * largest)) return out;
    const double direction = gap > 0 ? 1 : -1;

    // The steepest row of the step's direction between the stretches, on the smoothed
    // curve, so that the noise of single rows does not decide it: of several crossings of
    // the mean (noise about the midpoint) the one nearest it is taken.
    const auto smoothedColumn = workColumn();
    X_VECTOR& smoothed = *smoothedColumn;
    FILT(run.DATANUM1, y, smoothed);
    int32_t steepestRow = 0;
    double steepest = 0;
    for (int32_t r = out.beforeLast + 1; r <= out.afterFirst - 1; ++r) {
        const double dx = x[r + 1] - x[r - 1];
        if (dx == 0) continue;
        const double s = direction * (smoothed[r + 1] - smoothed[r - 1]) / dx;
        if (s > steepest) {
            steepest = s;
            steepestRow = r;
        }
    }
    if (steepestRow == 0) return out;

    // The midpoint: where the curve crosses the mean of L1 and L2, nearest the steepest row.
    const auto offMean = [&](int32_t r) {
        return y[r] - (out.l1.at(x[r]) + out.l2.at(x[r])) / 2;
    };
    int32_t crossing = -1;
    for (int32_t r = out.beforeLast; r < out.afterFirst; ++r) {
        const double d0 = offMean(r), d1 = offMean(r + 1);
        if (!((d0 <= 0 && d1 >= 0) || (d0 >= 0 && d1 <= 0))) continue;
        if (d0 == d1) continue;   // both on the mean: no single crossing between them
        if (crossing < 0 || std::abs(r - steepestRow) < std::abs(crossing - steepestRow))
            crossing = r;
    }

    // The tangent's stretch: out from the midpoint (the steepest row where the curve never
    // crosses the mean) while the smoothed curve stays within the middle of the step, at
    // least kTangentMinRows rows, kept within the bracket.
    //
    //                               _______________  L2
    //        ..................... /  ..........     80 % of the way from L1 to L2
    //                             /                  the rows the cubic is fitted to
    //        ................... /  ............     20 %
    //   L1 _____________________/
    const auto inBand = [&](int32_t r) {
        const double l1 = out.l1.at(x[r]), l2 = out.l2.at(x[r]);
        const double f = (smoothed[r] - l1) / (l2 - l1);
        return f >= kTangentBand && f <= 1 - kTangentBand;
    };
    int32_t lo = crossing >= 0 ? crossing : steepestRow;
    int32_t hi = crossing >= 0 ? crossing + 1 : steepestRow;
    while (lo - 1 >= out.beforeLast && inBand(lo - 1)) --lo;
    while (hi + 1 <= out.afterFirst && inBand(hi + 1)) ++hi;
    while (hi - lo + 1 < kTangentMinRows && (lo > i1 || hi < i2)) {
        if (lo > i1) --lo;
        if (hi - lo + 1 < kTangentMinRows && hi < i2) ++hi;
    }
    out.tangentFirst = lo;
    out.tangentLast = hi;

    // The tangent at the cubic's inflection, where its slope peaks; kept in the middle half
    // of the stretch, and at the middle where the cubic's slope does not peak there.
    const CubicFitResult cubic = fitCubic(x, y, lo, hi);
    if (!cubic.ok) return out;
    double u = 0;
    if (direction * cubic.c[3] < 0) u = std::clamp(-cubic.c[2] / (3 * cubic.c[3]), -0.5, 0.5);
    const double xt = cubic.centre + u * cubic.half;
    out.tangent.slope = cubic.slopeAt(u);
    out.tangent.intercept = cubic.at(u) - out.tangent.slope * xt;
    out.inflectionRow = lo;
    for (int32_t r = lo; r <= hi; ++r)
        if (std::fabs(x[r] - xt) < std::fabs(x[out.inflectionRow] - xt)) out.inflectionRow = r;

    // The middle of a step rises faster than L1 and L2: where its rows (their straight
    // line) or the tangent do not, the bracket holds a bend, not a step. A tangent (nearly)
    // parallel to a line meets it nowhere, or farther from the bracket than the bracket is
    // wide. Either way there is no onset or end to report.
    const auto steeper = [&](double slope) {
        return direction * (slope - out.l1.slope) > 0 && direction * (slope - out.l2.slope) > 0;
    };
    const LineFitResult middle = fitStraightLine(x, y, lo, hi);
    double tei = 0, tef = 0;
    out.status = Status::Parallel;
    if (!middle.ok || !steeper(middle.line.slope) || !steeper(out.tangent.slope)) return out;
    if (!lineCrossing(out.tangent, out.l1, tei) || !lineCrossing(out.tangent, out.l2, tef))
        return out;
    const double lowest = std::min(x[i1], x[i2]), highest = std::max(x[i1], x[i2]);
    const double width = highest - lowest;
    for (const double t : {tei, tef})
        if (t < lowest - width || t > highest + width) return out;

    out.status = Status::NoStep;
    if (crossing < 0) return out;
    const double d0 = offMean(crossing), d1 = offMean(crossing + 1);
    const double tmg = x[crossing] + d0 / (d0 - d1) * (x[crossing + 1] - x[crossing]);

    out.step = out.l2.at(tmg) - out.l1.at(tmg);
    out.onset = pointAt(run, tei, out.l1.at(tei), i1, i2);
    out.mid = pointAt(run, tmg, (out.l1.at(tmg) + out.l2.at(tmg)) / 2, i1, i2);
    out.end = pointAt(run, tef, out.l2.at(tef), i1, i2);
    out.status = Status::Found;
    return out;
}

EvalOutcome glassResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                        GlassStretches stretches, GlassOutcome& construction, int groupsAfter)
{
    construction = GlassOutcome{};
    construction.status = GlassOutcome::Status::Found;
    if (!roomForGlass(tables, groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};
    construction = glassTransition(run, i1, i2, stretches);
    const GlassOutcome& g = construction;
    if (g.status != GlassOutcome::Status::Found) return {EvalOutcome::Status::NoTangent, {}};

    // The segments run through the construction's points: each end gives its time and
    // reference temperature, so it is drawn in place on either x axis.
    appendSegment(tables, g.onset.time, g.onset.refTemp, g.onset.y, g.end.time, g.end.refTemp,
                  g.end.y);
    appendSegment(tables, run.T1[g.first], run.TEMP2[g.first], g.l1.at(run.TEMP1[g.first]),
                  g.end.time, g.end.refTemp, g.l1.at(g.end.temp));
    appendSegment(tables, g.onset.time, g.onset.refTemp, g.l2.at(g.onset.temp), run.T1[g.last],
                  run.TEMP2[g.last], g.l2.at(run.TEMP1[g.last]));

    Result tg = resultOf(ResultKind::GlassTransition);
    tg.value = g.step;
    tg.temperatures = {g.onset.temp, g.mid.temp, g.end.temp};
    tg.peakTemperature = g.mid.temp;
    tg.row = tg.peakRow = g.mid.row;
    tg.marks = {g.first, g.last};
    hang(tg, 1, g.onset.row, g.onset.y);
    hang(tg, 2, g.mid.row, g.mid.y);
    hang(tg, 3, g.end.row, g.end.y);
    hang(tg, 4, g.mid.row, g.l2.at(g.mid.temp));
    std::string message = appendResult(tables, run.DTUNIT, std::move(tg));
    // The step and the midpoint's row and temperature, for a calibrated Δcp.
    return {EvalOutcome::Status::Stored, std::move(message), g.step, g.mid.row, g.mid.temp,
            g.first, g.last};
}
