// One 20,000-row run evaluated by a three-result recipe (baseline, area, onset, peak
// temperature), without writing, beside the same steps taken by the routines directly on
// the rows the recipe gives: what the recipe's reading of points and its checks cost; the
// same recipe applied by the window's workflow, and the series window's batch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/results.h"
#include "core/io/measfile.h"
#include "core/io/recipe.h"
#include "core/model/run.h"
#include "core/workflow/recipebatch.h"
#include "core/workflow/recipeflow.h"
#include "core/workflow/workflow.h"
#include "quiethost.h"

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

// The same recipe applied by the main window's workflow to the run on screen: the copy of
// the run, the evaluation, the copy back and the undo record (a fresh load before each,
// not timed).
void BM_ApplyRecipeOnScreen(benchmark::State& state)
{
    const RecipeBench& b = bench();
    QuietHost host;
    Workflow wf(host);
    for (auto _ : state) {
        state.PauseTiming();
        wf.runLoaded(b.run);
        state.ResumeTiming();
        if (!wf.applyRecipe(b.recipe)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(wf.state().TEXTSP);
    }
}
BENCHMARK(BM_ApplyRecipeOnScreen)->Unit(benchmark::kMillisecond);

// The series window's batch over the four reaction runs (4,200 rows each): each read,
// evaluated by the reaction recipe (automatic peak) and its saved evaluation written.
void BM_RecipeBatchFourReactionRuns(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "calorvex_bench_batch";
    fs::create_directories(dir);
    std::vector<RecipeBatch::Item> items;
    for (const char* name : {"reaction_02Kmin.dat", "reaction_05Kmin.dat", "reaction_10Kmin.dat", "reaction_20Kmin.dat"}) {
        fs::copy_file(fs::path(EXAMPLES_DIR) / name, dir / name, fs::copy_options::overwrite_existing);
        items.push_back({(dir / name).string(), name, false});
    }
    const Recipe recipe = *readRecipe(std::string(EXAMPLES_DIR) + "/recipes/reaction.json").recipe;
    RecipeBatch batch;
    for (auto _ : state) {
        batch.start(items, recipe, std::nullopt, true);
        while (batch.step()) {
        }
        if (batch.saved.size() != items.size()) state.SkipWithError(batch.summary().c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RecipeBatchFourReactionRuns)->Unit(benchmark::kMillisecond);

}  // namespace
