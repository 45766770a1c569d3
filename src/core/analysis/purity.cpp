// Purity by the van 't Hoff law: the lag-corrected sample temperatures against 1/F, the
// correction c that makes them straight, and the impurity from the line's slope.
#include "core/analysis/purity.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/analysis/annotations.h"
#include "core/analysis/glass.h"
#include "core/analysis/partial.h"

namespace {

// c is looked for from 0 to the whole area, first on a grid, then by golden sections
// between the grid's neighbours of its best point.
constexpr int kCorrectionGrid = 400;
constexpr int kCorrectionSections = 80;

struct VantHoffLine {
    LineFitResult fit;
    double correction = 0;
};

// The rows of the line, their partial areas (> 0, the peak's sign taken off) and
// lag-corrected temperatures, and the whole area.
struct FitRows {
    std::vector<double> area, temperature;
    double whole = 0;
};

VantHoffLine lineFor(const FitRows& rows, double c, X_VECTOR& x, X_VECTOR& y)
{
    const auto n = static_cast<int32_t>(rows.area.size());
    for (int32_t j = 0; j < n; ++j) {
        x[j + 1] = (rows.whole + c) / (rows.area[static_cast<std::size_t>(j)] + c);
        y[j + 1] = rows.temperature[static_cast<std::size_t>(j)];
    }
    return {fitStraightLine(x, y, 1, n), c};
}

// The c in 0..whole whose line leaves the smallest squared residual.
VantHoffLine straightestLine(const FitRows& rows, X_VECTOR& x, X_VECTOR& y)
{
    const auto residual = [&](double c) {
        const VantHoffLine l = lineFor(rows, c, x, y);
        return l.fit.ok ? l.fit.residual : HUGE_VAL;
    };
    const double step = rows.whole / kCorrectionGrid;
    int best = 0;
    double bestResidual = residual(0);
    for (int k = 1; k <= kCorrectionGrid; ++k) {
        const double r = residual(k * step);
        if (r < bestResidual) {
            bestResidual = r;
            best = k;
        }
    }
    double lo = std::max(0, best - 1) * step, hi = std::min(kCorrectionGrid, best + 1) * step;
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    double ra = residual(a), rb = residual(b);
    for (int k = 0; k < kCorrectionSections; ++k) {
        if (ra <= rb) {
            hi = b;
            b = a;
            rb = ra;
            a = hi - golden * (hi - lo);
            ra = residual(a);
        } else {
            lo = a;
            a = b;
            ra = rb;
            b = lo + golden * (hi - lo);
            rb = residual(b);
        }
    }
    // The grid's best point stands where the sections found no lower residual (c = 0 of
    // a curve without unseen melting).
    const double c = std::min(ra, rb) < bestResidual ? (ra <= rb ? a : b) : best * step;
    return lineFor(rows, c, x, y);
}

}  // namespace

PurityOutcome vantHoffPurity(const RunColumns& run, int32_t i1, int32_t i2, const PurityInput& input)
{
    PurityOutcome out;
    if (i1 > i2) std::swap(i1, i2);
    out.first = i1;
    out.last = i2;
    if (i1 < 1 || i2 > run.DATANUM1 || i1 == i2) return out;
    const auto runningColumn = workColumn();
    X_VECTOR& running = *runningColumn;
    runningArea(run.T1, run.A1, nullptr, i1, i2, running);
    out.area = running[i2];
    if (out.area == 0 || !std::isfinite(out.area)) return out;
    out.peakRow = largestSignalRow(run.A1, i1, i2);
    if (!(input.molarMass > 0) || !std::isfinite(input.molarMass)) {
        out.status = PurityStatus::BadMolarMass;
        return out;
    }
    if (!(input.joulesPerArea > 0) || !std::isfinite(input.joulesPerArea)) {
        out.status = PurityStatus::NoEnthalpy;
        return out;
    }

    // The peak's sign taken off: partial areas and heat flow are >= 0 on a melting, which
    // points down on heating (or up, in a signal whose endotherms do).
    const double sign = out.area < 0 ? -1.0 : 1.0;
    FitRows rows;
    rows.whole = sign * out.area;
    const auto corrected = [&](int32_t i) { return run.TEMP1[i] - input.r0 * (sign * run.A1[i] * run.MASS1); };
    for (int32_t i = i1; i <= i2; ++i) {
        const double fraction = sign * running[i] / rows.whole;
        if (fraction >= kPurityFitLow && fraction <= kPurityFitHigh) {
            rows.area.push_back(sign * running[i]);
            rows.temperature.push_back(corrected(i));
        }
    }
    if (static_cast<int32_t>(rows.area.size()) < kPurityFitRows) {
        out.status = PurityStatus::FewRows;
        return out;
    }

    const auto xColumn = workColumn(), yColumn = workColumn();
    const VantHoffLine line = straightestLine(rows, *xColumn, *yColumn);
    if (!line.fit.ok) {
        out.status = PurityStatus::FewRows;
        return out;
    }
    out.correction = line.correction;
    out.correctionPercent = 100 * line.correction / rows.whole;
    out.slope = line.fit.line.slope;
    out.t0 = line.fit.line.intercept;
    // ΔHf of the whole melting, the part before the curve left the baseline included.
    out.enthalpy = (rows.whole + line.correction) * input.joulesPerArea * input.molarMass;
    const double t0Kelvin = out.t0 + kKelvinOffset;
    out.impurity = -out.slope * out.enthalpy / (kGasConstant * t0Kelvin * t0Kelvin);
    out.purity = 100 * (1 - out.impurity);

    for (int32_t i = i1; i <= i2; ++i) {
        const double a = sign * running[i];
        if (!(a > 0)) continue;
        const double fraction = a / rows.whole;
        out.points.push_back({(rows.whole + out.correction) / (a + out.correction), corrected(i),
                              fraction >= kPurityFitLow && fraction <= kPurityFitHigh});
    }

    if (out.correctionPercent > kPurityLargestCorrection) out.status = PurityStatus::LargeCorrection;
    else if (!(out.purity >= kPurityLowest)) out.status = PurityStatus::OutOfScope;
    else out.status = PurityStatus::Found;
    return out;
}

EvalOutcome purityResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                         const PurityInput& input, PurityOutcome& purity, int groupsAfter)
{
    purity = vantHoffPurity(run, i1, i2, input);
    if (purity.status != PurityStatus::Found) return {EvalOutcome::Status::NoTangent, {}};
    if (!tablesHaveRoom(tables, 1 + groupsAfter, 0, 0)) return {EvalOutcome::Status::TablesFull, {}};

    Result r = resultOf(ResultKind::Purity);
    r.value = purity.purity;
    r.temperatures[0] = purity.t0;
    r.figures[0] = purity.correctionPercent;
    r.row = r.peakRow = purity.peakRow;
    r.peakTemperature = run.TEMP1[purity.peakRow];
    // One below the other from the peak towards the baseline.
    for (int k = 1; k <= 3; ++k) hang(r, k, purity.peakRow, run.A1[purity.peakRow] * (1 - 0.2 * k));
    std::string message = appendResult(tables, run.DTUNIT, std::move(r));
    return {EvalOutcome::Status::Stored, std::move(message), purity.purity, purity.peakRow, purity.t0,
            purity.first, purity.last};
}

double joulesPerArea(const Calibration* calibration, const CalibrationFits* fits, DtUnit unit,
                     double peakTemperature)
{
    if (calibration && fits) {
        if (calibration->signalUnit != unit || !std::isfinite(peakTemperature)) return Result::kUnknown;
        return fits->enthalpyOf(1.0, peakTemperature);
    }
    return unit == DtUnit::Milliwatt ? 1.0 : Result::kUnknown;
}

double leadingEdgeR0(const RunColumns& run, int32_t i1, int32_t i2)
{
    if (i1 > i2) std::swap(i1, i2);
    if (i1 < 1 || i2 > run.DATANUM1) return Result::kUnknown;
    const auto flow = workColumn();
    for (int32_t i = i1; i <= i2; ++i) (*flow)[i] = std::fabs(run.A1[i]) * run.MASS1;
    const LineFitResult fit = fitStraightLine(*flow, run.TEMP1, i1, i2);
    return fit.ok ? fit.line.slope : Result::kUnknown;
}

bool lastAreaRows(const AnnotationTables& tables, int32_t& first, int32_t& last)
{
    for (auto r = tables.results.rbegin(); r != tables.results.rend(); ++r) {
        if ((r->kind != ResultKind::Area && r->kind != ResultKind::SplitPart) || r->marks.size() != 2) continue;
        first = std::min(r->marks[0], r->marks[1]);
        last = std::max(r->marks[0], r->marks[1]);
        return true;
    }
    return false;
}
