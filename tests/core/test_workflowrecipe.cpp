// The workflow's side of recipes: a recipe applied to the run on screen is noted as the
// steps it took, so that Save recipe writes it back with its kinds (the automatic peak, the
// split at the valley) and the rows it found; a curved baseline's handles moved by hand
// are written as their moves; the notes follow undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/io/measfile.h"
#include "core/io/recipe.h"
#include "core/model/run.h"
#include "core/model/scale.h"
#include "core/workflow/recipeflow.h"
#include "core/io/savedfile.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"
#include "quiethost.h"

namespace {

Run readExample(const std::string& name)
{
    Run run;
    EXPECT_EQ(readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run), ReadResult::Read) << name;
    run.listName = name;
    return run;
}

Recipe recipeOf(const std::string& members)
{
    const RecipeRead read = parseRecipe(R"({"format": "calorvex-recipe", "version": 1, "name": "r", )" + members + "}");
    EXPECT_TRUE(read.recipe) << read.error;
    return read.recipe.value_or(Recipe{});
}

// The indium run on screen in the time view, and a marker placed by its typed time.
struct IndiumOnScreen {
    QuietHost host;
    Workflow wf{host, &ev};
    IndiumOnScreen()
    {
        resetState();
        ev.XAXISPOINTER = 1;
        wf.runLoaded(readExample("indium.dat"));
    }
    void place(double t)
    {
        ASSERT_TRUE(wf.markerToValue(t));
        ASSERT_TRUE(wf.markerEnterKey());
    }
};

// The recipe's rows on the run, for comparing two recipes by what they take.
RecipeRows rowsOf(const Recipe& r) { return recipeRows(ev, r); }

}  // namespace

TEST(WorkflowRecipe, AnAppliedRecipeIsSavedBackWithItsKindsAndRows)
{
    const struct {
        const char* file;
        const char* recipe;
    } cases[] = {
        {"reaction_10Kmin.dat", R"("axis": "temperature", "baseline": {"kind": "straight", "points": ["first", "last"]},
            "results": [{"kind": "peak_temperature", "peak_between": ["first", "last"]}])"},
        {"overlapping_peaks.dat", R"("axis": "temperature", "filter_passes": 1, "baseline": {"kind": "straight", "points": [126.7, 193.3]},
            "results": [{"kind": "area", "points": [126.7, 193.3]}, {"kind": "split", "at": "valley"}])"},
        {"indium.dat", R"("axis": "time", "range": [289.9, 449.9], "baseline": {"kind": "curved", "points": [324.9, 429.9], "handles": [0, 0.002, 0]},
            "results": [{"kind": "area", "points": [330.4, 424.9]}, {"kind": "onset", "points": [346.4, 353.4]}])"},
        {"polymer.dat", R"("axis": "temperature", "baseline": {"kind": "straight", "points": [49.95, 139.95]},
            "results": [{"kind": "glass_transition", "points": [79.95, 129.95], "stretches_percent": [10, 30]}])"},
        {"polymer.dat", R"("axis": "temperature", "baseline": {"kind": "sigmoidal", "points": [145, 190]},
            "results": [{"kind": "area", "points": [145, 190]}, {"kind": "peak_temperature", "peak_between": [150, 180]}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        resetState();
        QuietHost host;
        Workflow wf(host, &ev);
        ev.XAXISPOINTER = 1;  // the time view
        wf.runLoaded(readExample(c.file));
        const Recipe recipe = recipeOf(c.recipe);
        // Save recipe writes the points on the axis shown.
        if ((recipe.axis == RecipeAxis::Temperature) != (ev.XAXISPOINTER == 2)) wf.xAxisButton();
        const std::string unevaluated = savedFileText(ev);
        ASSERT_TRUE(wf.applyRecipe(recipe));
        EXPECT_EQ(host.boxes, 0);
        EXPECT_EQ(wf.undoDepth(), 1u);
        std::string why;
        const std::optional<Recipe> back = wf.recipeOfEvaluation("back", why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->axis, recipe.axis);
        EXPECT_EQ(back->filterPasses, recipe.filterPasses);
        EXPECT_EQ(back->baseline.kind, recipe.baseline.kind);
        EXPECT_EQ(back->baseline.handles, recipe.baseline.handles);
        ASSERT_EQ(back->results.size(), recipe.results.size());
        for (std::size_t i = 0; i < recipe.results.size(); ++i) {
            EXPECT_EQ(back->results[i].kind, recipe.results[i].kind) << i;
            EXPECT_EQ(back->results[i].atValley, recipe.results[i].atValley) << i;
            EXPECT_EQ(back->results[i].stretches, recipe.results[i].stretches) << i;
        }
        EXPECT_EQ(rowsOf(*back), rowsOf(recipe));
        // Applied again to the run as loaded, the recipe written back saves the same bytes.
        const std::string saved = savedFileText(ev);
        wf.undo();
        EXPECT_EQ(savedFileText(ev), unevaluated);
        ASSERT_TRUE(wf.applyRecipe(*back));
        EXPECT_EQ(savedFileText(ev), saved);
    }
}

// A curved baseline bent by hand: Save recipe writes the handles' moves, and the recipe
// gives the hand's results. (Not its bytes: the hand's handles stand at chart positions,
// which map back onto data values a last bit apart from the rows' own.) After Undo of
// the area the recipe has no result.
TEST(WorkflowRecipe, HandlesMovedByHandAndUndoneResults)
{
    IndiumOnScreen s;
    Workflow& wf = s.wf;
    const auto place = [&](double t) { s.place(t); };
    const ::Run run = readExample("indium.dat");
    wf.baselineButton();
    wf.chooseCurved();
    place(325);
    place(430);
    // The middle handle dragged up by a tenth of the chart; the others stay.
    const double x0 = rowXc(ev, ev.X0DRAG), x1 = rowXc(ev, ev.X1DRAG), x2 = rowXc(ev, ev.X2DRAG);
    wf.curvedBaselineDrag(x0, Q2_01(ev, ev.Y0DRAG), x1, Q2_01(ev, ev.Y1DRAG) + 0.1, x2, Q2_01(ev, ev.Y2DRAG));
    wf.setBaseline();
    wf.areaButton();
    place(330.5);
    place(425);
    ASSERT_EQ(s.host.boxes, 0);
    std::string why;
    const std::optional<Recipe> recipe = wf.recipeOfEvaluation("bent", why);
    ASSERT_TRUE(recipe) << why;
    EXPECT_NEAR(recipe->baseline.handles[0], 0, 1e-12);
    EXPECT_GT(recipe->baseline.handles[1], 1e-4);
    EXPECT_NEAR(recipe->baseline.handles[2], 0, 1e-12);
    const AnnotationTables byHand = ev;

    // Through its text, as the file holds it.
    const RecipeRead read = parseRecipe(recipeJson(*recipe));
    ASSERT_TRUE(read.recipe) << read.error;
    auto value = std::make_unique<Evaluation>();
    putRun(run, *value, *value);
    value->TEMPUNIT = "[\xc2\xb0" "C]";
    const RecipeOutcome done = evaluateRecipe(*value, *read.recipe);
    ASSERT_TRUE(done) << done.refusal;
    ASSERT_EQ(value->TEXTSP, byHand.TEXTSP);
    for (int32_t g = 1; g <= byHand.TEXTSP; ++g)
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(value->TEXTS[g].STR[k], byHand.TEXTS[g].STR[k]) << g << " " << k;

    wf.undo();
    const std::optional<Recipe> without = wf.recipeOfEvaluation("bent", why);
    ASSERT_TRUE(without) << why;
    EXPECT_TRUE(without->results.empty());
    EXPECT_EQ(without->baseline.handles, recipe->baseline.handles);
}

// A recipe takes its range first: a lower limit taken after the baseline and an area that
// begin below it would leave them outside, and Save recipe says so rather than write a recipe that
// every run refuses.
TEST(WorkflowRecipe, StepsARecipeCannotRepeatAreRefused)
{
    IndiumOnScreen s;
    Workflow& wf = s.wf;
    const auto place = [&](double t) { s.place(t); };
    wf.baselineButton();
    wf.chooseStraight();
    place(325);
    place(430);
    wf.setBaseline();
    wf.areaButton();
    place(330.5);
    place(425);
    std::string why;
    ASSERT_TRUE(wf.recipeOfEvaluation("indium", why)) << why;
    wf.lowerLimit();
    place(340);
    EXPECT_FALSE(wf.recipeOfEvaluation("indium", why));
    EXPECT_NE(why.find("would be refused"), std::string::npos) << why;
    EXPECT_NE(why.find("the point 324.5 s of the baseline lies outside the range"), std::string::npos) << why;
    wf.undo();
    EXPECT_TRUE(wf.recipeOfEvaluation("indium", why)) << why;
}
