// Speed of purity, crystallinity's area enthalpies and the OIT as one step of the window
// would run them: on the examples, and on runs of 20,000 rows (the capacity).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/analysis/baseline.h"
#include "core/analysis/oit.h"
#include "core/analysis/purity.h"
#include "exampleruns.h"

namespace {

using namespace exampleruns;

// A van 't Hoff melting of 1 mol % over all 20,000 rows, its signal in mW/mg.
std::unique_ptr<Evaluation> meltingOf20000()
{
    auto e = std::make_unique<Evaluation>();
    e->DATANUM1 = kCapacity;
    e->MASS1 = 3;
    e->DTUNIT = DtUnit::Milliwatt;
    const double t0 = 134.5, k = 0.49;
    const auto fraction = [&](double temp) { return temp >= t0 - k ? 1.0 : k / (t0 - temp); };
    const auto temp = [&](int32_t r) { return t0 - 20 + 20.5 * (r - 1) / kCapacity; };
    for (int32_t r = 1; r <= kCapacity; ++r) {
        e->T1[r] = r - 1;
        e->TEMP1[r] = e->TEMP2[r] = temp(r);
        e->A1[r] = -155 * (fraction(temp(r + 1)) - fraction(temp(r)));
    }
    return e;
}

void BM_PurityExample(benchmark::State& state)
{
    auto e = example("purity_melting.dat");
    straightBaseline(*e, rowAtSample(*e, 126), rowAtSample(*e, 137));
    subtractBaseline(*e);
    const int32_t i1 = rowAtSample(*e, 130), i2 = rowAtSample(*e, 136);
    const PurityInput in{179.2, 0, 1};
    for (auto _ : state) benchmark::DoNotOptimize(vantHoffPurity(*e, i1, i2, in).impurity);
}
BENCHMARK(BM_PurityExample)->Unit(benchmark::kMillisecond);

void BM_Purity20000(benchmark::State& state)
{
    auto e = meltingOf20000();
    const PurityInput in{180, 0, 1};
    for (auto _ : state) benchmark::DoNotOptimize(vantHoffPurity(*e, 1, kCapacity, in).impurity);
}
BENCHMARK(BM_Purity20000)->Unit(benchmark::kMillisecond);

void BM_OitExample(benchmark::State& state)
{
    auto e = example("oit_isothermal.dat");
    for (auto _ : state) benchmark::DoNotOptimize(oxidationInduction(*e, 1, e->DATANUM1, 300).oit);
}
BENCHMARK(BM_OitExample)->Unit(benchmark::kMillisecond);

}  // namespace
