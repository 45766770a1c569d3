// The evaluation of a run by a recipe: its points turned into the rows markers dropped at
// them take, then the same routines on the same rows as the workflow's steps call when a
// user places the markers by hand, so that both save the same bytes. Works on an
// Evaluation value; touches nothing of the screen. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/io/recipe.h"
#include "core/model/evaluation.h"
#include "core/workflow/calibrated.h"

// The rows a recipe's points give on one run.
struct RecipeRows {
    std::string refusal;           // why the recipe does not fit the run; "" when it does
    int32_t BIMIN = 0, BIMAX = 0;  // the evaluated range (1..DATANUM1 without one)
    int32_t baseline1 = 0, baseline2 = 0;  // as the two markers were dropped
    // Per result, in the recipe's order, the rows its markers take: a peak temperature at
    // a point or a split at a point in `first` (a split at the valley: 0), a peak between
    // two points the bracket it is looked for in.
    struct Marks {
        int32_t first = 0, second = 0;
        bool operator==(const Marks&) const = default;
    };
    std::vector<Marks> results;
    bool operator==(const RecipeRows&) const = default;
};

// The row of data x `x` as a marker dropped there takes it: the first row among
// 1..DATANUM1-1 whose x (T1, or TEMP2 on the temperature axis) lies strictly above it;
// "first" is row 1, "last" row DATANUM1-1.
int32_t rowOfPoint(const RunColumns& run, RecipeAxis axis, const RecipePoint& p);

// Every point of the recipe as a row of the run, or the refusal naming the first point
// that does not fit: a run of fewer than two rows; a point outside the run's x or outside
// the range; a point on the temperature axis of a run whose reference temperature does
// not rise to its end (the window keeps such runs on the time axis); a range that ends
// before it starts; a result's point beyond the baseline's points.
RecipeRows recipeRows(const RunColumns& run, const Recipe& recipe);

// What the evaluation did: the rows, and per result the rows it was taken on (ordered;
// a peak's row in both) and its message line, as the window's steps would show them.
struct RecipeOutcome {
    std::string refusal;  // why nothing holds; the evaluation is then left half done
    RecipeRows rows;
    struct Step {
        RecipeResult::Kind kind = RecipeResult::Kind::Area;
        int32_t first = 0, last = 0;
        std::string message;
    };
    std::vector<Step> steps;
    int32_t areaFirst = 0, areaLast = 0;  // the last area's rows (AREAROW1, AREAROW2)
    explicit operator bool() const { return refusal.empty(); }
};

// Evaluates `ev`, a run as a load puts it there (baseline column = the curve, nothing
// subtracted, TEMPUNIT set), by `recipe`: the Filter passes, the baseline, the difference
// and the results in order, each with its calibrated group while `calibration` is given.
// A result that cannot be taken refuses the whole recipe with the window's reason.
RecipeOutcome evaluateRecipe(Evaluation& ev, const Recipe& recipe,
                             const ActiveCalibration* calibration = nullptr);

// The other way, for Save recipe: a point that gives back `row` on `axis` ("first" for
// row 1, "last" for DATANUM1-1, else the largest x of the rows before it, the left end of
// the stretch in which a drop takes the row); nothing for a row no drop can take.
std::optional<RecipePoint> pointOfRow(const RunColumns& run, RecipeAxis axis, int32_t row);
// `skeleton` (axis, kinds, handles, stretches, calibration) with the points of `rows`;
// nothing when a row cannot be given back by a point.
std::optional<Recipe> recipeOfRows(Recipe skeleton, const RunColumns& run, const RecipeRows& rows);
