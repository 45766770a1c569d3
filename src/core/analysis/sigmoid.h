// The sigmoidal baseline: under a peak across which the signal's level steps, the baseline
// moves from the level before the peak to the level after it in proportion to the part of
// the peak's area reached. Qt-free; works on columns indexed by row.
#pragma once

#include <cstdint>

#include "core/model/evaluation.h"

// Rows outside each marker whose mean gives the levels L1 and L2.
constexpr int32_t kSigmoidLevelRows = 20;
// The iteration ends when α changes by less than this on every row, after at most
// kSigmoidMaxPasses passes.
constexpr double kSigmoidTolerance = 1e-9;
constexpr int kSigmoidMaxPasses = 50;

struct SigmoidOutcome {
    enum class Status {
        Converged,     // `base` holds the baseline on rows i1..i2
        OneRow,        // the markers give one row or one time: no stretch
        NoPeak,        // the signal lies as much above the levels' line as below it
        NotConverged,  // α still changed by kSigmoidTolerance or more after the last pass
    };
    Status status = Status::OneRow;
    int32_t first = 0, last = 0;  // the marker rows, ordered
    double level1 = 0, level2 = 0;  // L1, L2 in the units of y
    int passes = 0;                 // passes of the iteration run
    double change = 0;              // the largest change of α in the last pass
};

// The mean of y over the kSigmoidLevelRows rows just outside `row` (before it for
// outward = -1, after it for +1), as many as lie within rows 1..n; the row's own value when
// none does.
double sigmoidLevel(const X_VECTOR& y, int32_t n, int32_t row, int outward);

// B(t) = (1 - α(t))·L1 + α(t)·L2 on rows i1..i2 (either order) of signal y over time t
// (n rows), α the fraction of the area of y - B reached, by the peak area's left rectangle
// rule. The first α is that of the straight line from L1 at the first row to L2 at the
// last. Writes `base` on rows i1..i2 only when it converged.
SigmoidOutcome sigmoidalBaseline(const X_VECTOR& t, const X_VECTOR& y, int32_t n, int32_t i1,
                                 int32_t i2, X_VECTOR& base);

// The sigmoidal baseline between the marker rows i1 and i2 (kept within the data rows;
// `first` and `last` of the outcome give them ordered) on A1 over time; when it converges
// and `write` is true it goes into A2 on rows first..last, as a straight baseline does.
// Nothing is written otherwise.
SigmoidOutcome sigmoidalBaselineOfMarkers(RunColumns& run, int32_t i1, int32_t i2, bool write);
