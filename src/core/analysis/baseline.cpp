// Marker rows, straight and curved baselines, the baseline difference and the smoothing
// filter: the numbers behind the baseline workflow, on the columns and stores given.
#include "core/analysis/baseline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/model/scale.h"
#include "core/model/vectorstate.h"

namespace {

// Row of a whole-number grid position; toward zero, as the subdivision's grid requires.
inline int32_t cell(double v) { return static_cast<int32_t>(v); }

// (a1 - a0) / (x1 - x0), or 0 when the two x values are equal.
double slope(double a1, double a0, double x1, double x0)
{
    const double dx = x1 - x0;
    if (dx == 0) return 0;
    return (a1 - a0) / dx;
}

// The row ten rows outward of `row` for an end slope, or ten rows inward when that lies
// outside the run; kept within the data rows for runs of fewer than 21 rows.
int32_t slopeRow(int32_t row, int32_t outward, int32_t rows)
{
    int32_t k = row + outward;
    if (k < 1 || k > rows) k = row - outward;
    return clampRow(k, rows);
}

}  // namespace

int32_t GETMARKER(const MarkerView& v, double X)
{
    if (v.rows < 2) return 1;
    const double value = v.toData(X);
    const int32_t last = v.rows - 1;
    for (int32_t i = 1; i < last; ++i)
        if (v.x[i] > value) return i;   // a NaN on either side is never greater
    return last;
}

namespace {

// The largest x among rows 1..r-1 for each row r (NaN rows left out; -inf before the
// first), for rows 1..last.
std::unique_ptr<X_VECTOR> xBeforeOf(const MarkerView& v, int32_t last)
{
    auto xBefore = workColumn();
    double m = -std::numeric_limits<double>::infinity();
    for (int32_t r = 1; r <= last; ++r) {
        (*xBefore)[r] = m;
        if (v.x[r] > m) m = v.x[r];   // a NaN is never greater
    }
    return xBefore;
}

// A position on the plot where GETMARKER gives row r, whose stretch starts at `before`.
// Tries the middle of the stretch first; where the conversions round that away, searches
// the plot, along which GETMARKER never decreases.
std::optional<double> positionInStretch(const MarkerView& v, int32_t r, double before)
{
    const double xr = v.x[r];
    // A row that does not lie right of every row before it is never a key's row, the last
    // one included: a cooling row after the hottest is reached only by a drop at the edge.
    if (!(xr > before)) return std::nullopt;
    const double lo = std::isfinite(before) ? std::max(0.0, v.toXc(before)) : 0.0;
    // The last row's stretch runs on to the right: its middle is taken up to the row's x.
    double hi = xr > before ? std::min(1.0, v.toXc(xr)) : lo;
    if (!std::isfinite(hi)) hi = lo;
    if (lo <= hi) {
        const double p = lo + (hi - lo) / 2;
        if (GETMARKER(v, p) == r) return p;
    }
    double a = 0, b = 1;
    const int32_t ga = GETMARKER(v, a), gb = GETMARKER(v, b);
    if (ga == r) return a;
    if (gb == r) return b;
    if (r < ga || r > gb) return std::nullopt;
    for (;;) {
        const double m = a + (b - a) / 2;
        if (!(m > a && m < b)) return std::nullopt;
        const int32_t g = GETMARKER(v, m);
        if (g == r) return m;
        (g < r ? a : b) = m;
    }
}

}  // namespace

std::optional<double> markerPositionOfRow(const MarkerView& v, int32_t r)
{
    if (v.rows < 2) return r == 1 ? std::optional<double>(0.5) : std::nullopt;
    const int32_t last = v.rows - 1;
    if (r < 1 || r > last) return std::nullopt;
    return positionInStretch(v, r, (*xBeforeOf(v, r))[r]);
}

std::optional<MarkerStep> stepMarker(const MarkerView& v, double position, int32_t steps)
{
    if (v.rows < 3) return std::nullopt;
    return stepMarkerFromRow(v, GETMARKER(v, std::clamp(position, 0.0, 1.0)), steps);
}

std::optional<MarkerStep> stepMarkerFromRow(const MarkerView& v, int32_t row, int32_t steps)
{
    if (v.rows < 3 || steps == 0) return std::nullopt;
    const int32_t last = v.rows - 1;
    // Rows beyond the plot's edges stay out of reach, as they are for the mouse.
    const int32_t first = GETMARKER(v, 0), end = GETMARKER(v, 1);
    const auto xBefore = xBeforeOf(v, last);
    const int32_t dir = steps > 0 ? 1 : -1;
    int32_t left = steps > 0 ? steps : -steps;
    std::optional<MarkerStep> at;
    // From a row beyond an edge the first step lands on the plot.
    const int32_t from = dir > 0 ? std::max(row + 1, first) : std::min(row - 1, end);
    for (int32_t r = from; r >= first && r <= end && left > 0; r += dir) {
        const std::optional<double> p = positionInStretch(v, r, (*xBefore)[r]);
        if (!p) continue;
        at = MarkerStep{r, *p};
        --left;
    }
    return at;
}

std::optional<MarkerStep> rowOneOnEdge(const MarkerView& v)
{
    if (v.rows < 2) return std::nullopt;
    const double xc = v.toXc(v.x[1]);
    if (!(xc >= 0 && xc <= 1)) return std::nullopt;
    if (markerPositionOfRow(v, 1)) return std::nullopt;   // reached through its stretch
    return MarkerStep{1, xc};
}

std::optional<MarkerStep> firstMarkerRow(const MarkerView& v)
{
    if (v.rows < 2) return std::nullopt;
    if (const std::optional<double> p = markerPositionOfRow(v, 1)) return MarkerStep{1, *p};
    if (const std::optional<MarkerStep> one = rowOneOnEdge(v)) return one;
    return stepMarkerFromRow(v, 0, 1);
}

std::optional<MarkerStep> lastMarkerRow(const MarkerView& v)
{
    if (v.rows < 3) return firstMarkerRow(v);
    if (const std::optional<MarkerStep> at = stepMarkerFromRow(v, v.rows, -1)) return at;
    return firstMarkerRow(v);
}

std::optional<MarkerStep> nearestMarkerRow(const MarkerView& v, double x)
{
    if (v.rows < 2 || !std::isfinite(x)) return std::nullopt;
    std::optional<MarkerStep> best = firstMarkerRow(v);
    if (!best) return best;
    double bestDistance = std::fabs(v.x[best->row] - x);
    if (v.rows < 3) return best;
    const int32_t last = v.rows - 1, end = GETMARKER(v, 1);
    const auto xBefore = xBeforeOf(v, last);
    // Reachable rows rise in x: the nearest lies where they pass x.
    for (int32_t r = best->row + 1; r <= end; ++r) {
        const double xr = v.x[r];
        if (!(xr > (*xBefore)[r])) continue;
        const double d = std::fabs(xr - x);
        if (d >= bestDistance) {
            if (xr > x) break;
            continue;
        }
        if (const std::optional<double> p = positionInStretch(v, r, (*xBefore)[r])) {
            best = MarkerStep{r, *p};
            bestDistance = d;
        }
    }
    return best;
}

bool straightBaseline(RunColumns& run, int32_t i1, int32_t i2)
{
    clearUpperVectorState();
    i1 = clampRow(i1, run.DATANUM1);
    i2 = clampRow(i2, run.DATANUM1);
    if (i1 == i2) return false;
    if (i1 > i2) std::swap(i1, i2);
    // Always over time: on the temperature axis the line follows the temperature's shape.
    const double s = slope(run.A1[i2], run.A1[i1], run.T1[i2], run.T1[i1]);
    for (int32_t i = i1; i <= i2; ++i) run.A2[i] = (run.T1[i] - run.T1[i1]) * s + run.A1[i1];
    return true;
}

namespace {

// The grid of one subdivision of d = X1 - X0 rows: positions 0..D at indices 1..D+1,
// plus the guard entries 0 and D+1. Seeds the seven starting values through `seed`, then
// gives every step of every halving in the order they are made:
//   mid(t, a, b):  BA[t] := (BA[a] + BA[b]) * 0.5                  new midpoints
//   node(t, a, b): BA[t] := (BA[a] + BA[b]) * 0.25 + BA[t] * 0.5   interior old nodes
// Every write is read by the later steps, so they run in this order.
template <class Seed, class Mid, class Node>
void subdivisionSteps(int32_t d, Seed seed, Mid mid, Node node)
{
    const double D = d;
    double h = D * 0.25;
    seed(0, 0);
    seed(1, 0);
    seed(d, 1);
    seed(d + 1, 1);
    seed(cell(h) + 1, 2);
    seed(cell(3 * h) + 1, 4);
    seed(cell(2 * h) + 1, 3);
    while (h > 1.0) {
        const int32_t n = cell((D + 1) / h);
        const double half = h * 0.5;
        for (int32_t i = 1; i <= n; ++i) {
            const double r = i * h;
            mid(cell(r - half) + 1, cell(r - h) + 1, cell(r) + 1);
        }
        // A quarter of each neighbouring midpoint, half the node itself.
        for (int32_t i = 1; i <= n - 1; ++i) {
            const double r = i * h;
            node(cell(r) + 1, cell(r - half) + 1, cell(r + half) + 1);
        }
        h = h * 0.5;
    }
}

// The five values a subdivision starts from, by the number subdivisionSteps seeds with:
// Y0, Y1, Y14, Y12, Y34.
using SeedValues = std::array<double, 5>;

inline void midStep(double* BA, int32_t t, int32_t a, int32_t b) { BA[t] = (BA[a] + BA[b]) * 0.5; }
inline void nodeStep(double* BA, int32_t t, int32_t a, int32_t b)
{
    BA[t] = (BA[a] + BA[b]) * 0.25 + BA[t] * 0.5;
}

// The whole subdivision into BA. BA keeps whatever positions a call does not reach, and
// later calls may read them.
void subdivide(X_VECTOR& nodes, int32_t X0, int32_t X1, double Y0, double Y1, double Y14,
               double Y12, double Y34)
{
    double* BA = nodes.data();
    const SeedValues y{Y0, Y1, Y14, Y12, Y34};
    subdivisionSteps(
        X1 - X0, [&](int32_t t, int k) { BA[t] = y[k]; },
        [&](int32_t t, int32_t a, int32_t b) { midStep(BA, t, a, b); },
        [&](int32_t t, int32_t a, int32_t b) { nodeStep(BA, t, a, b); });
}

const MiddleCone& middleConeOf(MiddleCone& cone, int32_t d, int32_t mid)
{
    if (cone.d == d && cone.mid == mid) return cone;
    cone.d = d;
    cone.mid = mid;
    cone.usable = false;
    cone.steps.clear();
    std::vector<MiddleCone::Step> all;
    subdivisionSteps(
        d, [&](int32_t t, int k) { all.push_back({t, t, t, static_cast<int8_t>(k)}); },
        [&](int32_t t, int32_t a, int32_t b) { all.push_back({t, a, b, -1}); },
        [&](int32_t t, int32_t a, int32_t b) { all.push_back({t, a, b, -2}); });
    int32_t lowest = mid, top = mid;
    for (const auto& s : all) {
        lowest = std::min({lowest, s.t, s.a, s.b});
        top = std::max({top, s.t, s.a, s.b});
    }
    if (lowest < 0) return cone;   // no grid for a length below zero
    // Does any step read a position before the pass has written it?
    std::vector<char> written(static_cast<std::size_t>(top) + 1, 0);
    cone.usable = true;
    for (const auto& s : all) {
        if (s.kind < 0 && !(written[s.a] && written[s.b] && (s.kind == -1 || written[s.t])))
            cone.usable = false;
        written[s.t] = 1;
    }
    if (!cone.usable || !written[mid]) {
        cone.usable = false;
        return cone;
    }
    // Backwards from the middle value: a step stays when the position it writes is still
    // needed; it then needs what it reads instead (a node step also its own old value).
    std::vector<char> needed(written.size(), 0);
    needed[mid] = 1;
    for (std::size_t k = all.size(); k-- > 0;) {
        const auto& s = all[k];
        if (!needed[s.t]) continue;
        cone.steps.push_back(s);
        needed[s.t] = s.kind == -2;
        if (s.kind < 0) needed[s.a] = needed[s.b] = 1;
    }
    std::reverse(cone.steps.begin(), cone.steps.end());
    return cone;
}

// The middle value BA[mid] of a whole subdivision, computed by its cone alone.
double subdivideMiddle(X_VECTOR& nodes, const MiddleCone& cone, const SeedValues& y)
{
    double* BA = nodes.data();
    for (const auto& s : cone.steps) {
        if (s.kind == -1)
            midStep(BA, s.t, s.a, s.b);
        else if (s.kind == -2)
            nodeStep(BA, s.t, s.a, s.b);
        else
            BA[s.t] = y[s.kind];
    }
    return BA[cone.mid];
}

// BY[X0 + i] := BA[i] for i = 0..D: element i, not i + 1, so BY[X0] = Y0 and BY[X1]
// holds the node before the last.
void copyCurve(CurveStore& c, int32_t X0, int32_t X1)
{
    const int32_t d = X1 - X0;
    for (int32_t i = 0; i <= d; ++i) c.BY[X0 + i] = c.BA[i];
    c.BINDEX1 = X0;
    c.BINDEX2 = X1;
}

}  // namespace

void COURVELINE_0(CurveStore& c, int32_t X0, int32_t X1, double Y0, double Y1, double Y14,
                  double Y12, double Y34)
{
    clearUpperVectorState();
    subdivide(c.BA, X0, X1, Y0, Y1, Y14, Y12, Y34);
    copyCurve(c, X0, X1);
}

int COURVELINE(CurveStore& c, int32_t X0, int32_t X1, double Y0, double Y1, double Y14,
               double Y12, double Y34)
{
    clearUpperVectorState();
    // Only the middle value BY[(X0 + X1) div 2] = BA[(X0 + X1) div 2 - X0] is read between
    // passes, so the curve is copied into BY once, after the last pass.
    const int32_t mid = (X0 + X1) / 2 - X0;
    const MiddleCone& cone = middleConeOf(c.cone, X1 - X0, mid);
    double m = Y12;
    int passes = 0;
    while (passes < 20) {
        ++passes;
        // A pass depends on nothing but its five values: the last one, known only by its
        // middle value, runs again whole.
        const double s = cone.usable
                             ? subdivideMiddle(c.BA, cone, {Y0, Y1, Y14, m, Y34})
                             : (subdivide(c.BA, X0, X1, Y0, Y1, Y14, m, Y34), c.BA[mid]);
        if (std::fabs(Y12 - s) < 0.01 || passes == 20) {
            if (cone.usable) subdivide(c.BA, X0, X1, Y0, Y1, Y14, m, Y34);
            break;
        }
        m = m + (Y12 - s) * 0.2;
    }
    copyCurve(c, X0, X1);
    return passes;
}

CurveHandles curvedBaseline(const RunColumns& run, CurveStore& c, int32_t i1, int32_t i2)
{
    CurveHandles h;
    i1 = clampRow(i1, run.DATANUM1);
    i2 = clampRow(i2, run.DATANUM1);
    if (i1 > i2) std::swap(i1, i2);
    h.first = i1;
    h.last = i2;
    if (i2 < i1 + 4) return h;
    const auto& A1 = run.A1;
    const auto& T1 = run.T1;
    // End slopes over time, whichever axis is shown.
    int32_t k = slopeRow(i1, -10, run.DATANUM1);
    const double m1 = slope(A1[i1], A1[k], T1[i1], T1[k]);
    k = slopeRow(i2, 10, run.DATANUM1);
    const double m2 = slope(A1[i2], A1[k], T1[i2], T1[k]);

    const int32_t d = i2 - i1;
    const auto left = [&](int32_t r) { return A1[i1] - (T1[i1] - T1[r]) * m1; };
    const auto right = [&](int32_t r) { return A1[i2] - (T1[i2] - T1[r]) * m2; };
    const double y14 = left(i1 + d / 4);
    h.X0DRAG = i1 + d / 8;
    h.Y0DRAG = left(h.X0DRAG);
    const double y34 = right(i2 - d / 4);
    h.X2DRAG = i2 - d / 8;
    h.Y2DRAG = right(h.X2DRAG);
    h.X1DRAG = i1 + d / 2;
    const double y12 = (left(h.X1DRAG) + right(h.X1DRAG)) * 0.5;

    COURVELINE_0(c, i1, i2, A1[i1], A1[i2], y14, y12, y34);
    h.Y1DRAG = c.BY[(i1 + i2) / 2];
    h.valid = true;
    return h;
}

int curvedBaselineDrag(const RunColumns& run, CurveStore& c, const MarkerView& view,
                       double qScale, double qOffset, int32_t i1, int32_t i2, CurveHandles& h,
                       double p0x, double p0y, double p1x, double p1y, double p2x, double p2y)
{
    (void)p1x;  // the middle handle's row never changes; only its value counts
    const double x0 = view.toData(p0x), x2 = view.toData(p2x);
    const auto q = [&](double yc) { return (yc - qOffset) / qScale; };
    const double y0 = q(p0y), y1 = q(p1y), y2 = q(p2y);
    h.Y1DRAG = y1;

    const auto& A1 = run.A1;
    const X_VECTOR& x = view.x;
    const int32_t b1 = c.BINDEX1, b2 = c.BINDEX2;
    // The end slopes run from the curve's end points through the outer handles; a handle
    // on its end point's x gives a flat tangent.
    const double m1 = std::fabs(x0 - x[b1]) < 0.001 ? 0 : (y0 - A1[b1]) / (x0 - x[b1]);
    const double m2 = std::fabs(x2 - x[b2]) < 0.001 ? 0 : (y2 - A1[b2]) / (x2 - x[b2]);

    const int32_t e = b2 - b1, f = i2 - i1;
    const double y14 = A1[b1] - (x[b1] - x[b1 + e / 4]) * m1;
    h.Y0DRAG = A1[i1] - (x[i1] - x[i1 + f / 8]) * m1;
    const double y34 = A1[b2] - (x[b2] - x[b2 - e / 4]) * m2;
    h.Y2DRAG = A1[i2] - (x[i2] - x[i2 - f / 8]) * m2;

    return COURVELINE(c, b1, b2, A1[b1], A1[b2], y14, y1, y34);
}

void curvedBaselineFinish(RunColumns& run, const X_VECTOR& curve, int32_t b1, int32_t b2)
{
    clearUpperVectorState();
    // Row BINDEX1 is not copied: the curve starts on the measured point.
    for (int32_t i = b1 + 1; i <= b2; ++i) run.A2[i] = curve[i];
}

void subtractBaseline(RunColumns& run)
{
    clearUpperVectorState();
    for (int32_t i = 1; i <= run.DATANUM1; ++i) {
        run.A1[i] = (run.A1[i] - run.A2[i]) / run.MASS1;
        run.A2[i] = 0;
    }
}

void FILT(int32_t N, const X_VECTOR& Y, X_VECTOR& Y1)
{
    clearUpperVectorState();
    // Each row is the mean of itself and five neighbours on each side; beyond the ends
    // the first or last row stands in:  1 1 1 1 1 | 1 2 3 4 5 6 ...
    for (int32_t i = 1; i <= N; ++i) {
        double sum = 0;
        for (int32_t j = -5; j <= 5; ++j) {
            int32_t k = i + j;
            if (k < 1) k = 1;
            if (k > N) k = N;
            sum = sum + Y[k];
        }
        Y1[i] = sum / 11;
    }
}

void FILTERP(RunColumns& run)
{
    const int32_t n = run.DATANUM1;
    const auto in = workColumn(), out = workColumn();
    for (X_VECTOR* column : {&run.A1, &run.A2}) {
        std::copy_n(column->begin() + 1, n, in->begin() + 1);
        FILT(n, *in, *out);
        for (int32_t i = 1; i <= n; ++i) (*column)[i] = (*out)[i];
    }
}
