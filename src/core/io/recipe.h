// A recipe: an evaluation written down in the units a user thinks in (seconds, or °C of
// the reference temperature), never in rows, so that it can be done again on another run.
// A small versioned JSON document, kept by name in the data folder beside the
// calibrations or anywhere as a path ending in ".json". Qt-free.
//
//   {
//     "format": "calorvex-recipe", "version": 1, "name": "reaction",
//     "axis": "time",                          "time" (s) or "temperature" (reference, °C)
//     "range": ["first", 600],                 optional: the evaluated range
//     "filter_passes": 0,                      optional: Filter presses before the baseline
//     "baseline": {"kind": "straight", "points": ["first", "last"]},
//     "results": [
//       {"kind": "area", "points": [330.5, 425]},
//       {"kind": "peak_temperature", "peak_between": [80, 190]},
//       {"kind": "split", "at": "valley"}
//     ],
//     "calibration": "lab"                     optional
//   }
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/glass.h"

inline constexpr const char* kRecipeFormat = "calorvex-recipe";
inline constexpr int kRecipeVersion = 1;

// A place on the recipe's axis: a value (s or °C), or the first or last row a marker can
// take (Home and End).
struct RecipePoint {
    enum class End { None, First, Last };
    End end = End::None;
    double value = 0;

    static RecipePoint at(double v) { return {End::None, v}; }
    static RecipePoint first() { return {End::First, 0}; }
    static RecipePoint last() { return {End::Last, 0}; }
    bool operator==(const RecipePoint&) const = default;
};

enum class RecipeAxis { Time, Temperature };

enum class RecipeBaselineKind { Straight, Curved, Sigmoidal };

struct RecipeBaseline {
    RecipeBaselineKind kind = RecipeBaselineKind::Straight;
    RecipePoint from, to;
    // A curved baseline's three handles moved up (+) or down from where the curve puts
    // them, in the signal's unit before the division by the mass; all 0: not moved.
    std::array<double, 3> handles{0, 0, 0};
    bool operator==(const RecipeBaseline&) const = default;
};

struct RecipeResult {
    enum class Kind {
        Area,             // between from and to
        Onset,            // between from and to
        PeakAt,           // the peak temperature at `from`
        PeakBetween,      // the peak temperature at the peak between from and to
        GlassTransition,  // between from and to, with its stretches
        Split,            // the last area, at the valley or at `from`
    };
    Kind kind = Kind::Area;
    RecipePoint from, to;
    GlassStretches stretches{};   // a glass transition's
    bool atValley = false;        // a split's
    bool operator==(const RecipeResult&) const = default;
};

struct Recipe {
    std::string name;
    RecipeAxis axis = RecipeAxis::Time;
    std::optional<std::array<RecipePoint, 2>> range;  // none: the whole run
    int filterPasses = 0;
    RecipeBaseline baseline;
    std::vector<RecipeResult> results;
    std::string calibration;  // a calibration's name or .json path; "" for none
    bool operator==(const Recipe&) const = default;
};

// What a result's kind is called in the document ("area", "peak_temperature", ...), and
// in words for messages ("peak area", "peak temperature").
const char* recipeKindName(RecipeResult::Kind kind);
// "353.5" (the shortest text that reads back to the value), "first" or "last".
std::string recipePointText(const RecipePoint& p);

// The document's text.
std::string recipeJson(const Recipe& recipe);
// Writes the document at `path` (its folder made where missing), replacing a file there;
// "" when written, else why not.
std::string writeRecipe(const std::string& path, const Recipe& recipe);

// Reading a recipe: the recipe, or why not, in one sentence (the file cannot be read, is
// no JSON, is no recipe, is of a newer version, names a kind this program does not know,
// lacks a field or holds one it does not know, gives a point that is no number, a split
// with no area before it, stretches out of their limits...).
struct RecipeRead {
    std::optional<Recipe> recipe;
    std::string error;
};
RecipeRead parseRecipe(const std::string& text);
RecipeRead readRecipe(const std::string& path);

// The folder of named recipes, beside the calibrations' ($XDG_DATA_HOME/calorvex/recipes);
// "" where there is none.
std::string recipeFolder();
// The file of a recipe given as a name (kept in recipeFolder()) or as a path ending in
// ".json", refused as a calibration's name is.
std::optional<std::string> recipePath(const std::string& nameOrPath, std::string& error);
