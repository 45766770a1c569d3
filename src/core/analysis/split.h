// The split of a peak area by a perpendicular drop: two neighbouring peaks inside one pair
// of integration limits get an area each, divided at the valley between them or at a row
// the user chooses. Qt-free; works on columns indexed by row.
#pragma once

#include <cstdint>

#include "core/analysis/results.h"
#include "core/model/evaluation.h"

// The row between i1 and i2 (ordered, exclusive) at the deepest valley between two peaks
// of y's sign `sign` (+1 or -1): the row that lies farthest below the lower of the highest
// values on its left and on its right. 0 when no row lies below both sides by 5 % of the
// curve's span between the limits (one peak, whose noise makes no valley).
int32_t splitValleyRow(const X_VECTOR& y, int32_t i1, int32_t i2, double sign);

struct SplitOutcome {
    enum class Status {
        Split,    // both parts hold
        Outside,  // the split row is not strictly between the limits
        NoValley, // no valley between two peaks to split at
        NoArea,   // the limits give one row
    };
    Status status = Status::NoArea;
    int32_t first = 0, last = 0;  // the limits, ordered
    int32_t row = 0;              // the split row: the first part ends there, the second starts
    double whole = 0;             // the peak area over first..last, as the area gives it
    double part1 = 0, part2 = 0;  // part1 + part2 == whole, to the last bit
};

// Splits the area of y over time t on rows i1..i2 (either order) at row `at`, or at the
// valley when `at` is 0. The first part is the area's sum up to the split row; the second
// is the whole less the first, nudged by the last bits where rounding needs it, so that
// the two add up to the whole exactly.
SplitOutcome splitArea(const X_VECTOR& t, const X_VECTOR& y, int32_t i1, int32_t i2, int32_t at = 0);

// What a split appends: four ticks (each part's limits) and two area groups.
inline bool roomForSplit(const AnnotationTables& t) { return tablesHaveRoom(t, 2, 4, 0); }

// Splits the area on rows areaFirst..areaLast of A1 (the last one stored) at row `row`:
// appends the two parts as two area results, each with its two ticks and four captions, as
// the Area stores them. Anything but Stored appends nothing; `why` then says what was
// wrong.
EvalOutcome splitResult(const RunColumns& run, AnnotationTables& tables, int32_t areaFirst,
                        int32_t areaLast, int32_t row, SplitOutcome::Status& why);
