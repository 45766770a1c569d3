// The oxidation induction time: the exotherm's steepest point, the onset's tangent there,
// the baseline from the switch, and where the two meet.
#include "core/analysis/oit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/analysis/annotations.h"

// Finds the oxidation induction time on a stretch of rows and draws its construction into the
// annotation tables. oxidationInduction places the switch, finds which way the exotherm points and
// where it is steepest, then intersects the tangent there with a baseline fitted from the switch.
// A stage that fails returns early, leaving the figures reached so far in the outcome. oitResult
// appends segments and captions only after the construction is found and the tables have room.
// Rows count from 1.
OitOutcome oxidationInduction(const RunColumns& run, int32_t i1, int32_t i2, double switchTime)
{
    OitOutcome out;
    if (i1 > i2) std::swap(i1, i2);
    out.first = i1;
    out.last = i2;
    if (i1 < 1 || i2 > run.DATANUM1) {
        out.status = OitStatus::ShortRun;
        return out;
    }
    // The outcome starts as NoSwitch, so a plain return reports that status. NaN needs its own
    // test because it would slip past both comparisons.
    if (!std::isfinite(switchTime) || switchTime < run.T1[i1] || switchTime > run.T1[i2]) return out;
    out.switchTime = switchTime;
    out.switchRow = i1;
    while (out.switchRow < i2 && run.T1[out.switchRow] < switchTime) ++out.switchRow;

    // 1001 rows give h = 5; 100 rows would give 0 and are raised to 2.
    const int32_t h = std::max<int32_t>(2, static_cast<int32_t>(kOitSlopeShare * (i2 - i1 + 1)));
    // This leaves at least three rows on which the slope window fits entirely; with h = 2 that
    // takes seven rows.
    if (i2 - i1 < 2 * h + 2) {
        out.status = OitStatus::ShortRun;
        return out;
    }
    // The exotherm's direction: that of the row after the switch farthest from the level
    // there.
    const double level = run.A1[out.switchRow];
    int32_t far = out.switchRow;
    for (int32_t i = out.switchRow; i <= i2; ++i)
        if (std::fabs(run.A1[i] - level) > std::fabs(run.A1[far] - level)) far = i;
    // Multiplying slopes by the sign lets one search for the largest value serve exotherms drawn
    // upwards or downwards.
    const double sign = run.A1[far] < level ? -1.0 : 1.0;
    // The steepest rise over ±h rows, the earliest of equal ones.
    double steepest = -HUGE_VAL;
    // The search starts at i1 rather than at the switch, so that a switch set after the steepest
    // point is recognised as such below.
    for (int32_t i = i1 + h; i <= i2 - h; ++i) {
        const double dt = run.T1[i + h] - run.T1[i - h];
        // Rows whose times repeat or run backwards give no usable slope and would divide by zero
        // or flip its sign.
        if (!(dt > 0)) continue;
        const double s = sign * (run.A1[i + h] - run.A1[i - h]) / dt;
        if (s > steepest) {
            steepest = s;
            out.steepestRow = i;
        }
    }
    // Row 0 means that no window had a usable slope, since real rows start at 1.
    if (out.steepestRow == 0 || !(steepest > 0)) {
        out.status = OitStatus::NoExotherm;
        return out;
    }
    if (out.steepestRow <= out.switchRow) {
        out.status = OitStatus::SwitchAfterExotherm;
        return out;
    }
    const TangentFit tangent = fitTangent(run, out.steepestRow - h, out.steepestRow + h);
    if (tangent.status != EvalOutcome::Status::Stored) {
        out.status = OitStatus::NoExotherm;
        return out;
    }
    out.tangentIntercept = tangent.intercept;
    out.tangentSlope = tangent.slope;

    // Where the tangent meets the level at the switch bounds the baseline's stretch; a
    // switch within the slope's ±h rows of it lies on the exotherm, not before it.
    const double levelCrossing = (level - tangent.intercept) / tangent.slope;
    if (!(levelCrossing > run.T1[std::min(i2, out.switchRow + h)])) {
        out.status = OitStatus::SwitchAfterExotherm;
        return out;
    }
    // With the switch at 600 s and the crossing at 1600 s, the baseline takes the rows up to 1400
    // s.
    const double baselineEnd = switchTime + kOitBaselineShare * (levelCrossing - switchTime);
    int32_t last = out.switchRow;
    while (last < out.steepestRow && run.T1[last + 1] <= baselineEnd) ++last;
    const TangentFit baseline = fitTangent(run, out.switchRow, last);
    if (baseline.status == EvalOutcome::Status::NoTangent) {
        out.status = OitStatus::ShortRun;
        return out;
    }
    out.baselineIntercept = baseline.intercept;
    out.baselineSlope = baseline.slope;
    // Parallel lines have no crossing, and the division below would be by zero.
    if (tangent.slope == baseline.slope) {
        out.status = OitStatus::NoExotherm;
        return out;
    }
    // Equating the two lines gives the time. A level baseline at 1 and a tangent −29 + 0.02·t meet
    // at 30 / 0.02 = 1500 s; with the switch at 600 s the OIT is 900 s.
    out.onsetTime = (baseline.intercept - tangent.intercept) / (tangent.slope - baseline.slope);
    if (!std::isfinite(out.onsetTime)) {
        out.status = OitStatus::NoExotherm;
        return out;
    }
    if (!(out.onsetTime > switchTime)) {
        out.status = OitStatus::SwitchAfterExotherm;
        return out;
    }
    out.oit = out.onsetTime - switchTime;
    // The walk stops at i2, so an onset extrapolated beyond the searched rows is given the last
    // row.
    out.onsetRow = out.switchRow;
    while (out.onsetRow < i2 && run.T1[out.onsetRow] < out.onsetTime) ++out.onsetRow;
    out.status = OitStatus::Found;
    return out;
}

EvalOutcome oitResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                      double switchTime, OitOutcome& oit, int groupsAfter)
{
    oit = oxidationInduction(run, i1, i2, switchTime);
    if (oit.status != OitStatus::Found) return {EvalOutcome::Status::NoTangent, {}};
    if (!roomForOit(tables, groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};

    // The level is read from the baseline, not from the curve, and both segments use it, so they
    // meet in exactly one point.
    const double onsetLevel = oit.baselineIntercept + oit.baselineSlope * oit.onsetTime;
    const double steepT = run.T1[oit.steepestRow];
    appendSegment(tables, oit.onsetTime, run.TEMP2[oit.onsetRow], onsetLevel, steepT,
                  run.TEMP2[oit.steepestRow], oit.tangentIntercept + oit.tangentSlope * steepT);
    appendSegment(tables, oit.switchTime, run.TEMP2[oit.switchRow],
                  oit.baselineIntercept + oit.baselineSlope * oit.switchTime, oit.onsetTime,
                  run.TEMP2[oit.onsetRow], onsetLevel);

    Result r = resultOf(ResultKind::OxidationInduction);
    r.value = oit.oit;
    // The result's time is that of the switch; the onset follows by adding the value to it.
    r.time = oit.switchTime;
    r.row = oit.onsetRow;
    r.marks = {oit.switchRow, oit.onsetRow};
    // The onset is given the level where the lines cross, the switch the measured signal of its
    // row.
    hang(r, 1, oit.onsetRow, onsetLevel);
    hang(r, 2, oit.switchRow, run.A1[oit.switchRow]);
    std::string message = appendResult(tables, run.DTUNIT, std::move(r));
    return {EvalOutcome::Status::Stored, std::move(message), oit.oit, oit.onsetRow, run.TEMP1[oit.onsetRow],
            oit.first, oit.last};
}
