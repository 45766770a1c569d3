// Peak area, onset and peak temperature on small runs worked out by hand: the numbers,
// the message line word for word, and what is appended to the annotation tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/fit.h"
#include "core/analysis/results.h"
#include "core/io/measfile.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/statefiles.h"
#include "evalstate.h"

namespace {

class Results : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests share the state ev, and many of them expect their result in the first place of
        // a table, so each has to start from empty tables.
        resetState();
        ev.TEMPUNIT = "[°C]";
    }

    // Rows 1..n at the given times; TEMP2 = 100 + t, TEMP1 = TEMP2 - 0.25.
    static void run(const std::vector<double>& t, const std::vector<double>& dT)
    {
        // The vectors count from 0 and the state's rows from 1. dT must be at least as long as t.
        // The 0.25 between the two temperatures shows in a message which column was used: an area
        // at t = 1 reads 101.00 from TEMP2, while an onset at t = 101 reads 200.75 from TEMP1.
        ev.DATANUM1 = static_cast<int32_t>(t.size());
        for (int32_t r = 1; r <= ev.DATANUM1; ++r) {
            ev.T1[r] = t[r - 1];
            ev.A1[r] = dT[r - 1];
            ev.A2[r] = 0;
            ev.TEMP2[r] = 100 + t[r - 1];
            ev.TEMP1[r] = ev.TEMP2[r] - 0.25;
        }
    }

    // Each second from t = 90 to 110 (rows 1..21, row r at t = 89 + r), dT = f(t).
    template <class F> static void edge(F f)
    {
        // The rows are whole seconds, so a line whose zero is at 100.5 s crosses between two rows.
        // This lets the tests tell the fitted time from the row chosen for it.
        std::vector<double> t, y;
        for (int s = 90; s <= 110; ++s) {
            t.push_back(s);
            y.push_back(f(static_cast<double>(s)));
        }
        run(t, y);
    }
    // Meant for whole seconds within the run: 95 s gives row 6 and 105 s row 16. A fraction is cut
    // off, not rounded.
    static int32_t rowOf(double t) { return static_cast<int32_t>(t) - 89; }
};

// ---- Area ------------------------------------------------------------------------------

struct AreaCase {
    const char* name;
    std::vector<double> t, dT;
    // May be given in either order. The test works out the lower and the higher row itself.
    int32_t index1, index2;
    std::string message;
};

class AreaCases : public Results, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaCases, MessageLineAndTables)
{
    const AreaCase& c = GetParam();
    run(c.t, c.dT);
    ev.INDEX1 = c.index1;
    ev.INDEX2 = c.index2;
    // Starts from the step that waits for the second point. The evaluation has to end that step
    // itself, so both flags are expected to be false afterwards.
    ev.step = WorkflowStep::resultStep(ResultStep::Area, WorkflowStep::Point::Second);
    const EvalOutcome out = areaResult(ev);
    ASSERT_EQ(out.status, EvalOutcome::Status::Stored);
    EXPECT_EQ(out.message, c.message);
    EXPECT_FALSE(ev.step.AREAPROCB());
    EXPECT_FALSE(ev.step.INTEGRATIONINDEX2B());
    const int32_t lo = std::min(c.index1, c.index2), hi = std::max(c.index1, c.index2);
    // The evaluation writes the ordered rows back into the state, so after the reverse case INDEX1
    // is 1 and INDEX2 is 5.
    EXPECT_EQ(ev.INDEX1, lo);
    EXPECT_EQ(ev.INDEX2, hi);
    ASSERT_EQ(ev.MARKERSP, 2);
    EXPECT_EQ(ev.MARKERS[1], lo);
    EXPECT_EQ(ev.MARKERS[2], hi);
    ASSERT_EQ(ev.TEXTSP, 1);
    const TEXTSTYPE& g = ev.TEXTS[1];
    // Integer division rounds down: rows 1 and 6 give row 3. The integral and the time both hang
    // there, one on A1 and the other on A2, while the first two captions hang at the ends.
    const int32_t mid = (lo + hi) / 2;
    EXPECT_EQ(g.INDEX[1], lo);
    EXPECT_EQ(g.INDEX[2], hi);
    EXPECT_EQ(g.INDEX[3], mid);
    EXPECT_EQ(g.INDEX[4], mid);
    EXPECT_EQ(g.Y[3], ev.A1[mid]);
    EXPECT_EQ(g.Y[4], ev.A2[mid]);
    // None of the four captions starts out as placed.
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(g.B[k]);
    // The message is the four captions in order with a space after each, so the line shown and the
    // group stored cannot differ.
    EXPECT_EQ(g.HEAD[1] + g.STR[1] + " " + g.HEAD[2] + g.STR[2] + " " + g.HEAD[3] + g.STR[3] +
                  " " + g.HEAD[4] + g.STR[4] + " ",
              c.message);
}

// A row's value counts for the step that follows it. From row 2 to row 4 that is 1*2 + 2*3 = 8,
// with a time of 5 - 2 = 3 s. With both marks on one row there is no step, so area and time are 0
// and the result is still stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaCases,
    ::testing::Values(
        // Left rectangles: 1*1 + 1*2 + 2*3 + 2*4 = 17; row 5's value takes no part.
        AreaCase{"UnevenSteps", {1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}, 1, 5,
                 "From 101.00 [°C] to 107.00 [°C] int dT/m=17.00°Cs/mg t=6.00 s "},
        AreaCase{"ReverseOrder", {1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}, 5, 1,
                 "From 101.00 [°C] to 107.00 [°C] int dT/m=17.00°Cs/mg t=6.00 s "},
        AreaCase{"InnerRows", {1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}, 2, 4,
                 "From 102.00 [°C] to 105.00 [°C] int dT/m=8.00°Cs/mg t=3.00 s "},
        AreaCase{"OneRow", {1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}, 3, 3,
                 "From 103.00 [°C] to 103.00 [°C] int dT/m=0.00°Cs/mg t=0.00 s "},
        // Below the baseline: 0.5 * (-0.4 - 1.2 - 2.0 - 0.8) = -2.2.
        AreaCase{"NegativePeak", {10, 10.5, 11, 11.5, 12, 12.5}, {0, -0.4, -1.2, -2.0, -0.8, 0},
                 1, 6, "From 110.00 [°C] to 112.50 [°C] int dT/m=-2.20°Cs/mg t=2.50 s "}),
    [](const auto& info) { return std::string(info.param.name); });

// A heat flow in mW integrates over seconds per mg to mJ/mg, that is J/g.
TEST_F(Results, AreaOfAHeatFlowIsInJoulePerGram)
{
    // The same curve as the NegativePeak case, so the number stays -2.20 and only the unit may
    // change.
    run({10, 10.5, 11, 11.5, 12, 12.5}, {0, -0.4, -1.2, -2.0, -0.8, 0});
    ev.DTUNIT = DtUnit::Milliwatt;
    ev.INDEX1 = 1;
    ev.INDEX2 = 6;
    const EvalOutcome out = areaResult(ev);
    EXPECT_EQ(out.message, "From 110.00 [°C] to 112.50 [°C] int dT/m=-2.20J/g t=2.50 s ");
    EXPECT_EQ(ev.TEXTS[1].STR[3], "-2.20J/g");
}

// ---- Onset -----------------------------------------------------------------------------

TEST_F(Results, RisingEdgeMeetsTheBaselineAtItsZero)
{
    edge([](double t) { return 0.5 * (t - 100.5); });
    ev.INDEX1 = rowOf(95);
    // The fit leaves out marker 2's row and the one before it, so the rows fitted are those from
    // 95 s to 103 s. They lie exactly on the line, which allows the narrow tolerances below.
    ev.INDEX2 = rowOf(105);
    ev.step = WorkflowStep::resultStep(ResultStep::Onset, WorkflowStep::Point::Second);
    const EvalOutcome out = onsetResult(ev);
    ASSERT_EQ(out.status, EvalOutcome::Status::Stored);
    // The onset row is the first at or after 100.5 s: t = 101, sample temperature 200.75.
    EXPECT_EQ(out.message, " Onset T=200.75 [°C] t= 100.50 s   ");
    EXPECT_FALSE(ev.step.ONSETPROCB());
    EXPECT_FALSE(ev.step.INTEGRATIONINDEX2B());
    ASSERT_EQ(ev.LINESP, 1);
    const LINESTYPE& L = ev.LINES[1];
    EXPECT_NEAR(L.T0, 100.5, 1e-12);
    // The line's zero end takes its temperature from the state's TEMP1 at the onset row, 200.75,
    // and its far end takes it from TEMP2, 195. The line's own TEMP1 is the far end's temperature,
    // not that column.
    EXPECT_EQ(L.TEMP0, ev.TEMP1[rowOf(101)]);
    EXPECT_EQ(L.A0, 0);
    // At 95 s the line is 2.75 below zero, at 105 s 2.25 above: the far end is row 95.
    EXPECT_EQ(L.T1, 95);
    EXPECT_EQ(L.TEMP1, ev.TEMP2[rowOf(95)]);
    EXPECT_NEAR(L.A1, -2.75, 1e-12);
    ASSERT_EQ(ev.MARKERSP, 2);
    EXPECT_EQ(ev.MARKERS[1], rowOf(95));
    EXPECT_EQ(ev.MARKERS[2], rowOf(105));
    ASSERT_EQ(ev.TEXTSP, 1);
    const TEXTSTYPE& g = ev.TEXTS[1];
    EXPECT_EQ(g.INDEX[1], rowOf(101));
    EXPECT_EQ(g.INDEX[2], rowOf(101));
    // The height comes from the row of the line's far end, although the caption's row is the
    // onset's.
    EXPECT_EQ(g.Y[1], ev.A2[rowOf(95)]);
    // An onset uses two captions. The other two keep an empty text and row 0.
    EXPECT_TRUE(g.STR[3].empty());
    EXPECT_TRUE(g.STR[4].empty());
    EXPECT_EQ(g.INDEX[3], 0);
}

TEST_F(Results, OnsetInReverseOrderIsTheSame)
{
    edge([](double t) { return 0.5 * (t - 100.5); });
    // The later row is given first, at 105 s. Marks, fit and message must come out as if the
    // earlier one had been.
    ev.INDEX1 = rowOf(105);
    ev.INDEX2 = rowOf(95);
    EXPECT_EQ(onsetResult(ev).message, " Onset T=200.75 [°C] t= 100.50 s   ");
}

TEST_F(Results, DescendingEdgeTakesTheFarEndAtTheLargerFittedValue)
{
    // The zero at 98.2 s lies between rows, so the onset row is the one at 99 s, and its
    // temperature is 199 - 0.25 = 198.75.
    edge([](double t) { return -0.25 * (t - 98.2); });
    ev.INDEX1 = rowOf(92);
    ev.INDEX2 = rowOf(108);
    const EvalOutcome out = onsetResult(ev);
    EXPECT_EQ(out.message, " Onset T=198.75 [°C] t= 98.20 s   ");
    // |fitted| is 1.55 at 92 s and 2.45 at 108 s.
    EXPECT_EQ(ev.LINES[1].T1, 108);
    EXPECT_NEAR(ev.LINES[1].A1, -2.45, 1e-12);
}

struct OnsetRowCase {
    const char* name;
    double zeroAt;      // the line's zero
    int32_t expected;   // onset row
};

class OnsetRows : public Results, public ::testing::WithParamInterface<OnsetRowCase> {};

TEST_P(OnsetRows, StayWithinTheRun)
{
    const double z = GetParam().zeroAt;
    edge([z](double t) { return 0.5 * (t - z); });
    ev.INDEX1 = rowOf(95);
    ev.INDEX2 = rowOf(105);
    // A zero outside the run still gives a result. The row is held at the first or last one, since
    // captions need a real row: 50 s gives row 1 and 200 s row 21. A zero exactly on a row, at 100
    // s, takes that row, 11, and not the next.
    ASSERT_EQ(onsetResult(ev).status, EvalOutcome::Status::Stored);
    EXPECT_EQ(ev.TEXTS[1].INDEX[1], GetParam().expected);
    // Only the row is held within the run. The time keeps the line's true zero, even 50 s or 200
    // s.
    EXPECT_NEAR(ev.LINES[1].T0, z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnsetRows,
                         ::testing::Values(OnsetRowCase{"BeforeFirstRow", 50, 1},
                                           OnsetRowCase{"OnARow", 100, 11},
                                           OnsetRowCase{"AfterLastRow", 200, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, MovingMarkerTwoOneRowChangesTheFittedRows)
{
    // An exact line up to 103 s, then rows off the line.
    edge([](double t) { return t <= 103 ? 0.5 * (t - 100.5) : 10.0; });
    ev.INDEX1 = rowOf(95);
    ev.INDEX2 = rowOf(105);  // fits 95..103: the rows at 104 and 105 take no part
    EXPECT_EQ(onsetResult(ev).message, " Onset T=200.75 [°C] t= 100.50 s   ");
    ev.INDEX1 = rowOf(95);
    ev.INDEX2 = rowOf(106);  // now 104 s is fitted too
    const EvalOutcome moved = onsetResult(ev);
    EXPECT_NE(moved.message, " Onset T=200.75 [°C] t= 100.50 s   ");
    // The second onset is added behind the first, so its line is LINES[2].
    EXPECT_GT(std::fabs(ev.LINES[2].T0 - 100.5), 0.1);
}

struct NoTangentCase {
    const char* name;
    int32_t index1, index2;
    double slope;
    // The usual outcome in these cases. Only the flat line names another.
    EvalOutcome::Status status = EvalOutcome::Status::NoTangent;
};

class NoTangent : public Results, public ::testing::WithParamInterface<NoTangentCase> {};

TEST_P(NoTangent, AbandonsWithoutStoringAnything)
{
    const double m = GetParam().slope;
    edge([m](double t) { return m * (t - 100.5); });
    // Counters above zero show that a failed fit neither adds entries nor clears those already
    // there.
    ev.MARKERSP = 3;
    ev.TEXTSP = 2;
    ev.LINESP = 1;
    ev.INDEX1 = GetParam().index1;
    ev.INDEX2 = GetParam().index2;
    ev.step = WorkflowStep::resultStep(ResultStep::Onset, WorkflowStep::Point::Second);
    const EvalOutcome out = onsetResult(ev);
    EXPECT_EQ(out.status, GetParam().status);
    EXPECT_EQ(ev.MARKERSP, 3);
    EXPECT_EQ(ev.TEXTSP, 2);
    EXPECT_EQ(ev.LINESP, 1);
    // The step ends although nothing was stored, so the workflow does not go on waiting for a
    // second point.
    EXPECT_FALSE(ev.step.ONSETPROCB());
    EXPECT_FALSE(ev.step.INTEGRATIONINDEX2B());
}

// With the two rows before the end left out, marks 6 and 7 leave no row to fit and 6 and 8 leave
// only row 6. The flat case has enough rows, 6 to 14, but a line with slope 0 on the value 0 has
// no single crossing, so it reports Flat.
INSTANTIATE_TEST_SUITE_P(Cases, NoTangent,
                         ::testing::Values(NoTangentCase{"SameRow", 6, 6, 0.5},
                                           NoTangentCase{"NoPoint", 6, 7, 0.5},
                                           NoTangentCase{"OnePoint", 6, 8, 0.5},
                                           NoTangentCase{"FlatLine", 6, 16, 0.0,
                                                         EvalOutcome::Status::Flat}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, TwoPointsAreEnoughForATangent)
{
    edge([](double t) { return 0.5 * (t - 100.5); });
    // Marks three rows apart are the closest that still leave two rows to fit.
    ev.INDEX1 = rowOf(99);
    ev.INDEX2 = rowOf(102);  // fits 99 and 100
    EXPECT_EQ(onsetResult(ev).message, " Onset T=200.75 [°C] t= 100.50 s   ");
}

// ---- Peak temperature ------------------------------------------------------------------

TEST_F(Results, TmaxMessageBeginsWithTheRowNumber)
{
    edge([](double t) { return 3 - std::fabs(t - 100); });
    ev.INDEX1 = rowOf(100);
    // A peak temperature uses one mark only. This second index is set to show that it has no
    // effect.
    ev.INDEX2 = 4;
    ev.step = WorkflowStep::resultStep(ResultStep::PeakTemperature);
    const EvalOutcome out = tmaxResult(ev);
    // The 11 is the row number, put directly before the first caption, whose head begins with a
    // space. The temperature is TEMP1 at that row, 200 - 0.25.
    EXPECT_EQ(out.message, "11 T= 199.75 [°C] t= 100.00 s   ");
    EXPECT_FALSE(ev.step.TMAXPROCB());
    ASSERT_EQ(ev.MARKERSP, 1);
    EXPECT_EQ(ev.MARKERS[1], 11);
    const TEXTSTYPE& g = ev.TEXTS[1];
    EXPECT_EQ(g.HEAD[1] + g.STR[1], " T= 199.75 [°C]");
    EXPECT_EQ(g.HEAD[2] + g.STR[2], "t= 100.00 s");
    EXPECT_EQ(g.Y[1], ev.A1[11]);
    EXPECT_EQ(g.Y[2], ev.A2[11]);
    EXPECT_EQ(g.INDEX[1], 11);
}

// ---- Full tables -----------------------------------------------------------------------

struct FullCase {
    const char* name;
    // How many entries are taken before the evaluation starts: groups, marks and line segments.
    int32_t textsp, markersp, linesp;
    bool area, onset, tmax;  // room for each
};

class FullTables : public Results, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullTables, RefuseWithoutWritingBeyondTheTables)
{
    const FullCase& c = GetParam();
    edge([](double t) { return 0.5 * (t - 100.5); });
    // Run before each evaluation, because a stored result moves the counters on and the next one
    // would start from a different filling.
    auto fill = [&] {
        ev.TEXTSP = c.textsp;
        ev.MARKERSP = c.markersp;
        ev.LINESP = c.linesp;
        ev.INDEX1 = rowOf(95);
        ev.INDEX2 = rowOf(105);
    };
    using S = EvalOutcome::Status;
    fill();
    // The room check and the evaluation must agree: where there is no room, the evaluation itself
    // also refuses, without relying on its caller to ask first.
    EXPECT_EQ(roomForArea(ev), c.area);
    EXPECT_EQ(areaResult(ev).status, c.area ? S::Stored : S::TablesFull);
    fill();
    EXPECT_EQ(roomForOnset(ev), c.onset);
    EXPECT_EQ(onsetResult(ev).status, c.onset ? S::Stored : S::TablesFull);
    fill();
    EXPECT_EQ(roomForTmax(ev), c.tmax);
    EXPECT_EQ(tmaxResult(ev).status, c.tmax ? S::Stored : S::TablesFull);
    EXPECT_LE(ev.TEXTSP, kTableSize);
    EXPECT_LE(ev.MARKERSP, kTableSize);
    EXPECT_LE(ev.LINESP, kTableSize);
}

// An area needs one group and two marks, an onset also one segment, a peak temperature one group
// and one mark. LastGroup just fits, as 48 marks and 2 more make 50. With 49 marks taken only the
// peak temperature has room, and with 50 segments only the onset is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullTables,
    ::testing::Values(FullCase{"Empty", 0, 0, 0, true, true, true},
                      FullCase{"LastGroup", 49, 48, 49, true, true, true},
                      FullCase{"GroupsFull", 50, 0, 0, false, false, false},
                      FullCase{"OneTickLeft", 10, 49, 0, false, false, true},
                      FullCase{"SegmentsFull", 10, 10, 50, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- The indium sample -----------------------------------------------------------------

namespace {

// The sample's generator melts 5.21 mg of indium at 156.6 °C with 28.6 J/g, which its
// cell turns into a peak area of -2.86 °C·s/mg; noise and rounding keep an evaluation
// within about 1 % of these.
TEST_F(Results, IndiumSampleGivesTheModelsOnsetAndArea)
{
    // Reading fills the curve's columns and, through the references, the mass, the two texts and
    // the number of rows. The checks that follow make sure the row numbers used below fit this
    // file.
    ASSERT_EQ(READDATA(ev, EXAMPLES_DIR "/indium.dat", ev.MASS1, ev.IDENT11, ev.IDENT21, ev.DATANUM1),
              ReadResult::Read);
    ASSERT_EQ(ev.DATANUM1, 1200);
    ASSERT_EQ(ev.MASS1, 5.21);
    ev.A2 = ev.A1;
    // A straight baseline from 320 s to 420 s (rows 641 and 841), well clear of the peak
    // that starts near 345 s, then the difference.
    ev.INDEX1 = 641;
    ev.INDEX2 = 841;
    // The baseline must be laid before it is subtracted, and both must be done before the
    // evaluations, which expect a curve that runs at zero outside the peak.
    ASSERT_TRUE(straightBaseline(ev));
    subtractBaseline(ev);

    // Set again so that the area covers the same rows as the baseline, whatever the steps before
    // left in the two indices.
    ev.INDEX1 = 641;
    ev.INDEX2 = 841;
    ASSERT_EQ(areaResult(ev).status, EvalOutcome::Status::Stored);
    const std::string& areaText = ev.TEXTS[1].STR[3];
    // std::stod stops at the unit, so the shown value is compared, rounded to two decimals. The
    // tolerance is 1 % of 2.86, which lets -2.84 to -2.88 pass.
    const double area = std::stod(areaText);
    EXPECT_NEAR(area, -2.86, 0.0286) << areaText;

    // The steep leading edge from 346.5 s to 352 s is fitted (marker 2 two rows further).
    ev.INDEX1 = 694;
    ev.INDEX2 = 707;
    ASSERT_EQ(onsetResult(ev).status, EvalOutcome::Status::Stored);
    // The area stored a group but no line, so the onset has the first line and the second group.
    EXPECT_NEAR(ev.LINES[1].TEMP0, 156.6, 0.1) << ev.TEXTS[2].STR[1];
    // The onset must lie before the first fitted row at 346.5 s, because the edge is extended back
    // down to the baseline.
    EXPECT_GT(ev.LINES[1].T0, 344.0);
    EXPECT_LT(ev.LINES[1].T0, 346.5);
}

}  // namespace
