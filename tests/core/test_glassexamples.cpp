// The examples written for the glass transition, the sigmoidal baseline and the split
// (scripts/make_examples.py): what each gives against the model's figures in its header.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/partial.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"
#include "core/io/measfile.h"
#include "core/model/numbers.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/statefiles.h"
#include "evalstate.h"

namespace {

// Reads an example into G as a load does, the baseline column a copy of the curve.
void loadExample(const char* name)
{
    resetState();
    ASSERT_EQ(READDATA(ev, std::string(EXAMPLES_DIR) + "/" + name, ev.MASS1, ev.IDENT11, ev.IDENT21,
                       ev.DATANUM1),
              ReadResult::Read);
    ev.A2 = ev.A1;
}

// The row at time t of an example sampled each 0.5 s from 0 s.
int32_t rowAt(double t) { return static_cast<int32_t>(std::lround(t / 0.5)) + 1; }

// Two transitions of 30 and 20 J/g at 150 and 160 °C: the model gives -3.0 and -2.0
// °C·s/mg. One Filter press (the straight baseline runs through the curve at two single
// rows, whose noise would otherwise tilt it by up to 1 %), a straight baseline from 126.7
// to 193.3 °C (reference), subtracted, and the area split at the valley between the peaks.
TEST(Examples, OverlappingPeaksSplitAtTheirValleyGiveTheModelsAreas)
{
    loadExample("overlapping_peaks.dat");
    ASSERT_EQ(ev.DATANUM1, 1080);
    FILTERP(ev);
    const int32_t i1 = rowAt(100), i2 = rowAt(500);
    ev.INDEX1 = i1;
    ev.INDEX2 = i2;
    ASSERT_TRUE(straightBaseline(ev));
    subtractBaseline(ev);
    const SplitOutcome s = splitArea(ev.T1, ev.A1, i1, i2);
    ASSERT_EQ(s.status, SplitOutcome::Status::Split);
    EXPECT_NEAR(ev.TEMP1[s.row], 155, 2);
    EXPECT_NEAR(s.part1, -3.0, 0.03 * 3.0);
    EXPECT_NEAR(s.part2, -2.0, 0.03 * 2.0);
    EXPECT_EQ(s.part1 + s.part2, s.whole);
    // The whole is the area the Area evaluation gives for the same limits, to the last bit.
    double summ = 0;
    for (int32_t i = i1; i <= i2 - 1; ++i)
        summ = summ + (ev.T1[i + 1] - ev.T1[i]) * ev.A1[i];
    EXPECT_EQ(s.whole, summ);
}

// The row at which the reference temperature first reaches `temp`.
int32_t rowAtRef(double temp)
{
    int32_t r = 1;
    while (r < ev.DATANUM1 && ev.TEMP2[r] < temp) ++r;
    return r;
}

// The polymer: a glass transition at 105 °C whose c_p step of 0.30 J/(g K) gives a dT step
// of -0.050 °C, and a melting at 165 °C (-4.0 °C·s/mg) across which the level steps by
// +0.042 °C.
TEST(Examples, PolymerGivesItsGlassTransitionAndItsMeltingOnTheSigmoidalBaseline)
{
    loadExample("polymer.dat");
    ASSERT_EQ(ev.DATANUM1, 1920);
    // Bracket 80..130 °C of the reference temperature, which lags the furnace's (80 °C at
    // 240 s, row 481) by about 5 s.
    const int32_t from = rowAtRef(80), to = rowAtRef(130);
    EXPECT_EQ(from, 491);
    EXPECT_EQ(to, 1091);
    const GlassOutcome g = glassTransition(ev, from, to);
    ASSERT_EQ(g.status, GlassOutcome::Status::Found);
    // The cell's lag of about a second puts the sample's curve a little late.
    EXPECT_NEAR(g.mid.temp, 105.0, 1.5);
    EXPECT_LT(g.onset.temp, g.mid.temp);
    EXPECT_GT(g.end.temp, g.mid.temp);
    EXPECT_NEAR(g.step, -0.050, 0.005);
    // The README's walk-through quotes these figures (the raw curve); change both together.
    EXPECT_EQ(NUMCONV(g.onset.temp, 2) + " " + NUMCONV(g.mid.temp, 2) + " " + NUMCONV(g.end.temp, 2) +
                  " " + NUMCONV(g.step, 4),
              "102.11 105.86 109.96 -0.0489");

    // The melting between 145 and 190 °C (reference).
    const int32_t i1 = rowAt(630), i2 = rowAt(900);
    X_VECTOR base{};
    const SigmoidOutcome s = sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, i1, i2, base);
    ASSERT_EQ(s.status, SigmoidOutcome::Status::Converged);
    EXPECT_NEAR(s.level2 - s.level1, 0.042, 0.004);
    X_VECTOR area{};
    runningArea(ev.T1, ev.A1, &base, i1, i2, area);
    EXPECT_NEAR(area[i2] / ev.MASS1, -4.0, 0.04);
}

}  // namespace
