// A recipe's points turned into rows, and the evaluation on them by the workflow's own
// routines.
#include "core/workflow/recipeflow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <utility>

#include "core/analysis/autopeak.h"
#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/ramp.h"
#include "core/analysis/results.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"
#include "core/model/numbers.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"

namespace {

const X_VECTOR& axisColumn(const RunColumns& run, RecipeAxis axis)
{
    return axis == RecipeAxis::Time ? run.T1 : run.TEMP2;
}

// The view a recipe drops its markers on: the axis's column in data units (scale 1,
// offset 0, so that a position is its value to the bit).
MarkerView dataView(const RunColumns& run, RecipeAxis axis) { return {axisColumn(run, axis), run.DATANUM1, 1, 0}; }

// The smallest and largest x of rows first..last (NaN rows left out).
struct Span {
    // Starting at the infinities lets the first number replace both ends. If every row is NaN, lo
    // stays above hi and PointRows::row finds each typed value outside the run.
    double lo = INFINITY, hi = -INFINITY;
};
Span spanOf(const X_VECTOR& x, int32_t first, int32_t last)
{
    Span s;
    for (int32_t i = first; i <= last; ++i) {
        if (x[i] < s.lo) s.lo = x[i];
        if (x[i] > s.hi) s.hi = x[i];
    }
    return s;
}

// Turns the points into rows, naming the first that does not fit.
struct PointRows {
    const RunColumns& run;
    const Recipe& recipe;
    Span whole;
    bool temperatureUsable;
    int32_t first = 1, last = 1;  // the rows "first" and "last" give
    int32_t bimin = 1, bimax = 1;  // the range
    bool sorted = false;  // x never falls and holds no NaN on the rows a drop can take
    std::string refusal{};

    // GETMARKER's row by bisection: the first of rows 1..DATANUM1-2 whose x lies above
    // `value`, else DATANUM1-1.
    int32_t sortedRow(double value) const
    {
        // Columns count rows from 1, so the search covers indices 1 to last - 1 and its "not
        // found" position is already `last`. With DATANUM1 = 6 and x = 10, 20, 30, 40, 50, 60, the
        // value 20 gives row 3 (strictly above), and 55 gives row 5.
        const X_VECTOR& x = axisColumn(run, recipe.axis);
        const int32_t last = run.DATANUM1 - 1;
        return static_cast<int32_t>(std::upper_bound(x.begin() + 1, x.begin() + last, value) - x.begin());
    }

    std::string unit() const { return recipe.axis == RecipeAxis::Time ? " s" : " \xc2\xb0" "C"; }
    std::string named(const RecipePoint& p, const std::string& owner) const
    {
        return "the point " + recipePointText(p) + (p.end == RecipePoint::End::None ? unit() : "") + " of " + owner;
    }

    // The row of `p`, or 0 with the refusal set; within the range when `inRange`.
    int32_t row(const RecipePoint& p, const std::string& owner, bool inRange)
    {
        // The first refusal wins: later calls return 0 and leave its text alone, so recipeRows can
        // ask for several points in a row and check once.
        if (!refusal.empty()) return 0;
        // Checked before the ends too: "first" and "last" on the temperature axis of a run
        // that heats and cools would reach into its cooling, which no marker can.
        if (!temperatureUsable) {
            refusal = named(p, owner) +
                      " lies on the temperature axis, and the run's reference temperature does not rise "
                      "throughout (markers follow the time axis on such a run): use a recipe on the time axis";
            return 0;
        }
        if (p.end == RecipePoint::End::First) return first;
        if (p.end == RecipePoint::End::Last) return last;
        // Written as a negated test so that a NaN value is refused as well. The span includes row
        // DATANUM1, so a value equal to its x is accepted although the row given is at most
        // DATANUM1 - 1.
        if (!(p.value >= whole.lo && p.value <= whole.hi)) {
            refusal = named(p, owner) + " lies outside the run (" + NUMCONV(whole.lo, 2) + " to " +
                      NUMCONV(whole.hi, 2) + unit() + ")";
            return 0;
        }
        // Bisection is right only on a column that never falls; on any other the marker routine
        // decides, so a recipe and a dropped marker agree on the row.
        const int32_t r = sorted ? sortedRow(p.value) : rowOfPoint(run, recipe.axis, p);
        if (inRange && (r < bimin || r > bimax))
            refusal = named(p, owner) + " lies outside the range (rows " + std::to_string(bimin) + " to " +
                      std::to_string(bimax) + ")";
        return refusal.empty() ? r : 0;
    }
};

std::string resultName(const Recipe& recipe, std::size_t i)
{
    return "result " + std::to_string(i + 1) + " (" + recipeKindName(recipe.results[i].kind) + ")";
}

// The window's reason for a result that stored nothing.
std::string outcomeRefusal(EvalOutcome::Status s)
{
    // Meant for an outcome other than Stored: whatever is neither NoTangent nor Flat is reported
    // as full tables.
    return s == EvalOutcome::Status::NoTangent ? msg::kNoTangent
           : s == EvalOutcome::Status::Flat    ? msg::kFlat
                                               : msg::kTablesFull;
}

}  // namespace

// Here "first" and "last" mean the whole run. PointRows::row answers those two itself, because
// within a recipe's range they mean the range's ends.
int32_t rowOfPoint(const RunColumns& run, RecipeAxis axis, const RecipePoint& p)
{
    if (p.end == RecipePoint::End::First) return 1;
    if (p.end == RecipePoint::End::Last) return std::max(1, run.DATANUM1 - 1);
    return GETMARKER(dataView(run, axis), p.value);
}

// The points are resolved from the outside in: the range, then the baseline within it, then each
// result within both. On a refusal the rows may be 0 and `results` shorter than the recipe's, so
// the refusal must be tested before any row is used.
RecipeRows recipeRows(const RunColumns& run, const Recipe& recipe)
{
    RecipeRows rows;
    const int32_t n = run.DATANUM1;
    if (n < 2) {
        rows.refusal = "the run holds fewer than two rows";
        return rows;
    }
    const X_VECTOR& x = axisColumn(run, recipe.axis);
    PointRows p{run, recipe, spanOf(x, 1, n), recipe.axis == RecipeAxis::Time || temperatureRisesToEnd(run), 1, 1, 1, 1, {}};
    p.first = 1;
    p.last = n - 1;
    p.sorted = true;
    // Only rows 1 to n - 2 are compared, the ones sortedRow searches. A NaN makes the comparison
    // false and so sends the points to the marker routine.
    for (int32_t i = 1; i + 1 <= n - 2 && p.sorted; ++i) p.sorted = x[i] <= x[i + 1];
    // With three rows the loop above has no pair to compare, so a NaN in row 1 must be caught
    // here.
    if (!(x[1] == x[1])) p.sorted = false;
    rows.BIMIN = 1;
    rows.BIMAX = n;
    const bool ranged = recipe.range.has_value();
    if (ranged) {
        // The range's own points are taken without the range check, since bimin and bimax do not
        // hold the range yet.
        rows.BIMIN = p.row((*recipe.range)[0], "the range", false);
        rows.BIMAX = p.row((*recipe.range)[1], "the range", false);
        // Two points that fall on the same row are refused too, as the range needs at least two
        // rows.
        if (p.refusal.empty() && rows.BIMAX <= rows.BIMIN)
            p.refusal = "the range ends (" + recipePointText((*recipe.range)[1]) + ") before it starts (" +
                        recipePointText((*recipe.range)[0]) + ")";
        // From here on "first" and "last" in the baseline and the results mean the ends of the
        // range, not of the run.
        p.first = rows.BIMIN;
        p.last = std::min(rows.BIMAX, n - 1);
    }
    p.bimin = rows.BIMIN;
    p.bimax = rows.BIMAX;
    rows.baseline1 = p.row(recipe.baseline.from, "the baseline", ranged);
    rows.baseline2 = p.row(recipe.baseline.to, "the baseline", ranged);
    // The baseline's points may be given in either order; b1 and b2 are its rows sorted, for the
    // span test below.
    const int32_t b1 = std::min(rows.baseline1, rows.baseline2), b2 = std::max(rows.baseline1, rows.baseline2);
    for (std::size_t i = 0; i < recipe.results.size() && p.refusal.empty(); ++i) {
        const RecipeResult& r = recipe.results[i];
        const std::string owner = resultName(recipe, i);
        RecipeRows::Marks m;
        const bool one = r.kind == RecipeResult::Kind::PeakAt || r.kind == RecipeResult::Kind::Split;
        // A split at the valley has no point to resolve, as its row is found on the curve during
        // the evaluation. Otherwise a split or a peak at a point uses only `from`.
        if (!(r.kind == RecipeResult::Kind::Split && r.atValley)) m.first = p.row(r.from, owner, ranged);
        if (!one) m.second = p.row(r.to, owner, ranged);
        // After the difference the curve is zero outside the baseline: a result there
        // would measure nothing.
        for (const auto& [row, point] : {std::pair{m.first, &r.from}, std::pair{m.second, &r.to}}) {
            if (!p.refusal.empty() || row == 0 || (row >= b1 && row <= b2)) continue;
            // The refusal quotes the baseline point on the side that was passed, whichever way
            // round it was given. With the baseline from row 80 to row 20 and a result at row 10,
            // row < b1 = 20 and baseline1 > baseline2, so `to`, the point at row 20, is named.
            const RecipePoint& beyond = row < b1 ? (rows.baseline1 <= rows.baseline2 ? recipe.baseline.from : recipe.baseline.to)
                                                 : (rows.baseline1 <= rows.baseline2 ? recipe.baseline.to : recipe.baseline.from);
            p.refusal = p.named(*point, owner) + " lies beyond the baseline's point " + recipePointText(beyond) +
                        ": the baseline must span every result";
        }
        rows.results.push_back(m);
    }
    rows.refusal = p.refusal;
    return rows;
}

// The steps build on each other in place: rows, filter, baseline, automatic peaks, difference,
// then the results in recipe order. A refusal after the rows were found leaves in `ev` whatever
// the earlier steps wrote, so the caller must not take it for a finished evaluation;
// evaluateAndSave saves nothing then.
RecipeOutcome evaluateRecipe(Evaluation& ev, const Recipe& recipe, const ActiveCalibration* calibration)
{
    RecipeOutcome out;
    out.rows = recipeRows(ev, recipe);
    if (!out.rows.refusal.empty()) {
        out.refusal = out.rows.refusal;
        return out;
    }
    const RecipeRows& rows = out.rows;

    if (recipe.filterPasses > 0) {
        const auto scratch = workColumn();
        for (int k = 0; k < recipe.filterPasses; ++k) FILTERP(ev, *scratch);
    }

    // The baseline, as Set writes it.
    const RecipeBaseline& b = recipe.baseline;
    // Each kind reports failure only by setting out.refusal; the test after the switch ends the
    // evaluation for all of them.
    switch (b.kind) {
    case RecipeBaselineKind::Straight:
        if (!straightBaseline(ev, rows.baseline1, rows.baseline2)) out.refusal = std::string("the baseline: ") + msg::kOneRow;
        break;
    case RecipeBaselineKind::Curved: {
        // Zeroed as a fresh load leaves the curve store.
        const auto BA = std::make_unique<X_VECTOR>(), BY = std::make_unique<X_VECTOR>();
        int32_t bindex1 = 0, bindex2 = 0;
        MiddleCone cone;
        // The store works on these locals, and curvedBaselineFinish reads BY and the two indices
        // afterwards, so they must outlive the drag.
        CurveStore store{*BA, *BY, bindex1, bindex2, cone};
        CurveHandles h = curvedBaseline(ev, store, rows.baseline1, rows.baseline2);
        if (!h.valid) {
            out.refusal = std::string("the baseline: ") + msg::kCurveTooShort;
            break;
        }
        // Handles moved: one drag to their places, as the chart reports it in data units.
        if (b.handles != std::array<double, 3>{0, 0, 0}) {
            const MarkerView view = dataView(ev, recipe.axis);
            // Copied out first, because `h` itself is also passed to the drag.
            const int32_t first = h.first, last = h.last;
            // The recipe's handles are offsets in height: each x is the handle's own row's x,
            // unchanged, and only y moves. A handle at 2.0 with an offset of 0.5 is dragged to
            // 2.5.
            curvedBaselineDrag(ev, store, view, 1, 0, first, last, h, view.x[h.X0DRAG], h.Y0DRAG + b.handles[0],
                               view.x[h.X1DRAG], h.Y1DRAG + b.handles[1], view.x[h.X2DRAG],
                               h.Y2DRAG + b.handles[2]);
        }
        curvedBaselineFinish(ev, *BY, bindex1, bindex2);
        break;
    }
    case RecipeBaselineKind::Sigmoidal: {
        const SigmoidOutcome s = sigmoidalBaselineOfMarkers(ev, rows.baseline1, rows.baseline2, true);
        if (s.status != SigmoidOutcome::Status::Converged)
            out.refusal = std::string("the baseline: ") +
                          (s.status == SigmoidOutcome::Status::OneRow ? msg::kOneRow
                           : s.status == SigmoidOutcome::Status::NoPeak ? msg::kSigmoidNoPeak
                                                                        : msg::kSigmoidNotConverged);
        break;
    }
    }
    if (!out.refusal.empty()) return out;

    // The automatic peaks are found on the curve as measured, before the difference.
    std::vector<int32_t> peaks(recipe.results.size(), 0);
    // Entries of the other kinds stay 0; the result loop reads an entry only for PeakBetween.
    for (std::size_t i = 0; i < recipe.results.size(); ++i)
        if (recipe.results[i].kind == RecipeResult::Kind::PeakBetween)
            peaks[i] = autoPeakRow(ev, rows.results[i].first, rows.results[i].second);

    // Tested ahead of subtractBaseline, so a zero mass is refused before the difference is taken.
    if (ev.MASS1 == 0) {
        out.refusal = msg::kMassZero;
        return out;
    }
    subtractBaseline(ev);

    // What a calibrated group needs: the run's heating rate and the dT range shown after
    // the difference, which spaces its captions.
    double runRate = 0, dTSpan = 0;
    if (calibration) {
        const auto n = static_cast<std::size_t>(ev.DATANUM1);
        // The rows start at index 1, hence data() + 1. T1 is in seconds, and the factor 60 turns
        // the slope into a rate per minute: 0.5 K/s becomes 30 K/min.
        runRate = steadyRamp(std::span(ev.T1.data() + 1, n), std::span(ev.TEMP2.data() + 1, n)).rate * 60;
        // dataRanges widens the range by 20 %, so a signal from -1 to 4 gives -1.5 to 4.5 and a
        // dTSpan of 6.
        const Ranges q = dataRanges(ev, rows.BIMIN, rows.BIMAX);
        dTSpan = q.QMAX - q.QMIN;
    }

    for (std::size_t i = 0; i < recipe.results.size(); ++i) {
        const RecipeResult& r = recipe.results[i];
        const RecipeRows::Marks& m = rows.results[i];
        // Nonzero only with a calibration, when appendCalibratedGroup adds to what the result
        // routine stored. Splits get no such group and are not passed it.
        const int extra = calibration ? (r.kind == RecipeResult::Kind::GlassTransition ? 2 : 1) : 0;
        EvalOutcome outcome;
        // Filled only where a case knows a more specific reason than the outcome's status; left
        // empty, it lets outcomeRefusal speak after the switch.
        std::string why;
        ResultKind kind = ResultKind::Area;
        GlassOutcome g;
        switch (r.kind) {
        case RecipeResult::Kind::Area: outcome = areaResult(ev, ev, m.first, m.second, extra); break;
        case RecipeResult::Kind::Onset:
            kind = ResultKind::Onset;
            outcome = onsetResult(ev, ev, m.first, m.second, extra);
            break;
        case RecipeResult::Kind::PeakAt:
        case RecipeResult::Kind::PeakBetween:
            kind = ResultKind::PeakTemperature;
            outcome = tmaxResult(ev, ev, r.kind == RecipeResult::Kind::PeakAt ? m.first : peaks[i],
                                 extra);
            break;
        case RecipeResult::Kind::GlassTransition:
            kind = ResultKind::GlassTransition;
            outcome = glassResult(ev, ev, m.first, m.second, r.stretches, g, extra);
            // If the step was found but nothing was stored, the cause is not the glass evaluation,
            // and `why` stays empty for the general reason.
            if (outcome.status != EvalOutcome::Status::Stored && g.status != GlassOutcome::Status::Found)
                why = g.status == GlassOutcome::Status::ShortStretch ? msg::kGlassShortStretch
                      : g.status == GlassOutcome::Status::Parallel   ? msg::kGlassParallel
                                                                     : msg::kGlassNoStep;
            break;
        case RecipeResult::Kind::Split: {
            kind = ResultKind::SplitPart;
            // A split needs an area earlier in the recipe with at least one row between its ends:
            // rows 10 to 12 will do, rows 10 to 11 will not.
            if (out.areaFirst < 1 || out.areaLast <= out.areaFirst + 1) {
                why = msg::kNoAreaToSplit;
                break;
            }
            int32_t at = m.first;
            if (r.atValley) {
                // The valley is sought on the curve after the difference, over the rows of the
                // last area.
                const SplitOutcome valley = splitArea(ev.T1, ev.A1, out.areaFirst, out.areaLast);
                if (valley.status != SplitOutcome::Status::Split) {
                    why = "the last area holds no valley between two peaks to split at";
                    break;
                }
                at = valley.row;
            }
            // Preset to Split, so that a failure which is not about the split's place falls
            // through to the general reason.
            SplitOutcome::Status s = SplitOutcome::Status::Split;
            outcome = splitResult(ev, ev, out.areaFirst, out.areaLast, at, s);
            if (outcome.status != EvalOutcome::Status::Stored && s != SplitOutcome::Status::Split)
                why = s == SplitOutcome::Status::NoValley ? "the last area holds no valley between two peaks to split at"
                                                          : msg::kSplitOutside;
            break;
        }
        }
        if (why.empty() && outcome.status != EvalOutcome::Status::Stored) why = outcomeRefusal(outcome.status);
        // The first result that fails ends the recipe; the steps already done stay in `out`, but
        // the refusal makes the whole evaluation count as refused.
        if (!why.empty()) {
            out.refusal = resultName(recipe, i) + ": " + why;
            return out;
        }
        if (calibration && kind != ResultKind::SplitPart) {
            if (kind == ResultKind::Area) {
                // The area's peak: its row of largest |signal|, where most of its heat flows.
                Result& area = ev.results.back();
                area.peakRow = largestSignalRow(ev.A1, area.marks[0], area.marks[1]);
                area.peakTemperature = ev.TEMP1[area.peakRow];
                outcome.peakTemperature = area.peakTemperature;
            }
            // The text returned replaces the result's own message, and it must be in place before
            // the step below moves it out.
            outcome.message = appendCalibratedGroup(ev, ev.DTUNIT, dTSpan, *calibration, kind, outcome, runRate,
                                                    GlassTemperatures{g.onset.temp, g.mid.temp, g.end.temp});
        }
        if (r.kind == RecipeResult::Kind::Area) {
            // Each new area replaces the one before, so a split always divides the latest area.
            out.areaFirst = outcome.first;
            out.areaLast = outcome.last;
        }
        out.steps.push_back({r.kind, outcome.first, outcome.last, std::move(outcome.message)});
    }
    return out;
}

// The inverse of rowOfPoint, for whole-run rows. A drop takes the first row whose x lies above its
// value, so the largest earlier x is the value that leads to this row: with x = 10, 20, 30, 40,
// 50, row 3 gives 20, and 20 gives row 3 again.
std::optional<RecipePoint> pointOfRow(const RunColumns& run, RecipeAxis axis, int32_t row)
{
    const int32_t n = run.DATANUM1;
    if (n < 2 || row < 1 || row > n - 1) return std::nullopt;
    // The end rows become "first" and "last" rather than numbers, so they fit a run of another
    // length. In a run of two rows, row 1 is both and becomes "first".
    if (row == 1) return RecipePoint::first();
    if (row == n - 1) return RecipePoint::last();
    const X_VECTOR& x = axisColumn(run, axis);
    // The stretch a drop takes row r in starts at the largest x before it.
    double before = -INFINITY;
    for (int32_t i = 1; i < row; ++i)
        if (x[i] > before) before = x[i];
    const RecipePoint p = RecipePoint::at(before);
    // The way back is tried before the point is given out. With x = 10, 20, 20, 30, 40, row 3
    // would give 20, which leads to row 4, so row 3 has no point. An infinite `before` means the
    // earlier rows held no number to use.
    if (!std::isfinite(before) || rowOfPoint(run, axis, p) != row) return std::nullopt;
    return p;
}

// The skeleton supplies everything but the points: it is taken by value, its points are
// overwritten, and one row without a point makes the whole recipe nullopt.
std::optional<Recipe> recipeOfRows(Recipe skeleton, const RunColumns& run, const RecipeRows& rows)
{
    // A different count of results fails at once, and `ok` in the loop's condition then keeps
    // rows.results from being indexed past its end.
    bool ok = rows.results.size() == skeleton.results.size();
    const auto point = [&](int32_t row) {
        const std::optional<RecipePoint> p = pointOfRow(run, skeleton.axis, row);
        ok = ok && p.has_value();
        return p.value_or(RecipePoint{});
    };
    if (skeleton.range) skeleton.range = std::array<RecipePoint, 2>{point(rows.BIMIN), point(rows.BIMAX)};
    skeleton.baseline.from = point(rows.baseline1);
    skeleton.baseline.to = point(rows.baseline2);
    for (std::size_t i = 0; ok && i < skeleton.results.size(); ++i) {
        RecipeResult& r = skeleton.results[i];
        // The kinds that recipeRows reads only one point or none for are skipped alike here, so
        // their unused points stay as the skeleton has them.
        if (!(r.kind == RecipeResult::Kind::Split && r.atValley)) r.from = point(rows.results[i].first);
        if (r.kind != RecipeResult::Kind::PeakAt && r.kind != RecipeResult::Kind::Split)
            r.to = point(rows.results[i].second);
    }
    if (!ok) return std::nullopt;
    return skeleton;
}
