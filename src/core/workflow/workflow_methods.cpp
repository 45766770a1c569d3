// The workflow's purity, crystallinity and oxidation induction time: their checks before a
// dialog asks anything, the results stored as one undo step, and the OIT's marker steps.
#include "core/workflow/workflow.h"

#include <cmath>
#include <utility>

#include "core/analysis/crystallinity.h"
#include "core/analysis/oit.h"
#include "core/analysis/purity.h"
#include "core/analysis/results.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/methodmessages.h"

// The refusals every method shares; `noArea`, when the method needs an area stored, is
// said in a message box when there is none.
bool Workflow::methodRefused(bool needsArea, const char* noArea)
{
    if (!ev.FILELOADED) return true;
    if (refusedWhileBusy(false)) return true;
    int32_t first = 0, last = 0;
    if (needsArea && !lastAreaRows(ev, first, last)) {
        host_->messageBox(noArea);
        return true;
    }
    return false;
}

bool Workflow::purityAllowed() { return !methodRefused(true, msg::kPurityNoMelting); }
bool Workflow::crystallinityAllowed() { return !methodRefused(true, msg::kCrystallinityNoMelting); }

bool Workflow::oitAllowed()
{
    if (methodRefused(false, nullptr)) return false;
    if (ev.XAXISPOINTER != 1) {
        host_->messageBox(msg::kOitTimeAxis);
        return false;
    }
    return true;
}

std::optional<double> Workflow::calibrationR0() const
{
    if (!calibration_) return std::nullopt;
    return calibration_->calibration.lagR0;
}

bool Workflow::purityButton(double molarMass, double r0)
{
    if (!purityAllowed()) return false;
    endLimitOrResult();
    int32_t first = 0, last = 0;
    lastAreaRows(ev, first, last);
    const Calibration* cal = calibration_ ? &calibration_->calibration : nullptr;
    const CalibrationFits* fits = calibration_ ? &calibration_->fits : nullptr;
    const double peakTemperature = ev.TEMP1[largestSignalRow(ev.A1, first, last)];
    const PurityInput input{molarMass, r0, joulesPerArea(cal, fits, ev.DTUNIT, peakTemperature)};
    pending_ = capture("purity", false);
    const EvalOutcome outcome = purityResult(ev, ev, first, last, input, purity_);
    takeResultOutcome(outcome, refusalOf(purity_.status));
    return outcome.status == EvalOutcome::Status::Stored;
}

bool Workflow::crystallinityButton(int melting, int cold, double reference, double massFraction)
{
    if (!crystallinityAllowed()) return false;
    endLimitOrResult();
    const Calibration* cal = calibration_ ? &calibration_->calibration : nullptr;
    const CalibrationFits* fits = calibration_ ? &calibration_->fits : nullptr;
    pending_ = capture("crystallinity", false);
    CrystallinityOutcome why;
    const EvalOutcome outcome =
        crystallinityResult(ev, ev, melting, cold, reference, massFraction, cal, fits, why);
    takeResultOutcome(outcome, refusalOf(why.status));
    return outcome.status == EvalOutcome::Status::Stored;
}

void Workflow::oitButton(double switchTime)
{
    if (!oitAllowed()) return;
    if (!roomForOit(ev)) {
        host_->messageBox(msg::kTablesFull);
        return;
    }
    endLimitOrResult();
    pending_ = capture("oxidation induction time", false);
    ev.MARKER1DRAGGED = false;
    ev.MARKER2DRAGGED = false;
    ev.UPALLOWED = false;
    if (std::isnan(switchTime)) {
        // Marker 1 marks the switch first, from the start of the rows shown.
        startMarker1Step(clampRow(ev, ev.BIMIN + 2), msg::kOitSwitchPrompt, ResultStep::OitSwitch);
        return;
    }
    oitSwitch_ = switchTime;
    startOitBracket();
}

// The bracket of the exotherm: marker 1 starts on the switch's row, as the rows searched
// must hold the switch; marker 2 brackets the exotherm beyond it.
void Workflow::startOitBracket()
{
    int32_t row = ev.BIMIN;
    while (row < ev.BIMAX && ev.T1[row] < oitSwitch_) ++row;
    ev.INDEX1 = clampRow(ev, row);
    startMarker1Step(ev.INDEX1, msg::kLowerOitPrompt, ResultStep::Oit);
}

void Workflow::takeOitSwitch(int32_t row)
{
    oitSwitch_ = ev.T1[row];
    ev.MARKER1DRAGGED = false;
    startOitBracket();
}

void Workflow::takeOitMarker2()
{
    ev.step = {};
    OitOutcome oit;
    const EvalOutcome outcome = oitResult(ev, ev, ev.INDEX1, ev.INDEX2, oitSwitch_, oit);
    takeResultOutcome(outcome, refusalOf(oit.status));
}
