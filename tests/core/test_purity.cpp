// Purity by the van 't Hoff law on melting curves made from the law itself: the impurity
// and T0 found again with and without a thermal lag and with a part of the melting before
// the area's lower limit; refusals outside the method's scope store nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/analysis/purity.h"
#include "core/analysis/resultcodec.h"
#include "core/workflow/methodmessages.h"
#include "methodruns.h"

namespace {

using namespace methodruns;

PurityInput inputFor(const Melting& m, double r0)
{
    PurityInput in;
    in.molarMass = m.molarMass;
    in.r0 = r0;
    in.joulesPerArea = 1;  // mW·s/mg
    return in;
}

struct VantHoffCase {
    const char* name;
    Melting melting;
};

class VantHoff : public ::testing::TestWithParam<VantHoffCase> {};

TEST_P(VantHoff, FindsTheImpurityAndThePurePointAgain)
{
    const Melting& m = GetParam().melting;
    const MeltingRun run = meltingRun(m);
    const PurityOutcome p = vantHoffPurity(*run.ev, run.first, run.last, inputFor(m, m.r0));
    ASSERT_EQ(p.status, PurityStatus::Found);
    EXPECT_NEAR(100 * p.impurity, 100 * m.impurity, 0.02);
    EXPECT_NEAR(p.t0, m.t0, 0.01);
    EXPECT_NEAR(p.purity, 100 * (1 - m.impurity), 0.02);
    // c is the part melted before the lower limit, in % of what the area measured.
    EXPECT_NEAR(p.correctionPercent, 100 * run.unseen / (1 - run.unseen), 0.1);
    // The plot's points: every row with a partial area, those of 10..50 % on the line.
    ASSERT_FALSE(p.points.empty());
    for (const VantHoffPoint& pt : p.points) {
        if (!pt.fitted) continue;
        EXPECT_NEAR(pt.temperature, p.t0 + p.slope * pt.inverseFraction, 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Impurities, VantHoff,
    ::testing::Values(VantHoffCase{"x010", {0.0010}}, VantHoffCase{"x050", {0.0050}},
                      VantHoffCase{"x100", {0.0100}}, VantHoffCase{"x140", {0.0140}},
                      VantHoffCase{"x010Lag", {0.0010, 0.05}}, VantHoffCase{"x050Lag", {0.0050, 0.05}},
                      VantHoffCase{"x100Lag", {0.0100, 0.05}}, VantHoffCase{"x140Lag", {0.0140, 0.05}},
                      VantHoffCase{"x100AreaFromTheRunsStart", {0.0100, 0.05, 0.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VantHoffLag, ALagLeftUncorrectedGivesAnotherImpurity)
{
    // The same curve read without its R0: the sample seems to melt over a wider range.
    const Melting m{0.0050, 0.05};
    const MeltingRun run = meltingRun(m);
    const PurityOutcome p = vantHoffPurity(*run.ev, run.first, run.last, inputFor(m, 0));
    EXPECT_GT(std::fabs(100 * p.impurity - 100 * m.impurity), 0.05);
}

TEST(VantHoffLag, R0IsTheLeadingEdgeOfAPureMelting)
{
    // A pure substance holds its melting point; the thermocouple reads R0·Φ above it.
    auto e = std::make_unique<Evaluation>();
    e->DATANUM1 = 20;
    e->MASS1 = 4;
    for (int32_t i = 1; i <= 20; ++i) {
        e->T1[i] = i;
        e->A1[i] = -0.25 * i;  // mW/mg: Φ = i mW
        e->TEMP1[i] = 156.6 + 0.07 * i;
    }
    EXPECT_NEAR(leadingEdgeR0(*e, 3, 15), 0.07, 1e-12);
}

TEST(VantHoffEnthalpy, TheAreaIsInJoulesByTheCalibrationOrForASignalInMilliwatts)
{
    // One indium point: K = 28.62 / 3.003 (J/g per °C·s/mg) at every temperature.
    Calibration c;
    c.points = {{"indium", 156.5985, 28.62, 157.67, -3.003, 158.4, 10, ""}};
    const CalibrationFits fits = *fitCalibration(c).fits;
    struct Case {
        const char* name;
        bool calibrated;
        DtUnit unit;
        double joules;  // NaN: none
    };
    const Case cases[] = {
        {"mW, no calibration", false, DtUnit::Milliwatt, 1},
        {"°C, no calibration", false, DtUnit::Celsius, Result::kUnknown},
        {"°C, calibrated", true, DtUnit::Celsius, 28.62 / 3.003},
        {"µV, calibrated for °C", true, DtUnit::Microvolt, Result::kUnknown},
    };
    for (const Case& k : cases) {
        const double j = joulesPerArea(k.calibrated ? &c : nullptr, k.calibrated ? &fits : nullptr, k.unit, 150);
        if (std::isnan(k.joules)) EXPECT_TRUE(std::isnan(j)) << k.name;
        else EXPECT_NEAR(j, k.joules, 1e-12) << k.name;
    }
}

// ---- Refusals: the reason, and nothing stored ------------------------------------------

TEST(VantHoffRefusals, SayWhyAndStoreNothing)
{
    const Melting inScope{0.0050};
    const Melting tooImpure{0.0200};
    const Melting muchUnseen{0.0050, 0, 0.30};
    struct Case {
        const char* name;
        Melting melting;
        double molarMass;  // 0: the melting's own
        double joulesPerArea;
        bool flat;         // the signal is 0 on every row: no melting
        PurityStatus status;
    };
    const Case cases[] = {
        {"purity below 98.5 mol %", tooImpure, 0, 1, false, PurityStatus::OutOfScope},
        {"c above 20 % of the area", muchUnseen, 0, 1, false, PurityStatus::LargeCorrection},
        {"molar mass 0", inScope, -1, 1, false, PurityStatus::BadMolarMass},
        {"no J/g for the area", inScope, 0, Result::kUnknown, false, PurityStatus::NoEnthalpy},
        {"no melting area", inScope, 0, 1, true, PurityStatus::NoMelting},
    };
    for (const Case& c : cases) {
        MeltingRun run = meltingRun(c.melting);
        if (c.flat) run.ev->A1.fill(0);
        PurityInput in = inputFor(c.melting, 0);
        if (c.molarMass < 0) in.molarMass = 0;
        in.joulesPerArea = c.joulesPerArea;
        Evaluation& e = *run.ev;
        const auto before = e.results.size();
        PurityOutcome p;
        const EvalOutcome o = purityResult(e, e, run.first, run.last, in, p);
        EXPECT_EQ(p.status, c.status) << c.name;
        EXPECT_STRNE(refusalOf(p.status), "") << c.name;  // the reason, in words
        EXPECT_NE(o.status, EvalOutcome::Status::Stored) << c.name;
        EXPECT_EQ(e.TEXTSP, 0) << c.name;
        EXPECT_EQ(e.results.size(), before) << c.name;
    }
    // 2.0 mol % is refused as outside the scope, with the figure that says so.
    const MeltingRun run = meltingRun(tooImpure);
    const PurityOutcome p = vantHoffPurity(*run.ev, run.first, run.last, inputFor(tooImpure, 0));
    EXPECT_NEAR(100 * p.impurity, 2.0, 0.05);
}

TEST(VantHoffRefusals, TheAreaOfOneRowIsNoMelting)
{
    const MeltingRun run = meltingRun(Melting{0.005});
    PurityOutcome p = vantHoffPurity(*run.ev, 100, 100, inputFor(Melting{0.005}, 0));
    EXPECT_EQ(p.status, PurityStatus::NoMelting);
}

// ---- Stored: one group the codec reads back --------------------------------------------

TEST(VantHoffStored, StoresTheGroupTheCodecMakesAndReadsBack)
{
    const Melting m{0.0100, 0.05};
    MeltingRun run = meltingRun(m);
    Evaluation& e = *run.ev;
    e.TEMPUNIT = "[\xc2\xb0" "C]";
    PurityOutcome p;
    const EvalOutcome o = purityResult(e, e, run.first, run.last, inputFor(m, m.r0), p);
    ASSERT_EQ(o.status, EvalOutcome::Status::Stored);
    ASSERT_EQ(e.TEXTSP, 1);
    EXPECT_EQ(e.MARKERSP, 0);
    ASSERT_EQ(e.results.size(), 1u);
    const Result& r = e.results[0];
    EXPECT_EQ(r.kind, ResultKind::Purity);
    EXPECT_EQ(r.value, p.purity);
    EXPECT_EQ(e.TEXTS[1].HEAD[1], "purity=");
    EXPECT_EQ(e.TEXTS[1].STR[1], "99.00 mol %");
    EXPECT_EQ(e.TEXTS[1].STR[2], "134.50 [\xc2\xb0" "C]");
    const Result back = decodeGroup(e.TEXTS[1]);
    EXPECT_EQ(back.kind, ResultKind::Purity);
    EXPECT_NEAR(back.value, p.purity, 0.005);
    EXPECT_NEAR(back.temperatures[0], p.t0, 0.005);
    EXPECT_NEAR(back.figures[0], p.correctionPercent, 0.005);
    EXPECT_EQ(o.first, run.first);
    EXPECT_EQ(o.last, run.last);
}

TEST(VantHoffStored, TakesTheLastAreasRows)
{
    AnnotationTables t;
    int32_t first = 0, last = 0;
    EXPECT_FALSE(lastAreaRows(t, first, last));
    Result area;
    area.kind = ResultKind::Area;
    area.marks = {90, 12};
    Result onset;
    onset.kind = ResultKind::Onset;
    onset.marks = {3, 4};
    t.results = {area, onset};
    ASSERT_TRUE(lastAreaRows(t, first, last));
    EXPECT_EQ(first, 12);
    EXPECT_EQ(last, 90);
}

}  // namespace
