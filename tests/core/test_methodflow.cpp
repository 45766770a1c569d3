// The workflow's purity, crystallinity and OIT on runs made for them, and what their
// dialogs ask and read back: the R0 typed reaches the method, a refusal stores nothing and
// says why, the OIT's switch marked by marker 1 gives what the switch typed gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/crystallinity.h"
#include "core/analysis/purity.h"
#include "core/analysis/results.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/workflow/methodquestions.h"
#include "core/workflow/vanthoffplot.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"
#include "quiethost.h"
#include "methodruns.h"

namespace {

// The run's columns in the shared state, loaded with its baseline subtracted, and an area
// over rows first..last when given.
void putRun(const Evaluation& run, int32_t first = 0, int32_t last = 0)
{
    resetState();
    static_cast<RunColumns&>(ev) = run;
    ev.FILELOADED = true;
    ev.NOBASELINESET = false;
    ev.BASELINEB = true;
    ev.XAXISPOINTER = 1;
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    MINMAX(ev);
    if (first) {
        ASSERT_EQ(areaResult(ev, ev, first, last).status, EvalOutcome::Status::Stored);
    }
}

TEST(MethodQuestions, TypedNumbersReadAsTheUserMeansThem)
{
    const struct {
        const char* text;
        double value;  // NaN: no number
    } cases[] = {{"179.2", 179.2}, {"179,2", 179.2}, {" 12 ", 12}, {"1e2", 100}, {"-0.5", -0.5},
                 {"", NAN}, {"abc", NAN}, {"12x", NAN}, {"1.2.3", NAN}};
    for (const auto& c : cases) {
        const double v = typedNumber(c.text);
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(v)) << c.text;
        else EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(MethodQuestions, PurityAsksR0OnlyWhereNoCalibrationGivesIt)
{
    MethodQuestion typed = purityQuestion(std::nullopt);
    ASSERT_EQ(typed.fields.size(), 2u);
    EXPECT_EQ(typed.fields[1].value, "0");
    typed.fields[0].value = "179.2";
    typed.fields[1].value = "0.04";
    EXPECT_EQ(purityAnswer(typed, std::nullopt).molarMass, 179.2);
    EXPECT_EQ(purityAnswer(typed, std::nullopt).r0, 0.04);
    MethodQuestion calibrated = purityQuestion(0.07);
    ASSERT_EQ(calibrated.fields.size(), 1u);
    calibrated.fields[0].value = "180";
    EXPECT_EQ(purityAnswer(calibrated, 0.07).r0, 0.07);
}

// The cold crystallisation offered first is the area before the melting where it points
// the other way; ΔH100 is read from a polymer of the list, its name, or a number typed.
TEST(MethodQuestions, CrystallinityOffersTheAreasAndReadsThePolymer)
{
    const struct {
        double earlier, melting;
        const char* reference;
        int cold;           // expected default: index of the earlier area, -1 none
        double enthalpy;    // ΔH100 read
    } cases[] = {{2.0, -5.0, "PET", 0, findPolymer("PET")->enthalpy},
                 {-2.0, -5.0, "polyethylene", -1, findPolymer("PE")->enthalpy},
                 {2.0, -5.0, "140,5", 0, 140.5},
                 {2.0, -5.0, "none of these", 0, NAN}};
    for (const auto& c : cases) {
        resetState();
        for (double v : {c.earlier, c.melting}) {
            Result r;
            r.kind = ResultKind::Area;
            r.value = v;
            r.temperatures = {100, 110, Result::kUnknown};
            r.marks = {1, 2};
            ev.results.push_back(r);
        }
        MethodQuestion q = crystallinityQuestion(ev);
        ASSERT_EQ(q.fields.size(), 4u);
        EXPECT_EQ(q.fields[0].value, q.fields[0].choices.back());
        q.fields[2].value = c.reference;
        const CrystallinityAnswer a = crystallinityAnswer(q, ev);
        EXPECT_EQ(a.melting, 1);
        EXPECT_EQ(a.cold, c.cold) << c.reference;
        EXPECT_EQ(a.massFraction, 1);
        if (std::isnan(c.enthalpy)) EXPECT_TRUE(std::isnan(a.reference));
        else EXPECT_EQ(a.reference, c.enthalpy) << c.reference;
    }
}

// A melting with a lag: the purity the workflow stores is the method's on the area's rows
// with the R0 given, to the last bit, and the van 't Hoff plot's line starts at its T0.
// Outside the method's scope, or with no molar mass, it stores nothing and says why.
TEST(MethodFlow, PurityIsTheMethodsOnTheLastAreaWithTheR0Given)
{
    const struct {
        double impurity, r0, molarMass;
        const char* refusal;  // nullptr: stored
    } cases[] = {{0.005, 0.04, 180, nullptr},
                 {0.010, 0, 180, nullptr},
                 {0.020, 0, 180, msg::kPurityOutOfScope},
                 {0.005, 0.04, 0, msg::kPurityMolarMass}};
    for (const auto& c : cases) {
        methodruns::MeltingRun m = methodruns::meltingRun({c.impurity, c.r0});
        putRun(*m.ev, m.first, m.last);
        RecordingHost host;
        Workflow wf(host, &ev);
        const std::size_t results = ev.results.size();
        const bool stored = wf.purityButton(c.molarMass, c.r0);
        const PurityOutcome want = vantHoffPurity(*m.ev, m.first, m.last, {c.molarMass, c.r0, 1});
        if (!c.refusal) {
            ASSERT_TRUE(stored) << (host.boxes.empty() ? "" : host.boxes[0]);
            EXPECT_EQ(ev.results.back().kind, ResultKind::Purity);
            EXPECT_EQ(ev.results.back().value, want.purity);
            EXPECT_EQ(ev.results.back().temperatures[0], want.t0);
            EXPECT_NEAR(100 * want.impurity, 100 * c.impurity, 0.02);
            EXPECT_EQ(wf.undoDepth(), 1u);
            const VantHoffPlot plot = vantHoffPlot(wf.purity());
            EXPECT_EQ(plot.lineY[0], want.t0);
            wf.undo();
            EXPECT_EQ(ev.results.size(), results);
        } else {
            EXPECT_FALSE(stored);
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0], c.refusal);
            EXPECT_EQ(ev.results.size(), results);
            EXPECT_EQ(wf.undoDepth(), 0u);
        }
    }
}

// The exotherm breaking at 1000 s, oxygen from 400 s: the switch typed and the switch
// marked on its row give the same induction time; a switch after the break is refused.
TEST(MethodFlow, OitSwitchTypedOrMarkedGivesOneInductionTime)
{
    const auto run = methodruns::isothermalRun({1000});
    const auto rowAt = [&](double t) { return static_cast<int32_t>(t / 0.5) + 1; };
    std::vector<double> oits;
    for (bool typed : {true, false}) {
        putRun(*run);
        RecordingHost host;
        Workflow wf(host, &ev);
        wf.oitButton(typed ? 400 : std::nan(""));
        if (!typed) {
            ASSERT_EQ(wf.markerBeingPlaced(), 1);
            ASSERT_TRUE(wf.markerToValue(400));
            ASSERT_TRUE(wf.markerEnterKey());
        }
        ASSERT_TRUE(ev.step.isResult());
        ASSERT_EQ(ev.step.result, ResultStep::Oit);
        EXPECT_EQ(wf.view.marker1.row, rowAt(400));
        ASSERT_TRUE(wf.markerEnterKey());  // the bracket from the switch's row
        ASSERT_TRUE(wf.markerToEnd(true));
        ASSERT_TRUE(wf.markerEnterKey());
        ASSERT_TRUE(host.boxes.empty()) << host.boxes[0];
        ASSERT_EQ(ev.results.size(), 1u);
        EXPECT_EQ(ev.results[0].kind, ResultKind::OxidationInduction);
        EXPECT_EQ(ev.results[0].time, 400);
        oits.push_back(ev.results[0].value);
        EXPECT_EQ(wf.undoDepth(), 1u);
    }
    EXPECT_EQ(oits[0], oits[1]);
    EXPECT_NEAR(oits[0], 600, 0.5);

    putRun(*run);
    RecordingHost host;
    Workflow wf(host, &ev);
    wf.oitButton(2000);
    wf.markerToValue(1500);
    wf.markerEnterKey();
    wf.markerToEnd(true);
    wf.markerEnterKey();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], msg::kOitSwitchAfterExotherm);
    EXPECT_TRUE(ev.results.empty());
    EXPECT_EQ(ev.MARKERSP, 0);
    EXPECT_EQ(wf.undoDepth(), 0u);
    EXPECT_FALSE(wf.resultPending());
}

}  // namespace
