/*
 * Gives a stored result its calibrated value and files that value as a caption group of its own,
 * right behind the result's. appendCalibratedGroup reads the result at G.TEXTSP, has
 * calibratedValue work out heading, text and warnings, then moves G.TEXTSP on by one and fills the
 * new group. It therefore has to run straight after the result is stored and once per result: a
 * second call would take the calibrated group for the result.
 */
#include "core/workflow/calibrated.h"

#include <cmath>

#include "core/model/numbers.h"
#include "core/model/state.h"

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
            // The peak temperature goes in as measured, not as corrected above; the corrected one
            // only serves the warnings here.
            v.text = NUMCONV(fits.enthalpyOf(outcome.value, outcome.peakTemperature), 2) + " J/g";
        }
    } else if (kind == ResultKind::GlassTransition) {
        // Δcp = K·Δ/β: the step per mg in the signal's unit, K in mW per unit at the
        // midpoint's calibrated temperature, β in K/s, gives mW·s/(mg·K) = J/(g·K). It
        // keeps the step's sign, as ΔH keeps the area's.
        v.head = "\xce\x94" "cp ";
        temperature = fits.correct(outcome.peakTemperature);
        // K/min to K/s: at 10 K/min beta is 1/6, so a step of 0.05 with a sensitivity of 1 gives
        // 0.3 J/(g·K). An unknown rate stays NaN and is refused below, as is 0, which would divide
        // by zero.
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
        v.text = NUMCONV(temperature, 2) + " \xc2\xb0" "C (ITS-90)";
    }
    // By now each branch has set temperature to the calibrated one.
    for (std::string& w : calibrationWarnings(active.calibration, fits, runRate, temperature))
        warnings.push_back(std::move(w));
    for (const std::string& w : warnings) v.warnings += (v.warnings.empty() ? "" : "; ") + w;
    return v;
}

std::string appendCalibratedGroup(const ActiveCalibration& active, ResultKind kind,
                                  const EvalOutcome& outcome, double runRate)
{
    // Bound before G.TEXTSP moves on, so it still means the result's group when group below is the
    // next one.
    const TEXTSTYPE& result = G.TEXTS[G.TEXTSP];
    // The caption with the result's value.
    const int shown = kind == ResultKind::Area ? 3 : kind == ResultKind::GlassTransition ? 4 : 1;
    const std::string resultCaption = result.HEAD[shown] + result.STR[shown];

    const CalibratedValue v = calibratedValue(active, kind, outcome, runRate, G.DTUNIT);
    const int32_t row = outcome.row;
    G.TEXTSP += 1;
    TEXTSTYPE& group = G.TEXTS[G.TEXTSP];
    // Empties what the slot held before: caption 3 is written only when there are warnings, so an
    // old one would otherwise stay.
    group = TEXTSTYPE{};
    const auto caption = [&](int k, std::string head, std::string str, double y) {
        group.HEAD[k] = std::move(head);
        group.STR[k] = std::move(str);
        group.INDEX[k] = row;
        group.Y[k] = y;
        group.B[k] = false;
    };
    // The captions start one below the other under the result's value caption, a line of
    // 6 % of the dT range apart, so that Text Out does not show them on top of it.
    const double y = result.Y[shown];
    // With dT from -5 to 5 the gap is 0.6, and the captions lie 0.6, 1.2 and 1.8 below the
    // result's.
    const double gap = 0.06 * (G.QMAX - G.QMIN);
    caption(1, kCalibratedHeading, "calibrated with " + active.calibration.name, y - gap);
    caption(2, v.head, v.text, y - 2 * gap);
    if (!v.warnings.empty()) caption(3, "warning: ", v.warnings, y - 3 * gap);

    std::string line = outcome.message;
    const std::size_t at = line.find(resultCaption);
    const std::string inserted = " = " + v.text;
    // The value goes directly behind the result's own caption; if the message does not contain
    // that caption word for word, it goes to the end.
    if (at != std::string::npos) line.insert(at + resultCaption.size(), inserted);
    else line += inserted;
    if (!v.warnings.empty()) line += " warning: " + v.warnings;
    return line;
}
