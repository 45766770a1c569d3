// The oxidation induction time (ISO 11357-6, ASTM D3895) of an isothermal run: the time
// from the switch to oxygen to where the tangent at the exotherm's steepest point meets
// the baseline before it. Qt-free; works on the time axis of a run's columns.
//
//   A1 ▲                           ╱ tangent at the steepest point
//      │                          ╱·
//      │                        ·╱
//      │  ─────────────────·····╳──────  baseline, fitted from the switch on
//      │  │                     │
//      └──┼─────────────────────┼──────▶ t
//       switch ◀──── OIT ─────▶ onset
#pragma once

#include <cstdint>

#include "core/analysis/results.h"
#include "core/model/evaluation.h"

// The baseline is fitted from the switch over this share of the way to where the tangent
// meets the level at the switch: the part of the curve that has not begun to rise.
inline constexpr double kOitBaselineShare = 0.8;
// The steepest point's slope is taken over ±h rows, h this share of the rows searched
// (at least 2); the tangent is fitted to the same 2h + 1 rows.
inline constexpr double kOitSlopeShare = 0.005;

enum class OitStatus {
    Found,               // every figure of the outcome holds
    NoSwitch,            // no gas switch given, or one outside the rows
    SwitchAfterExotherm, // the switch lies at or after the exotherm's steepest point or onset
    NoExotherm,          // the rows hold no rise: a level tangent, or one parallel to the baseline
    ShortRun,            // too few rows for a slope, a tangent or a baseline
};

struct OitOutcome {
    OitStatus status = OitStatus::NoSwitch;
    int32_t first = 0, last = 0;      // the rows searched, ordered
    int32_t switchRow = 0;            // the first row at or after the switch
    int32_t steepestRow = 0;          // where the tangent touches the curve
    int32_t onsetRow = 0;             // the first row at or after the onset
    double switchTime = 0;            // s
    double onsetTime = 0;             // s, where the tangent meets the baseline
    double oit = 0;                   // onsetTime − switchTime, s
    double tangentIntercept = 0, tangentSlope = 0;    // A1 = intercept + slope·t
    double baselineIntercept = 0, baselineSlope = 0;
};

// The construction on rows i1..i2 (either order) with the gas switch at `switchTime` (s;
// NaN for none): typed, or the time of a row the user marks.
OitOutcome oxidationInduction(const RunColumns& run, int32_t i1, int32_t i2, double switchTime);

// What an OIT appends: two ticks (the switch and the onset), two segments (the tangent from
// the onset to the steepest point, the baseline from the switch to the onset) and a group of
// two captions "OIT=", "gas switch t=".
inline bool roomForOit(const AnnotationTables& t, int groupsAfter = 0)
{
    return tablesHaveRoom(t, 1 + groupsAfter, 2, 2);
}

// The construction as the evaluation stores it. Anything but Stored appends nothing, and
// `oit.status` says why (Found when the tables were full).
EvalOutcome oitResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                      double switchTime, OitOutcome& oit, int groupsAfter = 0);
