// The signal's unit: read from a measurement's column names and a saved file's column
// line, and the texts it gives the axis and the area.
#include <gtest/gtest.h>

#include "core/model/signalunit.h"

namespace {

struct UnitCase {
    const char* line;
    DtUnit unit;
};

class ColumnLine : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ColumnLine, NamesTheUnitOfTheDtColumn)
{
    EXPECT_EQ(dtUnitOfColumnLine(GetParam().line), GetParam().unit) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ColumnLine,
    ::testing::Values(UnitCase{"time[s] dT[C] Tsample[C] Tref[C] Tfurnace[C]", DtUnit::Celsius},
                      UnitCase{"time[s] dT[\xc2\xb0" "C] Tsample[C] Tref[C]", DtUnit::Celsius},
                      UnitCase{"time[s] dT[uV] Tsample[C] Tref[C] fifth", DtUnit::Microvolt},
                      UnitCase{"time[s] dT[\xc2\xb5V] Tsample[C] Tref[C]", DtUnit::Microvolt},
                      UnitCase{"time[s] dT[mW] Tsample[C] Tref[C] fifth", DtUnit::Milliwatt},
                      // What is not one of the three, or no name at all, stays °C.
                      UnitCase{"time[s] dT[W] Tsample[C] Tref[C]", DtUnit::Celsius},
                      UnitCase{"time[s] dT Tsample[C] Tref[C]", DtUnit::Celsius},
                      UnitCase{"time[s] HeatFlow[mW] Tsample[C]", DtUnit::Celsius},
                      UnitCase{"", DtUnit::Celsius},
                      UnitCase{"time[s] dT[mW", DtUnit::Celsius}));

TEST(SavedLine, TakesTheUnitBehindDt)
{
    EXPECT_EQ(dtUnitOfSavedLine("time [s] dt [C]     temp.sample [C]  temp.ref [C]"), DtUnit::Celsius);
    EXPECT_EQ(dtUnitOfSavedLine("time [s] dt [mW]    temp.sample [C]  temp.ref [C]"), DtUnit::Milliwatt);
    EXPECT_EQ(dtUnitOfSavedLine("time [s] dt [uV]    temp.sample [C]  temp.ref [C]"), DtUnit::Microvolt);
    EXPECT_EQ(dtUnitOfSavedLine("0"), DtUnit::Celsius);
}

TEST(UnitTexts, AHeatFlowsAreaPerMassIsInJoulePerGram)
{
    EXPECT_STREQ(areaPerMassUnit(DtUnit::Celsius), "\xc2\xb0" "Cs/mg");
    EXPECT_STREQ(areaPerMassUnit(DtUnit::Microvolt), "\xc2\xb5Vs/mg");
    EXPECT_STREQ(areaPerMassUnit(DtUnit::Milliwatt), "J/g");
    EXPECT_STREQ(dtUnitFileName(DtUnit::Microvolt), "uV");
    EXPECT_STREQ(signalPerMassUnit(DtUnit::Celsius), "\xc2\xb0" "C/mg");
    EXPECT_STREQ(signalPerMassUnit(DtUnit::Microvolt), "\xc2\xb5V/mg");
    EXPECT_STREQ(signalPerMassUnit(DtUnit::Milliwatt), "mW/mg");
}

}  // namespace
