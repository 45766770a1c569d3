// The degree of crystallinity: X from the enthalpies, the table of ΔH100, refusals of bad
// input, and the group stored from a run's areas with and without a calibration.
#include <gtest/gtest.h>

#include <memory>

#include "core/analysis/crystallinity.h"
#include "core/analysis/resultcodec.h"
#include "core/workflow/methodmessages.h"

namespace {

TEST(Crystallinity, IsTheNetEnthalpyOverThatOfTheCrystallinePolymer)
{
    struct Case {
        double melting, cold, reference, w, percent;
    };
    // A melting points down and a cold crystallisation up (or the other way round in a
    // signal whose endotherms point up): only their sizes count.
    const Case cases[] = {
        {-194.2, 0, 293, 1, 66.3},
        {-45, 20, 140, 0.7, 25.5},
        {45, -20, 140, 0.7, 25.5},
    };
    for (const Case& c : cases) {
        const CrystallinityOutcome o = degreeOfCrystallinity({c.melting, c.cold, true, c.reference, c.w});
        ASSERT_EQ(o.status, CrystallinityStatus::Found);
        EXPECT_NEAR(o.crystallinity, c.percent, 0.05) << c.melting;
    }
}

TEST(Crystallinity, RefusesBadInput)
{
    struct Case {
        const char* name;
        CrystallinityInput input;
        CrystallinityStatus status;
    };
    const Case cases[] = {
        {"no melting", {0, 0, true, 140, 1}, CrystallinityStatus::NoMelting},
        {"ΔH100 of 0", {-45, 0, true, 0, 1}, CrystallinityStatus::BadReference},
        {"ΔH100 below 0", {-45, 0, true, -140, 1}, CrystallinityStatus::BadReference},
        {"w of 0", {-45, 0, true, 140, 0}, CrystallinityStatus::BadFraction},
        {"w above 1", {-45, 0, true, 140, 1.2}, CrystallinityStatus::BadFraction},
        {"cold crystallisation of the melting's sign", {-45, -20, true, 140, 1}, CrystallinityStatus::SameSign},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(degreeOfCrystallinity(c.input).status, c.status) << c.name;
        EXPECT_STRNE(refusalOf(c.status), "") << c.name;
    }
}

TEST(Crystallinity, FindsAPolymerByAbbreviationOrName)
{
    ASSERT_TRUE(findPolymer("pe"));
    EXPECT_EQ(findPolymer("pe")->enthalpy, 293);
    EXPECT_EQ(findPolymer("Poly(Ethylene Terephthalate)")->enthalpy, 140);
    EXPECT_FALSE(findPolymer("polyfoo"));
    for (const PolymerReference& p : polymerReferences()) EXPECT_GT(p.enthalpy, 0) << p.abbreviation;
}

// A run with a cold crystallisation (up) on rows 10..20 and a melting (down) on 40..60,
// both areas stored as the Area stores them.
std::unique_ptr<Evaluation> polymerRun(DtUnit unit)
{
    auto e = std::make_unique<Evaluation>();
    e->DTUNIT = unit;
    e->TEMPUNIT = "[\xc2\xb0" "C]";
    e->DATANUM1 = 80;
    e->MASS1 = 1;
    for (int32_t i = 1; i <= 80; ++i) {
        e->T1[i] = i;
        e->TEMP1[i] = e->TEMP2[i] = 100 + i;
        e->A1[i] = (i >= 10 && i < 20) ? 2.0 : (i >= 40 && i < 60) ? -4.5 : 0;
    }
    areaResult(*e, *e, 10, 20);  // +20 per mg
    areaResult(*e, *e, 40, 60);  // -90 per mg
    return e;
}

TEST(CrystallinityStored, FromTheAreasOfARunCalibratedOrNot)
{
    // A constant sensitivity of 0.5 J/g per °C·s/mg: ΔHcc 10 J/g, ΔHm 45 J/g.
    Calibration calibration;
    calibration.points = {{"indium", 156.5985, 28.62, 156.5985, -57.24, 156.6, 10, ""}};
    const CalibrationFits fits = *fitCalibration(calibration).fits;
    struct Case {
        const char* name;
        bool calibrated;
        double percent;
        const char* enthalpyCaption;
    };
    const Case cases[] = {
        {"calibrated", true, 100 * 35 / (0.7 * 140), "35.00 J/g"},
        {"not calibrated", false, 100 * 70 / (0.7 * 140), "70.00\xc2\xb0" "Cs/mg (not calibrated)"},
    };
    for (const Case& c : cases) {
        auto e = polymerRun(DtUnit::Celsius);
        CrystallinityOutcome o;
        const EvalOutcome stored = crystallinityResult(*e, *e, 1, 0, 140, 0.7, c.calibrated ? &calibration : nullptr,
                                                       c.calibrated ? &fits : nullptr, o);
        ASSERT_EQ(stored.status, EvalOutcome::Status::Stored) << c.name;
        EXPECT_NEAR(o.crystallinity, c.percent, 1e-9) << c.name;
        ASSERT_EQ(e->TEXTSP, 3);
        EXPECT_EQ(e->TEXTS[3].STR[2], c.enthalpyCaption) << c.name;
        EXPECT_EQ(e->MARKERSP, 4) << c.name;  // the two areas' ticks only
        const Result back = decodeGroup(e->TEXTS[3]);
        EXPECT_EQ(back.kind, ResultKind::Crystallinity);
        EXPECT_EQ(back.notCalibrated, !c.calibrated);
        EXPECT_EQ(e->results.back().value, o.crystallinity);
    }
}

TEST(CrystallinityStored, RefusesWithoutAMeltingAreaAndStoresNothing)
{
    struct Case {
        const char* name;
        int melting, cold;
        double reference, w;
    };
    const Case cases[] = {
        {"no such result", 5, -1, 140, 1},
        {"cold crystallisation no area", 1, 7, 140, 1},
        {"same sign", 1, 1, 140, 1},
        {"bad w", 1, 0, 140, 0},
    };
    for (const Case& c : cases) {
        auto e = polymerRun(DtUnit::Milliwatt);
        CrystallinityOutcome o;
        const EvalOutcome stored = crystallinityResult(*e, *e, c.melting, c.cold, c.reference, c.w, nullptr, nullptr, o);
        EXPECT_NE(stored.status, EvalOutcome::Status::Stored) << c.name;
        EXPECT_NE(o.status, CrystallinityStatus::Found) << c.name;
        EXPECT_STRNE(refusalOf(o.status), "") << c.name;  // the reason, in words
        EXPECT_EQ(e->TEXTSP, 2) << c.name;
        EXPECT_EQ(e->results.size(), 2u) << c.name;
    }
}

}  // namespace
