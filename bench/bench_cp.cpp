// A three-run specific heat of 20,000 rows each: the programme of every run, the holds'
// levels, the signals referred to them, smoothed, aligned on the sample temperature and
// divided. scripts/cp_numpy_compare.py runs this row beside the same arithmetic in numpy.
#include <benchmark/benchmark.h>

#include "core/analysis/cp.h"
#include "cptriple.h"

namespace {

// 1000 s at 100 °C, 5 K/min for 8000 s to about 767 °C, 999.5 s there: 20,000 rows of 0.5 s.
const cptriple::Triple& triple20000()
{
    static const cptriple::Triple t = cptriple::triple({100, {{1000, 0}, {8000, 5}, {999.5, 0}}});
    return t;
}

void BM_SpecificHeat20000(benchmark::State& state)
{
    const cptriple::Triple& t = triple20000();
    std::size_t rows = 0;
    for (auto _ : state) {
        const CpOutcome out = specificHeat(t.blank, t.sapphire, t.sample, 25, 15);
        rows = out.rows.size();
        benchmark::DoNotOptimize(out.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel(std::to_string(t.sample.rows) + " rows per run");
}
BENCHMARK(BM_SpecificHeat20000)->Unit(benchmark::kMillisecond);

}  // namespace
