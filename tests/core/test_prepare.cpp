// Preparing a loaded measurement: the reset, the data ranges, the monotonic-temperature
// test and the axis titles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/model/state.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "evalstate.h"

namespace {

// Marks a value as not given. It compares unequal even to itself, so it has to be tested with
// isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row: time, dT (A1 and A2 alike unless a2 is given), sample and reference temperature.
struct Row {
    double t, a1, temp1, temp2;
    double a2 = kNaN;  // NaN: same as a1
};

// Resets the shared state and stores the rows from index 1, with the whole run as the evaluated
// range. Without rows, BIMAX is 0 and the range 1 to 0 is empty.
void load(const std::vector<Row>& rows)
{
    resetState();
    ev.DATANUM1 = static_cast<int32_t>(rows.size());
    for (int32_t k = 1; k <= ev.DATANUM1; ++k) {
        const Row& r = rows[k - 1];
        ev.T1[k] = r.t;
        ev.A1[k] = r.a1;
        // A2 follows A1 unless a2 is given. With a1 = 3 and no a2 both columns get 3; where a1 is
        // NaN as well, A2 stays NaN, which the nanIgnored case needs for a row without any number.
        ev.A2[k] = std::isnan(r.a2) && !std::isnan(r.a1) ? r.a1 : r.a2;
        ev.TEMP1[k] = r.temp1;
        ev.TEMP2[k] = r.temp2;
    }
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
}

// The expected values stand in the order time, dT and temperature, each as minimum and maximum,
// and then whether any row was evaluated.
struct RangeCase {
    const char* name;
    std::vector<Row> rows;
    Ranges expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class DataRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DataRanges, CoverTheEvaluatedRows)
{
    const auto& c = GetParam();
    load(c.rows);
    const Ranges r = dataRanges(ev);
    EXPECT_EQ(r.TIMEMIN, c.expected.TIMEMIN);
    EXPECT_EQ(r.TIMEMAX, c.expected.TIMEMAX);
    EXPECT_EQ(r.QMIN, c.expected.QMIN);
    EXPECT_EQ(r.QMAX, c.expected.QMAX);
    EXPECT_EQ(r.TEMPMIN, c.expected.TEMPMIN);
    EXPECT_EQ(r.TEMPMAX, c.expected.TEMPMAX);
    EXPECT_EQ(r.anyRow, c.expected.anyRow);
}

// The dT range is widened by a tenth of its span at each end: -2 to 3 spans 5 and becomes -2.5 to
// 3.5. A flat curve has no span and gets 0.01 on either side. The temperature range takes in both
// the sample and the reference: in "flat" the 30 comes from the first and the 41 from the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataRanges,
    ::testing::Values(
        RangeCase{"flat", {{1, 0.5, 30, 31}, {2, 0.5, 40, 41}},
                  {1, 2, 0.5 - 0.01, 0.5 + 0.01, 30, 41, true}},
        RangeCase{"minus2to3", {{0, -2, 20, 25}, {5, 3, 100, 90}}, {0, 5, -2.5, 3.5, 20, 100, true}},
        // the baseline column widens the dT range as well
        RangeCase{"baseline", {{0, 0, 20, 25, -2}, {5, 3, 100, 90, 0}},
                  {0, 5, -2.5, 3.5, 20, 100, true}},
        // nothing passes the start values: they are what is handed on
        RangeCase{"startValues", {{2e7, 0, 1200, 1500}, {3e7, 0, 1300, 1100}},
                  {1e7, 3e7, -0.01, 0.01, 1100, 1500, true}},
        RangeCase{"belowZero", {{1, 0, -10, -5}, {2, 0, -20, 0}},
                  {1, 2, -0.01, 0.01, -20, 0, true}},
        RangeCase{"nanIgnored", {{1, -2, 20, 25}, {kNaN, kNaN, kNaN, kNaN}, {3, 3, 30, 35}},
                  {1, 3, -2.5, 3.5, 20, 35, true}},
        // an empty measurement keeps the start values; dT comes out inverted
        RangeCase{"empty", {}, {1e7, 0, 600, -600, 1100, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataRanges, OnlyTheEvaluatedRowsCount)
{
    // The first and last rows hold extremes in time, dT and temperature, so counting either of
    // them would move a limit. Rows 2 and 3 leave dT from 1 to 2, widened by 0.1 at each end.
    load({{1, 9, 500, 500}, {2, 1, 30, 31}, {3, 2, 40, 41}, {4, -9, 900, 900}});
    ev.BIMIN = 2;
    ev.BIMAX = 3;
    const Ranges r = dataRanges(ev);
    EXPECT_EQ(r.TIMEMIN, 2);
    EXPECT_EQ(r.TIMEMAX, 3);
    EXPECT_EQ(r.TEMPMIN, 30);
    EXPECT_EQ(r.TEMPMAX, 41);
    // The limits are computed with rounding, so they are compared within a few units in the last
    // place and not bit for bit.
    EXPECT_DOUBLE_EQ(r.QMIN, 0.9);
    EXPECT_DOUBLE_EQ(r.QMAX, 2.1);
}

struct MonotonCase {
    const char* name;
    std::vector<double> temp2;
    bool monoton;
};

void PrintTo(const MonotonCase& c, std::ostream* os) { *os << c.name; }

class Monoton : public ::testing::TestWithParam<MonotonCase> {};

TEST_P(Monoton, TellsWhetherTheRunHeatsToTheEnd)
{
    const auto& c = GetParam();
    std::vector<Row> rows;
    for (double t : c.temp2) rows.push_back({0, 0, t, t});
    load(rows);
    // The flag starts as the opposite of what is expected, so a call that leaves it alone fails.
    ev.MONOTONB = !c.monoton;
    MONOTONTEMP(ev);
    EXPECT_EQ(ev.MONOTONB, c.monoton);
}

// The cases fit one rule: the last row is not looked at, and the first highest value above 0
// before it must stand in the row just ahead of it. So 20, 30, 40, 10 passes, while 20, 50, 50, 60
// fails because the first 50 is in row 2 and not row 3. If no value is above 0, row 1 is taken,
// which is enough for two rows but not for three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Monoton,
    ::testing::Values(MonotonCase{"rising", {20, 30, 40, 50}, true},
                      MonotonCase{"lastLower", {20, 30, 40, 10}, true},
                      MonotonCase{"heatThenCool", {20, 60, 40, 30}, false},
                      MonotonCase{"tieKeepsEarlier", {20, 50, 50, 60}, false},
                      MonotonCase{"plateauAtEnd", {20, 30, 40, 40, 40}, false},
                      MonotonCase{"belowZeroTwoRows", {-5, -3}, true},
                      MonotonCase{"belowZeroOneRow", {-5}, true},
                      MonotonCase{"belowZeroThreeRows", {-5, -3, -1}, false},
                      MonotonCase{"empty", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResetParam, EndsEveryEvaluationOfTheCurve)
{
    resetState();
    ev.DATANUM1 = 40;
    ev.BASELINEB = ev.UPALLOWED = true;
    // A curved baseline with both points placed: BASELINEINDEX2B, CURVEDBASELINEB and
    // BASELINESETREADY hold.
    ev.step = WorkflowStep::baselineStep(BaselineKind::Curved);
    ev.step.point = WorkflowStep::Point::Ready;
    ev.CURVEVALID = true;
    ev.NOBASELINESET = false;
    // Values that differ from the reset's own, so that each must really be written: the range has
    // to return to 1 to 40, the full DATANUM1, and LINEINDEX to 1.
    ev.BIMIN = 7, ev.BIMAX = 9, ev.LINEINDEX = 8;
    ev.TEXTSP = 3, ev.MARKERSP = 4, ev.LINESP = 5;
    ev.INDEX1 = 11, ev.BINDEX1 = 12, ev.MARKER1DRAGGED = true;
    // The reset empties the tables by setting their counters to 0. The entries keep their old
    // content, so they must be read only up to the counter.
    ev.TEXTS[1].STR[1] = "stale";

    RESETPARAM(ev);

    for (bool flag : {ev.BASELINEB, ev.step.LOWERLIMITB(), ev.step.UPPERLIMITB(), ev.step.BASELINEINDEX1B(),
                      ev.step.BASELINEINDEX2B(), ev.UPALLOWED, ev.step.INTEGRATIONINDEX1B(),
                      ev.step.INTEGRATIONINDEX2B(), ev.step.STRAIGHTBASELINEB(), ev.step.CURVEDBASELINEB(),
                      ev.step.BASELINESETREADY(), ev.step.AREAPROCB(), ev.step.ONSETPROCB(), ev.step.TMAXPROCB(), ev.CURVEVALID})
        EXPECT_FALSE(flag);
    // Comparing the whole step also covers whatever the flags listed above do not show.
    EXPECT_TRUE(ev.step == WorkflowStep{});
    EXPECT_TRUE(ev.NOBASELINESET);
    EXPECT_EQ(ev.BIMIN, 1);
    EXPECT_EQ(ev.BIMAX, 40);
    EXPECT_EQ(ev.LINEINDEX, 1);
    EXPECT_EQ(ev.TEXTSP + ev.MARKERSP + ev.LINESP, 0);
    // not part of the reset
    EXPECT_EQ(ev.INDEX1, 11);
    EXPECT_EQ(ev.BINDEX1, 12);
    EXPECT_TRUE(ev.MARKER1DRAGGED);
    EXPECT_EQ(ev.TEXTS[1].STR[1], "stale");
}

TEST(AxisTitles, FollowTheBaselineDifference)
{
    resetState();
    AxisTitles titles = axisTitles(ev);
    // The literal is split because C is a hexadecimal digit: written together, it would be read as
    // part of the \xB0 escape. The two bytes are the degree sign in UTF-8.
    EXPECT_EQ(titles.dT, "dT  [\xC2\xB0"
                         "C]");
    EXPECT_EQ(titles.temp, "T  [\xC2\xB0"
                           "C]");
    EXPECT_EQ(ev.TEMPUNIT, "[\xC2\xB0"
                          "C]");
    // Once the baseline is subtracted, the dT title changes to a signal per mass, in degrees per
    // mg.
    ev.BASELINEB = true;
    titles = axisTitles(ev);
    EXPECT_EQ(titles.dT, "dT/m  [\xC2\xB0"
                         "C/mg]");
}

}  // namespace
