// The oxidation induction time on piecewise-linear isothermal traces whose break is known:
// found within one row whichever way the exotherm points and however the baseline drifts;
// a gas switch after the exotherm, none at all, or a trace without a rise are refused and
// store nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/analysis/oit.h"
#include "core/analysis/resultcodec.h"
#include "core/workflow/methodmessages.h"
#include "methodruns.h"

namespace {

using namespace methodruns;

// In the trace's braces the break time comes first, then the baseline's drift, the rise after the
// break and the row interval.
struct BreakCase {
    const char* name;
    Trace trace;
    double switchTime;
};

class OitBreaks : public ::testing::TestWithParam<BreakCase> {};

// The tolerance is the trace's own row interval. For CoarseRows, with 2 s between rows, the break
// at 1234 s and the switch at 400 s, the induction time must lie within 2 s of 834 s.
TEST_P(OitBreaks, FindsTheBreakWithinOneRow)
{
    const BreakCase& c = GetParam();
    auto e = isothermalRun(c.trace);
    const OitOutcome o = oxidationInduction(*e, 1, e->DATANUM1, c.switchTime);
    ASSERT_EQ(o.status, OitStatus::Found);
    EXPECT_NEAR(o.onsetTime, c.trace.breakTime, c.trace.dt);
    EXPECT_NEAR(o.oit, c.trace.breakTime - c.switchTime, c.trace.dt);
    EXPECT_GT(o.steepestRow, o.onsetRow);
}

// A negative rise turns the exotherm downwards. BreakBetweenRows puts the break where no row
// stands.
INSTANTIATE_TEST_SUITE_P(
    Traces, OitBreaks,
    ::testing::Values(BreakCase{"LevelBaseline", {1800}, 300}, BreakCase{"BreakBetweenRows", {1800.25}, 300},
                      BreakCase{"DriftingBaseline", {2100, 4e-6}, 600},
                      BreakCase{"ExothermDown", {1500, -1e-6, -3e-3}, 120},
                      BreakCase{"CoarseRows", {1234, 0, 2e-3, 2}, 400},
                      BreakCase{"SwitchOnARow", {1800, 0, 2e-3, 0.5}, 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Oit, StoresTheGroupTicksAndSegments)
{
    auto e = isothermalRun({1800});
    OitOutcome o;
    const EvalOutcome stored = oitResult(*e, *e, 1, e->DATANUM1, 300, o);
    ASSERT_EQ(stored.status, EvalOutcome::Status::Stored);
    EXPECT_EQ(e->TEXTSP, 1);
    EXPECT_EQ(e->MARKERSP, 2);
    EXPECT_EQ(e->LINESP, 2);
    EXPECT_EQ(e->MARKERS[1], o.switchRow);
    EXPECT_EQ(e->MARKERS[2], o.onsetRow);
    EXPECT_EQ(e->TEXTS[1].HEAD[1], "OIT=");
    // The break at 1800 s less the switch at 300 s gives 1500.00 s. With two decimals compared as
    // text, the onset must be right to about 0.005 s here, far closer than one row.
    EXPECT_EQ(e->TEXTS[1].STR[1], "1500.00 s");
    EXPECT_EQ(e->TEXTS[1].STR[2], "300.00 s");
    // The tangent's segment starts on the baseline at the onset.
    EXPECT_NEAR(e->LINES[1].T0, o.onsetTime, 1e-9);
    EXPECT_NEAR(e->LINES[1].A0, 0.1, 1e-9);
    // Decoding sees only the caption's two decimals, so the value read back may differ from the
    // computed one by the rounding, up to 0.005.
    const Result back = decodeGroup(e->TEXTS[1]);
    EXPECT_EQ(back.kind, ResultKind::OxidationInduction);
    EXPECT_NEAR(back.value, o.oit, 0.005);
}

TEST(Oit, RefusesAndStoresNothing)
{
    struct Case {
        const char* name;
        Trace trace;
        double switchTime;
        OitStatus status;
    };
    const Case cases[] = {
        {"no gas switch", {1800}, NAN, OitStatus::NoSwitch},
        {"a switch beyond the run", {1800}, 5000, OitStatus::NoSwitch},
        {"a switch after the exotherm", {1800}, 3500, OitStatus::SwitchAfterExotherm},
        {"a switch on the rise", {1800}, 2500, OitStatus::SwitchAfterExotherm},
        {"no rise", {1800, 0, 0}, 300, OitStatus::NoExotherm},
    };
    for (const Case& c : cases) {
        // A new run for each case, so that nothing stored by one could be counted in the next.
        auto e = isothermalRun(c.trace);
        OitOutcome o;
        const EvalOutcome stored = oitResult(*e, *e, 1, e->DATANUM1, c.switchTime, o);
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_STRNE(refusalOf(o.status), "") << c.name;  // the reason, in words
        EXPECT_NE(stored.status, EvalOutcome::Status::Stored) << c.name;
        // One sum covers captions, ticks and line segments: a refusal must not leave part of the
        // drawing behind.
        EXPECT_EQ(e->TEXTSP + e->MARKERSP + e->LINESP, 0) << c.name;
        EXPECT_TRUE(e->results.empty()) << c.name;
    }
}

}  // namespace
