// The workflow's glass transition, sigmoidal baseline, split and fraction reached: each
// through its buttons, marker steps and keys as the window forwards them, with what it
// stores, says and refuses, and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/analysis/glass.h"
#include "core/analysis/split.h"
#include "core/io/measfile.h"
#include "core/io/report.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/calibrated.h"
#include "core/workflow/messages.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/workflow.h"
#include "testutil.h"
#include "evalstate.h"
#include "quiethost.h"

namespace {

class GlassFlow : public ::testing::Test {
protected:
    RecordingHost host;
    Workflow wf{host, &ev};

    void SetUp() override { resetState(); }

    // A run heated at 10 °C/min from 50 °C, a row each 0.6 s (0.1 °C), mass 1 mg; the
    // reference temperature is the sample's plus 0.5 °C.
    void load(int32_t rows, const std::function<double(double)>& signal,
              DtUnit unit = DtUnit::Celsius)
    {
        ::Run run;
        run.ident = "test run";
        run.dtUnit = unit;
        run.mass = 1;
        run.rows = rows;
        for (int32_t r = 0; r < rows; ++r) {
            const double temp = 50 + 0.1 * r;
            run.time.push_back(0.6 * r);
            run.sampleTemp.push_back(temp);
            run.refTemp.push_back(temp + 0.5);
            run.dT.push_back(signal(temp));
            run.fifth.push_back(0);
        }
        wf.runLoaded(run);
    }

    // The marker being placed to the row of sample temperature `temp` (by its time or its
    // reference temperature, as the view shows), taken as Enter takes it.
    void place(double temp)
    {
        ASSERT_TRUE(wf.markerToValue(ev.XAXISPOINTER == 1 ? (temp - 50) * 6 : temp + 0.5));
        ASSERT_TRUE(wf.markerEnterKey());
    }

    // The marker being placed to `row`, taken as Enter takes it.
    void placeRow(int32_t row)
    {
        ASSERT_TRUE(wf.markerToValue(ev.XAXISPOINTER == 1 ? ev.T1[row] : ev.TEMP2[row]));
        ASSERT_TRUE(wf.markerEnterKey());
    }

    // The row at which the reference temperature first reaches `temp`.
    static int32_t rowAtRef(double temp)
    {
        int32_t r = 1;
        while (r < ev.DATANUM1 && ev.TEMP2[r] < temp) ++r;
        return r;
    }

    // The README's walk-through of the polymer example: loaded, a straight baseline from
    // 50 to 140 °C set, and Tg bracketed from 80 to 130 °C (reference temperature).
    void polymerTg()
    {
        ::Run run;
        ASSERT_EQ(readMeasurement(std::string(EXAMPLES_DIR) + "/polymer.dat", run), ReadResult::Read);
        wf.runLoaded(run);
        wf.baselineButton();
        wf.chooseStraight();
        placeRow(rowAtRef(50));
        placeRow(rowAtRef(140));
        wf.setBaseline();
        ASSERT_FALSE(ev.NOBASELINESET);
        wf.glassButton();
        placeRow(rowAtRef(80));
        placeRow(rowAtRef(130));
        ASSERT_TRUE(host.boxes.empty());
    }

    // The evaluation saved, as the report reads it back.
    static std::vector<ReportRow> savedAndReported()
    {
        ScratchDir dir;
        const std::string path = dir.file("run.da$");
        if (!writeSavedFile(ev, path).saved) {
            ADD_FAILURE() << "not saved: " << path;
            return {};
        }
        return reportSavedFile(path);
    }

    // A straight baseline over nearly the whole run, set.
    void straightOverAll()
    {
        wf.baselineButton();
        wf.chooseStraight();
        place(ev.TEMP1[2]);
        place(ev.TEMP1[ev.DATANUM1 - 2]);
        wf.setBaseline();
        ASSERT_FALSE(ev.NOBASELINESET);
    }
};

double exactStep(double temp) { return 0.001 * temp + 0.40 / (1 + std::exp(-(temp - 100) / 2)); }
double gauss(double t, double at, double w) { return std::exp(-0.5 * std::pow((t - at) / w, 2)); }

TEST_F(GlassFlow, TgStoresItsCaptionsLinesAndTicksAndUndoTakesThemBack)
{
    load(1001, exactStep);
    straightOverAll();
    wf.glassButton();
    EXPECT_EQ(wf.view.message, msg::kLowerGlassPrompt);
    place(60);
    EXPECT_EQ(wf.view.message, msg::kUpperGlassPrompt);
    place(140);
    ASSERT_TRUE(host.boxes.empty());
    ASSERT_EQ(ev.TEXTSP, 1);
    const TEXTSTYPE& g = ev.TEXTS[1];
    EXPECT_EQ(g.HEAD[1], "Tg onset=");
    EXPECT_EQ(g.HEAD[2], "Tg mid=");
    EXPECT_EQ(g.HEAD[3], "Tg end=");
    EXPECT_EQ(g.HEAD[4], "step=");
    // The subtracted straight line is linear in temperature: the construction keeps its
    // temperatures and its step.
    EXPECT_NEAR(std::stod(g.STR[1]), 96.00, 0.05) << g.STR[1];
    EXPECT_EQ(g.STR[2], "100.00 [°C]");
    EXPECT_NEAR(std::stod(g.STR[3]), 104.00, 0.05) << g.STR[3];
    EXPECT_EQ(g.STR[4], "0.4000°C/mg");
    EXPECT_EQ(wf.view.message, "Tg onset=" + g.STR[1] + " Tg mid=100.00 [°C] Tg end=" + g.STR[3] +
                                   " step=0.4000°C/mg ");
    EXPECT_EQ(ev.LINESP, 3);
    EXPECT_EQ(ev.MARKERSP, 2);
    EXPECT_NEAR(ev.TEMP1[ev.MARKERS[1]], 60, 0.1);
    // The tangent runs from T_ei to T_ef, drawn at their reference temperatures.
    EXPECT_NEAR(ev.LINES[1].TEMP0, 96.5, 0.05);
    EXPECT_NEAR(ev.LINES[1].TEMP1, 104.5, 0.05);
    EXPECT_FALSE(wf.resultPending());

    wf.undo();
    EXPECT_EQ(wf.view.message, "Undone: glass transition");
    EXPECT_EQ(ev.TEXTSP, 0);
    EXPECT_EQ(ev.LINESP, 0);
    EXPECT_EQ(ev.MARKERSP, 0);
}

// With a calibration in force the glass transition gains its Δcp = K·Δ/β: here K is
// 10 mW/°C, the step 0.4 °C/mg and β 10 K/min = 1/6 K/s, so Δcp = 24 J/(g·K); and its
// three temperatures on ITS-90, 1.5 °C above the measured ones.
TEST_F(GlassFlow, ACalibrationGivesTheStepAsAHeatCapacityAndTheTemperaturesOnIts90)
{
    load(1001, exactStep);
    straightOverAll();
    ActiveCalibration a;
    a.calibration.name = "K ten";
    // One standard whose onset reads 1.5 °C low: K = 28.62 / 2.862 = 10.
    a.calibration.points = {{"indium", 101.5, 28.62, 100, -2.862, 100, 10, ""}};
    a.fits = *fitCalibration(a.calibration).fits;
    wf.setCalibration(a);
    wf.glassButton();
    place(60);
    place(140);
    ASSERT_TRUE(host.boxes.empty());
    ASSERT_EQ(ev.TEXTSP, 3);
    const TEXTSTYPE& tg = ev.TEXTS[1];
    const TEXTSTYPE& c = ev.TEXTS[2];
    EXPECT_EQ(c.HEAD[1], "calibrated ");
    EXPECT_EQ(c.HEAD[2], "\xce\x94" "cp ");
    EXPECT_EQ(c.STR[2], "24.000 J/(g\xc2\xb7K)");
    EXPECT_EQ(c.STR[3], "");  // no warning

    // The temperatures, each under the Tg caption it calibrates.
    const TEXTSTYPE& t = ev.TEXTS[3];
    const char* heads[] = {"calibrated Tg onset ", "calibrated Tg mid ", "calibrated Tg end "};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(t.HEAD[k], heads[k - 1]);
        EXPECT_NEAR(std::stod(t.STR[k]), std::stod(tg.STR[k]) + 1.5, 0.0051) << t.STR[k];
        const std::string its90 = " \xc2\xb0" "C (ITS-90)";
        EXPECT_EQ(t.STR[k].substr(t.STR[k].size() - its90.size()), its90);
        EXPECT_EQ(t.INDEX[k], tg.INDEX[k]);
        EXPECT_LT(t.Y[k], tg.Y[k]);
        EXPECT_FALSE(t.B[k]);
    }
    EXPECT_EQ(t.STR[2], "101.50 \xc2\xb0" "C (ITS-90)");
    EXPECT_EQ(t.STR[4], "");
    EXPECT_EQ(wf.view.message, "Tg onset=" + tg.STR[1] + " = " + t.STR[1] + " Tg mid=" + tg.STR[2] +
                                   " = " + t.STR[2] + " Tg end=" + tg.STR[3] + " = " + t.STR[3] +
                                   " step=0.4000°C/mg = 24.000 J/(g\xc2\xb7K) ");

    // Text Out walks through the three, and the report names them.
    wf.textOutButton();
    for (int k = 0; k < 4 + 2 + 3; ++k) wf.setCaption();
    EXPECT_FALSE(wf.textOutRunning());
    EXPECT_TRUE(ev.TEXTS[3].B[3]);
    const std::vector<ReportRow> report = savedAndReported();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[2].kind, "calibrated");
    ASSERT_GE(report[2].captions.size(), 3u);
    EXPECT_EQ(report[2].captions[1].name, "calibrated Tg mid");
    EXPECT_EQ(report[2].captions[1].value, "101.50");
    EXPECT_EQ(report[2].captions[1].unit, "\xc2\xb0" "C (ITS-90)");

    for (int k = 0; k < 20 && ev.TEXTSP > 0; ++k) wf.undo();
    EXPECT_EQ(ev.TEXTSP, 0);
}

TEST_F(GlassFlow, ThePolymerWalkThroughGivesTheLineTheReadmeQuotes)
{
    polymerTg();
    EXPECT_EQ(ev.MARKERS[1], 491);
    EXPECT_EQ(ev.MARKERS[2], 1091);
    // The README quotes this line; change both together.
    EXPECT_EQ(wf.view.message, "Tg onset=102.11 [°C] Tg mid=105.86 [°C] Tg end=109.96 [°C] "
                               "step=-0.0049°C/mg ");
}

TEST_F(GlassFlow, UpAndDownChangeTheStretchOfTheMarkerBeingPlaced)
{
    load(1001, exactStep);
    straightOverAll();
    EXPECT_FALSE(wf.glassStretchKey(1));   // no Tg step under way
    wf.glassButton();
    ASSERT_TRUE(wf.glassStretchKey(-5));
    EXPECT_EQ(ev.GLASSBEFORE, 15);
    place(60);
    ASSERT_TRUE(wf.glassStretchKey(+3));
    EXPECT_EQ(ev.GLASSAFTER, 23);
    EXPECT_EQ(wf.view.message, msg::glassStretches(15, 23));
    for (int i = 0; i < 60; ++i) wf.glassStretchKey(+1);
    EXPECT_EQ(ev.GLASSAFTER, kGlassStretchMaxPercent);
    // Esc ends the step with nothing stored, and the stretches as they were.
    wf.escapeKey();
    EXPECT_EQ(ev.GLASSBEFORE, 20);
    EXPECT_EQ(ev.GLASSAFTER, 20);
    EXPECT_EQ(ev.TEXTSP, 0);
}

struct TgRefusal {
    const char* name;
    std::function<double(double)> signal;
    double from, to;  // the bracket, °C
    const char* box;
};

class GlassFlowRefusals : public GlassFlow, public ::testing::WithParamInterface<TgRefusal> {};

TEST_P(GlassFlowRefusals, SayWhyAndStoreNothing)
{
    const TgRefusal& c = GetParam();
    load(1001, c.signal);
    straightOverAll();
    wf.differenceButton();
    const std::size_t depth = wf.undoDepth();
    const X_VECTOR a1 = ev.A1;
    wf.glassButton();
    place(c.from);
    place(c.to);
    EXPECT_EQ(host.boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(ev.TEXTSP, 0);
    EXPECT_EQ(ev.LINESP, 0);
    EXPECT_EQ(ev.MARKERSP, 0);
    EXPECT_EQ(wf.undoDepth(), depth);
    EXPECT_TRUE(ev.A1 == a1);
    EXPECT_FALSE(wf.anyPending());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlassFlowRefusals,
    ::testing::Values(
        TgRefusal{"NoStep", [](double t) { return 0.002 * t + 0.001 * std::sin(37 * t); }, 60, 140,
                  msg::kGlassNoStep},
        TgRefusal{"ShortStretches", exactStep, 99.5, 100.5, msg::kGlassShortStretch},
        TgRefusal{"ParallelTangent", [](double t) { return 0.01 * std::min(t, 110.0); }, 60, 140,
                  msg::kGlassParallel}),
    [](const auto& info) { return std::string(info.param.name); });

// A peak at 100 °C on a level that steps by 0.05 with the fraction reached.
double steppingPeak(double t)
{
    const double a = 0.5 * (1 + std::erf((t - 100) / (5 * std::sqrt(2.0))));
    return 0.2 + 0.05 * a + gauss(t, 100, 5);
}

TEST_F(GlassFlow, SigmoidalBaselineIsSetUndoneAndSubtractedAsTheOthers)
{
    load(1001, steppingPeak);
    const X_VECTOR a2 = ev.A2;
    wf.baselineButton();
    wf.chooseSigmoidal();
    EXPECT_TRUE(ev.step.SIGMOIDBASELINEB());
    place(60);
    place(140);
    EXPECT_EQ(wf.view.message, msg::kPressSet);
    wf.setBaseline();
    EXPECT_FALSE(ev.NOBASELINESET);
    EXPECT_FALSE(ev.step.SIGMOIDBASELINEB());
    // Between the levels: L1 at 60 °C, L1 + 0.05 at 140 °C, half way at the peak.
    const int32_t mid = 501;
    EXPECT_NEAR(ev.A2[mid], 0.2 + 0.025, 1e-3);
    EXPECT_NEAR(ev.A2[101], 0.2, 1e-4);
    EXPECT_EQ(ev.A2[50], a2[50]);   // outside the stretch nothing changes

    wf.undo();
    EXPECT_TRUE(ev.NOBASELINESET);
    EXPECT_TRUE(ev.A2 == a2);
    wf.redo();
    EXPECT_FALSE(ev.NOBASELINESET);
    ASSERT_TRUE(wf.DIFFERENCEP());
    // The area over the peak is the peak's own: 5·sqrt(2π) °C, 6 s per °C.
    wf.areaButton();
    place(60);
    place(140);
    EXPECT_NEAR(std::stod(ev.TEXTS[1].STR[3]), 6 * 5 * std::sqrt(2 * M_PI), 0.2);
}

TEST_F(GlassFlow, SigmoidalBaselineAcrossNoPeakKeepsMarker2ToMove)
{
    load(1001, [](double t) { return 0.3 + 0.001 * std::sin(37 * t); });
    wf.baselineButton();
    wf.chooseSigmoidal();
    place(60);
    place(140);
    EXPECT_EQ(wf.view.message, msg::kSigmoidNoPeak);
    EXPECT_TRUE(wf.view.marker2.toolEnabled);
    EXPECT_FALSE(ev.step.BASELINESETREADY());
    wf.setBaseline();   // refused: the second point is still to place
    EXPECT_TRUE(ev.NOBASELINESET);
    wf.escBaseline();
    EXPECT_FALSE(wf.anyPending());
    EXPECT_FALSE(ev.step.SIGMOIDBASELINEB());
}

double twoPeaks(double t) { return gauss(t, 90, 4) + 0.6 * gauss(t, 106, 4); }

TEST_F(GlassFlow, SplitAtTheValleyStoresTwoAreasThatAddUpToTheWhole)
{
    load(1001, twoPeaks);
    straightOverAll();
    wf.splitButton();
    EXPECT_EQ(wf.view.message, msg::kNoAreaToSplit);
    wf.areaButton();
    place(60);
    place(140);
    ASSERT_EQ(ev.TEXTSP, 1);
    const int32_t i1 = ev.AREAROW1, i2 = ev.AREAROW2;
    wf.splitButton();
    EXPECT_EQ(wf.view.message, msg::kSplitPrompt);
    // The marker starts at the valley.
    const SplitOutcome valley = splitArea(ev.T1, ev.A1, i1, i2);
    EXPECT_EQ(wf.view.marker1.row, valley.row);
    EXPECT_NEAR(ev.TEMP1[valley.row], 100, 1.5);
    ASSERT_TRUE(wf.markerEnterKey());
    ASSERT_EQ(ev.TEXTSP, 3);
    EXPECT_EQ(ev.MARKERSP, 6);
    EXPECT_EQ(ev.TEXTS[2].HEAD[1], "From ");
    EXPECT_EQ(ev.TEXTS[2].INDEX[2], valley.row);
    EXPECT_EQ(ev.TEXTS[3].INDEX[1], valley.row);
    EXPECT_EQ(valley.part1 + valley.part2, valley.whole);
    // The captions agree with the unrounded parts.
    EXPECT_NEAR(std::stod(ev.TEXTS[2].STR[3]), valley.part1, 0.005);
    EXPECT_NEAR(std::stod(ev.TEXTS[3].STR[3]), valley.part2, 0.005);
    EXPECT_NE(wf.view.message.find("| From "), std::string::npos);
    wf.undo();
    EXPECT_EQ(ev.TEXTSP, 1);
}

TEST_F(GlassFlow, SplitOutsideTheAreaIsRefusedAndStoresNothing)
{
    load(1001, twoPeaks);
    straightOverAll();
    wf.areaButton();
    place(70);
    place(130);
    const std::size_t depth = wf.undoDepth();
    wf.splitButton();
    place(140);
    EXPECT_EQ(host.boxes, std::vector<std::string>{msg::kSplitOutside});
    EXPECT_EQ(ev.TEXTSP, 1);
    EXPECT_EQ(ev.MARKERSP, 2);
    EXPECT_EQ(wf.undoDepth(), depth);
    EXPECT_FALSE(wf.anyPending());
}

TEST_F(GlassFlow, FractionReachedOfTheLastAreaAndTheReportNamesTheGlassTransition)
{
    load(1001, exactStep);
    EXPECT_TRUE(wf.lastAreaPartial().empty());
    straightOverAll();
    wf.glassButton();
    place(60);
    place(140);
    wf.areaButton();
    place(70);
    place(130);
    const std::vector<PartialRow> rows = wf.lastAreaPartial();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(ev.AREAROW2 - ev.AREAROW1 + 1));
    EXPECT_EQ(rows.front().alpha, 0);
    EXPECT_EQ(rows.back().alpha, 1);
    EXPECT_EQ(rows.front().temp, ev.TEMP1[ev.AREAROW1]);

    // Saved, the Tg group is a "glass transition" with its two marks, and the area after
    // it keeps its own.
    const std::vector<ReportRow> report = savedAndReported();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].kind, "glass transition");
    EXPECT_EQ(report[0].marks, (std::vector<int32_t>{ev.MARKERS[1], ev.MARKERS[2]}));
    ASSERT_EQ(report[0].captions.size(), 4u);
    EXPECT_EQ(report[0].captions[1].name, "Tg mid");
    EXPECT_EQ(report[0].captions[1].value, "100.00");
    EXPECT_EQ(report[0].captions[3].unit, "°C/mg");
    EXPECT_EQ(report[1].kind, "area");
    EXPECT_EQ(report[1].marks, (std::vector<int32_t>{ev.AREAROW1, ev.AREAROW2}));
}

// The step is L2 - L1 per mg in the unit of the signal, as the area's caption is; the
// report reads the unit back from the saved caption.
struct StepUnit {
    const char* name;
    DtUnit unit;
    const char* caption;
};

class GlassFlowStepUnit : public GlassFlow, public ::testing::WithParamInterface<StepUnit> {};

TEST_P(GlassFlowStepUnit, TheStepCaptionFollowsTheSignalIntoTheSavedFileAndTheReport)
{
    const StepUnit& c = GetParam();
    load(1001, exactStep, c.unit);
    straightOverAll();
    wf.glassButton();
    place(60);
    place(140);
    ASSERT_EQ(ev.TEXTSP, 1);
    EXPECT_EQ(ev.TEXTS[1].STR[4], std::string("0.4000") + c.caption);
    EXPECT_NE(wf.view.message.find(std::string(" step=0.4000") + c.caption + " "), std::string::npos)
        << wf.view.message;
    const std::vector<ReportRow> report = savedAndReported();
    ASSERT_EQ(report.size(), 1u);
    ASSERT_EQ(report[0].captions.size(), 4u);
    EXPECT_EQ(report[0].captions[3].value, "0.4000");
    EXPECT_EQ(report[0].captions[3].unit, c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Units, GlassFlowStepUnit,
    ::testing::Values(StepUnit{"Celsius", DtUnit::Celsius, "\xc2\xb0" "C/mg"},
                      StepUnit{"Microvolt", DtUnit::Microvolt, "\xc2\xb5V/mg"},
                      StepUnit{"Milliwatt", DtUnit::Milliwatt, "mW/mg"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
