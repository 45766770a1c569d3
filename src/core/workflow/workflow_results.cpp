// The result steps of the workflow: Area, Onset, Temp and Tg pressed, the outcome stored
// with its calibrated value, and Text Out, which places their captions.
#include "core/workflow/workflow.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <cstring>
#include <utility>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/ramp.h"
#include "core/analysis/resultcodec.h"
#include "core/analysis/results.h"
#include "core/analysis/sigmoid.h"
#include "core/model/numbers.h"
#include "core/model/run.h"
#include "core/model/scale.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/unsaved.h"

namespace {

// A prompt of a marker step ("Set ... by dragging the line") that an evaluation which
// stored nothing must not leave behind.
bool isStepPrompt(const std::string& text)
{
    const std::string head = "Set ", tail = " by dragging the line";
    return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// ---- The three evaluations ---------------------------------------------------------------

void Workflow::areaButton() { startEvaluation(ResultStep::Area); }
void Workflow::onsetButton() { startEvaluation(ResultStep::Onset); }
void Workflow::tmaxButton() { startEvaluation(ResultStep::PeakTemperature); }
void Workflow::glassButton() { startEvaluation(ResultStep::Glass); }

void Workflow::startEvaluation(ResultStep kind)
{
    if (!ev.FILELOADED) return;
    if (ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    const bool room = kind == ResultStep::Area    ? roomForArea(ev)
                      : kind == ResultStep::Onset ? roomForOnset(ev)
                      : kind == ResultStep::Glass ? roomForGlass(ev)
                                                  : roomForTmax(ev);
    if (!room) {
        host_->messageBox(msg::kTablesFull);
        return;
    }
    endLimitOrResult();
    const char* const names[] = {"peak area", "onset", "peak temperature", "glass transition"};
    const int k = static_cast<int>(kind);
    Record before = capture(names[k], false);
    // The area and the onset work over time rows in x order; the peak temperature is read
    // at the marker's row, so a temperature axis may stay.
    if (kind != ResultStep::PeakTemperature && ev.XAXISPOINTER == 2 && !ev.MONOTONB) XXSET(ev);
    if (!ev.BASELINEB) {
        if (!differenceStep(std::move(before))) return;
        before = capture(names[k], false);
    }
    pending_ = std::move(before);
    // Marker 1 starts two rows right of where marker 2 last stood, kept on the data.
    ev.INDEX1 = clampRow(ev, ev.INDEX2 + 2);
    if (kind != ResultStep::PeakTemperature) {
        ev.MARKER1DRAGGED = false;
        ev.MARKER2DRAGGED = false;
    }
    showMarker(view.marker1, ev.INDEX1);
    const char* const prompts[] = {msg::kLowerIntegrationPrompt,
                                   msg::kLowerFittingPrompt,
                                   msg::kTmaxPrompt,
                                   msg::kLowerGlassPrompt};
    say(prompts[k]);
    view.marker1.toolEnabled = true;
    ev.UPALLOWED = false;
    ev.step = WorkflowStep::resultStep(kind);
    host_->focusChart();
}

// The message line for a stored result; a message box for a refused one. Either way the
// step has ended: its markers leave and the result is an undo step when stored.
void Workflow::takeResultOutcome(const EvalOutcome& outcome, const char* refusal)
{
    const EvalOutcome::Status s = outcome.status;
    if (s == EvalOutcome::Status::Stored) {
        say(outcome.message);
    } else {
        if (isStepPrompt(view.message)) say("");
        host_->messageBox(refusal && s != EvalOutcome::Status::TablesFull ? refusal
                          : s == EvalOutcome::Status::NoTangent ? msg::kNoTangent
                          : s == EvalOutcome::Status::Flat    ? msg::kFlat
                                                              : msg::kTablesFull);
    }
    hideMarker(view.marker1);
    hideMarker(view.marker2);
    std::optional<Record> before = std::move(pending_);
    pending_.reset();
    requestRedraw(ev);
    if (s == EvalOutcome::Status::Stored && before) commit(std::move(*before));
}

// A result, with its calibrated value while a calibration is in force.
void Workflow::takeResult(ResultKind kind)
{
    const int extra = calibration_ ? 1 : 0;
    const int32_t first = ev.INDEX1, second = kind == ResultKind::PeakTemperature ? 0 : ev.INDEX2;
    EvalOutcome outcome = kind == ResultKind::Area    ? areaResult(ev, extra)
                          : kind == ResultKind::Onset ? onsetResult(ev, extra)
                                                      : tmaxResult(ev, extra);
    if (outcome.status == EvalOutcome::Status::Stored && calibration_) {
        // The area's peak: its row of largest |signal|, where most of its heat flows.
        if (kind == ResultKind::Area) {
            Result& area = ev.results.back();
            area.peakRow = largestSignalRow(ev.A1, area.marks[0], area.marks[1]);
            area.peakTemperature = ev.TEMP1[area.peakRow];
            outcome.peakTemperature = area.peakTemperature;
        }
        outcome.message = appendCalibratedGroup(ev, *calibration_, kind, outcome, runRate());
    }
    if (outcome.status == EvalOutcome::Status::Stored) noteResultTaken(kind, first, second);
    // The split and the fraction reached work on the last area stored.
    if (kind == ResultKind::Area && outcome.status == EvalOutcome::Status::Stored) {
        ev.AREAROW1 = ev.INDEX1;
        ev.AREAROW2 = ev.INDEX2;
    }
    takeResultOutcome(outcome);
}

double Workflow::runRate()
{
    if (!runRate_) {
        const std::size_t n = static_cast<std::size_t>(std::max(ev.DATANUM1, 0));
        runRate_ = n >= 2 ? steadyRamp(std::span(ev.T1.data() + 1, n), std::span(ev.TEMP2.data() + 1, n)).rate * 60
                          : std::nan("");
    }
    return *runRate_;
}

void Workflow::setCalibration(std::optional<ActiveCalibration> calibration)
{
    calibration_ = std::move(calibration);
}

// ---- Text Out ----------------------------------------------------------------------------

void Workflow::textOutButton()
{
    if (!ev.FILELOADED || textOutRunning()) return;
    if (ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    if (ev.TEXTSP == 0) {
        say(msg::kNoResults);
        return;
    }
    endLimitOrResult();
    host_->hidePlacedCaptions();
    view.textOutSetEscShown = true;
    view.captionShown = true;
    view.captionToolEnabled = true;
    say(msg::kTextOutPrompt);
    ev.step = WorkflowStep::textOut();
    ev.TEXTINDEX = 0;
    ev.TEXTSPINDEX = 1;
    NEXTTEXT();
    host_->focusChart();
}

void Workflow::NEXTTEXT()
{
    ev.TEXTINDEX += 1;
    // Two-caption groups have no captions 3 and 4.
    if (ev.TEXTINDEX == 3 && ev.TEXTS[ev.TEXTSPINDEX].STR[3].empty()) ev.TEXTINDEX = 5;
    // A calibrated group with a warning has three.
    if (ev.TEXTINDEX == 4 && ev.TEXTS[ev.TEXTSPINDEX].STR[4].empty()) ev.TEXTINDEX = 5;
    if (ev.TEXTINDEX > 4) {
        ev.TEXTINDEX = 1;
        ev.TEXTSPINDEX += 1;
    }
    if (ev.TEXTSPINDEX > ev.TEXTSP) {
        CLEARTEXTOUTSET();
        return;
    }
    // The caption starts at its stored place.
    const TEXTSTYPE& group = ev.TEXTS[ev.TEXTSPINDEX];
    ev.TEXTYPOS = Q2_01(ev, group.Y[ev.TEXTINDEX]);
    ev.TEXTXPOS = rowXc(ev, group.INDEX[ev.TEXTINDEX]);
}

void Workflow::setCaption()
{
    if (!textOutRunning()) return;
    Record before = capture("caption placed", false);
    TEXTSTYPE& group = ev.TEXTS[ev.TEXTSPINDEX];
    // The caption snaps to the row at its x; its height is kept in dT units.
    group.INDEX[ev.TEXTINDEX] = GETMARKER(ev, ev.TEXTXPOS);
    group.Y[ev.TEXTINDEX] = T01_Q(ev, ev.TEXTYPOS);
    group.B[ev.TEXTINDEX] = true;
    host_->captionPlaced(ev.TEXTSPINDEX, ev.TEXTINDEX);
    NEXTTEXT();
    commit(std::move(before));
}

void Workflow::escCaption()
{
    if (!textOutRunning()) return;
    Record before = capture("caption dismissed", false);
    // Text and position stay in the table; only the caption is no longer shown.
    ev.TEXTS[ev.TEXTSPINDEX].B[ev.TEXTINDEX] = false;
    NEXTTEXT();
    commit(std::move(before));
}

void Workflow::CLEARTEXTOUTSET()
{
    if (ev.step.isTextOut()) ev.step = {};
    view.textOutSetEscShown = false;
    view.captionShown = false;
    view.captionToolEnabled = false;
    say("");
}
