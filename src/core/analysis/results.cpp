// Peak area, onset and peak temperature: the numbers, the ticks, the tangent segment and
// the caption groups they leave in the annotation tables.
#include "core/analysis/results.h"

#include <cmath>
#include <utility>

#include "core/analysis/annotations.h"
#include "core/analysis/fit.h"
#include "core/model/numbers.h"
#include "core/model/vectorstate.h"

bool tablesHaveRoom(const AnnotationTables& tables, int groups, int markers, int lines)
{
    return tables.TEXTSP + groups <= kTableSize && tables.MARKERSP + markers <= kTableSize &&
           tables.LINESP + lines <= kTableSize;
}

double leftRectangleSum(std::span<const double> t, std::span<const double> y, int32_t i1, int32_t i2)
{
    double summ = 0;
    for (int32_t i = i1; i <= i2 - 1; ++i) {
        const auto k = static_cast<std::size_t>(i);
        summ = summ + (t[k] - t[k - 1]) * y[k - 1];
    }
    return summ;
}

EvalOutcome areaResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                       int groupsAfter)
{
    clearUpperVectorState();
    if (!roomForArea(tables, groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};
    if (i1 > i2) std::swap(i1, i2);

    const double summ = leftRectangleSum(std::span(run.T1).subspan(1), std::span(run.A1).subspan(1), i1, i2);

    std::string line = appendAreaResult(run, tables, i1, i2, summ);
    return {EvalOutcome::Status::Stored, std::move(line), summ, (i1 + i2) / 2, 0, i1, i2};
}

int32_t largestSignalRow(const X_VECTOR& a1, int32_t i1, int32_t i2)
{
    int32_t peak = i1;
    double largest = std::fabs(a1[i1]);   // a NaN here is never exceeded, as row i1 stays
    for (int32_t i = i1; i <= i2; ++i) {
        const double v = std::fabs(a1[i]);
        if (v > largest) {
            largest = v;
            peak = i;
        }
    }
    return peak;
}

int32_t onsetRow(const RunColumns& run, double t0)
{
    int32_t j = 1;
    while (j < run.DATANUM1 && run.T1[j] < t0) ++j;
    return j;
}

TangentFit fitTangent(const RunColumns& run, int32_t first, int32_t last)
{
    TangentFit tangent;
    const int32_t ndata = last - first + 1;
    const auto fitX = workColumn(), fitY = workColumn(), fitSigma = workColumn();
    FitState fit;
    fit.MFIT = 2;
    bool twoAbscissae = false;
    for (int32_t j = 1; j <= ndata; ++j) {
        (*fitX)[j] = run.T1[first + j - 1];
        (*fitY)[j] = run.A1[first + j - 1];
        (*fitSigma)[j] = 1.0;
        if ((*fitX)[j] != (*fitX)[1]) twoAbscissae = true;
    }
    // Fewer than two distinct times give no line: the solver may then still find a tiny
    // non-zero pivot and return an arbitrary one, so the fit is not even tried.
    if (!twoAbscissae) return tangent;

    fit.LINEARCOMBINATION = true;
    PARAMTYPE aa{};
    POLIFIT(fit, *fitX, *fitY, *fitSigma, ndata, 0, aa);
    if (!fit.MESSAGE.empty()) return tangent;
    tangent.intercept = aa[1];
    tangent.slope = aa[2];
    // A level stretch (zero slope, as everywhere outside the baselines after the
    // difference) is fitted well but never meets the baseline.
    tangent.status = aa[2] == 0 ? EvalOutcome::Status::Flat : EvalOutcome::Status::Stored;
    return tangent;
}

EvalOutcome onsetResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                        int groupsAfter)
{
    clearUpperVectorState();
    if (!roomForOnset(tables, groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};
    if (i1 > i2) std::swap(i1, i2);
    const auto tried = [&](EvalOutcome::Status status) {
        return EvalOutcome{status, {}, 0, 0, 0, i1, i2};
    };
    // The marker-2 row and the row before it take no part in the fit.
    const TangentFit tangent = fitTangent(run, i1, i2 - 2);
    if (tangent.status != EvalOutcome::Status::Stored) return tried(tangent.status);
    const PARAMTYPE aa{0, tangent.intercept, tangent.slope};
    // y = aa[1] + aa[2] t; it meets the baseline (zero after the difference) at t0.
    const double t0 = -aa[1] / aa[2];
    if (!std::isfinite(t0)) return tried(EvalOutcome::Status::NoTangent);

    const int32_t j = onsetRow(run, t0);
    LINESTYPE line;
    line.T0 = t0;
    line.TEMP0 = run.TEMP1[j];  // sample temperature at the onset row, not interpolated
    line.A0 = 0;
    // The far end is the marker row farther from the baseline on the fitted line.
    const int32_t far =
        std::fabs(aa[2] * run.T1[i1] + aa[1]) > std::fabs(aa[2] * run.T1[i2] + aa[1]) ? i1 : i2;
    line.T1 = run.T1[far];
    line.TEMP1 = run.TEMP2[far];
    line.A1 = aa[2] * run.T1[far] + aa[1];
    tables.LINESP += 1;
    tables.LINES[tables.LINESP] = line;

    Result onset = resultOf(ResultKind::Onset);
    onset.value = onset.peakTemperature = line.TEMP0;
    onset.time = line.T0;
    onset.row = j;
    onset.marks = {i1, i2};
    hang(onset, 1, j, run.A2[i1]);
    hang(onset, 2, j, run.A2[i1]);
    std::string message = appendResult(tables, run.DTUNIT, std::move(onset));
    return {EvalOutcome::Status::Stored, std::move(message), line.TEMP0, j, line.TEMP0, i1, i2};
}

EvalOutcome tmaxResult(const RunColumns& run, AnnotationTables& tables, int32_t row,
                       int groupsAfter)
{
    clearUpperVectorState();
    if (!roomForTmax(tables, groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};

    Result peak = resultOf(ResultKind::PeakTemperature);
    peak.value = peak.peakTemperature = run.TEMP1[row];
    peak.time = run.T1[row];
    peak.row = peak.peakRow = row;
    peak.marks = {row};
    hang(peak, 1, row, run.A1[row]);
    hang(peak, 2, row, run.A2[row]);
    std::string message = appendResult(tables, run.DTUNIT, std::move(peak));
    return {EvalOutcome::Status::Stored, std::move(message), run.TEMP1[row], row, run.TEMP1[row], row, row};
}
