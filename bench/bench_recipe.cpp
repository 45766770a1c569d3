// One 20,000-row run evaluated by a three-result recipe (baseline, area, onset, peak
// temperature), without writing, beside the same steps taken by the routines directly on
// the rows the recipe gives: what the recipe's reading of points and its checks cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/analysis/baseline.h"
#include "core/analysis/results.h"
#include "core/io/measfile.h"
#include "core/io/recipe.h"
#include "core/model/run.h"
#include "core/workflow/recipeflow.h"

namespace {

struct RecipeBench {
    Run run;
    Recipe recipe;
    RecipeRows rows;
    RecipeBench()
    {
        readMeasurement(std::string(EXAMPLES_DIR) + "/zinc_20000.dat", run);
        recipe = *parseRecipe(R"({"format": "calorvex-recipe", "version": 1, "axis": "time",
            "baseline": {"kind": "straight", "points": [1200, 1700]},
            "results": [{"kind": "area", "points": [1250, 1650]}, {"kind": "onset", "points": [1425, 1440]},
                        {"kind": "peak_temperature", "at": 1460}]})")
                     .recipe;
        auto ev = loaded();
        rows = recipeRows(*ev, recipe);
    }
    std::unique_ptr<Evaluation> loaded() const
    {
        auto ev = std::make_unique<Evaluation>();
        putRun(run, *ev, *ev);
        ev->TEMPUNIT = "[\xc2\xb0" "C]";
        return ev;
    }
};

const RecipeBench& bench()
{
    static const RecipeBench* b = new RecipeBench;
    return *b;
}

void BM_RecipeEvaluation(benchmark::State& state)
{
    const RecipeBench& b = bench();
    for (auto _ : state) {
        auto ev = b.loaded();
        const RecipeOutcome out = evaluateRecipe(*ev, b.recipe);
        if (!out) state.SkipWithError(out.refusal.c_str());
        benchmark::DoNotOptimize(ev->TEXTSP);
    }
}
BENCHMARK(BM_RecipeEvaluation)->Unit(benchmark::kMillisecond);

void BM_RecipeStepsDirect(benchmark::State& state)
{
    const RecipeBench& b = bench();
    const RecipeRows& r = b.rows;
    for (auto _ : state) {
        auto ev = b.loaded();
        straightBaseline(*ev, r.baseline1, r.baseline2);
        subtractBaseline(*ev);
        areaResult(*ev, *ev, r.results[0].first, r.results[0].second);
        onsetResult(*ev, *ev, r.results[1].first, r.results[1].second);
        tmaxResult(*ev, *ev, r.results[2].first);
        benchmark::DoNotOptimize(ev->TEXTSP);
    }
}
BENCHMARK(BM_RecipeStepsDirect)->Unit(benchmark::kMillisecond);

}  // namespace
