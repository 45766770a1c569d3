// Speed of the glass transition, the sigmoidal baseline, partial areas and the split on a
// run of 20,000 rows (the capacity), as a marker release runs them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/analysis/glass.h"
#include "core/analysis/partial.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"
#include "core/model/state.h"
#include "evalstate.h"

namespace {

// 20,000 rows, 0.01 °C apart from 50 °C, with a little noise: a step of 0.4 at 150 °C
// (`glass`), or a peak at 150 °C on a level that steps by 0.05 with it.
void fullRun(bool glass)
{
    resetState();
    ev.DATANUM1 = kCapacity;
    for (int32_t r = 1; r <= kCapacity; ++r) {
        const double temp = 50 + (r - 1) * 0.01;
        const double peak = std::exp(-0.5 * std::pow((temp - 150) / 4, 2));
        const double alpha = 0.5 * (1 + std::erf((temp - 150) / (4 * std::sqrt(2.0))));
        ev.T1[r] = (r - 1) * 0.06;
        ev.TEMP1[r] = temp;
        ev.TEMP2[r] = temp + 0.5;
        ev.A1[r] = (glass ? 0.001 * temp + 0.4 / (1 + std::exp(-(temp - 150) / 2))
                         : 0.2 + peak + 0.05 * alpha) +
                  0.001 * std::sin(37.0 * r);
        ev.A2[r] = ev.A1[r];
    }
}

void BM_GlassTransition20000(benchmark::State& state)
{
    fullRun(true);
    for (auto _ : state) {
        const GlassOutcome g = glassTransition(ev, 1, kCapacity);
        benchmark::DoNotOptimize(g.mid.temp);
        if (g.status != GlassOutcome::Status::Found) state.SkipWithError("no step found");
    }
}
BENCHMARK(BM_GlassTransition20000)->Unit(benchmark::kMillisecond);

void BM_SigmoidalBaseline20000(benchmark::State& state)
{
    fullRun(false);
    static X_VECTOR base;
    for (auto _ : state) {
        const SigmoidOutcome s = sigmoidalBaseline(ev.T1, ev.A1, ev.DATANUM1, 21, kCapacity - 20, base);
        benchmark::DoNotOptimize(base[100]);
        if (s.status != SigmoidOutcome::Status::Converged) state.SkipWithError("not converged");
    }
}
BENCHMARK(BM_SigmoidalBaseline20000)->Unit(benchmark::kMillisecond);

void BM_PartialAreas20000(benchmark::State& state)
{
    fullRun(false);
    const auto running = workColumn();
    for (auto _ : state) {
        const auto rows = partialAreas(ev.T1, ev.TEMP1, ev.A1, 1, kCapacity, *running);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_PartialAreas20000)->Unit(benchmark::kMillisecond);

void BM_SplitAtValley20000(benchmark::State& state)
{
    fullRun(false);
    for (auto _ : state) {
        const SplitOutcome s = splitArea(ev.T1, ev.A1, 1, kCapacity);
        benchmark::DoNotOptimize(s.part1);
    }
}
BENCHMARK(BM_SplitAtValley20000)->Unit(benchmark::kMillisecond);

}  // namespace
