// The glass transition by the tangent construction: L1 and L2 fitted to the stretches
// before and after the step, the tangent at the inflection, and the three temperatures
// where the tangent meets L1 and L2 and where the curve crosses their mean.
#include "core/analysis/glass.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/annotations.h"
#include "core/analysis/baseline.h"
#include "core/model/numbers.h"
#include "core/model/vectorstate.h"

namespace {

// The signal smoothed as the Filter button smooths it; filled on every evaluation.
X_VECTOR smoothed;

// Rows on each side of the inflection row that its tangent is fitted to (11 rows).
constexpr int32_t kTangentHalfWidth = 5;

// The point of sample temperature `temp`, interpolated between the two rows of
// first..last it lies between (extrapolated from the end pair beyond them).
GlassPoint pointAt(double temp, double y, int32_t first, int32_t last)
{
    const X_VECTOR& x = G.TEMP1;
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
    p.time = G.T1[r] + f * (G.T1[r + 1] - G.T1[r]);
    p.refTemp = G.TEMP2[r] + f * (G.TEMP2[r + 1] - G.TEMP2[r]);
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

GlassOutcome glassTransition(int32_t i1, int32_t i2, GlassStretches stretches)
{
    clearUpperVectorState();
    GlassOutcome out;
    using Status = GlassOutcome::Status;
    i1 = clampRow(i1);
    i2 = clampRow(i2);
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

    const X_VECTOR& x = G.TEMP1;
    const X_VECTOR& y = G.A1;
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

    // The inflection: the steepest row of the step's direction between the stretches, on
    // the smoothed curve, so that the noise of single rows does not decide it.
    FILT(G.DATANUM1, y, smoothed);
    double steepest = 0;
    for (int32_t r = out.beforeLast + 1; r <= out.afterFirst - 1; ++r) {
        const double dx = x[r + 1] - x[r - 1];
        if (dx == 0) continue;
        const double s = direction * (smoothed[r + 1] - smoothed[r - 1]) / dx;
        if (s > steepest) {
            steepest = s;
            out.inflectionRow = r;
        }
    }
    if (out.inflectionRow == 0) return out;

    // The tangent over the 11 unsmoothed rows centred there, kept within the bracket.
    int32_t lo = std::max(i1, out.inflectionRow - kTangentHalfWidth);
    const int32_t hi = std::min(i2, lo + 2 * kTangentHalfWidth);
    lo = std::max(i1, hi - 2 * kTangentHalfWidth);
    const LineFitResult ft = fitStraightLine(x, y, lo, hi);
    if (!ft.ok) return out;
    out.tangent = ft.line;

    // A tangent (nearly) parallel to a line meets it nowhere, or farther from the bracket
    // than the bracket is wide: no onset or end to report.
    double tei = 0, tef = 0;
    out.status = Status::Parallel;
    if (!lineCrossing(out.tangent, out.l1, tei) || !lineCrossing(out.tangent, out.l2, tef))
        return out;
    const double lowest = std::min(x[i1], x[i2]), highest = std::max(x[i1], x[i2]);
    const double width = highest - lowest;
    for (const double t : {tei, tef})
        if (t < lowest - width || t > highest + width) return out;

    // The midpoint: where the curve crosses the mean of L1 and L2, nearest the inflection.
    const auto offMean = [&](int32_t r) {
        return y[r] - (out.l1.at(x[r]) + out.l2.at(x[r])) / 2;
    };
    int32_t crossing = -1;
    for (int32_t r = out.beforeLast; r < out.afterFirst; ++r) {
        const double d0 = offMean(r), d1 = offMean(r + 1);
        if (!((d0 <= 0 && d1 >= 0) || (d0 >= 0 && d1 <= 0))) continue;
        if (d0 == d1) continue;   // both on the mean: no single crossing between them
        if (crossing < 0 || std::abs(r - out.inflectionRow) < std::abs(crossing - out.inflectionRow))
            crossing = r;
    }
    out.status = Status::NoStep;
    if (crossing < 0) return out;
    const double d0 = offMean(crossing), d1 = offMean(crossing + 1);
    const double tmg = x[crossing] + d0 / (d0 - d1) * (x[crossing + 1] - x[crossing]);

    out.step = out.l2.at(tmg) - out.l1.at(tmg);
    out.onset = pointAt(tei, out.l1.at(tei), i1, i2);
    out.mid = pointAt(tmg, (out.l1.at(tmg) + out.l2.at(tmg)) / 2, i1, i2);
    out.end = pointAt(tef, out.l2.at(tef), i1, i2);
    out.status = Status::Found;
    return out;
}

EvalOutcome glassResult(GlassOutcome::Status& why, int groupsAfter)
{
    G.GLASSPROCB = false;
    G.INTEGRATIONINDEX2B = false;
    why = GlassOutcome::Status::Found;
    if (!roomForGlass(groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};
    const GlassOutcome g = glassTransition(G.INDEX1, G.INDEX2, {G.GLASSBEFORE, G.GLASSAFTER});
    why = g.status;
    if (g.status != GlassOutcome::Status::Found) return {EvalOutcome::Status::NoTangent, {}};

    G.INDEX1 = g.first;
    G.INDEX2 = g.last;
    appendTick(g.first);
    appendTick(g.last);
    // The segments run through the construction's points: each end gives its time and
    // reference temperature, so it is drawn in place on either x axis.
    appendSegment(g.onset.time, g.onset.refTemp, g.onset.y, g.end.time, g.end.refTemp, g.end.y);
    appendSegment(G.T1[g.first], G.TEMP2[g.first], g.l1.at(G.TEMP1[g.first]), g.end.time,
                  g.end.refTemp, g.l1.at(g.end.temp));
    appendSegment(g.onset.time, g.onset.refTemp, g.l2.at(g.onset.temp), G.T1[g.last],
                  G.TEMP2[g.last], g.l2.at(G.TEMP1[g.last]));

    TEXTSTYPE& group = appendCaptionGroup();
    fillCaption(group, 1, "Tg onset=", temperatureCaption(g.onset.temp), g.onset.row, g.onset.y);
    fillCaption(group, 2, "Tg mid=", temperatureCaption(g.mid.temp), g.mid.row, g.mid.y);
    fillCaption(group, 3, "Tg end=", temperatureCaption(g.end.temp), g.end.row, g.end.y);
    // A step is a few thousandths of a °C per mg: four decimals.
    fillCaption(group, 4, "step=", NUMCONV(g.step, 4) + "°C/mg", g.mid.row,
                g.l2.at(g.mid.temp));
    // The step and the midpoint's row and temperature, for a calibrated Δcp.
    return {EvalOutcome::Status::Stored, captionLine(group), g.step, g.mid.row, g.mid.temp};
}
