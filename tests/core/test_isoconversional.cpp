// Isoconversional E(α) on model reactions whose α(T) is computed in the test: one
// first-order step (E = 80 kJ/mol), where each method's known bias shows, and the two
// parallel steps of the ICTAC 2000 kinetics project, where E rises with α.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "conversionmodel.h"
#include "core/analysis/isoconversional.h"

namespace {

const ModelStep kOneStep[] = {{1, 1e10, 80e3}};
const ModelStep kTwoSteps[] = {{0.5, 1e10, 80e3}, {0.5, 1e15, 120e3}};

const IsoResult& resultOf(const std::vector<IsoResult>& results, IsoMethod m)
{
    for (const IsoResult& r : results)
        if (r.method == m) return r;
    throw std::runtime_error("no result");
}

const IsoPoint& pointAt(const IsoResult& r, double alpha)
{
    for (const IsoPoint& p : r.points)
        if (std::fabs(p.alpha - alpha) < 1e-9) return p;
    throw std::runtime_error("no point");
}

TEST(Isoconversional, OneFirstOrderStepGivesEachMethodsKnownE)
{
    const double rates[] = {2, 5, 10, 20};
    const auto curves = modelCurves(rates, kOneStep);
    std::string why;
    const auto grid = alphaGrid(0.1, 0.9, 0.1, why);
    ASSERT_TRUE(grid) << why;
    const auto results = isoconversional(curves, kIsoMethods, *grid);
    ASSERT_EQ(results.size(), std::size(kIsoMethods));
    // method, lowest and highest E allowed over α = 0.1 .. 0.9, kJ/mol
    struct Case {
        IsoMethod method;
        double low, high;
    };
    const Case cases[] = {
        {IsoMethod::Friedman, 79.95, 80.05},  {IsoMethod::Vyazovkin, 79.95, 80.05},
        {IsoMethod::Kas, 79.70, 79.96},       {IsoMethod::OfwDoyle, 81.65, 82.43},
        {IsoMethod::OfwE1641, 80 * 0.995, 80 * 1.005},
    };
    for (const Case& c : cases) {
        const IsoResult& r = resultOf(results, c.method);
        for (const IsoPoint& p : r.points) {
            ASSERT_TRUE(p.ok) << isoMethodName(c.method) << " at " << p.alpha;
            EXPECT_EQ(p.runs, 4);
            EXPECT_GE(p.E, c.low) << isoMethodName(c.method) << " at " << p.alpha;
            EXPECT_LE(p.E, c.high) << isoMethodName(c.method) << " at " << p.alpha;
        }
        EXPECT_FALSE(r.multiStep) << isoMethodName(c.method);
    }
    // Doyle's OFW climbs as α and T_α rise: 81.70 at α = 0.1, 81.85 at 0.2, 82.38 at 0.9.
    const IsoResult& doyle = resultOf(results, IsoMethod::OfwDoyle);
    EXPECT_NEAR(pointAt(doyle, 0.1).E, 81.70, 0.05);
    EXPECT_NEAR(pointAt(doyle, 0.2).E, 81.85, 0.05);
    EXPECT_NEAR(pointAt(doyle, 0.9).E, 82.38, 0.05);
    // Exact rates lie on the line: r² at 1, the error of E and Vyazovkin's interval near 0.
    for (const IsoPoint& p : resultOf(results, IsoMethod::Friedman).points) {
        EXPECT_GT(p.r2, 0.999999);
        EXPECT_LT(p.seE, 0.01);
    }
    for (const IsoPoint& p : resultOf(results, IsoMethod::Vyazovkin).points) {
        EXPECT_LE(p.lowE, p.E);
        EXPECT_GE(p.highE, p.E);
        EXPECT_LT(p.highE - p.lowE, 0.1);
    }
}

TEST(Isoconversional, TwoParallelStepsOfTheIctacProject)
{
    const double rates[] = {1, 2, 4, 8, 16};
    const auto curves = modelCurves(rates, kTwoSteps);
    const double alphas[] = {0.1, 0.5, 0.8};
    const IsoMethod methods[] = {IsoMethod::Friedman, IsoMethod::Kas, IsoMethod::Vyazovkin};
    const auto results = isoconversional(curves, methods, defaultAlphaGrid());
    struct Case {
        IsoMethod method;
        double E[3];  // kJ/mol at α = 0.1, 0.5, 0.8
    };
    const Case cases[] = {
        {IsoMethod::Friedman, {89.44, 104.90, 111.76}},
        {IsoMethod::Kas, {86.40, 96.79, 104.45}},
        {IsoMethod::Vyazovkin, {88.94, 104.58, 111.67}},
    };
    for (const Case& c : cases) {
        const IsoResult& r = resultOf(results, c.method);
        for (int i = 0; i < 3; ++i) {
            const IsoPoint& p = pointAt(r, alphas[i]);
            ASSERT_TRUE(p.ok);
            EXPECT_NEAR(p.E, c.E[i], 0.003 * c.E[i]) << isoMethodName(c.method) << " at " << alphas[i];
        }
        // Over the grid E rises by more than a fifth of its mean: the warning of more than one step.
        EXPECT_TRUE(r.multiStep) << isoMethodName(c.method) << " " << r.spread;
    }
}

// Vyazovkin's E is the least of Φ: Φ there is no larger than a little to either side.
TEST(Isoconversional, VyazovkinsEIsTheLeastOfPhi)
{
    const double rates[] = {1, 2, 4, 8, 16};
    const auto curves = modelCurves(rates, kTwoSteps);
    const double alphas[] = {0.3};
    const IsoMethod methods[] = {IsoMethod::Vyazovkin};
    const IsoPoint p = isoconversional(curves, methods, alphas)[0].points[0];
    const double phi = vyazovkinPhi(curves, 0.3 - kVyazovkinStep, 0.3, p.E * 1000);
    EXPECT_GE(phi, 5.0 * 4);
    EXPECT_LT(phi, vyazovkinPhi(curves, 0.28, 0.3, p.E * 1010));
    EXPECT_LT(phi, vyazovkinPhi(curves, 0.28, 0.3, p.E * 990));
}

TEST(Isoconversional, FQuantilesOfTheTables)
{
    // F(0.95; d, d) from the tables of the F distribution.
    const double table[][2] = {{2, 19.000}, {3, 9.277}, {4, 6.388}, {5, 5.050}, {10, 2.978}};
    for (const auto& row : table) EXPECT_NEAR(fQuantile(0.95, row[0], row[0]), row[1], 0.001) << row[0];
}

TEST(Isoconversional, TooFewRatesGiveNoE)
{
    // Two distinct rates, and three runs of which two share a rate.
    const std::vector<std::vector<double>> cases = {{5, 10}, {5, 5.01, 10}};
    const double alphas[] = {0.5};
    for (const auto& rates : cases) {
        const auto curves = modelCurves(rates, kOneStep);
        for (const IsoResult& r : isoconversional(curves, kIsoMethods, alphas)) {
            EXPECT_FALSE(r.points[0].ok) << isoMethodName(r.method);
            EXPECT_EQ(r.points[0].runs, static_cast<int>(rates.size()));
        }
    }
}

TEST(Isoconversional, AlphaGridsAreCheckedBeforeUse)
{
    struct Case {
        double from, to, step;
        std::size_t points;  // 0: refused
        const char* why;
    };
    const Case cases[] = {
        {0.05, 0.95, 0.05, 19, ""},
        {0.1, 0.9, 0.4, 3, ""},
        {0.1, 0.8, 0.25, 3, ""},  // 0.1, 0.35, 0.6: 0.8 is not on the grid
        {0, 0.9, 0.1, 0, "between 0 and 1"},
        {0.1, 1.2, 0.1, 0, "between 0 and 1"},
        {0.5, 0.5, 0.1, 0, "two points or more"},
        {0.5, 0.6, 0.2, 0, "holds one point"},
        {0.1, 0.9, 0, 0, "above 0"},
        {0.9, 0.1, 0.1, 0, "TO must lie above FROM"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto grid = alphaGrid(c.from, c.to, c.step, why);
        if (c.points == 0) {
            EXPECT_FALSE(grid) << c.from << ":" << c.to << ":" << c.step;
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        } else {
            ASSERT_TRUE(grid) << why;
            EXPECT_EQ(grid->size(), c.points);
            EXPECT_DOUBLE_EQ(grid->front(), c.from);
        }
    }
    EXPECT_DOUBLE_EQ(defaultAlphaGrid().back(), 0.95);
}

// The conversion of an area is the partial areas' α, with dα/dt the signal over the area.
TEST(Isoconversional, ConversionOfAnAreaByTheLeftRectangleRule)
{
    const std::vector<double> t = {0, 1, 3, 4}, temp = {100, 101, 103, 104}, y = {-1, -2, -3, -4};
    const auto c = conversionOfArea(t, temp, y, 3, 0, 7.5);
    ASSERT_TRUE(c);
    // area: 0, -1, -1 - 4 = -5, -5 - 3 = -8
    EXPECT_EQ(c->alpha, (std::vector<double>{0, 1.0 / 8, 5.0 / 8, 1}));
    EXPECT_EQ(c->speed, (std::vector<double>{1.0 / 8, 2.0 / 8, 3.0 / 8, 4.0 / 8}));
    EXPECT_DOUBLE_EQ(c->temp[0], 373.15);
    EXPECT_FALSE(std::signbit(c->alpha[0]));
    const std::vector<double> flat = {0, 0, 0, 0};
    EXPECT_FALSE(conversionOfArea(t, temp, flat, 0, 3, 7.5));
    EXPECT_FALSE(conversionOfArea(t, temp, y, 2, 2, 7.5));
}

}  // namespace
