// The calibration's fits on made-up standards whose true relations are known.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/calibration.h"

// The lookup ignores case for the symbols tried here, and a metal outside the table gives a result
// that tests false. The tests below dereference the result unchecked, so they may only ask for
// metals the table holds.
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
    // The fit takes observed onsets as x and true temperatures as y, so it yields the inverse of
    // the made-up relation: slope 1/1.004 = 0.996016 and intercept -0.9/1.004 = -0.8964. Tin's
    // onset of 1.004·231.928 + 0.9 = 233.7557 then maps back to 231.928.
    const auto fit = fitPolynomial({158.1249, 422.1051}, {156.5985, 419.527}, 1);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->coefficients[1], 0.996016, 1e-6);
    EXPECT_NEAR(fit->coefficients[0], -0.8964, 1e-4);
    EXPECT_NEAR(fit->at(233.7557), 231.928, 0.001);
    // A line through two points meets both, so only rounding may remain.
    for (double r : fit->residuals) EXPECT_NEAR(r, 0, 1e-9);
}

// With K = 3.000 − 0.002·T the standards give these areas per mass (°C·s/mg, two decimals
// of the saved captions and a third).
TEST(Calibration, SensitivityLineAndConstantGiveTheEnthalpies)
{
    const double areaIn = 10.652, areaSn = 23.737, areaZn = 49.747;
    const Standard in = *findStandard("In");
    // K is the reference enthalpy over the area's magnitude, 28.62 / 10.652 = 2.687 for indium.
    // Indium's area goes in negative and zinc's positive, so both signs must give a positive K.
    const double kIn = sensitivityAt(in, -areaIn);
    const Standard zn = *findStandard("Zn");
    const double kZn = sensitivityAt(zn, areaZn);
    const auto line = fitPolynomial({in.temperature, zn.temperature}, {kIn, kZn}, 1);
    ASSERT_TRUE(line);
    EXPECT_NEAR(enthalpy(*line, 231.928, areaSn), 60.20, 0.05);
    // An endothermic peak's negative area gives a negative enthalpy.
    EXPECT_NEAR(enthalpy(*line, 231.928, -areaSn), -60.20, 0.05);
    // Degree 0 carries indium's K unchanged to zinc's temperature: 2.687·49.747 = 133.66, well
    // above the 107.5 that the line's K of 2.161 would give there.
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
    // Sums that overflow: u² of 1e200 is infinite, and the slope would come out 0.
    EXPECT_FALSE(fitPolynomial({1e200, 2e200, 3e200}, {156.5985, 231.928, 419.527}, 1));
    // Every input is finite here, but the y sums are not: 1e307 times a squared distance of 100²
    // is 1e311, beyond the range of a double.
    EXPECT_FALSE(fitPolynomial({100, 200, 300}, {1e307, 1, 1}, 2));
    // A last value of 16 would lie on the parabola; 16.5 pulls the points off it. Four points
    // against three coefficients then leave a residual of 0.025 in size at the last one.
    const auto quadratic = fitPolynomial({100, 200, 300, 400}, {1, 4, 9, 16.5}, 2);
    ASSERT_TRUE(quadratic);
    EXPECT_EQ(quadratic->residuals.size(), 4u);
    EXPECT_GT(std::fabs(quadratic->residuals[3]), 0);
}

// ---- A calibration as a document --------------------------------------------------------

namespace {

// Reference temperature and enthalpy come from the standards table, so a case chooses only what
// was measured. The metal must be in the table, and the file name "x.da$" reappears in the
// expected refusal messages.
CalibrationPoint point(const char* metal, double onset, double area, double rate = 10)
{
    const Standard s = *findStandard(metal);
    return {std::string(s.name), s.temperature, s.enthalpy, onset, area, onset + 2, rate, "x.da$"};
}

// The made-up figures above: T_obs = 1.004·T + 0.9 and K = 3.000 − 0.002·T.
Calibration indiumTinZinc()
{
    Calibration c;
    c.name = "made up";
    c.date = "2026-12-17";
    c.instrument = "cell 2, \"alumina\" pans";
    c.points = {point("In", 158.1249, -10.652), point("Sn", 233.7557, -23.737),
                point("Zn", 422.1051, -49.747)};
    return c;
}

}  // namespace

TEST(CalibrationDocument, OnePointGivesAnOffsetAndAConstant)
{
    Calibration c;
    c.points = {point("In", 158.1249, -10.652)};
    const auto fitted = fitCalibration(c);
    ASSERT_TRUE(fitted.fits) << fitted.error;
    EXPECT_TRUE(fitted.fits->temperatureIsOffset);
    EXPECT_NEAR(fitted.fits->correct(158.1249), 156.5985, 1e-9);
    // The offset is 158.1249 - 156.5985 = 1.5264 °C and is subtracted alike at any temperature,
    // however far from indium.
    EXPECT_NEAR(fitted.fits->correct(300), 300 - 1.5264, 1e-9);
    // An endothermic area keeps its sign.
    EXPECT_NEAR(fitted.fits->enthalpyOf(-10.652, 160), -28.62, 1e-9);
    EXPECT_NEAR(fitted.fits->enthalpyOf(10.652, 160), 28.62, 1e-9);
}

TEST(CalibrationDocument, ThreeStandardsGiveLinesThatCorrectTheUnknown)
{
    const auto fitted = fitCalibration(indiumTinZinc());
    ASSERT_TRUE(fitted.fits) << fitted.error;
    // The observed reading for 300 °C is 302.1 °C. The enthalpy check below passes that raw
    // reading too, and it must be corrected before K is taken: K at 302.1 would give -23.96,
    // outside the tolerance of 0.02.
    EXPECT_NEAR(fitted.fits->correct(1.004 * 300 + 0.9), 300, 1e-3);
    // K at the peak's calibrated temperature: 3 − 0.002·300 = 2.4.
    EXPECT_NEAR(fitted.fits->enthalpyOf(-10, 1.004 * 300 + 0.9), -24.0, 0.02);
    EXPECT_EQ(fitted.fits->temperature.residuals.size(), 3u);
    // The span runs over the reference temperatures of the standards, not over their observed
    // onsets, which start at 158.1249.
    EXPECT_EQ(fitted.fits->spanLow, 156.5985);
    EXPECT_EQ(fitted.fits->spanHigh, 419.527);
}

// One calibration that must not fit, with a fragment its error text has to contain.
struct RefusedFit {
    const char* name;
    Calibration calibration;
    const char* says;
};

// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const RefusedFit& c, std::ostream* os) { *os << c.name; }

class RefusedFits : public ::testing::TestWithParam<RefusedFit> {};

TEST_P(RefusedFits, SayWhy)
{
    const auto fitted = fitCalibration(GetParam().calibration);
    EXPECT_FALSE(fitted.fits);
    EXPECT_NE(fitted.error.find(GetParam().says), std::string::npos) << fitted.error;
}

Calibration with(std::vector<CalibrationPoint> points, TemperatureFitKind t = TemperatureFitKind::Automatic,
                 SensitivityFitKind s = SensitivityFitKind::Automatic)
{
    Calibration c;
    c.points = std::move(points);
    c.temperatureFit = t;
    c.sensitivityFit = s;
    return c;
}

// K = 1, 30, 100, 30 at 100…400 °C: the least-squares quadratic falls to −8 at 100 °C.
Calibration sensitivityBelowZero()
{
    Calibration c = with({}, TemperatureFitKind::Line, SensitivityFitKind::Quadratic);
    const double k[] = {1, 30, 100, 30};
    // Onset equals reference temperature, so the temperature line fits and only the sensitivity
    // can fail. An enthalpy of 10 over an area of size 10/k gives back K = k.
    for (int i = 0; i < 4; ++i)
        c.points.push_back({"made up", 100.0 * (i + 1), 10, 100.0 * (i + 1), -10 / k[i], 0, 10, ""});
    return c;
}

// Each case passes the checks that come before the one it aims at. SensitivityLineOfOneStandard
// asks for a temperature offset, which one point can fix, so the sensitivity is what gets refused.
// Two runs of indium at the same onset are reported by their onsets, while differing onsets are
// reported by their single reference temperature. In SensitivitySumsOverflow each K is still
// finite, about 2.9e307 for indium, and only the sums overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFits,
    ::testing::Values(
        RefusedFit{"NoPoints", with({}), "at least one standard"},
        RefusedFit{"LineOfOneStandard", with({point("In", 158, -10)}, TemperatureFitKind::Line),
                   "as a line needs 2 standards; 1 given"},
        RefusedFit{"SensitivityLineOfOneStandard",
                   with({point("In", 158, -10)}, TemperatureFitKind::Offset, SensitivityFitKind::Line),
                   "sensitivity as a line needs 2"},
        RefusedFit{"TwoPointsAtOneTemperature",
                   with({point("In", 158, -10), point("In", 158, -10.1)}, TemperatureFitKind::Line),
                   "at different temperatures; the points lie at 1 temperature"},
        RefusedFit{"QuadraticOfTwo", with({point("In", 158, -10), point("Zn", 421, -40)},
                                          TemperatureFitKind::Quadratic),
                   "as a quadratic needs 3 standards"},
        RefusedFit{"TwoRunsOfOneMetalAsALine",
                   with({point("In", 158.2, -10), point("In", 158.9, -10.1)}, TemperatureFitKind::Line),
                   "needs standards of 2 different reference temperatures; the points give 1"},
        RefusedFit{"ThreeRunsOfTwoMetalsAsAQuadratic",
                   with({point("In", 158.2, -10), point("In", 158.9, -10.1), point("Zn", 421, -40)},
                        TemperatureFitKind::Quadratic),
                   "needs standards of 3 different reference temperatures; the points give 2"},
        RefusedFit{"OnsetsFarAbove", with({point("In", 1e200, -10), point("Sn", 2e200, -20), point("Zn", 3e200, -40)}),
                   "the onset of indium (point 1, x.da$), 1e+200 °C, lies outside -200…2000"},
        RefusedFit{"OnsetBelow", with({point("In", 158, -10), point("Zn", -300, -40)}),
                   "the onset of zinc (point 2, x.da$), -300 °C, lies outside"},
        RefusedFit{"SensitivitySumsOverflow",
                   with({point("In", 158, -1e-306), point("Sn", 233, -1e-306), point("Zn", 421, -1e-306)},
                        TemperatureFitKind::Line, SensitivityFitKind::Quadratic),
                   "the sensitivity cannot be fitted: its sums overflow at "},
        RefusedFit{"NoHeatingRate", with({point("In", 158, -10, std::nan(""))}), "holds no heating rate"},
        RefusedFit{"AreaZero", with({point("In", 158, 0)}), "is 0"},
        RefusedFit{"SensitivityBelowZero", sensitivityBelowZero(), "K must stay above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two runs of one metal whose onsets differ fix an offset, never a line of slope 0 that
// would calibrate every onset to the metal's temperature.
TEST(CalibrationDocument, RunsOfOneMetalGiveAnOffsetByDefault)
{
    const auto fitted = fitCalibration(with({point("In", 158.2, -10), point("In", 158.9, -10.1)}));
    ASSERT_TRUE(fitted.fits) << fitted.error;
    EXPECT_TRUE(fitted.fits->temperatureIsOffset);
    // The offset comes from the mean onset: (158.2 + 158.9) / 2 = 158.55, less 156.5985, is 1.9515
    // °C.
    EXPECT_NEAR(fitted.fits->correct(158.55), 156.5985, 1e-9);
    EXPECT_NEAR(fitted.fits->correct(300), 300 - 1.9515, 1e-9);
}

TEST(CalibrationDocument, WarnsOfAnotherRateAndOfTemperaturesFarOutside)
{
    const Calibration c = indiumTinZinc();
    // The fits are copied out, because the result they are taken from ends with this statement.
    const auto fits = *fitCalibration(c).fits;
    // Against standards run at 10 K/min, a rate 1.9 higher passes silently and one 2.1 higher
    // warns.
    EXPECT_TRUE(calibrationWarnings(c, fits, 11.9, 300).empty());
    EXPECT_EQ(calibrationWarnings(c, fits, 12.1, 300),
              std::vector<std::string>{"heating rate 12.1 K/min, calibrated at 10.0 K/min"});
    // The span is 262.9 °C: 26.3 °C beyond either end is still within.
    EXPECT_TRUE(calibrationWarnings(c, fits, 10, 131).empty());
    // A tenth of the span sets the margin, so the limits are about 130.3 and 445.8 °C. The
    // temperature counts as already calibrated: correcting 131 once more would give 129.6 and a
    // warning.
    EXPECT_TRUE(calibrationWarnings(c, fits, 10, 445).empty());
    EXPECT_EQ(calibrationWarnings(c, fits, 10, 130),
              std::vector<std::string>{"130.0 °C outside the calibrated 156.6–419.5 °C"});
    // An unknown heating rate adds no warning of its own; the single one is for 700 °C.
    EXPECT_EQ(calibrationWarnings(c, fits, std::nan(""), 700).size(), 1u);
}
