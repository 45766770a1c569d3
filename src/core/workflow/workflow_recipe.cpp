// Recipes in the window: the steps taken since the load noted by their rows, written down
// as a recipe (Save recipe), and a recipe applied to the run on screen as one step of the
// history (Apply recipe), by the same routines the command line evaluates with.
#include "core/workflow/workflow.h"

#include <memory>

#include "core/analysis/split.h"
#include "core/io/calibrationfile.h"
#include "core/io/recipe.h"
#include "core/model/run.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/workflow/recipeflow.h"

namespace {

ResultStep stepOf(RecipeResult::Kind k)
{
    switch (k) {
    case RecipeResult::Kind::Area: return ResultStep::Area;
    case RecipeResult::Kind::Onset: return ResultStep::Onset;
    case RecipeResult::Kind::PeakAt:
    case RecipeResult::Kind::PeakBetween: return ResultStep::PeakTemperature;
    case RecipeResult::Kind::GlassTransition: return ResultStep::Glass;
    case RecipeResult::Kind::Split: return ResultStep::Split;
    }
    return ResultStep::Area;
}

RecipeResult::Kind recipeKindOf(const StepsTaken::Taken& t)
{
    switch (t.kind) {
    case ResultStep::Area: return RecipeResult::Kind::Area;
    case ResultStep::Onset: return RecipeResult::Kind::Onset;
    case ResultStep::PeakTemperature:
        return t.peakBetween ? RecipeResult::Kind::PeakBetween : RecipeResult::Kind::PeakAt;
    case ResultStep::Glass: return RecipeResult::Kind::GlassTransition;
    case ResultStep::Split: return RecipeResult::Kind::Split;
    // Never noted: an evaluation holding an OIT is refused before its steps are read.
    case ResultStep::OitSwitch:
    case ResultStep::Oit: break;
    }
    return RecipeResult::Kind::Area;
}

RecipeBaselineKind recipeBaselineOf(BaselineKind k)
{
    return k == BaselineKind::Curved ? RecipeBaselineKind::Curved
           : k == BaselineKind::Sigmoid ? RecipeBaselineKind::Sigmoidal
                                        : RecipeBaselineKind::Straight;
}

BaselineKind baselineOf(RecipeBaselineKind k)
{
    return k == RecipeBaselineKind::Curved ? BaselineKind::Curved
           : k == RecipeBaselineKind::Sigmoidal ? BaselineKind::Sigmoid
                                                : BaselineKind::Straight;
}

// The steps a recipe took, as a user taking them by hand would have left them noted.
StepsTaken stepsOfRecipe(const Recipe& recipe, const RecipeRows& rows)
{
    StepsTaken t;
    t.filterPasses = recipe.filterPasses;
    t.baselineSet = true;
    t.baseline = baselineOf(recipe.baseline.kind);
    t.baseline1 = rows.baseline1;
    t.baseline2 = rows.baseline2;
    t.handleMoved = recipe.baseline.handles;
    for (std::size_t i = 0; i < recipe.results.size(); ++i) {
        const RecipeResult& r = recipe.results[i];
        StepsTaken::Taken k;
        k.kind = stepOf(r.kind);
        k.first = rows.results[i].first;
        k.second = rows.results[i].second;
        k.peakBetween = r.kind == RecipeResult::Kind::PeakBetween;
        k.atValley = r.kind == RecipeResult::Kind::Split && r.atValley;
        k.before = r.stretches.beforePercent;
        k.after = r.stretches.afterPercent;
        t.results.push_back(k);
    }
    return t;
}

}  // namespace

// ---- The steps noted ---------------------------------------------------------------------

void Workflow::noteFilterTaken()
{
    if (ev.NOBASELINESET) ++ev.taken.filterPasses;
    else ev.taken.filterAfterBaseline = true;
}

void Workflow::noteCurveHandles()
{
    ev.taken.handleRows = {ev.X0DRAG, ev.X1DRAG, ev.X2DRAG};
    ev.taken.handleStart = {ev.Y0DRAG, ev.Y1DRAG, ev.Y2DRAG};
}

void Workflow::noteBaselineTaken()
{
    StepsTaken& t = ev.taken;
    t.baselineSet = true;
    t.baseline = ev.step.baseline;
    t.baseline1 = ev.INDEX1;
    t.baseline2 = ev.INDEX2;
    t.handleMoved = {0, 0, 0};
    t.handleMovedSideways = false;
    if (t.baseline == BaselineKind::Curved) {
        t.handleMovedSideways = t.handleRows != std::array<int32_t, 3>{ev.X0DRAG, ev.X1DRAG, ev.X2DRAG};
        t.handleMoved = {ev.Y0DRAG - t.handleStart[0], ev.Y1DRAG - t.handleStart[1], ev.Y2DRAG - t.handleStart[2]};
    }
}

void Workflow::noteResultTaken(ResultKind kind, int32_t first, int32_t second, bool atValley)
{
    StepsTaken::Taken t;
    t.kind = kind == ResultKind::Area              ? ResultStep::Area
             : kind == ResultKind::Onset           ? ResultStep::Onset
             : kind == ResultKind::GlassTransition ? ResultStep::Glass
             : kind == ResultKind::SplitPart       ? ResultStep::Split
                                                   : ResultStep::PeakTemperature;
    t.first = first;
    t.second = second;
    t.atValley = atValley;
    t.before = ev.GLASSBEFORE;
    t.after = ev.GLASSAFTER;
    ev.taken.results.push_back(t);
}

// ---- Save recipe -------------------------------------------------------------------------

std::optional<Recipe> Workflow::recipeOfEvaluation(const std::string& name, std::string& why) const
{
    const StepsTaken& t = ev.taken;
    why.clear();
    if (!ev.FILELOADED || !t.baselineSet) {
        why = ev.FILELOADED && ev.BASELINEB ? msg::kRecipeDrawn : msg::kRecipeNoBaseline;
        return std::nullopt;
    }
    if (t.filterAfterBaseline) why = msg::kRecipeFilterAfterBaseline;
    else if (t.handleMovedSideways) why = msg::kRecipeHandleSideways;
    for (const Result& r : ev.results)
        if (why.empty() && (r.kind == ResultKind::Purity || r.kind == ResultKind::Crystallinity ||
                            r.kind == ResultKind::OxidationInduction))
            why = msg::kRecipeOtherResult;
    if (!why.empty()) return std::nullopt;

    Recipe skeleton;
    skeleton.name = name;
    // Markers follow the time axis on a run whose reference temperature falls back.
    skeleton.axis = ev.XAXISPOINTER == 2 && ev.MONOTONB ? RecipeAxis::Temperature : RecipeAxis::Time;
    skeleton.filterPasses = t.filterPasses;
    skeleton.baseline.kind = recipeBaselineOf(t.baseline);
    skeleton.baseline.handles = t.handleMoved;
    RecipeRows rows;
    rows.BIMIN = 1;
    rows.BIMAX = ev.DATANUM1;
    if (ev.BIMIN != 1 || ev.BIMAX != ev.DATANUM1) {
        skeleton.range = std::array<RecipePoint, 2>{};
        rows.BIMIN = ev.BIMIN;
        // The upper limit a marker can take is the last row but one.
        rows.BIMAX = std::min(ev.BIMAX, ev.DATANUM1 - 1);
    }
    rows.baseline1 = t.baseline1;
    rows.baseline2 = t.baseline2;
    for (const StepsTaken::Taken& k : t.results) {
        RecipeResult r;
        r.kind = recipeKindOf(k);
        r.atValley = k.atValley;
        r.stretches = {k.before, k.after};
        skeleton.results.push_back(r);
        rows.results.push_back({k.first, k.second});
    }
    if (calibration_) {
        // By name where it is kept under its name in the data folder, else by its path.
        std::string error;
        const std::optional<std::string> named = calibrationPath(calibration_->calibration.name, error);
        skeleton.calibration = calibration_->path.empty() || (named && *named == calibration_->path)
                                   ? calibration_->calibration.name
                                   : calibration_->path;
    }
    std::optional<Recipe> recipe = recipeOfRows(skeleton, ev, rows);
    if (!recipe) {
        why = msg::kRecipeRowWithoutPoint;
        return recipe;
    }
    // Read back, the recipe must take the same rows: a limit taken after a result, for
    // one, leaves that result outside the range the recipe sets first.
    const RecipeRows back = recipeRows(ev, *recipe);
    if (!back.refusal.empty()) why = msg::recipeWouldBeRefused(back.refusal);
    else if (!(back == rows)) why = msg::kRecipeRowWithoutPoint;
    if (!why.empty()) return std::nullopt;
    return recipe;
}

// ---- Apply recipe ------------------------------------------------------------------------

bool Workflow::applyRecipe(const Recipe& recipe, const ActiveCalibration* calibration)
{
    if (!ev.FILELOADED) return false;
    if (refusedWhileBusy(false)) return false;
    endLimitOrResult();
    if (ev.BASELINEB || !ev.NOBASELINESET || !ev.results.empty() || ev.taken.filterPasses > 0) {
        host_->messageBox(msg::kRecipeNeedsLoadedRun);
        return false;
    }
    // Evaluated on a copy, so that a recipe refused half way leaves the screen as it was.
    const auto value = std::make_unique<Evaluation>();
    static_cast<RunColumns&>(*value) = ev;
    static_cast<AnnotationTables&>(*value) = ev;
    const ActiveCalibration* used = calibration_ ? &*calibration_ : calibration;
    const RecipeOutcome out = evaluateRecipe(*value, recipe, used);
    if (!out) {
        host_->messageBox(msg::recipeRefused(recipe.name, out.refusal));
        return false;
    }
    Record before = capture("recipe " + recipe.name, false);
    static_cast<RunColumns&>(ev) = *value;
    static_cast<AnnotationTables&>(ev) = *value;
    ev.taken = stepsOfRecipe(recipe, out.rows);
    ev.NOBASELINESET = false;
    ev.BASELINEB = true;
    ev.BIMIN = out.rows.BIMIN;
    ev.BIMAX = out.rows.BIMAX;
    // As the difference leaves the ranges: over the evaluated rows, the dT axis per mass.
    SETAXISLABELS(ev);
    MINMAX(ev);
    MINMAX(ev);
    if (!out.steps.empty()) {
        ev.INDEX1 = out.steps.back().first;
        ev.INDEX2 = out.steps.back().last;
    } else {
        ev.INDEX1 = ev.INDEX2 = ev.BIMIN;
    }
    ev.AREAROW1 = out.areaFirst;
    ev.AREAROW2 = out.areaLast;
    requestRedraw(ev);
    say(out.steps.empty() ? std::string() : out.steps.back().message);
    commit(std::move(before));
    return true;
}
