// The steady ramp of a run: its ends, its least-squares rate and the scatter about it, on
// runs built so that the right answer is known by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/analysis/ramp.h"

namespace {

struct Series {
    std::vector<double> t, temp;
};

// Rows every `step` s: `hold` rows at `start` °C, then a ramp of `rate` K/min for `ramp`
// rows, then `after` rows held at the ramp's last temperature.
Series holdRampHold(int hold, int ramp, int after, double start, double rate, double step)
{
    Series r;
    for (int k = 0; k < hold + ramp + after; ++k) {
        const int inRamp = std::clamp(k - hold, 0, ramp - 1);
        r.t.push_back(k * step);
        r.temp.push_back(start + rate / 60 * step * inRamp);
    }
    return r;
}

TEST(SteadyRamp, AnIsothermalStartDoesNotLowerTheRate)
{
    // 20 K/min from 50 °C after 10 min held, sampled every 0.3 s, then 2 min held at the
    // top: the mean rate from the first row to the top is about 16 K/min.
    const Series run = holdRampHold(2000, 8000, 400, 50, 20, 0.3);
    const SteadyRamp r = steadyRamp(run.t, run.temp);
    EXPECT_NEAR(r.rate * 60, 20, 1e-3);
    // Windows that hold a few rows of the hold still lie within 5 %: the ramp's ends are
    // a few rows beyond the corners (rows 2000 and 9999), and those rows stray from the
    // line by less than the rise of one row (0.1 K).
    EXPECT_GE(r.first, 1990u);
    EXPECT_LE(r.first, 2000u);
    EXPECT_GE(r.last, 9999u);
    EXPECT_LE(r.last, 10009u);
    EXPECT_LT(r.rmsResidual, 0.05);
    const double naive = (run.temp[r.last] - run.temp[0]) / (run.t[r.last] - run.t[0]) * 60;
    EXPECT_LT(naive, 16.1);
}

// Heating at 1 K/min, then cooling: the heating is the ramp when it holds more rows,
// also when the halves are nearly equal and the median of all window slopes lies between
// +1 and -1 K/min, near hardly any window.
struct HeatCool {
    const char* name;
    int up, down;         // rows heating, rows cooling
    double step;          // s between rows
    double coolingRate;   // K/min
};

void PrintTo(const HeatCool& c, std::ostream* os) { *os << c.name; }

class SteadyRampHeatCool : public ::testing::TestWithParam<HeatCool> {};

TEST_P(SteadyRampHeatCool, TakesTheHeating)
{
    const HeatCool& c = GetParam();
    Series run;
    for (int k = 0; k < c.up + c.down; ++k) {
        run.t.push_back(k * c.step);
        const double top = -20 + (c.up - 1) * c.step / 60;
        run.temp.push_back(k < c.up ? -20 + k * c.step / 60 : top - (k - c.up + 1) * c.step * c.coolingRate / 60);
    }
    const SteadyRamp r = steadyRamp(run.t, run.temp);
    EXPECT_NEAR(r.rate * 60, 1, 1e-3);
    EXPECT_EQ(r.first, 0u);
    // The turn is the last heating row; windows reaching a few rows past it stay within 5 %.
    const auto turn = static_cast<std::size_t>(c.up - 1);
    EXPECT_GE(r.last, turn);
    EXPECT_LE(r.last, turn + 11);
}

INSTANTIATE_TEST_SUITE_P(Runs, SteadyRampHeatCool,
                         ::testing::Values(HeatCool{"longer_heating", 2000, 1000, 1.0, 2.0},
                                           HeatCool{"nearly_equal_halves", 1010, 990, 0.6, 1.0}));

// Noise about a straight line: the rate of the line and its RMS residual come back, and
// so does the line the residual is measured from.
TEST(SteadyRamp, GivesTheLeastSquaresRateAndTheRmsResidual)
{
    Series run;
    for (int k = 0; k < 600; ++k) {
        run.t.push_back(10000 + 0.5 * k);                   // large times: no cancellation
        run.temp.push_back(100 + 0.05 * k + (k % 2 ? 0.01 : -0.01));  // 6 K/min, +-0.01 K
    }
    const SteadyRamp r = fitLine(run.t, run.temp, 0, run.t.size() - 1);
    // The alternating noise leans the line by 2e-5 K/min over an even number of rows.
    EXPECT_NEAR(r.rate * 60, 6, 1e-4);
    EXPECT_NEAR(r.rmsResidual, 0.01, 1e-4);
    // Within 5 % everywhere: the whole run is the ramp.
    const SteadyRamp s = steadyRamp(run.t, run.temp);
    EXPECT_EQ(s.first, 0u);
    EXPECT_EQ(s.last, 599u);
}

TEST(SteadyRamp, ShortRunsAreFittedWhole)
{
    const std::vector<double> t = {0, 1, 2, 3};
    const std::vector<double> temp = {10, 12, 14, 16};
    const SteadyRamp r = steadyRamp(t, temp);
    EXPECT_EQ(r.first, 0u);
    EXPECT_EQ(r.last, 3u);
    EXPECT_DOUBLE_EQ(r.rate, 2);
    EXPECT_DOUBLE_EQ(r.intercept, 10);
    const SteadyRamp flat = steadyRamp(std::vector<double>{5, 5}, std::vector<double>{1, 2});
    EXPECT_EQ(flat.rate, 0);  // no time passes: no rate, never a division by zero
    EXPECT_EQ(steadyRamp({}, {}).last, 0u);
}

// A programme of holds and ramps, its rows every 1 s: pieces of (rows, K/min) one after
// the other from `start` °C.
Series programme(double start, const std::vector<std::pair<int, double>>& pieces)
{
    Series r;
    double temp = start;
    for (const auto& [rows, rate] : pieces)
        for (int k = 0; k < rows; ++k) {
            r.t.push_back(static_cast<double>(r.t.size()));
            r.temp.push_back(temp);
            temp += rate / 60;
        }
    return r;
}

// The header's span: holds at either end left out, holds inside kept, a short move the
// other way before the programme or a cooling after it not taken, the rate that of the
// ramps' insides.
TEST(ProgrammeSpan, SpansTheRampsOfOneDirectionAndTakesTheirRate)
{
    // Four 100 K ramps at 5 K/min between five holds of 10 min: 100 -> 500 °C.
    std::vector<std::pair<int, double>> stepped;
    for (int i = 0; i < 4; ++i) stepped.insert(stepped.end(), {{600, 0.0}, {1200, 5.0}});
    stepped.push_back({600, 0.0});
    Series run = programme(100, stepped);
    ProgrammeSpan s = programmeSpan(run.t, run.temp);
    EXPECT_NEAR(run.temp[s.first], 100, 0.5);
    EXPECT_NEAR(run.temp[s.last], 500, 0.5);
    EXPECT_NEAR(s.rate * 60, 5, 1e-9);

    // Cooled by 3 K at 1 K/min, then heated at 0.5 K/min by 60 K and cooled again at 2 K/min.
    run = programme(8, {{180, -1.0}, {7200, 0.5}, {1200, -2.0}});
    s = programmeSpan(run.t, run.temp);
    EXPECT_NEAR(run.temp[s.first], 5, 0.1);
    EXPECT_NEAR(run.temp[s.last], 65, 0.1);
    EXPECT_NEAR(s.rate * 60, 0.5, 1e-9);

    // Heated and cooled between the same temperatures: the first ramp's direction.
    run = programme(20, {{3000, 1.0}, {3000, -1.0}});
    s = programmeSpan(run.t, run.temp);
    EXPECT_LT(run.temp[s.first], run.temp[s.last]);
    EXPECT_NEAR(run.temp[s.last], 70, 0.1);
}

}  // namespace
