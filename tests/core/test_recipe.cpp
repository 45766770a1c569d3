// The recipe document: what it holds reads back from the text it writes, and a document
// that is damaged, foreign, newer or names what this program does not know is refused
// with the reason.
#include <gtest/gtest.h>

#include <string>

#include "core/io/recipe.h"

namespace {

// Puts the members behind a valid format and version, so a case can concentrate on what follows
// the header. The members go in as they stand, without a comma at either end; a stray one would
// make the text invalid JSON.
std::string doc(const std::string& members)
{
    return R"({"format": "calorvex-recipe", "version": 1, )" + members + "}";
}

// Parses a document, checks chosen members against the text, then writes the recipe, parses that
// and compares the two. The checks in between are needed: a member lost in the first parse would
// be missing on both sides of the final comparison and go unnoticed.
TEST(Recipe, EveryPartReadsBackFromTheTextItWrites)
{
    // Order matters in the results: a split divides the area before it, so both splits follow the
    // one area.
    const RecipeRead read = parseRecipe(doc(R"("name": "two peaks", "axis": "temperature", "range": ["first", 480.25],
        "filter_passes": 2, "baseline": {"kind": "curved", "points": [126.7, "last"], "handles": [0.001, -0.5e-3, 0]},
        "results": [{"kind": "area", "points": [126.7, 193.3]}, {"kind": "onset", "points": [140, 150]},
                    {"kind": "peak_temperature", "at": 0.1}, {"kind": "peak_temperature", "peak_between": [140, 170]},
                    {"kind": "glass_transition", "points": [80, 130], "stretches_percent": [15, 30]},
                    {"kind": "split", "at": "valley"}, {"kind": "split", "at": 156.4}],
        "calibration": "lab")"));
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(read.recipe) << read.error;
    const Recipe& r = *read.recipe;
    EXPECT_EQ(r.axis, RecipeAxis::Temperature);
    EXPECT_EQ((*r.range)[0], RecipePoint::first());
    EXPECT_EQ((*r.range)[1], RecipePoint::at(480.25));
    EXPECT_EQ(r.baseline.kind, RecipeBaselineKind::Curved);
    EXPECT_EQ(r.baseline.to, RecipePoint::last());
    EXPECT_EQ(r.baseline.handles[1], -0.5e-3);
    ASSERT_EQ(r.results.size(), 7u);
    // The document's kind is "peak_temperature" for results 2 and 3 alike; having "peak_between"
    // instead of "at" is what gives this one a kind of its own.
    EXPECT_EQ(r.results[3].kind, RecipeResult::Kind::PeakBetween);
    EXPECT_EQ(r.results[4].stretches, (GlassStretches{15, 30}));
    EXPECT_TRUE(r.results[5].atValley);
    // A split at a number keeps its place in `from`, whereas the valley split before it is told by
    // a flag.
    EXPECT_EQ(r.results[6].from, RecipePoint::at(156.4));
    EXPECT_EQ(r.calibration, "lab");

    // The written text may differ from the first in layout or order; only the recipes must be
    // equal. No tolerance is given, so numbers such as 126.7 have to survive the writing.
    const RecipeRead again = parseRecipe(recipeJson(r));
    ASSERT_TRUE(again.recipe) << again.error << "\n" << recipeJson(r);
    EXPECT_EQ(*again.recipe, r);
}

TEST(Recipe, ADocumentThatCannotBeUsedIsRefusedWithTheReason)
{
    // The first four texts are written out whole because their fault lies in the JSON or in the
    // header that doc() would supply. The others have one fault each, such as a stretch of 50
    // where 45 is the limit.
    const struct {
        std::string text;
        // Only a part of the message, searched for anywhere in it. Results are counted from 1
        // here, so "result 1" is results[0].
        const char* reason;
    } cases[] = {
        {R"({"format": "calorvex-recipe", "version": 1, "axis": )", "not a JSON document"},
        {R"({"format": "calorvex-calibration", "version": 1})", "not a recipe of this program"},
        {R"({"format": "calorvex-recipe", "version": 2})", "the recipe is of version 2, newer than this program reads (1)"},
        {R"({"format": "calorvex-recipe"})", "the recipe has no version"},
        {doc(R"("axis": "row", "baseline": {"kind": "straight", "points": [1, 2]}, "results": [])"),
         "the recipe's axis \"row\" is not known"},
        {doc(R"("axis": "time", "baseline": {"kind": "spline", "points": [1, 2]}, "results": [])"),
         "the baseline's kind \"spline\" is not known"},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2]},
                "results": [{"kind": "enthalpy", "points": [1, 2]}])"),
         "result 1 is of the kind \"enthalpy\", which this program does not know"},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2]}, "results": [], "colour": 1)"),
         "the recipe holds \"colour\", which this program does not know"},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, "end"]}, "results": [])"),
         "the baseline: its second point is \"end\": give a number, \"first\" or \"last\""},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1]}, "results": [])"),
         "\"points\" must hold two points"},
        {doc(R"("axis": "time", "results": [])"), "the recipe lacks its \"baseline\""},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2], "handles": [0, 0, 1]}, "results": [])"),
         "only a curved baseline has \"handles\""},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2]}, "results": [{"kind": "split", "at": "valley"}])"),
         "result 1 (split) divides the last area, and no area comes before it"},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2]},
                "results": [{"kind": "glass_transition", "points": [1, 2], "stretches_percent": [20, 50]}])"),
         "\"stretches_percent\" must hold two whole numbers from 1 to 45"},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2]},
                "results": [{"kind": "peak_temperature", "at": 1, "peak_between": [1, 2]}])"),
         "needs either \"at\" a point or \"peak_between\" two"},
        {doc(R"("axis": "time", "filter_passes": -1, "baseline": {"kind": "straight", "points": [1, 2]}, "results": [])"),
         "\"filter_passes\" must be a whole number from 0 to 1000"},
        {doc(R"("axis": "time", "baseline": {"kind": "straight", "points": [1, 2]}, "results": [], "calibration": "")"),
         "the recipe's \"calibration\" is no calibration's name"},
    };
    for (const auto& c : cases) {
        const RecipeRead read = parseRecipe(c.text);
        EXPECT_FALSE(read.recipe) << c.text;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error << "\n" << c.text;
    }
}

// A name with a folder and .json comes back unchanged, one that climbs out with ".." is refused,
// and a bare name gets the recipe folder and the ending.
TEST(Recipe, ANameStaysInTheRecipesFolder)
{
    std::string error;
    // value_or turns a refusal into a failed comparison instead of a read from an empty optional.
    EXPECT_EQ(recipePath("runs/my.json", error).value_or(""), "runs/my.json");
    EXPECT_FALSE(recipePath("../x", error));
    EXPECT_NE(error.find("is no recipe name"), std::string::npos) << error;
    const std::optional<std::string> named = recipePath("kinetics", error);
    // Without a recipe folder there is nothing to compare a bare name with, so its result is left
    // unchecked.
    if (!recipeFolder().empty()) {
        ASSERT_TRUE(named) << error;
        EXPECT_EQ(*named, recipeFolder() + "/kinetics.json");
        // 16 is the length of "calorvex/recipes" (8 + 1 + 7) and must change with it; what
        // precedes it in the path is left open.
        EXPECT_EQ(recipeFolder().substr(recipeFolder().size() - 16), "calorvex/recipes");
    }
}

}  // namespace
