#include "core/workflow/calibrated.h"

#include <cmath>

#include "core/model/numbers.h"
#include "core/model/state.h"

namespace {

// "156.60 °C (ITS-90)": a measured temperature as the calibration corrects it.
std::string its90Text(const CalibrationFits& fits, double measured)
{
    return NUMCONV(fits.correct(measured), 2) + " \xc2\xb0" "C (ITS-90)";
}

// The text of caption `k` of `group` as the message line shows it.
std::string captionOf(const TEXTSTYPE& group, int k) { return group.HEAD[k] + group.STR[k]; }

// `line` with " = " + `value` after `caption`, or at its end when the caption is not in it.
void insertAfter(std::string& line, const std::string& caption, const std::string& value)
{
    const std::size_t at = line.find(caption);
    const std::string inserted = " = " + value;
    if (at != std::string::npos) line.insert(at + caption.size(), inserted);
    else line += inserted;
}

}  // namespace

CalibratedValue calibratedValue(const ActiveCalibration& active, ResultKind kind,
                                const EvalOutcome& outcome, double runRate, DtUnit unit)
{
    const CalibrationFits& fits = active.fits;
    CalibratedValue v;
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

std::string appendCalibratedGroup(const ActiveCalibration& active, ResultKind kind,
                                  const EvalOutcome& outcome, double runRate,
                                  const GlassTemperatures& temperatures)
{
    const TEXTSTYPE& result = G.TEXTS[G.TEXTSP];
    // The caption with the result's value.
    const int shown = kind == ResultKind::Area ? 3 : kind == ResultKind::GlassTransition ? 4 : 1;

    const CalibratedValue v = calibratedValue(active, kind, outcome, runRate, G.DTUNIT);
    const auto caption = [](TEXTSTYPE& group, int k, std::string head, std::string str,
                            int32_t row, double y) {
        group.HEAD[k] = std::move(head);
        group.STR[k] = std::move(str);
        group.INDEX[k] = row;
        group.Y[k] = y;
        group.B[k] = false;
    };
    const auto appendGroup = []() -> TEXTSTYPE& {
        G.TEXTSP += 1;
        G.TEXTS[G.TEXTSP] = TEXTSTYPE{};
        return G.TEXTS[G.TEXTSP];
    };
    // The captions start one below the other under the result's caption, a line of 6 % of
    // the dT range apart, so that Text Out does not show them on top of it.
    const double gap = 0.06 * (G.QMAX - G.QMIN);
    const double y = result.Y[shown];
    const int32_t row = outcome.row;
    TEXTSTYPE& group = appendGroup();
    caption(group, 1, kCalibratedHeading, "calibrated with " + active.calibration.name, row, y - gap);
    caption(group, 2, v.head, v.text, row, y - 2 * gap);
    if (!v.warnings.empty()) caption(group, 3, "warning: ", v.warnings, row, y - 3 * gap);

    std::string line = outcome.message;
    insertAfter(line, captionOf(result, shown), v.text);
    if (kind == ResultKind::GlassTransition) {
        // The ITS-90 temperatures, each under the result's caption of it.
        TEXTSTYPE& its90 = appendGroup();
        const double measured[3] = {temperatures.onset, temperatures.mid, temperatures.end};
        for (int k = 1; k <= 3; ++k) {
            caption(its90, k, kCalibratedTgHeads[k - 1], its90Text(active.fits, measured[k - 1]),
                    result.INDEX[k], result.Y[k] - gap);
            insertAfter(line, captionOf(result, k), its90.STR[k]);
        }
    }
    if (!v.warnings.empty()) line += " warning: " + v.warnings;
    return line;
}
