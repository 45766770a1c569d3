// Evaluations as values: runs read from the examples are evaluated on their own columns and
// tables, several at once and on several threads, without the window and without making
// any of them the run on screen. Each saved text must be, byte for byte, what Save writes
// after the workflow took the same steps on the same rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/results.h"
#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/evaluation.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/workflow.h"
#include "quiethost.h"
#include "evalstate.h"

namespace {

enum class Kind { Area, Onset, PeakTemperature, GlassTransition };

// One result on marker rows i1 and i2 (i1 alone for a peak temperature).
struct Step {
    Kind kind;
    int32_t i1, i2;
};

// An example, the rows of its straight baseline and the results taken on it.
struct Recipe {
    const char* file;
    int32_t baseline1, baseline2;
    std::vector<Step> steps;
};

// The indium walk-through of the README, sampled each 0.5 s from 0 s: baseline 325..430 s, the
// area from 154.25 to 170.00 °C (330.5..425 s), the onset on the leading edge
// 346.5..353.5 s, the peak at 354 s.
const Recipe kIndium{"indium.dat", 651, 861,
                     {{Kind::Area, 662, 851}, {Kind::Onset, 694, 708},
                      {Kind::PeakTemperature, 709, 709}}};
// The README's polymer: baseline 50..140 °C and the step bracketed from 80 to 130 °C of the
// reference temperature, rows 491 to 1091.
const Recipe kPolymer{"polymer.dat", 131, 1211, {{Kind::GlassTransition, 491, 1091}}};

Run readExample(const char* name)
{
    Run run;
    EXPECT_EQ(readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run), ReadResult::Read) << name;
    return run;
}

// A run evaluated apart: its own columns and tables, nothing of the screen's.
struct Apart {
    const Run& run;
    std::unique_ptr<Evaluation> eval = std::make_unique<Evaluation>();

    explicit Apart(const Run& r) : run(r)
    {
        putRun(run, *eval, *eval);
        eval->TEMPUNIT = "[°C]";  // as every load sets it
    }
    void baseline(const Recipe& r)
    {
        ASSERT_TRUE(straightBaseline(*eval, r.baseline1, r.baseline2));
        subtractBaseline(*eval);
    }
    void take(const Step& s)
    {
        EvalOutcome out;
        GlassOutcome construction;
        switch (s.kind) {
        case Kind::Area: out = areaResult(*eval, *eval, s.i1, s.i2); break;
        case Kind::Onset: out = onsetResult(*eval, *eval, s.i1, s.i2); break;
        case Kind::PeakTemperature: out = tmaxResult(*eval, *eval, s.i1); break;
        case Kind::GlassTransition:
            out = glassResult(*eval, *eval, s.i1, s.i2, GlassStretches{}, construction);
            break;
        }
        ASSERT_EQ(out.status, EvalOutcome::Status::Stored);
    }
    std::string saved() const { return savedFileText(run.ident, run.info, *eval, *eval); }
};

std::string evaluatedApart(const Run& run, const Recipe& r)
{
    Apart a(run);
    a.baseline(r);
    for (const Step& s : r.steps) a.take(s);
    return a.saved();
}

// The same steps as a user takes them in the window: the run loaded, each marker put on
// its row by typing the row's time, Set, the result buttons; then what Save writes.
std::string evaluatedByTheWorkflow(const Run& run, const Recipe& r)
{
    resetState();
    ev.XAXISPOINTER = 1;  // the time view: a typed marker value is a time
    QuietHost host;
    Workflow wf(host, &ev);
    wf.runLoaded(run);
    const auto place = [&](int32_t row) {
        EXPECT_TRUE(wf.markerToValue(ev.T1[row]));
        EXPECT_TRUE(wf.markerEnterKey());
    };
    wf.baselineButton();
    wf.chooseStraight();
    place(r.baseline1);
    place(r.baseline2);
    wf.setBaseline();
    EXPECT_FALSE(ev.NOBASELINESET);
    for (const Step& s : r.steps) {
        switch (s.kind) {
        case Kind::Area: wf.areaButton(); break;
        case Kind::Onset: wf.onsetButton(); break;
        case Kind::PeakTemperature: wf.tmaxButton(); break;
        case Kind::GlassTransition: wf.glassButton(); break;
        }
        place(s.i1);
        if (s.kind != Kind::PeakTemperature) place(s.i2);
    }
    EXPECT_EQ(host.boxes, 0);
    EXPECT_EQ(ev.TEXTSP, static_cast<int32_t>(r.steps.size()));
    return savedFileText(ev);
}

// The rows the results hang on are those of the recipe, so that both ways took the same.
void expectMarks(const std::string& saved, const Recipe& r)
{
    for (const Step& s : r.steps)
        EXPECT_NE(saved.find("\n" + std::to_string(s.i1) + "\n"), std::string::npos) << r.file;
}

TEST(Evaluations, TwoRunsHeldAtOnceSaveWhatTheWindowsSaveWrites)
{
    const ::Run indium = readExample(kIndium.file), polymer = readExample(kPolymer.file);
    ASSERT_EQ(indium.rows, 1200);
    ASSERT_EQ(polymer.rows, 1920);
    resetState();

    // Both held at once, their steps interleaved.
    Apart a(indium), b(polymer);
    a.baseline(kIndium);
    b.baseline(kPolymer);
    a.take(kIndium.steps[0]);
    b.take(kPolymer.steps[0]);
    a.take(kIndium.steps[1]);
    a.take(kIndium.steps[2]);
    const std::string indiumText = a.saved(), polymerText = b.saved();
    // The screen's evaluation was never touched.
    EXPECT_EQ(ev.DATANUM1, 0);
    EXPECT_EQ(ev.TEXTSP, 0);

    // The README's figures, where its rows are these (its screenshot's baseline and onset
    // markers were dragged by hand; these are the end-to-end test's drops).
    for (const char* caption : {"From \n154.25 [°C]\n", "to \n170.00 [°C]\n", "int dT/m=\n-2.88",
                                "t=\n94.50 s\n", " Onset T=\n156.60 [°C]\n", "t= \n344.70 s\n",
                                " T= \n156.63 [°C]\n", "t= \n354.00 s\n"})
        EXPECT_NE(indiumText.find(caption), std::string::npos) << caption;
    for (const char* caption : {"Tg onset=\n102.11 [°C]\n", "Tg mid=\n105.86 [°C]\n",
                                "Tg end=\n109.96 [°C]\n", "step=\n-0.0049°C/mg\n"})
        EXPECT_NE(polymerText.find(caption), std::string::npos) << caption;
    expectMarks(indiumText, kIndium);
    expectMarks(polymerText, kPolymer);

    EXPECT_EQ(indiumText, evaluatedByTheWorkflow(indium, kIndium));
    EXPECT_EQ(polymerText, evaluatedByTheWorkflow(polymer, kPolymer));
}

TEST(Evaluations, TwoThreadsGiveTheSameBytes)
{
    const ::Run indium = readExample(kIndium.file), polymer = readExample(kPolymer.file);
    const std::string indiumText = evaluatedApart(indium, kIndium);
    const std::string polymerText = evaluatedApart(polymer, kPolymer);

    // Each thread evaluates both runs a few times, in opposite orders, so that the two
    // threads' routines overlap.
    constexpr int kRounds = 4;
    std::vector<std::string> first, second;
    std::thread t1([&] {
        for (int k = 0; k < kRounds; ++k) {
            first.push_back(evaluatedApart(indium, kIndium));
            first.push_back(evaluatedApart(polymer, kPolymer));
        }
    });
    std::thread t2([&] {
        for (int k = 0; k < kRounds; ++k) {
            second.push_back(evaluatedApart(polymer, kPolymer));
            second.push_back(evaluatedApart(indium, kIndium));
        }
    });
    t1.join();
    t2.join();
    ASSERT_EQ(first.size(), 2u * kRounds);
    ASSERT_EQ(second.size(), 2u * kRounds);
    for (int k = 0; k < kRounds; ++k) {
        EXPECT_EQ(first[2 * k], indiumText);
        EXPECT_EQ(first[2 * k + 1], polymerText);
        EXPECT_EQ(second[2 * k], polymerText);
        EXPECT_EQ(second[2 * k + 1], indiumText);
    }
}

}  // namespace
