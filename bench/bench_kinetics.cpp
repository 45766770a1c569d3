// The isoconversional methods on 6 runs of 20,000 rows (a first-order reaction at 1 to
// 32 K/min) over the default grid of 19 values of α: Vyazovkin's method alone, and every
// method at once. The curves are made once; the files' reading is not included.
#include <benchmark/benchmark.h>

#include <vector>

#include "conversionmodel.h"
#include "core/analysis/isoconversional.h"

namespace {

const std::vector<ConversionCurve>& curves()
{
    static const std::vector<ConversionCurve> c = [] {
        const ModelStep step[] = {{1, 1e10, 80e3}};
        std::vector<ConversionCurve> v;
        for (const double rate : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0})
            v.push_back(modelCurve(rate, step, 303.15, 303.15 + 19999 * 0.011, 0.011));
        return v;
    }();
    return c;
}

void BM_IsoconversionalVyazovkin(benchmark::State& state)
{
    const IsoMethod methods[] = {IsoMethod::Vyazovkin};
    const std::vector<double> grid = defaultAlphaGrid();
    for (auto _ : state) benchmark::DoNotOptimize(isoconversional(curves(), methods, grid));
}
BENCHMARK(BM_IsoconversionalVyazovkin)->Unit(benchmark::kMillisecond);

void BM_IsoconversionalEveryMethod(benchmark::State& state)
{
    const std::vector<double> grid = defaultAlphaGrid();
    for (auto _ : state) benchmark::DoNotOptimize(isoconversional(curves(), kIsoMethods, grid));
}
BENCHMARK(BM_IsoconversionalEveryMethod)->Unit(benchmark::kMillisecond);

}  // namespace
