// The purity and OIT examples (scripts/make_examples.py) evaluated as a user would: what
// each gives against the model's figures in its header.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/analysis/baseline.h"
#include "core/analysis/oit.h"
#include "core/analysis/purity.h"
#include "exampleruns.h"

namespace {

using namespace exampleruns;

// 0.50 mol % in a substance melting at 134.5 °C, its signal in mW. A straight baseline
// from 126 to 137 °C, subtracted, and the area from 130 °C, where the peak begins to stand
// out of the noise, to 136 °C. The cell's own lag is nil (the sample's temperature is
// written), so R0 = 0.
TEST(MethodExamples, PurityMeltingGivesTheModelsImpurity)
{
    auto e = example("purity_melting.dat");
    ASSERT_TRUE(e);
    ASSERT_EQ(e->DTUNIT, DtUnit::Milliwatt);
    ASSERT_TRUE(straightBaseline(*e, rowAtSample(*e, 126), rowAtSample(*e, 137)));
    subtractBaseline(*e);
    PurityInput in{179.2, 0, 1};
    const PurityOutcome p = vantHoffPurity(*e, rowAtSample(*e, 130), rowAtSample(*e, 136), in);
    ASSERT_EQ(p.status, PurityStatus::Found);
    // The straight baseline under a DTA's peak, whose sensible heat dips as the sample's
    // temperature stalls, costs about 0.01 mol % and 0.03 K.
    EXPECT_NEAR(100 * p.impurity, 0.50, 0.03);
    EXPECT_NEAR(p.t0, 134.5, 0.05);
    EXPECT_LT(p.correctionPercent, 20);
}

// Oxygen from 300 s; the header gives the onset the construction finds on the noise-free
// curve (1190.0 s, an OIT of 890.0 s).
TEST(MethodExamples, OitIsothermalGivesTheModelsInductionTime)
{
    auto e = example("oit_isothermal.dat");
    ASSERT_TRUE(e);
    const OitOutcome o = oxidationInduction(*e, 1, e->DATANUM1, 300);
    ASSERT_EQ(o.status, OitStatus::Found);
    EXPECT_NEAR(o.oit, 890.0, 3);
}

}  // namespace
