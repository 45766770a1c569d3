// The calibration's fits on made-up standards whose true relations are known.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/calibration.h"

TEST(Calibration, StandardsAreFoundByNameOrSymbol)
{
    EXPECT_EQ(findStandard("Indium")->temperature, 156.5985);
    EXPECT_EQ(findStandard("sn")->enthalpy, 60.2);
    EXPECT_EQ(findStandard("ZN")->temperature, 419.527);
    EXPECT_FALSE(findStandard("gallium"));
}

// Onsets made up as T_obs = 1.004·T + 0.9: a line through indium and zinc corrects tin.
TEST(Calibration, ATemperatureLineThroughTwoStandardsCorrectsAThird)
{
    const auto fit = fitPolynomial({158.1249, 422.1051}, {156.5985, 419.527}, 1);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->coefficients[1], 0.996016, 1e-6);
    EXPECT_NEAR(fit->coefficients[0], -0.8964, 1e-4);
    EXPECT_NEAR(fit->at(233.7557), 231.928, 0.001);
    for (double r : fit->residuals) EXPECT_NEAR(r, 0, 1e-9);
}

// With K = 3.000 − 0.002·T the standards give these areas per mass (°C·s/mg, two decimals
// of the saved captions and a third).
TEST(Calibration, SensitivityLineAndConstantGiveTheEnthalpies)
{
    const double areaIn = 10.652, areaSn = 23.737, areaZn = 49.747;
    const Standard in = *findStandard("In");
    const double kIn = sensitivityAt(in, -areaIn);
    const Standard zn = *findStandard("Zn");
    const double kZn = sensitivityAt(zn, areaZn);
    const auto line = fitPolynomial({in.temperature, zn.temperature}, {kIn, kZn}, 1);
    ASSERT_TRUE(line);
    EXPECT_NEAR(enthalpy(*line, 231.928, areaSn), 60.20, 0.05);
    // An endothermic peak's negative area gives a negative enthalpy.
    EXPECT_NEAR(enthalpy(*line, 231.928, -areaSn), -60.20, 0.05);
    const auto constant = fitPolynomial({in.temperature}, {kIn}, 0);
    ASSERT_TRUE(constant);
    EXPECT_NEAR(enthalpy(*constant, zn.temperature, areaZn), 133.66, 0.05);
}

TEST(Calibration, PointsThatCannotFixThePolynomialAreRefused)
{
    EXPECT_FALSE(fitPolynomial({156.6}, {156.5985}, 1));                 // one standard, a line
    EXPECT_FALSE(fitPolynomial({156.6, 156.6}, {156.5, 156.7}, 1));     // one temperature twice
    EXPECT_FALSE(fitPolynomial({1, 2}, {1, 2}, 2));                      // two points, a quadratic
    EXPECT_FALSE(fitPolynomial({1, 2}, {1}, 1));                         // sizes differ
    const auto quadratic = fitPolynomial({100, 200, 300, 400}, {1, 4, 9, 16.5}, 2);
    ASSERT_TRUE(quadratic);
    EXPECT_EQ(quadratic->residuals.size(), 4u);
    EXPECT_GT(std::fabs(quadratic->residuals[3]), 0);
}
