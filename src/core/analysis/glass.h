// The glass transition: a step in the signal, bracketed by the two markers, evaluated by
// the tangent construction against the sample temperature. Qt-free; reads a run's columns
// (TEMP1 as x, A1 as y, T1 and TEMP2 for the points' times and reference temperatures).
#pragma once

#include <cstdint>

#include "core/analysis/results.h"
#include "core/model/evaluation.h"

// A straight line y = intercept + slope·x.
struct StraightLine {
    double slope = 0, intercept = 0;
    double at(double x) const { return intercept + slope * x; }
    bool operator==(const StraightLine&) const = default;
};

// The least-squares line through rows first..last of (x, y); `ok` is false when the rows
// hold fewer than two distinct x values or a value that is not finite. `residual` is the
// sum of the squared distances of the rows from it.
struct LineFitResult {
    StraightLine line;
    double residual = 0;
    bool ok = false;
};
LineFitResult fitStraightLine(const X_VECTOR& x, const X_VECTOR& y, int32_t first, int32_t last);

// The least-squares cubic through rows first..last of (x, y), in u = (x - centre) / half,
// u running from -1 to 1 over the rows' x range: y = c[0] + c[1]·u + c[2]·u² + c[3]·u³.
// `ok` is false when the rows hold fewer than four distinct x values or a value that is
// not finite.
struct CubicFitResult {
    double centre = 0, half = 1;
    double c[4] = {0, 0, 0, 0};
    bool ok = false;
    double at(double u) const { return c[0] + u * (c[1] + u * (c[2] + u * c[3])); }
    double slopeAt(double u) const { return (c[1] + u * (2 * c[2] + u * 3 * c[3])) / half; }
};
CubicFitResult fitCubic(const X_VECTOR& x, const X_VECTOR& y, int32_t first, int32_t last);

// Where two lines meet; false for parallel lines (slopes within 1e-9 of the larger one's
// size) or a crossing that is not finite.
bool lineCrossing(const StraightLine& a, const StraightLine& b, double& x);

// How much of the bracket each stretch takes, in percent of its rows: the first
// `beforePercent` % fit L1, the last `afterPercent` % fit L2.
struct GlassStretches {
    int beforePercent = 20;
    int afterPercent = 20;
    bool operator==(const GlassStretches&) const = default;
};
// The stretches' percentages lie within these limits, and leave a middle between them.
constexpr int kGlassStretchMinPercent = 1;
constexpr int kGlassStretchMaxPercent = 45;

// A point of the construction: its sample temperature, and the time, reference
// temperature and signal interpolated linearly between the two rows it lies between; `row`
// is the row nearest to it (where a caption is anchored).
struct GlassPoint {
    double temp = 0, time = 0, refTemp = 0, y = 0;
    int32_t row = 0;
};

struct GlassOutcome {
    enum class Status {
        Found,         // every field below holds
        ShortStretch,  // a stretch holds fewer than 3 rows, or the middle no row
        NoStep,        // L1 and L2 do not differ beyond the scatter, or the curve never
                       // crosses their mean between the stretches
        Parallel,      // the inflection tangent runs parallel to L1 or L2, or is no
                       // steeper than them in the step's direction
    };
    Status status = Status::NoStep;
    int32_t first = 0, last = 0;             // the bracket, ordered
    int32_t beforeLast = 0, afterFirst = 0;  // L1 fits first..beforeLast, L2 afterFirst..last
    int32_t tangentFirst = 0, tangentLast = 0;  // the rows the tangent's cubic is fitted to
    int32_t inflectionRow = 0;               // the row nearest the tangent's point
    StraightLine l1, l2, tangent;            // against the sample temperature
    GlassPoint onset, mid, end;              // T_ei, T_mg, T_ef
    double step = 0;                         // L2 - L1 at T_mg, in the units of A1
};

// The rows each stretch takes for a bracket of `rows` rows.
int32_t glassStretchRows(int32_t rows, int percent);

// The construction on rows i1..i2 (either order) of the run. The tangent is taken
// on the rows where the smoothed curve lies between 20 % and 80 % of the way from L1 to L2
// (at least 11 rows): a cubic fitted to them by least squares, and the tangent at its
// inflection. Its stretch scales with the step, so its noise falls as the rows get denser.
GlassOutcome glassTransition(const RunColumns& run, int32_t i1, int32_t i2,
                             GlassStretches stretches = {});

// What a glass transition appends: two ticks (the bracket), three segments (the tangent,
// L1 and L2) and a group of four captions.
inline bool roomForGlass(const AnnotationTables& t, int groupsAfter = 0)
{
    return tablesHaveRoom(t, 1 + groupsAfter, 2, 3);
}

// The construction on rows i1..i2 with the given stretches: appends the ticks of the
// bracket, the tangent from T_ei to T_ef, L1 from the bracket's first row to T_ef, L2 from
// T_ei to its last row, and the captions "Tg onset=", "Tg mid=", "Tg end=" (sample
// temperatures) and "step=" (L2 - L1 at T_mg, four decimals, per mg in the signal's unit:
// °C/mg, µV/mg or mW/mg); the outcome's first and last give the bracket, ordered.
// `construction` receives the construction; anything but Stored appends nothing, and its
// status then says what was wrong (Found when the tables were full).
EvalOutcome glassResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                        GlassStretches stretches, GlassOutcome& construction,
                        int groupsAfter = 0);
