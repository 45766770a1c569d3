// The sigmoidal baseline by fixed-point iteration on the fraction of the area reached.
#include "core/analysis/sigmoid.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/baseline.h"
#include "core/analysis/partial.h"
#include "core/model/vectorstate.h"

double sigmoidLevel(const X_VECTOR& y, int32_t n, int32_t row, int outward)
{
    double sum = 0;
    int32_t count = 0;
    for (int32_t k = 1; k <= kSigmoidLevelRows; ++k) {
        const int32_t r = row + outward * k;
        if (r < 1 || r > n) break;
        sum = sum + y[r];
        ++count;
    }
    return count == 0 ? y[row] : sum / count;
}

SigmoidOutcome sigmoidalBaseline(const X_VECTOR& t, const X_VECTOR& y, int32_t n, int32_t i1,
                                 int32_t i2, X_VECTOR& base)
{
    clearUpperVectorState();
    using Status = SigmoidOutcome::Status;
    SigmoidOutcome out;
    if (i1 > i2) std::swap(i1, i2);
    out.first = i1;
    out.last = i2;
    if (i1 < 1 || i2 > n || i1 == i2 || t[i1] == t[i2]) return out;
    // Working columns: the baseline of the pass under way, the running area and α.
    const auto trialColumn = workColumn(), areaColumn = workColumn(), alphaColumn = workColumn();
    X_VECTOR &trial = *trialColumn, &area = *areaColumn, &alpha = *alphaColumn;

    const double l1 = sigmoidLevel(y, n, i1, -1), l2 = sigmoidLevel(y, n, i2, +1);
    out.level1 = l1;
    out.level2 = l2;

    // The first pass: the straight line from L1 to L2 over time.
    const double span = t[i2] - t[i1];
    for (int32_t i = i1; i <= i2; ++i) trial[i] = l1 + (t[i] - t[i1]) / span * (l2 - l1);

    // A peak leaves most of its area on one side of that line; a stretch of noise or of a
    // level curve leaves as much above it as below it.
    runningArea(t, y, &trial, i1, i2, area);
    double gross = 0;
    for (int32_t i = i1; i <= i2 - 1; ++i) gross = gross + std::fabs((t[i + 1] - t[i]) * (y[i] - trial[i]));
    const double net = area[i2];
    out.status = Status::NoPeak;
    if (!std::isfinite(net) || !std::isfinite(gross) || !(std::fabs(net) > 0.5 * gross)) return out;
    for (int32_t i = i1; i <= i2; ++i) alpha[i] = area[i] / net;

    out.status = Status::NotConverged;
    for (int pass = 1; pass <= kSigmoidMaxPasses; ++pass) {
        out.passes = pass;
        for (int32_t i = i1; i <= i2; ++i) trial[i] = (1 - alpha[i]) * l1 + alpha[i] * l2;
        runningArea(t, y, &trial, i1, i2, area);
        const double whole = area[i2];
        if (whole == 0 || !std::isfinite(whole)) {
            out.status = Status::NoPeak;
            return out;
        }
        double change = 0;
        for (int32_t i = i1; i <= i2; ++i) {
            const double a = area[i] / whole;
            change = std::max(change, std::fabs(a - alpha[i]));
            alpha[i] = a;
        }
        out.change = change;
        if (change < kSigmoidTolerance) {
            for (int32_t i = i1; i <= i2; ++i) base[i] = (1 - alpha[i]) * l1 + alpha[i] * l2;
            out.status = Status::Converged;
            return out;
        }
    }
    return out;
}

SigmoidOutcome sigmoidalBaselineOfMarkers(RunColumns& run, int32_t i1, int32_t i2, bool write)
{
    i1 = clampRow(i1, run.DATANUM1);
    i2 = clampRow(i2, run.DATANUM1);
    const auto candidate = workColumn();
    const SigmoidOutcome s = sigmoidalBaseline(run.T1, run.A1, run.DATANUM1, i1, i2, *candidate);
    if (write && s.status == SigmoidOutcome::Status::Converged)
        for (int32_t i = s.first; i <= s.last; ++i) run.A2[i] = (*candidate)[i];
    return s;
}
