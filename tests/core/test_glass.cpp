// The glass transition, the sigmoidal baseline, partial areas and the peak split on runs
// whose true figures are known: an exact step, a first-order peak on a stepping baseline,
// small runs worked out by hand, and two overlapping peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/partial.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "evalstate.h"

namespace {

// Rows from `from` to `to` °C, `dT` apart, heated at 10 °C/min: TEMP1 the sample
// temperature, TEMP2 half a degree above it, T1 the time, A1 = f(temperature).
void heatingRun(double from, double to, double dT, const std::function<double(double)>& f)
{
    resetState();
    const auto n = static_cast<int32_t>(std::lround((to - from) / dT)) + 1;
    ev.DATANUM1 = n;
    for (int32_t r = 1; r <= n; ++r) {
        const double temp = from + (r - 1) * dT;
        ev.TEMP1[r] = temp;
        ev.TEMP2[r] = temp + 0.5;
        ev.T1[r] = (temp - from) * 6;
        ev.A1[r] = f(temp);
        ev.A2[r] = ev.A1[r];
    }
}

// ---- Glass transition ------------------------------------------------------------------

double exactStep(double temp) { return 0.001 * temp + 0.40 / (1 + std::exp(-(temp - 100) / 2)); }

TEST(GlassTransition, ExactStepGivesItsTemperaturesAndHeight)
{
    heatingRun(50, 150, 0.1, exactStep);
    const GlassOutcome g = glassTransition(ev, 1, ev.DATANUM1);
    ASSERT_EQ(g.status, GlassOutcome::Status::Found);
    EXPECT_NEAR(g.mid.temp, 100.00, 0.05);
    EXPECT_NEAR(g.onset.temp, 96.00, 0.05);
    EXPECT_NEAR(g.end.temp, 104.00, 0.05);
    EXPECT_NEAR(g.step, 0.400, 0.002);
    // The stretches are the first and last 20 % of the 1001 rows.
    EXPECT_EQ(g.beforeLast, 200);
    EXPECT_EQ(g.afterFirst, ev.DATANUM1 - 199);
    // The inflection lies at 100 °C, and the points carry the time and reference
    // temperature of where they lie between rows.
    EXPECT_NEAR(ev.TEMP1[g.inflectionRow], 100.0, 0.15);
    EXPECT_NEAR(g.mid.time, (g.mid.temp - 50) * 6, 1e-9);
    EXPECT_NEAR(g.onset.refTemp, g.onset.temp + 0.5, 1e-9);
    EXPECT_NEAR(ev.TEMP1[g.end.row], 104.0, 0.051);
}

TEST(GlassTransition, MarkersInEitherOrderAndAStepDownGiveTheSameTemperatures)
{
    heatingRun(50, 150, 0.1, [](double t) { return -exactStep(t); });
    const GlassOutcome down = glassTransition(ev, ev.DATANUM1, 1);
    ASSERT_EQ(down.status, GlassOutcome::Status::Found);
    EXPECT_EQ(down.first, 1);
    EXPECT_NEAR(down.mid.temp, 100.00, 0.05);
    EXPECT_NEAR(down.onset.temp, 96.00, 0.05);
    EXPECT_NEAR(down.end.temp, 104.00, 0.05);
    EXPECT_NEAR(down.step, -0.400, 0.002);
}

TEST(GlassTransition, TheInflectionIsFoundOnTheSmoothedCurveAndFittedOnTheRowsAsTheyAre)
{
    // One spike of the opposite sign on the steepest row would win on the raw rows'
    // slopes; smoothed as the Filter smooths, it does not move the inflection off the step,
    // while the tangent's numbers still come from the unsmoothed rows.
    heatingRun(50, 150, 0.1, [](double t) {
        return exactStep(t) + (std::fabs(t - 90.0) < 0.05 ? 0.05 : 0.0);
    });
    const GlassOutcome g = glassTransition(ev, 1, ev.DATANUM1);
    ASSERT_EQ(g.status, GlassOutcome::Status::Found);
    EXPECT_NEAR(ev.TEMP1[g.inflectionRow], 100.0, 0.15);
    EXPECT_NEAR(g.mid.temp, 100.00, 0.05);
    // A noise of ±0.002 on every row leaves the temperatures within 0.5 °C.
    heatingRun(50, 150, 0.1, [](double t) { return exactStep(t) + 0.002 * std::sin(37 * t); });
    const GlassOutcome noisy = glassTransition(ev, 1, ev.DATANUM1);
    ASSERT_EQ(noisy.status, GlassOutcome::Status::Found);
    EXPECT_NEAR(noisy.mid.temp, 100.0, 0.5);
    EXPECT_NEAR(noisy.onset.temp, 96.0, 0.5);
    EXPECT_NEAR(noisy.end.temp, 104.0, 0.5);
}

TEST(GlassTransition, StretchesFollowTheirPercentages)
{
    heatingRun(50, 150, 0.1, exactStep);
    const GlassOutcome g = glassTransition(ev, 1, ev.DATANUM1, {10, 30});
    ASSERT_EQ(g.status, GlassOutcome::Status::Found);
    EXPECT_EQ(g.beforeLast, 100);
    EXPECT_EQ(g.afterFirst, ev.DATANUM1 - 299);
    EXPECT_NEAR(g.mid.temp, 100.00, 0.05);
}

// Gaussian noise that is the same on every machine: xorshift64 for the uniform numbers,
// Box–Muller for the normal ones (the standard library's distributions differ between
// implementations).
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double normal()
    {
        const double u1 = uniform(), u2 = uniform();
        return std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    uint64_t state_;
    double uniform()  // in (0, 1)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return (static_cast<double>(state_ >> 11) + 0.5) * 0x1.0p-53;
    }
};

// A row each `spacing` seconds at 10 °C/min; noise of 1 % of the step's 0.4.
struct NoisyCase {
    const char* name;
    double spacing;
};

class GlassOnANoisyStep : public ::testing::TestWithParam<NoisyCase> {};

TEST_P(GlassOnANoisyStep, OnsetAndEndStayNearTheNoiseFreeOnesWhateverTheSampling)
{
    const double dT = GetParam().spacing / 6;
    heatingRun(50, 150, dT, exactStep);
    const GlassOutcome exact = glassTransition(ev, 1, ev.DATANUM1);
    ASSERT_EQ(exact.status, GlassOutcome::Status::Found);
    // The tangent's stretch is the step's middle whatever the sampling (20 % to 80 % of a
    // logistic step of width 2 lie 2·ln 4 °C either side of it), and the construction
    // keeps the true temperatures.
    EXPECT_NEAR(ev.TEMP1[exact.tangentFirst], 100 - 2 * std::log(4.0), 0.2);
    EXPECT_NEAR(ev.TEMP1[exact.tangentLast], 100 + 2 * std::log(4.0), 0.2);
    EXPECT_NEAR(exact.onset.temp, 96.00, 0.05);
    EXPECT_NEAR(exact.end.temp, 104.00, 0.05);

    NoiseSource noise(1);
    heatingRun(50, 150, dT, [&](double t) { return exactStep(t) + 0.004 * noise.normal(); });
    const GlassOutcome noisy = glassTransition(ev, 1, ev.DATANUM1);
    ASSERT_EQ(noisy.status, GlassOutcome::Status::Found);
    EXPECT_NEAR(noisy.onset.temp, exact.onset.temp, 0.3);
    EXPECT_NEAR(noisy.end.temp, exact.end.temp, 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Sampling, GlassOnANoisyStep,
    ::testing::Values(NoisyCase{"Rows0p1s", 0.1}, NoisyCase{"Rows0p2s", 0.2},
                      NoisyCase{"Rows0p5s", 0.5}, NoisyCase{"Rows1s", 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct GlassRefusal {
    const char* name;
    std::function<double(double)> signal;
    int32_t i1, i2;  // 0: the whole run
    GlassStretches stretches;
    GlassOutcome::Status status;
};

class GlassRefusals : public ::testing::TestWithParam<GlassRefusal> {};

TEST_P(GlassRefusals, AreReportedAndLeaveTheStateAsItWas)
{
    const GlassRefusal& c = GetParam();
    heatingRun(50, 150, 0.1, c.signal);
    const SharedState before = ev;
    const GlassOutcome g = glassTransition(ev, c.i1 ? c.i1 : 1, c.i2 ? c.i2 : ev.DATANUM1, c.stretches);
    EXPECT_EQ(g.status, c.status);
    EXPECT_TRUE(ev.A1 == before.A1 && ev.A2 == before.A2 && ev.TEXTSP == before.TEXTSP);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlassRefusals,
    ::testing::Values(
        GlassRefusal{"StraightLine", [](double t) { return 0.001 * t + 0.3; }, 0, 0, {},
                     GlassOutcome::Status::NoStep},
        GlassRefusal{"NoiseOnly", [](double t) { return 0.001 * std::sin(37 * t); }, 0, 0, {},
                     GlassOutcome::Status::NoStep},
        GlassRefusal{"TwelveRows", exactStep, 495, 506, {}, GlassOutcome::Status::ShortStretch},
        GlassRefusal{"TwoPercentOf101Rows", exactStep, 450, 550, {2, 20},
                     GlassOutcome::Status::ShortStretch},
        // L1 runs on with the step's own slope up to its knee: the tangent is parallel.
        GlassRefusal{"TangentParallelToL1",
                     [](double t) { return std::min(t, 110.0) - 50; }, 0, 0, {},
                     GlassOutcome::Status::Parallel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StraightLineFit, ReproducesALineAndRefusesOneAbscissa)
{
    X_VECTOR x{}, y{};
    for (int32_t r = 1; r <= 5; ++r) {
        x[r] = 1000 + r;
        y[r] = 3 - 0.5 * x[r];
    }
    const LineFitResult f = fitStraightLine(x, y, 1, 5);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.line.slope, -0.5, 1e-12);
    EXPECT_NEAR(f.line.at(1002), 3 - 501, 1e-9);
    EXPECT_NEAR(f.residual, 0, 1e-18);
    for (int32_t r = 1; r <= 5; ++r) x[r] = 7;
    EXPECT_FALSE(fitStraightLine(x, y, 1, 5).ok);
    double at = 0;
    EXPECT_TRUE(lineCrossing({1, 0}, {-1, 4}, at));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(lineCrossing({1, 0}, {1 + 1e-12, 4}, at));
}

TEST(CubicFit, ReproducesACubicFarFromZeroAndRefusesThreeAbscissae)
{
    X_VECTOR x{}, y{};
    const auto cubic = [](double v) { return 2 - 0.5 * (v - 1003) + 0.25 * std::pow(v - 1004, 3); };
    for (int32_t r = 1; r <= 9; ++r) {
        x[r] = 1000 + r;
        y[r] = cubic(x[r]);
    }
    const CubicFitResult f = fitCubic(x, y, 1, 9);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.centre, 1005);
    EXPECT_EQ(f.half, 4);
    for (const double v : {1001.0, 1004.5, 1009.0}) {
        const double u = (v - f.centre) / f.half;
        EXPECT_NEAR(f.at(u), cubic(v), 1e-9) << v;
        EXPECT_NEAR(f.slopeAt(u), -0.5 + 0.75 * std::pow(v - 1004, 2), 1e-9) << v;
    }
    for (int32_t r = 1; r <= 9; ++r) x[r] = 1000 + r % 3;
    EXPECT_FALSE(fitCubic(x, y, 1, 9).ok);
}

// ---- Sigmoidal baseline ----------------------------------------------------------------

// A first-order reaction heated at 10 °C/min from 0 to 300 °C, a row each 0.5 s: E = 80
// kJ/mol, A = 1e10 /min. The peak's signal is 100·dα/dt (area 100 °C·s, by the left
// rectangle rule exactly), on a baseline 0.2 + step·α.
struct FirstOrderRun {
    std::vector<double> alpha;  // per row, from 1
    int32_t row20 = 0, row250 = 0;
};

FirstOrderRun firstOrderPeak(double step)
{
    resetState();
    FirstOrderRun run;
    const int32_t n = 3601;
    ev.DATANUM1 = n;
    run.alpha.assign(n + 2, 0.0);
    const auto rate = [](double tempC) {  // per second
        return 1e10 / 60 * std::exp(-80000.0 / (8.314462618 * (tempC + 273.15)));
    };
    double integral = 0;  // of the rate over time, by Simpson's rule on 20 sub-steps a row
    for (int32_t r = 1; r <= n + 1; ++r) {
        const double t = (r - 1) * 0.5;
        if (r > 1) {
            const double t0 = t - 0.5, h = 0.5 / 20;
            double s = 0;
            for (int k = 0; k < 20; ++k) {
                const double a = t0 + k * h;
                s += h / 6 * (rate(a / 6) + 4 * rate((a + h / 2) / 6) + rate((a + h) / 6));
            }
            integral += s;
        }
        run.alpha[r] = 1 - std::exp(-integral);
    }
    for (int32_t r = 1; r <= n; ++r) {
        const double t = (r - 1) * 0.5;
        ev.T1[r] = t;
        ev.TEMP1[r] = t / 6;
        ev.TEMP2[r] = t / 6;
        ev.A1[r] = 0.2 + step * run.alpha[r] + 100 * (run.alpha[r + 1] - run.alpha[r]) / 0.5;
        ev.A2[r] = ev.A1[r];
    }
    run.row20 = 241;
    run.row250 = 3001;
    return run;
}

// The area of A1 - base on the two rows, as the Area evaluates it after the difference.
double areaOver(const X_VECTOR& base, int32_t i1, int32_t i2)
{
    X_VECTOR area;
    runningArea(ev.T1, ev.A1, &base, i1, i2, area);
    return area[i2];
}

class SigmoidalBaseline : public ::testing::TestWithParam<double> {};

TEST_P(SigmoidalBaseline, RecoversTheAreaOnASteppingBaselineWhereTheStraightOneMissesIt)
{
    const double step = GetParam();
    const FirstOrderRun run = firstOrderPeak(step);
    X_VECTOR base = ev.A1;
    const SigmoidOutcome s = sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, run.row20, run.row250, base);
    ASSERT_EQ(s.status, SigmoidOutcome::Status::Converged);
    EXPECT_LE(s.passes, kSigmoidMaxPasses);
    EXPECT_LT(s.change, kSigmoidTolerance);
    // The peak's own tail (1e-4 at 20 °C) lifts the levels a little.
    EXPECT_NEAR(s.level1, 0.2, 2e-4);
    EXPECT_NEAR(s.level2, 0.2 + step, 2e-4);
    const double sigmoidal = areaOver(base, run.row20, run.row250);
    EXPECT_NEAR(sigmoidal, 100, 1);
    // The baseline follows the true one, 0.2 + step·α.
    for (int32_t r = run.row20; r <= run.row250; r += 97)
        EXPECT_NEAR(base[r], 0.2 + step * run.alpha[r], 2e-4) << r;

    // The program's straight baseline through the curve at the same rows.
    ev.INDEX1 = run.row20;
    ev.INDEX2 = run.row250;
    ASSERT_TRUE(straightBaseline(ev));
    const double straight = areaOver(ev.A2, run.row20, run.row250);
    EXPECT_GT(std::fabs(straight - 100), 1.5) << straight;
}

// A step with the peak's sign and one against it.
INSTANTIATE_TEST_SUITE_P(BothDirections, SigmoidalBaseline, ::testing::Values(0.05, -0.05));

TEST(SigmoidalBaselineEdges, LevelsAreTheMeanOfTheRowsOutsideEachMarker)
{
    X_VECTOR y{};
    for (int32_t r = 1; r <= 60; ++r) y[r] = r;
    EXPECT_EQ(sigmoidLevel(y, 60, 30, -1), 19.5);   // rows 10..29
    EXPECT_EQ(sigmoidLevel(y, 60, 30, +1), 40.5);   // rows 31..50
    EXPECT_EQ(sigmoidLevel(y, 60, 5, -1), 2.5);     // rows 1..4, as many as there are
    EXPECT_EQ(sigmoidLevel(y, 60, 1, -1), 1);       // none: the marker row itself
    EXPECT_EQ(sigmoidLevel(y, 60, 60, +1), 60);
}

TEST(SigmoidalBaselineEdges, NoPeakOneRowAndEitherOrder)
{
    X_VECTOR base{};
    // A level curve with noise: as much above the line as below it.
    heatingRun(0, 100, 0.5, [](double t) { return 0.3 + 0.001 * std::sin(37 * t); });
    base.fill(-7);
    SigmoidOutcome s = sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, 30, 170, base);
    EXPECT_EQ(s.status, SigmoidOutcome::Status::NoPeak);
    EXPECT_EQ(base[100], -7);  // nothing written
    s = sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, 30, 30, base);
    EXPECT_EQ(s.status, SigmoidOutcome::Status::OneRow);

    const FirstOrderRun run = firstOrderPeak(0.05);
    X_VECTOR forward{}, backward{};
    ASSERT_EQ(sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, run.row20, run.row250, forward).status,
              SigmoidOutcome::Status::Converged);
    ASSERT_EQ(sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, run.row250, run.row20, backward).status,
              SigmoidOutcome::Status::Converged);
    EXPECT_TRUE(forward == backward);
}

TEST(SigmoidalBaselineEdges, WithoutAStepItIsTheLevelLine)
{
    const FirstOrderRun run = firstOrderPeak(0);
    X_VECTOR base{};
    const SigmoidOutcome s = sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, run.row20, run.row250, base);
    ASSERT_EQ(s.status, SigmoidOutcome::Status::Converged);
    // The peak's own tail (1e-4 at 20 °C) lifts the levels a little.
    for (int32_t r = run.row20; r <= run.row250; r += 50) EXPECT_NEAR(base[r], 0.2, 2e-4);
}

// ---- Partial areas -----------------------------------------------------------------------

TEST(PartialAreas, UnevenStepsByHand)
{
    // t = 0, 1, 3, 4 and y = 1, 2, 3, 4: the running area 0, 1, 1 + 2·2 = 5, 5 + 3 = 8.
    X_VECTOR t{}, temp{}, y{};
    const double ts[] = {0, 1, 3, 4}, ys[] = {1, 2, 3, 4};
    for (int32_t r = 1; r <= 4; ++r) {
        t[r] = ts[r - 1];
        y[r] = ys[r - 1];
        temp[r] = 100 + r;
    }
    const std::vector<PartialRow> rows = partialAreas(t, temp, y, 4, 1);
    const std::vector<PartialRow> expected = {
        {101, 0, 0}, {102, 1, 0.125}, {103, 3, 0.625}, {104, 4, 1}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(partialCsv(rows),
              "temperature,time,alpha\r\n101,0,0\r\n102,1,0.125\r\n103,3,0.625\r\n104,4,1\r\n");
    EXPECT_TRUE(partialAreas(t, temp, y, 2, 2).empty());
    X_VECTOR zero{};
    EXPECT_TRUE(partialAreas(t, temp, zero, 1, 4).empty());
}

TEST(PartialAreas, RunningAreaEndsOnTheAreaToTheLastBitAndAlphaRises)
{
    const FirstOrderRun run = firstOrderPeak(0);
    for (int32_t r = 1; r <= ev.DATANUM1; ++r) ev.A1[r] -= 0.2;
    double summ = 0;  // the peak area's sum, in its order
    for (int32_t i = run.row20; i <= run.row250 - 1; ++i)
        summ = summ + (ev.T1[i + 1] - ev.T1[i]) * ev.A1[i];
    X_VECTOR area{};
    runningArea(ev.T1, ev.A1, nullptr, run.row20, run.row250, area);
    EXPECT_EQ(area[run.row250], summ);
    const std::vector<PartialRow> rows = partialAreas(ev.T1, ev.TEMP1, ev.A1, run.row20, run.row250);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(run.row250 - run.row20 + 1));
    EXPECT_EQ(rows.front().alpha, 0);
    EXPECT_EQ(rows.back().alpha, 1);
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_GE(rows[i].alpha, rows[i - 1].alpha);
    // α follows the model's fraction reached between the two limits.
    const double a0 = run.alpha[run.row20], a1 = run.alpha[run.row250];
    for (int32_t r = run.row20; r <= run.row250; r += 101)
        EXPECT_NEAR(rows[r - run.row20].alpha, (run.alpha[r] - a0) / (a1 - a0), 1e-9);
}

// ---- Peak split --------------------------------------------------------------------------

double gauss(double t, double at, double width) { return std::exp(-0.5 * std::pow((t - at) / width, 2)); }

TEST(PeakSplit, AtTheValleyEveryPartAddsUpToTheWhole)
{
    for (const double sign : {1.0, -1.0}) {
        heatingRun(0, 100, 0.25, [&](double t) {
            return sign * (gauss(t, 40, 5) + 0.6 * gauss(t, 60, 6));
        });
        const SplitOutcome s = splitArea(ev.T1, ev.A1, ev.DATANUM1, 1);
        ASSERT_EQ(s.status, SplitOutcome::Status::Split);
        EXPECT_EQ(s.first, 1);
        EXPECT_NEAR(ev.TEMP1[s.row], 51.5, 1.5);  // the valley between the peaks
        EXPECT_EQ(s.part1 + s.part2, s.whole);
        EXPECT_GT(sign * s.part1, sign * s.part2);
        // At any row between the limits the parts still add up to the whole.
        for (int32_t at = 2; at < ev.DATANUM1; at += 7) {
            const SplitOutcome a = splitArea(ev.T1, ev.A1, 1, ev.DATANUM1, at);
            ASSERT_EQ(a.status, SplitOutcome::Status::Split);
            ASSERT_EQ(a.part1 + a.part2, a.whole) << at;
        }
    }
}

TEST(PeakSplit, RefusesOutsideTheAreaOnePeakAndOneRow)
{
    heatingRun(0, 100, 0.25, [](double t) { return gauss(t, 50, 5); });
    EXPECT_EQ(splitArea(ev.T1, ev.A1, 1, ev.DATANUM1).status, SplitOutcome::Status::NoValley);
    // The dips of its noise are no valley either.
    heatingRun(0, 100, 0.25, [](double t) { return gauss(t, 50, 5) + 0.01 * std::sin(37 * t); });
    EXPECT_EQ(splitArea(ev.T1, ev.A1, 1, ev.DATANUM1).status, SplitOutcome::Status::NoValley);
    for (const int32_t at : {1, 100, 300, 400})
        EXPECT_EQ(splitArea(ev.T1, ev.A1, 100, 300, at).status, SplitOutcome::Status::Outside) << at;
    EXPECT_EQ(splitArea(ev.T1, ev.A1, 100, 300, 101).status, SplitOutcome::Status::Split);
    EXPECT_EQ(splitArea(ev.T1, ev.A1, 100, 100, 0).status, SplitOutcome::Status::NoArea);
}

TEST(PeakSplit, ValleyRowOfASmallCurve)
{
    X_VECTOR y{};
    const double v[] = {0, 3, 1, 2, 5, 4, 0};  // valleys at rows 3 (depth 1) and 6 (none)
    for (int32_t r = 1; r <= 7; ++r) y[r] = v[r - 1];
    EXPECT_EQ(splitValleyRow(y, 1, 7, 1), 3);
    EXPECT_EQ(splitValleyRow(y, 7, 1, 1), 3);
    EXPECT_EQ(splitValleyRow(y, 4, 7, 1), 0);
}

}  // namespace

