// The evaluation workflow: the marker steps of the limits, the baselines and the results,
// Text Out, the Esc key and the undo history, over the shared state and a view state.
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

// The ranges of rows BIMIN..BIMAX put into force. The range edits limit each other with
// the ranges shown before, so one pass can leave a bound clamped at the old range (the time
// range of rows 1..5 moved to rows 30..40 would start just above row 5's time); the second
// applies it under the new limits, as a load does.
void rangesOfRows(SharedState& ev)
{
    MINMAX(ev);
    MINMAX(ev);
}

enum Evaluation { kArea, kOnset, kTmax, kGlass };

// A prompt of a marker step ("Set ... by dragging the line") that an evaluation which
// stored nothing must not leave behind.
bool isStepPrompt(const std::string& text)
{
    const std::string head = "Set ", tail = " by dragging the line";
    return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

namespace {

// A station's dT in °C shows its number alone; another unit follows it.
std::string readoutUnit(const SharedState& ev)
{
    if (ev.DTUNIT == DtUnit::Celsius) return {};
    return std::string(" ") + dtUnitSymbol(ev.DTUNIT) + (ev.BASELINEB ? "/mg" : "");
}

}  // namespace

WorkflowState::WorkflowState(SharedState* state)
    : own_(state ? nullptr : std::make_unique<SharedState>()), ev(state ? *state : *own_)
{
}

WorkflowState::WorkflowState(const WorkflowState& other)
    : own_(other.own_ ? std::make_unique<SharedState>(*other.own_) : nullptr),
      ev(own_ ? *own_ : other.ev)
{
}

WorkflowState& WorkflowState::operator=(const WorkflowState& other)
{
    if (&ev != &other.ev) ev = other.ev;
    return *this;
}

WorkflowState::~WorkflowState() = default;

Workflow::Workflow(WorkflowHost& host, SharedState* state) : WorkflowState(state), host_(&host) {}

std::string markerReadout(const SharedState& ev, int32_t r)
{
    if (r < 1 || r > ev.DATANUM1) return {};
    return "row " + std::to_string(r) + "\nt " + NUMCONV(ev.T1[r], 3) + " s\nTsample " +
           NUMCONV(ev.TEMP1[r], 3) + " °C\nTref " + NUMCONV(ev.TEMP2[r], 3) +
           " °C\ndT " + NUMCONV(ev.A1[r], 5) + readoutUnit(ev);
}

// ---- What is pending -------------------------------------------------------------------

bool Workflow::baselinePending() const
{
    return view.chooserShown || view.baselineSetEscShown || ev.BASELINEINDEX1B ||
           ev.BASELINEINDEX2B;
}

bool Workflow::anyPending() const
{
    return baselinePending() || limitPending() || resultPending() || textOutRunning();
}

void Workflow::say(const std::string& text)
{
    view.message = text;
    host_->RESULTOUT(text);
}

// A press that would disturb a baseline being placed, or the caption being placed, is
// refused with the reason in the message line.
bool Workflow::refusedWhileBusy(bool allowDuringTextOut)
{
    if (baselinePending()) {
        const bool choosing = view.chooserShown && !ev.BASELINEINDEX1B && !ev.BASELINEINDEX2B;
        say(choosing ? msg::kChooseKind : msg::kFinishBaseline);
        return true;
    }
    if (textOutRunning() && !allowDuringTextOut) {
        say(msg::kFinishTextOut);
        return true;
    }
    return false;
}

// The marker stands on `row`, at its chart x.
void Workflow::showMarker(WorkflowView::Marker& m, int32_t row)
{
    m.shown = true;
    m.row = clampRow(ev, row);
    m.position = rowXc(ev, m.row);
    m.offPlot = false;
}

// A hidden line keeps its place and takes no drag.
void Workflow::hideMarker(WorkflowView::Marker& m) { m = {false, false, m.position, 0, false}; }

int32_t Workflow::markerRow(const WorkflowView::Marker& m) const
{
    return m.row > 0 ? m.row : GETMARKER(ev, m.position);
}

void Workflow::placeMarkersOnRows()
{
    for (WorkflowView::Marker* m : {&view.marker1, &view.marker2}) {
        if (m->row < 1 || m->row > ev.DATANUM1) continue;
        const double x = rowX(ev, m->row);
        const double lo = ev.XAXISPOINTER == 1 ? ev.TIMEMIN : ev.TEMPMIN;
        const double hi = ev.XAXISPOINTER == 1 ? ev.TIMEMAX : ev.TEMPMAX;
        // NaN rows stand nowhere on the chart.
        m->offPlot = !(x >= lo && x <= hi);
        m->position = rowXc(ev, m->row);
    }
}

// ---- Limits ------------------------------------------------------------------------------

void Workflow::lowerLimit() { startLimit(true); }
void Workflow::upperLimit() { startLimit(false); }

void Workflow::startLimit(bool lower)
{
    if (!ev.FILELOADED) return;
    if (refusedWhileBusy(false)) return;
    endLimitOrResult();
    // The step's "before" is the state before the press: the press itself widens the
    // evaluated range so that the limit can be placed anywhere.
    pending_ = capture(lower ? "lower limit" : "upper limit", false);
    // Markers map to rows by searching x upwards: a temperature view of a run that does
    // not only heat is switched to time first.
    if (ev.XAXISPOINTER == 2 && !ev.MONOTONB) XXSET(ev);
    if (lower) {
        ev.BIMIN = 1;
        ev.INDEX1 = ev.BIMIN + 2;
    } else {
        ev.BIMAX = ev.DATANUM1;
        ev.INDEX2 = ev.BIMIN + 2;
    }
    rangesOfRows(ev);
    ev.MARKER1DRAGGED = false;
    ev.UPALLOWED = false;
    showMarker(view.marker1, lower ? 1 : ev.DATANUM1 - 1);
    view.marker1.toolEnabled = true;
    (lower ? ev.LOWERLIMITB : ev.UPPERLIMITB) = true;
    say(lower ? msg::kLowerLimitPrompt : msg::kUpperLimitPrompt);
    host_->focusChart();
}

// A pending limit or result step ends without a trace: everything returns to the state
// before its press (a limit puts back the evaluated range and the ranges in force; a
// result stores nothing, and a difference its press applied stays, as a step of its own).
void Workflow::endLimitOrResult()
{
    std::optional<Record> before = std::move(pending_);
    pending_.reset();
    if (!before || !(limitPending() || resultPending())) return;
    restore(*before);
    say("");
}

// ---- Baselines ---------------------------------------------------------------------------

// A drawn evaluation has its baseline subtracted and none selected: Baseline answers as
// the buttons that need one do.
void Workflow::baselineButton()
{
    if (!ev.FILELOADED) return;
    if (ev.BASELINEB && ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (ev.BASELINEB) {
        say(msg::kBaselineSubtracted);
        return;
    }
    if (refusedWhileBusy(false)) return;
    endLimitOrResult();
    if (ev.XAXISPOINTER == 2 && !ev.MONOTONB) XXSET(ev);
    ev.MARKER1DRAGGED = false;
    ev.MARKER2DRAGGED = false;
    ev.STRAIGHTBASELINEB = false;
    ev.CURVEDBASELINEB = false;
    ev.SIGMOIDBASELINEB = false;
    // Set takes only a baseline whose two points were placed in this workflow.
    ev.BASELINESETREADY = false;
    view.chooserShown = true;
    // A further baseline of the same measurement starts next to the previous one.
    if (ev.NOBASELINESET) {
        ev.INDEX1 = clampRow(ev, ev.BIMIN + 5);
        ev.INDEX2 = ev.INDEX1;
    }
}

void Workflow::chooseStraight() { startBaseline(kStraightKind); }
void Workflow::chooseCurved() { startBaseline(kCurvedKind); }

void Workflow::startBaseline(int kind)
{
    if (!ev.FILELOADED || !view.chooserShown) return;
    if (ev.BASELINEB) {
        say(msg::kBaselineSubtracted);
        return;
    }
    if (ev.BASELINEINDEX1B || ev.BASELINEINDEX2B) {
        say(msg::kFinishBaseline);
        return;
    }
    // STARTBASELINESET
    view.chooserShown = false;
    view.baselineSetEscShown = true;
    (kind == kCurvedKind    ? ev.CURVEDBASELINEB
     : kind == kSigmoidKind ? ev.SIGMOIDBASELINEB
                            : ev.STRAIGHTBASELINEB) = true;
    // BASELINEINDEXES
    ev.INDEX1 = clampRow(ev, ev.INDEX2 + 10);
    showMarker(view.marker1, ev.INDEX1);
    view.marker1.toolEnabled = true;
    ev.BASELINEINDEX1B = true;
    say(msg::kLowerBaselinePrompt);
    ev.UPALLOWED = false;
    ev.BASELINESETREADY = false;
    host_->focusChart();
}

void Workflow::chooserClosed() { view.chooserShown = false; }

void Workflow::setBaseline()
{
    if (!view.baselineSetEscShown) return;
    if (!ev.BASELINESETREADY) {
        say(ev.BASELINEINDEX1B ? msg::kSetNeedsPoint1 : msg::kSetNeedsPoint2);
        return;
    }
    Record before = capture("baseline", view.curveShown);
    const bool written =
        ev.STRAIGHTBASELINEB  ? straightBaseline(ev)
        : ev.SIGMOIDBASELINEB ? sigmoidalBaselineOfMarkers(ev, true).status ==
                                   SigmoidOutcome::Status::Converged
                             : ev.CURVEDBASELINEB && curvedBaselineFinish(ev);
    if (written) {
        ev.NOBASELINESET = false;
        requestRedraw(ev);
    }
    CLEARBASELINESET();
    if (written) commit(std::move(before));
}

void Workflow::escBaseline()
{
    if (view.baselineSetEscShown) CLEARBASELINESET();
}

void Workflow::CLEARBASELINESET()
{
    view.baselineSetEscShown = false;
    hideMarker(view.marker1);
    hideMarker(view.marker2);
    view.curveShown = false;
    view.handleToolEnabled = false;
    ev.BASELINEINDEX1B = false;
    ev.BASELINEINDEX2B = false;
    ev.CURVEDBASELINEB = false;
    ev.STRAIGHTBASELINEB = false;
    ev.SIGMOIDBASELINEB = false;
    say("");
}

// ---- Difference and filter ---------------------------------------------------------------

bool Workflow::DIFFERENCEP()
{
    if (ev.BASELINEB) return true;
    if (ev.MASS1 == 0) {
        host_->messageBox(msg::kMassZero);
        return false;
    }
    subtractBaseline(ev);
    SETAXISLABELS(ev);
    MINMAX(ev);
    ev.INDEX1 = ev.BIMIN;
    ev.INDEX2 = ev.BIMIN;
    MINMAX(ev);
    requestRedraw(ev);
    return true;
}

void Workflow::differenceButton()
{
    if (ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(true)) return;
    if (ev.BASELINEB) {
        say(msg::kDifferenceDone);
        return;
    }
    endLimitOrResult();
    differenceStep(capture("difference", false));
}

// The difference as a step of the history, whose "before" is `before`; false when it was
// refused. Nothing when it was applied already.
bool Workflow::differenceStep(Record before)
{
    if (ev.BASELINEB) return true;
    if (!DIFFERENCEP()) return false;
    before.step = "difference";
    commit(std::move(before));
    return true;
}

// The filter may come during any step, which goes on. A limit or result step's "before"
// then holds the filtered rows, so that undoing the step leaves the filter, which is a
// step of its own from the state before the pending press.
void Workflow::filterButton()
{
    if (!ev.FILELOADED) return;
    Record before = pending_ ? *pending_ : capture("filter", view.curveShown);
    before.step = "filter";
    FILTERP(ev);
    rangesOfRows(ev);
    requestRedraw(ev);
    placeMarkersOnRows();
    commit(std::move(before));
    if (pending_) pending_->rows = capture(pending_->step, false).rows;
}

bool Workflow::saveAllowed()
{
    if (!ev.FILELOADED) return false;
    if (ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return false;
    }
    if (refusedWhileBusy(true)) return false;
    // A subtracted curve is written as it stands, and a pending step goes on; the
    // difference changes the chart under a pending step, which ends first.
    if (ev.BASELINEB) return true;
    endLimitOrResult();
    return differenceStep(capture("difference", false));
}

// ---- The three evaluations ---------------------------------------------------------------

void Workflow::areaButton() { startEvaluation(kArea); }
void Workflow::onsetButton() { startEvaluation(kOnset); }
void Workflow::tmaxButton() { startEvaluation(kTmax); }
void Workflow::glassButton() { startEvaluation(kGlass); }

void Workflow::startEvaluation(int kind)
{
    if (!ev.FILELOADED) return;
    if (ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    const bool room = kind == kArea    ? roomForArea(ev)
                      : kind == kOnset ? roomForOnset(ev)
                      : kind == kGlass ? roomForGlass(ev)
                                       : roomForTmax(ev);
    if (!room) {
        host_->messageBox(msg::kTablesFull);
        return;
    }
    endLimitOrResult();
    const char* const names[] = {"peak area", "onset", "peak temperature", "glass transition"};
    Record before = capture(names[kind], false);
    // The area and the onset work over time rows in x order; the peak temperature is read
    // at the marker's row, so a temperature axis may stay.
    if (kind != kTmax && ev.XAXISPOINTER == 2 && !ev.MONOTONB) XXSET(ev);
    if (!ev.BASELINEB) {
        if (!differenceStep(std::move(before))) return;
        before = capture(names[kind], false);
    }
    pending_ = std::move(before);
    // Marker 1 starts two rows right of where marker 2 last stood, kept on the data.
    ev.INDEX1 = clampRow(ev, ev.INDEX2 + 2);
    if (kind != kTmax) {
        ev.MARKER1DRAGGED = false;
        ev.MARKER2DRAGGED = false;
    }
    showMarker(view.marker1, ev.INDEX1);
    ev.INTEGRATIONINDEX1B = true;
    const char* const prompts[] = {msg::kLowerIntegrationPrompt,
                                   msg::kLowerFittingPrompt,
                                   msg::kTmaxPrompt,
                                   msg::kLowerGlassPrompt};
    say(prompts[kind]);
    view.marker1.toolEnabled = true;
    ev.UPALLOWED = false;
    (kind == kArea    ? ev.AREAPROCB
     : kind == kOnset ? ev.ONSETPROCB
     : kind == kGlass ? ev.GLASSPROCB
                      : ev.TMAXPROCB) = true;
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

// ---- Marker events -----------------------------------------------------------------------

void Workflow::marker1Pressed()
{
    if (view.marker1.toolEnabled) ev.UPALLOWED = true;
}

void Workflow::marker1DragStarted()
{
    if (!view.marker1.toolEnabled) return;
    ev.UPALLOWED = true;
    ev.MARKER1DRAGGED = true;
}

void Workflow::marker1Released(double position)
{
    if (!view.marker1.toolEnabled) return;
    if (position != view.marker1.position) markerDragged(1, position);
    // A release counts only after a real drag of marker 1 in this step.
    if (!ev.UPALLOWED || !ev.MARKER1DRAGGED) return;
    takeMarker1(markerRow(view.marker1));
}

void Workflow::markerReleasedKeepingStep(int marker, double position)
{
    WorkflowView::Marker& m = marker == 2 ? view.marker2 : view.marker1;
    if (!m.toolEnabled) return;
    const bool dragged = marker == 2 ? ev.MARKER2DRAGGED : ev.UPALLOWED && ev.MARKER1DRAGGED;
    if (!dragged) {
        (marker == 2 ? marker2Released(position) : marker1Released(position));
        return;
    }
    showMarker(m, GETMARKER(ev, position));
    // The drag is over; Enter or a further drag ends the step.
    ev.UPALLOWED = false;
    if (marker == 1) ev.MARKER1DRAGGED = false;
    else ev.MARKER2DRAGGED = false;
}

// Marker 1's step takes `row`, as its release does.
void Workflow::takeMarker1(int32_t row)
{
    ev.LINEINDEX = row;
    if (ev.LOWERLIMITB || ev.UPPERLIMITB) {
        const bool lower = ev.LOWERLIMITB;
        (lower ? ev.BIMIN : ev.BIMAX) = ev.LINEINDEX;
        ev.LOWERLIMITB = ev.UPPERLIMITB = false;
        rangesOfRows(ev);
        hideMarker(view.marker1);
        ev.MARKER1DRAGGED = false;
        say("");
        std::optional<Record> before = std::move(pending_);
        pending_.reset();
        if (before) commit(std::move(*before));
    } else if (ev.TMAXPROCB) {
        hideMarker(view.marker1);
        ev.TMAXPROCB = false;
        ev.INDEX1 = ev.LINEINDEX;
        ev.INTEGRATIONINDEX1B = false;
        ev.MARKER1DRAGGED = false;
        takeResult(ResultKind::PeakTemperature);
    } else if (ev.SPLITPROCB) {
        takeSplitMarker(ev.LINEINDEX);
    } else if (ev.BASELINEINDEX1B || ev.INTEGRATIONINDEX1B) {
        ev.INDEX1 = ev.LINEINDEX;
        ev.INDEX2 = ev.INDEX1 + 5;
        ev.MARKER1DRAGGED = false;
        // Tested against DATANUM1, so INDEX2 = DATANUM1 stays.
        if (ev.INDEX2 > ev.DATANUM1) ev.INDEX2 = ev.DATANUM1 - 1;
        ev.INDEX2 = clampRow(ev, ev.INDEX2);
        view.marker1.toolEnabled = false;
        showMarker(view.marker1, ev.INDEX1);   // fixed on its row
        showMarker(view.marker2, ev.INDEX2);
        if (ev.BASELINEINDEX1B) {
            say(msg::kUpperBaselinePrompt);
            ev.BASELINEINDEX1B = false;
            ev.BASELINEINDEX2B = true;
        }
        if (ev.INTEGRATIONINDEX1B) {
            if (ev.AREAPROCB) say(msg::kUpperIntegrationPrompt);
            if (ev.ONSETPROCB) say(msg::kUpperFittingPrompt);
            if (ev.GLASSPROCB) say(msg::kUpperGlassPrompt);
            ev.INTEGRATIONINDEX1B = false;
            ev.INTEGRATIONINDEX2B = true;
        }
        ev.UPALLOWED = false;
        ev.MARKER2DRAGGED = false;
        view.marker2.toolEnabled = true;
    } else {
        view.marker1.toolEnabled = false;
    }
}

void Workflow::marker2DragStarted()
{
    if (view.marker2.toolEnabled) ev.MARKER2DRAGGED = true;
}

void Workflow::marker2Dragged()
{
    if (view.marker2.toolEnabled) ev.UPALLOWED = true;
}

void Workflow::marker2Released(double position)
{
    if (!view.marker2.toolEnabled) return;
    if (position != view.marker2.position) markerDragged(2, position);
    if (!ev.MARKER2DRAGGED) return;
    takeMarker2(markerRow(view.marker2));
}

void Workflow::takeMarker2(int32_t row)
{
    ev.INDEX2 = row;
    view.marker2.toolEnabled = false;
    showMarker(view.marker2, ev.INDEX2);   // fixed on its row
    if (ev.BASELINEINDEX2B && ev.STRAIGHTBASELINEB) {
        if (ev.INDEX2 == ev.INDEX1) {
            // A line through one point is no baseline: marker 2 stays to be moved.
            say(msg::kOneRow);
            view.marker2.toolEnabled = true;
            ev.MARKER2DRAGGED = false;
            return;
        }
        ev.BASELINESETREADY = true;
        say(msg::kPressSet);
    } else if (ev.BASELINEINDEX2B && ev.CURVEDBASELINEB) {
        say("");
        if (!curvedBaseline(ev)) {
            say(msg::kCurveTooShort);
            view.marker2.toolEnabled = true;
            ev.MARKER2DRAGGED = false;
            return;
        }
        view.curveShown = true;
        view.handleToolEnabled = true;
        requestRedraw(ev);
        ev.BASELINESETREADY = true;
        say(msg::kBendCurve);
    } else if (ev.BASELINEINDEX2B && ev.SIGMOIDBASELINEB) {
        takeSigmoidMarker2();
    } else if (ev.INTEGRATIONINDEX2B && ev.AREAPROCB) {
        takeResult(ResultKind::Area);
    } else if (ev.INTEGRATIONINDEX2B && ev.ONSETPROCB) {
        takeResult(ResultKind::Onset);
    } else if (ev.INTEGRATIONINDEX2B && ev.GLASSPROCB) {
        takeGlassMarker2();
    }
}

int Workflow::markerBeingPlaced() const
{
    if (view.marker2.toolEnabled) return 2;
    if (view.marker1.toolEnabled) return 1;
    return 0;
}

WorkflowView::Marker* Workflow::markerForKeys()
{
    switch (markerBeingPlaced()) {
    case 2: return &view.marker2;
    case 1: return &view.marker1;
    default: return nullptr;
    }
}

void Workflow::markerDragged(int marker, double xc)
{
    WorkflowView::Marker& m = marker == 2 ? view.marker2 : view.marker1;
    if (!m.toolEnabled) return;
    m.position = xc;
    m.row = 0;
    m.offPlot = false;
}

// A key puts the marker on the row it lands on, at that row's x.
bool Workflow::markerKeyStep(int32_t rows)
{
    WorkflowView::Marker* m = markerForKeys();
    if (!m) return false;
    const int32_t from = m->row > 0 ? m->row : GETMARKER(ev, std::clamp(m->position, 0.0, 1.0));
    if (const std::optional<MarkerStep> step = stepMarkerFromRow(ev, from, rows))
        showMarker(*m, step->row);
    return true;
}

bool Workflow::markerToEnd(bool last)
{
    WorkflowView::Marker* m = markerForKeys();
    if (!m) return false;
    if (const std::optional<MarkerStep> at = last ? lastMarkerRow(ev) : firstMarkerRow(ev))
        showMarker(*m, at->row);
    return true;
}

bool Workflow::markerToValue(double x)
{
    WorkflowView::Marker* m = markerForKeys();
    if (!m) return false;
    if (const std::optional<MarkerStep> at = nearestMarkerRow(ev, x)) showMarker(*m, at->row);
    return true;
}

bool Workflow::markerEnterKey()
{
    // The events of a drag that ends where the marker stands, taking its row.
    switch (markerBeingPlaced()) {
    case 2:
        marker2DragStarted();
        marker2Dragged();
        takeMarker2(markerRow(view.marker2));
        return true;
    case 1:
        marker1Pressed();
        marker1DragStarted();
        takeMarker1(markerRow(view.marker1));
        return true;
    default:
        return false;
    }
}

void Workflow::captionDragged(double xc, double yc)
{
    if (!view.captionToolEnabled) return;
    ev.TEXTXPOS = xc;
    ev.TEXTYPOS = yc;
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
    view.textOutSetEscShown = false;
    view.captionShown = false;
    view.captionToolEnabled = false;
    say("");
}

// ---- The view switch and the keys --------------------------------------------------------

void Workflow::xAxisButton()
{
    // A marker or caption stands at a chart position of the view it was placed in.
    if (ev.BASELINEINDEX1B || ev.BASELINEINDEX2B) {
        say(msg::kFinishBaseline);
        return;
    }
    if (textOutRunning()) {
        say(msg::kFinishTextOut);
        return;
    }
    if (limitPending() || resultPending() || ev.INTEGRATIONINDEX1B || ev.INTEGRATIONINDEX2B) {
        say(msg::kFinishMarkerStep);
        return;
    }
    XXSET(ev);
}

void Workflow::escapeKey()
{
    if (view.baselineSetEscShown) {
        CLEARBASELINESET();
    } else if (view.chooserShown) {
        view.chooserShown = false;
    } else if (limitPending() || resultPending()) {
        endLimitOrResult();
    } else if (textOutRunning()) {
        CLEARTEXTOUTSET();
        // Captions this pass had not reached yet were taken off the chart when it began;
        // those still placed come back, so the chart, the image and the file agree.
        requestRedraw(ev);
    }
}

void Workflow::measurementLoaded()
{
    runRate_.reset();
    WorkflowView idle;
    idle.message = view.message;
    idle.marker1.position = view.marker1.position;   // hidden lines keep their place
    idle.marker2.position = view.marker2.position;
    view = idle;
    // The rows of an earlier run are kept (the next steps start next to them), but within
    // this one.
    ev.INDEX1 = clampRow(ev, ev.INDEX1);
    ev.INDEX2 = clampRow(ev, ev.INDEX2);
    undo_.clear();
    redo_.clear();
    pending_.reset();
}

void Workflow::runLoaded(const Run& run)
{
    RESETPARAM(ev);
    activate(ev, run);
    // The names the window, the saved file's name and the printed line use.
    ev.FILENAME = ev.MEASFILE = run.listName;
    ev.FILENAME1 = run.path;
    if (run.source == Run::Source::SavedEvaluation) ev.DRAWFILE = run.path;
    // A saved evaluation's results, as the codec reads them from its caption groups.
    if (run.source == Run::Source::SavedEvaluation) {
        ev.results = decodeRun(run);
        ev.results.resize(static_cast<std::size_t>(std::clamp<int32_t>(ev.TEXTSP, 0, kTableSize)));
    }
    measurementLoaded();
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    ev.BASELINEB = run.source == Run::Source::SavedEvaluation;
    SETAXISLABELS(ev);
    ev.FILELOADED = true;
    // The range edits limit each other with the previous curve's ranges: the first pass
    // can leave a bound clamped, the second applies it under the new limits.
    MINMAX(ev);
    MINMAX(ev);
    MONOTONTEMP(ev);
    requestRedraw(ev);
    noteEvaluationSafe(ev);
}

// ---- Undo and redo -----------------------------------------------------------------------

std::size_t Workflow::Record::bytes() const
{
    std::size_t n = sizeof(Record) + step.capacity();
    for (const auto& group : state.TEXTS)
        for (int k = 0; k <= 4; ++k) n += group.HEAD[k].capacity() + group.STR[k].capacity();
    n += state.results.capacity() * sizeof(Result);
    for (const Result& r : state.results) {
        n += r.marks.capacity() * sizeof(int32_t);
        for (int k = 0; k <= 4; ++k) n += r.captions.HEAD[k].capacity() + r.captions.STR[k].capacity();
    }
    for (const auto& r : rows) n += sizeof(Rows) + r.values.capacity() * sizeof(double);
    return n;
}

std::size_t Workflow::historyBytes() const
{
    std::size_t n = 0;
    for (const auto& r : undo_) n += r.bytes();
    for (const auto& r : redo_) n += r.bytes();
    return n;
}

// The whole evaluation state and view, and the data rows a step may change: A1 and A2,
// and the curved baseline while it is shown (a filter may come while it is being bent).
Workflow::Record Workflow::capture(const std::string& step, bool withCurve) const
{
    Record r;
    r.step = step;
    r.state = ev;
    r.view = view;
    const auto keep = [&](X_VECTOR SharedState::*column, int32_t first, int32_t last) {
        if (last >= first) r.rows.push_back(rowsNow(column, first, last - first + 1));
    };
    keep(&SharedState::A1, 1, ev.DATANUM1);
    keep(&SharedState::A2, 1, ev.DATANUM1);
    if (withCurve) keep(&SharedState::BY, ev.BINDEX1, ev.BINDEX2);
    return r;
}

// `count` rows of `column` from row `first`, as they stand now.
Workflow::Record::Rows Workflow::rowsNow(X_VECTOR SharedState::*column, int32_t first,
                                         std::size_t count) const
{
    const X_VECTOR& c = ev.*column;
    return {column, first, std::vector<double>(c.begin() + first, c.begin() + first + count)};
}

// Keeps only the rows that differ from the state now, bit for bit. A1 and A2 change
// only through steps, so the state now is the step's outcome; the curved baseline also
// changes while it is bent, so it is kept whole.
void Workflow::keepChangedRows(Record& record) const
{
    std::vector<Record::Rows> kept;
    for (auto& r : record.rows) {
        if (r.column == &SharedState::BY) {
            kept.push_back(std::move(r));
            continue;
        }
        const X_VECTOR& now = ev.*r.column;
        const auto n = static_cast<int32_t>(r.values.size());
        const auto same = [&](int32_t i) {
            return std::memcmp(&r.values[i], &now[r.first + i], sizeof(double)) == 0;
        };
        int32_t lo = 0, hi = n - 1;
        while (lo <= hi && same(lo)) ++lo;
        while (hi >= lo && same(hi)) --hi;
        if (lo > hi) continue;
        Record::Rows part{r.column, r.first + lo,
                          std::vector<double>(r.values.begin() + lo, r.values.begin() + hi + 1)};
        kept.push_back(std::move(part));
    }
    record.rows = std::move(kept);
}

void Workflow::commit(Record record)
{
    keepChangedRows(record);
    undo_.push_back(std::move(record));
    redo_.clear();
    while (undo_.size() > kHistorySteps) undo_.pop_front();
    while (undo_.size() > 1 && historyBytes() > kHistoryBytes) undo_.pop_front();
}

void Workflow::restore(const Record& record)
{
    static_cast<EvaluationState&>(ev) = record.state;
    for (const auto& r : record.rows)
        std::copy(r.values.begin(), r.values.end(), (ev.*r.column).begin() + r.first);
    view = record.view;
    rangesRestored(ev);
}

// Ctrl+Z during a step only ends that step, and names it.
void Workflow::undo()
{
    if (anyPending()) {
        const std::string step = pendingStepName();
        escapeKey();
        say(msg::kUndone + step);
        return;
    }
    stepThroughHistory(undo_, redo_, msg::kUndone, msg::kNothingToUndo);
}

std::string Workflow::pendingStepName() const
{
    if (baselinePending()) return "baseline";
    if (textOutRunning()) return "Text Out";
    if (pending_) return pending_->step;
    return "step";
}

void Workflow::redo() { stepThroughHistory(redo_, undo_, msg::kRedone, msg::kNothingToRedo); }

// Takes the last record of `from` into force and keeps what it replaces, the same rows, in
// `to`. What is pending ends first, as with the Esc key.
void Workflow::stepThroughHistory(std::deque<Record>& from, std::deque<Record>& to,
                                  const char* done, const char* nothing)
{
    if (from.empty()) {
        say(nothing);
        return;
    }
    if (anyPending()) escapeKey();
    if (view.chooserShown) view.chooserShown = false;
    Record next = std::move(from.back());
    from.pop_back();
    Record now = capture(next.step, false);
    now.rows.clear();
    for (const auto& r : next.rows) now.rows.push_back(rowsNow(r.column, r.first, r.values.size()));
    restore(next);
    to.push_back(std::move(now));
    say(done + next.step);
}
