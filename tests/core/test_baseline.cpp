// Marker rows, straight and curved baselines, the difference and the filter, on small
// runs whose results can be worked out by hand.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analysis/baseline.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "evalstate.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fresh state with power-of-two ranges, so chart positions convert back exactly:
// time 0..128 s, temperature 0..1024 °C, dT -8..8.
void freshState()
{
    resetState();
    ev.TIMEMIN = 0, ev.TIMEMAX = 128, ev.TIMESCALE = 1.0 / 128, ev.TIMEOFFSET = 0;
    ev.TEMPMIN = 0, ev.TEMPMAX = 1024, ev.TEMPSCALE = 1.0 / 1024, ev.TEMPOFFSET = 0;
    ev.QMIN = -8, ev.QMAX = 8, ev.QSCALE = 1.0 / 16, ev.QOFFSET = 0.5;
    ev.XAXISPOINTER = 1;
}

// n rows with time `t(i)` and dT `a(i)`; A2 a copy of A1; NaN around the run, so a read
// outside rows 1..n shows.
template <class Ft, class Fa> void fillRun(int32_t n, Ft t, Fa a)
{
    ev.DATANUM1 = n;
    ev.T1.fill(kNaN);
    ev.A1.fill(kNaN);
    ev.TEMP2.fill(kNaN);
    for (int32_t i = 1; i <= n; ++i) {
        ev.T1[i] = t(i);
        ev.A1[i] = a(i);
        ev.TEMP2[i] = 100 + 20 * i;
    }
    ev.A2 = ev.A1;
    ev.MASS1 = 1;
}

// ---------------------------------------------------------------------------- GETMARKER

struct MarkerCase {
    const char* name;
    int axis;        // XAXISPOINTER
    double value;    // time (s) or reference temperature (°C) of the marker
    int32_t rows;    // DATANUM1
    int32_t expected;
};

class GetMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(GetMarker, TakesTheFirstRowRightOfThePosition)
{
    const MarkerCase& c = GetParam();
    freshState();
    // rows at 10, 20, 30, ... s and 120, 140, 160, ... °C
    fillRun(c.rows, [](int32_t i) { return 10.0 * i; }, [](int32_t) { return 0.0; });
    ev.XAXISPOINTER = c.axis;
    const double X = c.axis == 1 ? TIME2_01(ev, c.value) : TEMP2_01(ev, c.value);
    EXPECT_EQ(GETMARKER(ev, X), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetMarker,
    ::testing::Values(MarkerCase{"BetweenRows", 1, 25, 5, 3},
                      MarkerCase{"ExactlyOnARow", 1, 20, 5, 3},
                      MarkerCase{"LeftOfRowOne", 1, 5, 5, 1},
                      MarkerCase{"OnTheLastRow", 1, 50, 5, 4},
                      MarkerCase{"RightOfTheLastRow", 1, 90, 5, 4},
                      MarkerCase{"TemperatureBetweenRows", 2, 150, 5, 3},
                      MarkerCase{"TemperatureOnARow", 2, 140, 5, 3},
                      MarkerCase{"TemperatureRightOfAll", 2, 900, 5, 4},
                      MarkerCase{"TwoRows", 1, 90, 2, 1},
                      MarkerCase{"OneRow", 1, 90, 1, 1},
                      MarkerCase{"NoRows", 1, 90, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetMarkerNaN, ANaNRowIsNeverRightOfThePosition)
{
    freshState();
    fillRun(5, [](int32_t i) { return 10.0 * i; }, [](int32_t) { return 0.0; });
    ev.T1[2] = kNaN;
    EXPECT_EQ(GETMARKER(ev, TIME2_01(ev, 15)), 3);
}

TEST(ClampRow, KeepsMarkerRowsWithinTheRun)
{
    freshState();
    ev.DATANUM1 = 30;
    EXPECT_EQ(clampRow(ev, 40), 30);
    EXPECT_EQ(clampRow(ev, 30), 30);
    EXPECT_EQ(clampRow(ev, 12), 12);
    EXPECT_EQ(clampRow(ev, 0), 1);
    ev.DATANUM1 = 0;
    EXPECT_EQ(clampRow(ev, 5), 1);
}

// ------------------------------------------------------------------ marker key steps

// The rows repeated key steps visit from the plot's left edge, each checked against
// GETMARKER at the position the step gives.
std::vector<int32_t> rowsVisited(int32_t steps)
{
    std::vector<int32_t> rows;
    double position = 0;
    rows.push_back(GETMARKER(ev, position));
    while (const auto step = stepMarker(ev, position, steps)) {
        EXPECT_EQ(GETMARKER(ev, step->position), step->row);
        EXPECT_GE(step->position, 0.0);
        EXPECT_LE(step->position, 1.0);
        position = step->position;
        rows.push_back(step->row);
        if (rows.size() > 100000) break;
    }
    return rows;
}

struct KeyStepCase {
    const char* name;
    int axis;                     // XAXISPOINTER
    std::vector<double> x;        // the view's x of rows 1..n
    std::vector<int32_t> right;   // rows visited by Right from the left edge
};

class MarkerKeySteps : public ::testing::TestWithParam<KeyStepCase> {};

// Right from the plot's left edge visits exactly the rows GETMARKER can reach, Left visits
// them back, and every step lands where GETMARKER gives the row it names.
TEST_P(MarkerKeySteps, VisitTheReachableRowsInOrder)
{
    const KeyStepCase& c = GetParam();
    freshState();
    const auto n = static_cast<int32_t>(c.x.size());
    fillRun(n, [&](int32_t i) { return c.x[i - 1]; }, [](int32_t) { return 0.0; });
    for (int32_t i = 1; i <= n; ++i) ev.TEMP2[i] = c.x[i - 1];
    ev.XAXISPOINTER = c.axis;
    EXPECT_EQ(rowsVisited(1), c.right);

    // Left from the right edge: the first step lands on the last reachable row, which is
    // the row GETMARKER gives there unless that row lies left of an earlier one.
    std::vector<int32_t> left;
    double position = 1;
    if (GETMARKER(ev, position) == c.right.back()) {
        left.push_back(GETMARKER(ev, position));
    }
    while (const auto step = stepMarker(ev, position, -1)) {
        EXPECT_EQ(GETMARKER(ev, step->position), step->row);
        position = step->position;
        left.push_back(step->row);
    }
    EXPECT_EQ(left, std::vector<int32_t>(c.right.rbegin(), c.right.rend()));

    // Every reachable row has a position, and no other row has one.
    for (int32_t r = 0; r <= n + 1; ++r) {
        const auto p = markerPositionOfRow(ev, r);
        const bool reachable = std::find(c.right.begin(), c.right.end(), r) != c.right.end();
        EXPECT_EQ(p.has_value(), reachable) << "row " << r;
        if (p) {
            EXPECT_EQ(GETMARKER(ev, *p), r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerKeySteps,
    ::testing::Values(
        KeyStepCase{"TimeEveryRow", 1, {10, 20, 30, 40, 50, 60}, {1, 2, 3, 4, 5}},
        // rows 3 and 5 fall back behind row 2 and row 4; row 7 is never given
        KeyStepCase{"TemperatureFallingBack", 2, {10, 20, 15, 30, 25, 40, 45}, {1, 2, 4, 6}},
        // equal neighbours: only the first of equal x values is reached
        KeyStepCase{"TemperatureStanding", 2, {100, 200, 200, 200, 300, 400}, {1, 2, 5}},
        // a cooling stretch: nothing after the maximum, not even the last row GETMARKER gives
        KeyStepCase{"HeatThenCool", 2, {100, 200, 300, 250, 150, 120, 110}, {1, 2, 3}},
        // NaN rows are never right of any position
        KeyStepCase{"TimeWithNaN", 1, {10, kNaN, 30, 40, kNaN, 60, 70}, {1, 3, 4, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkerKeyStepsShift, TenRowsAtATimeStopAtTheLastReachableRow)
{
    freshState();
    fillRun(25, [](int32_t i) { return 4.0 * i; }, [](int32_t) { return 0.0; });
    EXPECT_EQ(rowsVisited(10), (std::vector<int32_t>{1, 11, 21, 24}));
    EXPECT_EQ(rowsVisited(-10), (std::vector<int32_t>{1}));
    const auto back = stepMarker(ev, *markerPositionOfRow(ev, 24), -10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->row, 14);
}

TEST(MarkerKeyStepsPlot, StopAtTheEdgesOfThePlot)
{
    freshState();
    // rows every 4 s from 4 to 120 s; the plot shows 30..60 s
    fillRun(30, [](int32_t i) { return 4.0 * i; }, [](int32_t) { return 0.0; });
    ev.TIMEMIN = 30, ev.TIMEMAX = 62, ev.TIMESCALE = 1.0 / 32, ev.TIMEOFFSET = -30.0 / 32;
    const std::vector<int32_t> rows = rowsVisited(1);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 8);   // 32 s is the first row right of 30 s
    EXPECT_EQ(rows.back(), 16);   // 64 s: the first row right of 62 s
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_FALSE(markerPositionOfRow(ev, 5));
    EXPECT_FALSE(markerPositionOfRow(ev, 20));
}

// Home, End and a typed value put the marker on rows the keys reach; row 1 on the plot's
// left edge, which no position on the plot gives, is Home's.
TEST(MarkerKeyStepsEnds, HomeEndAndTypedValuesStayOnReachableRows)
{
    freshState();
    // rows every 4 s from 4 to 120 s, rows 9 and 10 falling back in time
    fillRun(30, [](int32_t i) { return i == 9 ? 20.0 : i == 10 ? 31.0 : 4.0 * i; },
            [](int32_t) { return 0.0; });
    ev.TIMEMIN = 4, ev.TIMEMAX = 100, ev.TIMESCALE = 1.0 / 96, ev.TIMEOFFSET = -4.0 / 96;
    ASSERT_TRUE(firstMarkerRow(ev));
    EXPECT_EQ(firstMarkerRow(ev)->row, 1);
    EXPECT_EQ(firstMarkerRow(ev)->position, 0.0);    // on the edge
    EXPECT_EQ(GETMARKER(ev, 0), 2);                     // where a drop gives row 2
    ASSERT_TRUE(rowOneOnEdge(ev));
    ASSERT_TRUE(lastMarkerRow(ev));
    EXPECT_EQ(lastMarkerRow(ev)->row, 26);            // 104 s: the first row right of 100 s
    EXPECT_EQ(stepMarkerFromRow(ev, 1, 1)->row, 2);
    EXPECT_EQ(stepMarkerFromRow(ev, 8, 1)->row, 11);    // 9 and 10 fall back behind row 8
    const struct {
        double x;
        int32_t row;
    } typed[] = {{0, 1}, {4.1, 1}, {6.5, 2}, {31, 8}, {36, 8}, {40, 11}, {250, 26}};
    for (const auto& c : typed) {
        ASSERT_TRUE(nearestMarkerRow(ev, c.x)) << c.x;
        EXPECT_EQ(nearestMarkerRow(ev, c.x)->row, c.row) << c.x;
    }
    EXPECT_FALSE(nearestMarkerRow(ev, kNaN));

    // A wider plot: row 1 has a stretch of its own, and no edge is needed.
    ev.TIMEMIN = 0, ev.TIMEMAX = 128, ev.TIMESCALE = 1.0 / 128, ev.TIMEOFFSET = 0;
    EXPECT_FALSE(rowOneOnEdge(ev));
    EXPECT_EQ(GETMARKER(ev, firstMarkerRow(ev)->position), 1);
}

// Rows one representable value apart: a step either lands exactly on its row or passes
// it by; a row that GETMARKER gives somewhere on a fine sweep is never passed by.
TEST(MarkerKeyStepsRounding, RowsOneValueApartAreReachedExactlyOrNotAtAll)
{
    freshState();
    std::vector<double> x{50};
    for (int i = 1; i < 40; ++i)
        x.push_back(i % 3 == 0 ? x.back() + 0.5 : std::nextafter(x.back(), 1e9));
    ev.XAXISPOINTER = 2;
    fillRun(static_cast<int32_t>(x.size()), [](int32_t i) { return 10.0 * i; },
            [](int32_t) { return 0.0; });
    for (size_t i = 0; i < x.size(); ++i) ev.TEMP2[i + 1] = x[i];
    ev.TEMPMIN = 45, ev.TEMPMAX = 60, ev.TEMPSCALE = 1.0 / 15, ev.TEMPOFFSET = -3;
    const std::vector<int32_t> visited = rowsVisited(1);
    for (int k = 0; k <= 200000; ++k) {
        const int32_t r = GETMARKER(ev, k / 200000.0);
        ASSERT_NE(std::find(visited.begin(), visited.end(), r), visited.end()) << "row " << r;
    }
}

// ----------------------------------------------------------------------- straight line

class StraightBaseline : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshState();
        // uneven times 0, 1, 3, 4, 8, 9 s; the line from row 1 to row 5 is A = t + 2
        const std::vector<double> t{0, 0, 1, 3, 4, 8, 9};
        const std::vector<double> a{0, 2, 7, -1, 5, 10, 4};
        fillRun(6, [&](int32_t i) { return t[i]; }, [&](int32_t i) { return a[i]; });
    }
};

TEST_F(StraightBaseline, RunsOverTimeForMarkersInEitherOrderAndEitherView)
{
    for (int axis : {1, 2}) {
        SCOPED_TRACE(axis);
        ev.A2 = ev.A1;
        ev.XAXISPOINTER = axis;
        ev.INDEX1 = 5, ev.INDEX2 = 1;
        ASSERT_TRUE(straightBaseline(ev));
        EXPECT_EQ(ev.INDEX1, 1);
        EXPECT_EQ(ev.INDEX2, 5);
        const std::vector<double> expected{2, 3, 5, 6, 10};
        for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(ev.A2[i], expected[i - 1]) << i;
        EXPECT_EQ(ev.A2[6], 4);   // outside the stretch
    }
}

TEST_F(StraightBaseline, EqualRowsWriteNothing)
{
    ev.INDEX1 = ev.INDEX2 = 3;
    EXPECT_FALSE(straightBaseline(ev));
    for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(ev.A2[i], ev.A1[i]);
}

TEST_F(StraightBaseline, EqualTimesGiveAFlatLine)
{
    ev.T1[4] = ev.T1[2];
    ev.INDEX1 = 2, ev.INDEX2 = 4;
    ASSERT_TRUE(straightBaseline(ev));
    for (int32_t i = 2; i <= 4; ++i) EXPECT_EQ(ev.A2[i], 7);
}

// ------------------------------------------------------------------------ subdivision

struct SpanCase {
    int32_t span;                 // X1 - X0
    std::vector<double> nodes;    // BY[X0 .. X1]
};

class Courveline0 : public ::testing::TestWithParam<SpanCase> {};

// Expected nodes from a separate model of the subdivision rules in Python (floats are
// IEEE doubles there too, math.trunc for trunc), started on a zero working array and
// run with Y0 = 0.1, Y1 = 0.7, Y14 = -0.3, Y12 = 1.3, Y34 = 0.37; printed with %.17g.
// The same model started on a NaN-filled array gives the same nodes for every span from
// 4 to 2999, so no earlier call leaks into these.
TEST_P(Courveline0, BuildsTheNodesOfTheSubdivision)
{
    const SpanCase& c = GetParam();
    freshState();
    const int32_t X0 = 7, X1 = X0 + c.span;
    ev.BY.fill(kNaN);
    COURVELINE_0(ev, X0, X1, 0.1, 0.7, -0.3, 1.3, 0.37);
    ASSERT_EQ(static_cast<int32_t>(c.nodes.size()), c.span + 1);
    for (int32_t i = 0; i <= c.span; ++i) EXPECT_EQ(ev.BY[X0 + i], c.nodes[i]) << "node " << i;
    EXPECT_TRUE(std::isnan(ev.BY[X0 - 1]));
    EXPECT_TRUE(std::isnan(ev.BY[X1 + 1]));
    EXPECT_EQ(ev.BINDEX1, X0);
    EXPECT_EQ(ev.BINDEX2, X1);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, Courveline0,
    ::testing::Values(
        // No refinement: Y0, Y0, Y14, Y12, Y34; the end row holds Y34, not Y1.
        SpanCase{4, {0.1, 0.1, -0.3, 1.3, 0.37}},
        SpanCase{5, {0.10000000000000001, -0.099999999999999992, 0.34999999999999998,
                     0.94625000000000004, 0.81812499999999999, 0.76749999999999996}},
        SpanCase{8, {0.10000000000000001, 0.10000000000000001, -0.099999999999999992,
                     -0.049999999999999989, 0.5, 0.98375000000000001, 0.83499999999999996,
                     0.52749999999999997, 0.53499999999999992}},
        SpanCase{37,
                 {0.10000000000000001,  0.075000000000000011, 0.038964843750000006,
                  -0.0016845703124999918, -0.029522705078124989, -0.050683593749999992,
                  -0.060205078124999992, -0.057739257812499986, -0.046386718749999986,
                  -0.012768554687499987, 0.051885986328125015, 0.14441925048828125,
                  0.22576057434082031,  0.31939086914062498,  0.42041320800781246,
                  0.50457763671875,     0.63155212402343741,  0.74072738647460934,
                  0.82575801849365238,  0.87289458274841314,  0.89610595703124996,
                  0.89221557617187497,  0.87073181152343748,  0.84478759765625,
                  0.79559631347656246,  0.73585952758789053,  0.68927982330322257,
                  0.64423217773437491,  0.60701843261718746,  0.5767367553710937,
                  0.56040649414062493,  0.54570220947265624,  0.54989234924316399,
                  0.56711175918579093,  0.58558165073394775,  0.60999267578124994,
                  0.63952758789062503,  0.66544433593749996}}),
    [](const auto& info) { return "Span" + std::to_string(info.param.span); });

TEST(Courveline, StopsWithinOneHundredthOfTheMiddleValue)
{
    freshState();
    const int32_t X0 = 10, X1 = 210, mid = (X0 + X1) / 2;
    const int passes = COURVELINE(ev, X0, X1, 0, 0, 0, 0.2, 0);
    EXPECT_GT(passes, 1);
    EXPECT_LT(passes, 20);
    EXPECT_LT(std::fabs(ev.BY[mid] - 0.2), 0.01);
    EXPECT_EQ(ev.BINDEX1, X0);
    EXPECT_EQ(ev.BINDEX2, X1);
}

TEST(Courveline, KeepsTheLastOfTwentyPasses)
{
    freshState();
    const int32_t X0 = 10, X1 = 210, mid = (X0 + X1) / 2;
    COURVELINE_0(ev, X0, X1, 0, 0, 0, 100, 0);
    const double onePass = ev.BY[mid];
    EXPECT_EQ(COURVELINE(ev, X0, X1, 0, 0, 0, 100, 0), 20);
    EXPECT_GT(std::fabs(ev.BY[mid] - 100), 0.01);
    EXPECT_LT(std::fabs(ev.BY[mid] - 100), std::fabs(onePass - 100));
}

// COURVELINE gives what its passes give when each runs whole, one after another, each
// from the middle value of the one before: the same passes, curve and working array to
// the bit, on spans whose middle value depends on a few steps of a pass and on spans just
// above a power of two, where it depends on about half of them.
TEST(Courveline, IsItsPassesRunWholeOneAfterAnother)
{
    struct Span {
        int32_t X0, X1;
    };
    for (const Span span : {Span{100, 104}, Span{3, 12}, Span{10, 210}, Span{1, 1026},
                            Span{7, 2056}, Span{1, 2050}, Span{1, kCapacity}}) {
        for (const double Y12 : {0.2, 0.65, 100.0}) {
            SCOPED_TRACE(std::to_string(span.X0) + ".." + std::to_string(span.X1) +
                         ", Y12 = " + std::to_string(Y12));
            const auto [X0, X1] = span;
            freshState();
            const double Y0 = 0.1, Y1 = 0.7, Y14 = -0.3, Y34 = 0.37;
            int passes = 0;
            for (double m = Y12; passes < 20;) {
                ++passes;
                COURVELINE_0(ev, X0, X1, Y0, Y1, Y14, m, Y34);
                const double s = ev.BY[(X0 + X1) / 2];
                if (std::fabs(Y12 - s) < 0.01) break;
                m = m + (Y12 - s) * 0.2;
            }
            const auto passByPass = std::make_unique<SharedState>(ev);
            freshState();
            EXPECT_EQ(COURVELINE(ev, X0, X1, Y0, Y1, Y14, Y12, Y34), passes);
            const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
            for (int32_t i = 0; i <= kCapacity; ++i) {
                ASSERT_EQ(bits(ev.BY[i]), bits(passByPass->BY[i])) << "BY row " << i;
                ASSERT_EQ(bits(ev.BA[i]), bits(passByPass->BA[i])) << "BA entry " << i;
            }
        }
    }
}

// ------------------------------------------------------- the longest span, 20 passes

// FNV-1a over the bit patterns of BY[X0 .. X1], each value's bytes from the lowest: a
// single changed bit anywhere in the curve changes it.
uint64_t curveDigest(int32_t X0, int32_t X1)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (int32_t i = X0; i <= X1; ++i) {
        const auto bits = std::bit_cast<uint64_t>(ev.BY[i]);
        for (int shift = 0; shift < 64; shift += 8) {
            h ^= (bits >> shift) & 0xFF;
            h *= 0x100000001b3u;
        }
    }
    return h;
}

struct Node {
    int32_t i;      // BY[X0 + i]
    double value;
};

// The curve over a whole 20,000-row run after a drag that never reaches the middle value:
// all 20 passes of the subdivision over rows 1..20000 (span 19,999). Expected nodes and
// digest from the same separate Python model as above, started on a zero and on a
// NaN-filled working array alike; run with Y0 = 0.1, Y1 = 0.7, Y14 = -0.3, Y12 = 100,
// Y34 = 0.37.
TEST(Courveline, TwentyPassesOverTheWholeRunKeepEveryBit)
{
    freshState();
    const int32_t X0 = 1, X1 = kCapacity;
    ev.BA.fill(kNaN);
    ev.BY.fill(kNaN);
    EXPECT_EQ(COURVELINE(ev, X0, X1, 0.1, 0.7, -0.3, 100, 0.37), 20);
    const Node nodes[] = {
        {0, 0.10000000000000001},     {1, 0.099951171875000008},
        {2, 0.099877930491783201},    {3, 0.099810793629545369},
        {1000, 0.21619683928229866},  {4999, 24.245017902211114},
        {5000, 24.258817953364627},   {5001, 24.272800134088502},
        {9999, 97.802557155087072},   {10000, 97.802626933281374},
        {12345, 73.263432300407175},  {15000, 24.808014140796892},
        {19997, 0.69983210461520573}, {19998, 0.69989425752541612},
        {19999, 0.69993957572880916}};
    for (const Node& n : nodes) EXPECT_EQ(ev.BY[X0 + n.i], n.value) << "node " << n.i;
    EXPECT_EQ(curveDigest(X0, X1), 0xefa2dd7d9fdbc9adu);
}

// The same through the handle drag on a 20,000-row run with a peak: the curve set over the
// whole run, then the middle handle pulled 2.5 dT units above it. Only +, -, * and / make
// the run, so the input is the same on every machine. Pinned from the subdivision as it
// was before any change for speed.
TEST(CurvedBaselineDrag, AWholeRunDragKeepsEveryBit)
{
    freshState();
    ev.TIMEMAX = 16384, ev.TIMESCALE = 1.0 / 16384;
    ev.QMIN = -32, ev.QMAX = 32, ev.QSCALE = 1.0 / 64;
    fillRun(kCapacity, [](int32_t i) { return 0.5 * i; }, [](int32_t i) {
        const double u = (i - 10000) / 120.0;
        return 0.001 * i + 2.5 / (1 + u * u);
    });
    ev.INDEX1 = 1, ev.INDEX2 = kCapacity;
    ASSERT_TRUE(curvedBaseline(ev));
    const double wanted = ev.Y1DRAG + 2.5;
    EXPECT_EQ(curvedBaselineDrag(ev, rowXc(ev, ev.X0DRAG), Q2_01(ev, ev.Y0DRAG), rowXc(ev, ev.X1DRAG),
                                 Q2_01(ev, wanted), rowXc(ev, ev.X2DRAG), Q2_01(ev, ev.Y2DRAG)),
              20);
    EXPECT_GT(std::fabs(ev.BY[ev.X1DRAG] - ev.Y1DRAG), 0.01);   // the middle value not reached
    EXPECT_EQ(ev.BINDEX1, 1);
    EXPECT_EQ(ev.BINDEX2, kCapacity);
    const Node nodes[] = {{0, 0.0013600201575286199},
                          {5000, 5.6116163715097276},
                          {10000, 12.446027082039993},
                          {19999, 19.999444669927268}};
    for (const Node& n : nodes) EXPECT_EQ(ev.BY[1 + n.i], n.value) << "node " << n.i;
    EXPECT_EQ(curveDigest(1, kCapacity), 0x98f3a00ded6926eeu);
}

// -------------------------------------------------------------------- curved baseline

class CurvedBaseline : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshState();
        // a peak on a sloping line, 0.5 s apart
        fillRun(100, [](int32_t i) { return 0.5 * i; },
                [](int32_t i) { return 0.01 * i + std::exp(-std::pow((i - 50) / 6.0, 2)); });
    }
};

TEST_F(CurvedBaseline, IsTheSameForMarkersInEitherOrder)
{
    ev.INDEX1 = 70, ev.INDEX2 = 20;
    ASSERT_TRUE(curvedBaseline(ev));
    EXPECT_EQ(ev.INDEX1, 20);
    EXPECT_EQ(ev.INDEX2, 70);
    const X_VECTOR reversed = ev.BY;
    const double handles[] = {ev.Y0DRAG, ev.Y1DRAG, ev.Y2DRAG};

    ev.BY.fill(0);
    ev.INDEX1 = 20, ev.INDEX2 = 70;
    ASSERT_TRUE(curvedBaseline(ev));
    for (int32_t i = 20; i <= 70; ++i) EXPECT_EQ(ev.BY[i], reversed[i]) << i;
    EXPECT_EQ(ev.Y0DRAG, handles[0]);
    EXPECT_EQ(ev.Y1DRAG, handles[1]);
    EXPECT_EQ(ev.Y2DRAG, handles[2]);
    EXPECT_TRUE(ev.CURVEVALID);
}

TEST_F(CurvedBaseline, PlacesTheHandlesOnTheTangentsAndTheCurve)
{
    // on a straight stretch both tangents are the data itself
    fillRun(100, [](int32_t i) { return 0.5 * i; }, [](int32_t i) { return 2.0 * i + 1; });
    ev.INDEX1 = 20, ev.INDEX2 = 70;   // span 50: handles 6 rows in, middle at 45
    ASSERT_TRUE(curvedBaseline(ev));
    EXPECT_EQ(ev.X0DRAG, 26);
    EXPECT_EQ(ev.X1DRAG, 45);
    EXPECT_EQ(ev.X2DRAG, 64);
    EXPECT_EQ(ev.Y0DRAG, ev.A1[26]);
    EXPECT_EQ(ev.Y2DRAG, ev.A1[64]);
    EXPECT_EQ(ev.Y1DRAG, ev.BY[45]);
    EXPECT_EQ(ev.BY[20], ev.A1[20]);   // the curve starts on the measured point
}

TEST_F(CurvedBaseline, EndSlopesTurnInwardNearTheEndsOfTheRun)
{
    // dT = t * t at 1 s per row: the slope from row 5 to row 15 is 20, from 95 to 85 180
    fillRun(100, [](int32_t i) { return 1.0 * i; }, [](int32_t i) { return 1.0 * i * i; });
    ev.INDEX1 = 5, ev.INDEX2 = 95;   // span 90: outer handles 11 rows in
    ASSERT_TRUE(curvedBaseline(ev));
    EXPECT_EQ(ev.X0DRAG, 16);
    EXPECT_EQ(ev.X2DRAG, 84);
    EXPECT_EQ(ev.Y0DRAG, 25 + 11 * 20);
    EXPECT_EQ(ev.Y2DRAG, 9025 - 11 * 180);
}

TEST_F(CurvedBaseline, OuterHandlesSitOnTheEndsBelowEightRows)
{
    ev.INDEX1 = 20, ev.INDEX2 = 25;
    ASSERT_TRUE(curvedBaseline(ev));
    EXPECT_EQ(ev.X0DRAG, 20);
    EXPECT_EQ(ev.X2DRAG, 25);
    EXPECT_EQ(ev.Y0DRAG, ev.A1[20]);
    EXPECT_EQ(ev.Y2DRAG, ev.A1[25]);
}

TEST_F(CurvedBaseline, FewerThanFourRowsApartMakesNoCurve)
{
    ev.BY.fill(-1);
    ev.INDEX1 = 43, ev.INDEX2 = 40;
    EXPECT_FALSE(curvedBaseline(ev));
    EXPECT_FALSE(ev.CURVEVALID);
    EXPECT_EQ(ev.INDEX1, 40);
    EXPECT_EQ(ev.INDEX2, 43);
    EXPECT_EQ(ev.BY[41], -1);
    EXPECT_FALSE(curvedBaselineFinish(ev));
    EXPECT_EQ(ev.A2[41], ev.A1[41]);
}

TEST_F(CurvedBaseline, EndSlopesStayWithinAShortRun)
{
    // 8 rows: neither ten rows before nor ten after a marker row is a data row
    fillRun(8, [](int32_t i) { return 0.5 * i; }, [](int32_t i) { return 0.1 * i * i; });
    ev.INDEX1 = 2, ev.INDEX2 = 7;
    ASSERT_TRUE(curvedBaseline(ev));
    for (int32_t i = 2; i <= 7; ++i) EXPECT_TRUE(std::isfinite(ev.BY[i])) << i;
    EXPECT_TRUE(std::isfinite(ev.Y0DRAG));
    EXPECT_TRUE(std::isfinite(ev.Y2DRAG));
}

TEST_F(CurvedBaseline, EqualTimesGiveAFlatTangent)
{
    ev.T1[10] = ev.T1[20];   // the left slope of row 20 is taken from row 10
    ev.INDEX1 = 20, ev.INDEX2 = 70;
    ASSERT_TRUE(curvedBaseline(ev));
    EXPECT_EQ(ev.Y0DRAG, ev.A1[20]);
}

TEST_F(CurvedBaseline, DraggingTheMiddleHandleSetsTheMiddleValue)
{
    ev.INDEX1 = 20, ev.INDEX2 = 70;
    ASSERT_TRUE(curvedBaseline(ev));
    const double p0x = rowXc(ev, ev.X0DRAG), p0y = Q2_01(ev, ev.Y0DRAG);
    const double p2x = rowXc(ev, ev.X2DRAG), p2y = Q2_01(ev, ev.Y2DRAG);
    const double wanted = 0.25;   // dT units; exact in chart units
    curvedBaselineDrag(ev, p0x, p0y, rowXc(ev, ev.X1DRAG), Q2_01(ev, wanted), p2x, p2y);
    EXPECT_EQ(ev.Y1DRAG, wanted);
    EXPECT_LT(std::fabs(ev.BY[45] - wanted), 0.01);
    EXPECT_EQ(ev.BINDEX1, 20);
    EXPECT_EQ(ev.BINDEX2, 70);
}

TEST_F(CurvedBaseline, AnOuterHandleOnItsEndPointGivesAFlatTangent)
{
    ev.INDEX1 = 20, ev.INDEX2 = 70;
    ASSERT_TRUE(curvedBaseline(ev));
    curvedBaselineDrag(ev, rowXc(ev, 20), Q2_01(ev, 3), rowXc(ev, ev.X1DRAG), Q2_01(ev, ev.Y1DRAG), rowXc(ev, 70),
                       Q2_01(ev, -3));
    EXPECT_EQ(ev.Y0DRAG, ev.A1[20]);
    EXPECT_EQ(ev.Y2DRAG, ev.A1[70]);
}

TEST_F(CurvedBaseline, FinishCopiesAllButTheFirstRow)
{
    ev.INDEX1 = 20, ev.INDEX2 = 70;
    ASSERT_TRUE(curvedBaseline(ev));
    ev.BY[20] = 123;   // would show if row BINDEX1 were copied
    ASSERT_TRUE(curvedBaselineFinish(ev));
    EXPECT_EQ(ev.A2[20], ev.A1[20]);
    for (int32_t i = 21; i <= 70; ++i) EXPECT_EQ(ev.A2[i], ev.BY[i]) << i;
    EXPECT_EQ(ev.A2[71], ev.A1[71]);
}

TEST_F(CurvedBaseline, ACurveOfAnEarlierMeasurementIsNeverCopied)
{
    ev.INDEX1 = 20, ev.INDEX2 = 70;
    ASSERT_TRUE(curvedBaseline(ev));
    ev.CURVEVALID = false;   // as a load leaves it
    EXPECT_FALSE(curvedBaselineFinish(ev));
    for (int32_t i = 1; i <= 100; ++i) EXPECT_EQ(ev.A2[i], ev.A1[i]) << i;
}

// ------------------------------------------------------------------------- difference

TEST(SubtractBaseline, LeavesZeroOutsideTheStretchesAndHappensOnce)
{
    freshState();
    fillRun(30, [](int32_t i) { return 1.0 * i; }, [](int32_t i) { return 0.3 * i; });
    ev.MASS1 = 4;
    for (int32_t i = 10; i <= 20; ++i) ev.A2[i] = 1;
    subtractBaseline(ev);
    EXPECT_TRUE(ev.BASELINEB);
    for (int32_t i = 1; i <= 30; ++i) {
        const double expected = (i >= 10 && i <= 20) ? (0.3 * i - 1) / 4 : 0;
        EXPECT_EQ(ev.A1[i], expected) << i;
        EXPECT_EQ(ev.A2[i], 0) << i;
    }
    const X_VECTOR once = ev.A1;
    subtractBaseline(ev);
    for (int32_t i = 1; i <= 30; ++i) EXPECT_EQ(ev.A1[i], once[i]) << i;
}

// ----------------------------------------------------------------------------- filter

TEST(Filt, FirstRowCountsTheFirstValueSixTimes)
{
    X_VECTOR y{}, y1{};
    for (int32_t i = 1; i <= 20; ++i) y[i] = std::pow(2.0, i - 1);   // 1, 2, 4, 8, ...
    FILT(20, y, y1);
    EXPECT_EQ(y1[1], (6 * 1 + 2 + 4 + 8 + 16 + 32) / 11.0);
    EXPECT_EQ(y1[6], (1 + 2 + 4 + 8 + 16 + 32 + 64 + 128 + 256 + 512 + 1024) / 11.0);
    EXPECT_EQ(y1[20], (std::pow(2.0, 14) + std::pow(2.0, 15) + std::pow(2.0, 16)
                       + std::pow(2.0, 17) + std::pow(2.0, 18) + 6 * std::pow(2.0, 19))
                          / 11.0);
}

TEST(Filt, AConstantColumnStaysEqualOnEveryRow)
{
    X_VECTOR y{}, y1{};
    for (int32_t i = 1; i <= 40; ++i) y[i] = 0.1;
    FILT(40, y, y1);
    for (int32_t i = 1; i <= 40; ++i) {
        EXPECT_EQ(y1[i], y1[1]) << i;
        EXPECT_DOUBLE_EQ(y1[i], 0.1) << i;
    }
}

TEST(Filt, OneRowIsTheMeanOfElevenCopies)
{
    X_VECTOR y{}, y1{};
    y[1] = 3.5;
    y[2] = 1000;   // not part of a one-row run
    FILT(1, y, y1);
    EXPECT_EQ(y1[1], 3.5);
}

TEST(Filterp, SmoothsBothColumnsFromTheUnsmoothedValues)
{
    freshState();
    fillRun(12, [](int32_t i) { return 1.0 * i; }, [](int32_t i) { return i == 6 ? 11.0 : 0; });
    FILTERP(ev);
    // the single spike of 11 at row 6 spreads as 1 over rows 1 to 11
    for (int32_t i = 1; i <= 12; ++i) {
        EXPECT_EQ(ev.A1[i], i <= 11 ? 1 : 0) << i;
        EXPECT_EQ(ev.A2[i], ev.A1[i]) << i;
    }
}

}  // namespace
