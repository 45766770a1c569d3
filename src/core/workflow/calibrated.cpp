#include "core/workflow/calibrated.h"

#include <cmath>

#include "core/analysis/annotations.h"
#include "core/analysis/resultcodec.h"
#include "core/model/numbers.h"
#include "core/model/state.h"

namespace {

// "156.60 °C (ITS-90)": a measured temperature as the calibration corrects it.
std::string its90Text(const CalibrationFits& fits, double measured)
{
    return NUMCONV(fits.correct(measured), 2) + " \xc2\xb0" "C (ITS-90)";
}

}  // namespace

CalibratedValue calibratedValue(const ActiveCalibration& active, ResultKind kind,
                                const EvalOutcome& outcome, double runRate, DtUnit unit)
{
    const CalibrationFits& fits = active.fits;
    CalibratedValue v;
    v.calibration = active.calibration.name;
    double temperature = 0;
    std::vector<std::string> warnings;
    if (kind == ResultKind::Area) {
        v.head = "\xce\x94H ";
        temperature = fits.correct(outcome.peakTemperature);
        if (unit != active.calibration.signalUnit) {
            v.text = "not calibrated";
            warnings.push_back(std::string("the calibration is for signals in ") +
                               dtUnitSymbol(active.calibration.signalUnit) + ", this run's in " +
                               dtUnitSymbol(unit));
        } else {
            v.text = NUMCONV(fits.enthalpyOf(outcome.value, outcome.peakTemperature), 2) + " J/g";
        }
    } else if (kind == ResultKind::GlassTransition) {
        // Δcp = K·Δ/β: the step per mg in the signal's unit, K in mW per unit at the
        // midpoint's calibrated temperature, β in K/s, gives mW·s/(mg·K) = J/(g·K). It
        // keeps the step's sign, as ΔH keeps the area's.
        v.head = "\xce\x94" "cp ";
        temperature = fits.correct(outcome.peakTemperature);
        const double beta = runRate / 60;
        if (unit != active.calibration.signalUnit) {
            v.text = "not calibrated";
            warnings.push_back(std::string("the calibration is for signals in ") +
                               dtUnitSymbol(active.calibration.signalUnit) + ", this run's in " +
                               dtUnitSymbol(unit));
        } else if (!std::isfinite(beta) || beta == 0) {
            v.text = "not calibrated";
            warnings.push_back("the run has no heating rate");
        } else {
            v.text = NUMCONV(fits.sensitivity.at(temperature) * outcome.value / beta, 3) + " J/(g\xc2\xb7K)";
        }
    } else {
        v.head = kind == ResultKind::Onset ? "T onset " : "T peak ";
        temperature = fits.correct(outcome.value);
        v.text = its90Text(fits, outcome.value);
    }
    for (std::string& w : calibrationWarnings(active.calibration, fits, runRate, temperature))
        warnings.push_back(std::move(w));
    for (const std::string& w : warnings) v.warnings += (v.warnings.empty() ? "" : "; ") + w;
    return v;
}

std::string appendCalibratedGroup(SharedState& ev, const ActiveCalibration& active, ResultKind kind,
                                  const EvalOutcome& outcome, double runRate,
                                  const GlassTemperatures& temperatures)
{
    return appendCalibratedGroup(ev, ev.DTUNIT, ev.QMAX - ev.QMIN, active, kind, outcome, runRate, temperatures);
}

std::string appendCalibratedGroup(AnnotationTables& tables, DtUnit unit, double dTSpan,
                                  const ActiveCalibration& active, ResultKind kind,
                                  const EvalOutcome& outcome, double runRate,
                                  const GlassTemperatures& temperatures)
{
    Result result;
    result.kind = kind;
    result.row = outcome.row;
    result.captions = tables.TEXTS[tables.TEXTSP];
    CalibratedValue v = calibratedValue(active, kind, outcome, runRate, unit);
    if (kind == ResultKind::GlassTransition) {
        const double measured[3] = {temperatures.onset, temperatures.mid, temperatures.end};
        for (int k = 0; k < 3; ++k) v.its90[static_cast<std::size_t>(k)] = its90Text(active.fits, measured[k]);
    }
    result.calibrated = v;

    // The result keeps its calibrated value, when the list holds it.
    if (tables.results.size() == static_cast<std::size_t>(tables.TEXTSP) && !tables.results.empty())
        tables.results.back().calibrated = v;

    // The captions start one below the other under the result's caption of the value, a
    // line of 6 % of the dT range apart, so that Text Out does not show them on top of it.
    const int shown = calibratedCaption(kind);
    const double gap = 0.06 * dTSpan;
    const double y = result.captions.Y[shown];
    Result calibrated = resultOf(ResultKind::Calibrated);
    calibrated.calibrated = v;
    calibrated.row = outcome.row;
    for (int k = 1; k <= (v.warnings.empty() ? 2 : 3); ++k) hang(calibrated, k, outcome.row, y - k * gap);
    appendResult(tables, unit, std::move(calibrated));
    if (kind == ResultKind::GlassTransition) {
        // The ITS-90 temperatures, each under the result's caption of it.
        Result its90 = resultOf(ResultKind::CalibratedTg);
        its90.calibrated = v;
        its90.row = outcome.row;
        for (int k = 1; k <= 3; ++k) hang(its90, k, result.captions.INDEX[k], result.captions.Y[k] - gap);
        appendResult(tables, unit, std::move(its90));
    }
    return messageLine(result);
}
