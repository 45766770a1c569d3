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
void rangesOfRows()
{
    MINMAX();
    MINMAX();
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
std::string readoutUnit()
{
    if (G.DTUNIT == DtUnit::Celsius) return {};
    return std::string(" ") + dtUnitSymbol(G.DTUNIT) + (G.BASELINEB ? "/mg" : "");
}

}  // namespace

std::string markerReadout(int32_t r)
{
    if (r < 1 || r > G.DATANUM1) return {};
    return "row " + std::to_string(r) + "\nt " + NUMCONV(G.T1[r], 3) + " s\nTsample " +
           NUMCONV(G.TEMP1[r], 3) + " °C\nTref " + NUMCONV(G.TEMP2[r], 3) +
           " °C\ndT " + NUMCONV(G.A1[r], 5) + readoutUnit();
}

// ---- What is pending -------------------------------------------------------------------

bool Workflow::baselinePending() const
{
    return view.chooserShown || view.baselineSetEscShown || G.BASELINEINDEX1B ||
           G.BASELINEINDEX2B;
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
        const bool choosing = view.chooserShown && !G.BASELINEINDEX1B && !G.BASELINEINDEX2B;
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
    m.row = clampRow(row);
    m.position = rowXc(m.row);
    m.offPlot = false;
}

// A hidden line keeps its place and takes no drag.
void Workflow::hideMarker(WorkflowView::Marker& m) { m = {false, false, m.position, 0, false}; }

int32_t Workflow::markerRow(const WorkflowView::Marker& m)
{
    return m.row > 0 ? m.row : GETMARKER(m.position);
}

void Workflow::placeMarkersOnRows()
{
    for (WorkflowView::Marker* m : {&view.marker1, &view.marker2}) {
        if (m->row < 1 || m->row > G.DATANUM1) continue;
        const double x = rowX(m->row);
        const double lo = G.XAXISPOINTER == 1 ? G.TIMEMIN : G.TEMPMIN;
        const double hi = G.XAXISPOINTER == 1 ? G.TIMEMAX : G.TEMPMAX;
        // NaN rows stand nowhere on the chart.
        m->offPlot = !(x >= lo && x <= hi);
        m->position = rowXc(m->row);
    }
}

// ---- Limits ------------------------------------------------------------------------------

void Workflow::lowerLimit() { startLimit(true); }
void Workflow::upperLimit() { startLimit(false); }

void Workflow::startLimit(bool lower)
{
    if (!G.FILELOADED) return;
    if (refusedWhileBusy(false)) return;
    endLimitOrResult();
    // The step's "before" is the state before the press: the press itself widens the
    // evaluated range so that the limit can be placed anywhere.
    pending_ = capture(lower ? "lower limit" : "upper limit", false);
    // Markers map to rows by searching x upwards: a temperature view of a run that does
    // not only heat is switched to time first.
    if (G.XAXISPOINTER == 2 && !G.MONOTONB) XXSET();
    if (lower) {
        G.BIMIN = 1;
        G.INDEX1 = G.BIMIN + 2;
    } else {
        G.BIMAX = G.DATANUM1;
        G.INDEX2 = G.BIMIN + 2;
    }
    rangesOfRows();
    G.MARKER1DRAGGED = false;
    G.UPALLOWED = false;
    showMarker(view.marker1, lower ? 1 : G.DATANUM1 - 1);
    view.marker1.toolEnabled = true;
    (lower ? G.LOWERLIMITB : G.UPPERLIMITB) = true;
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
    if (!G.FILELOADED) return;
    if (G.BASELINEB && G.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (G.BASELINEB) {
        say(msg::kBaselineSubtracted);
        return;
    }
    if (refusedWhileBusy(false)) return;
    endLimitOrResult();
    if (G.XAXISPOINTER == 2 && !G.MONOTONB) XXSET();
    G.MARKER1DRAGGED = false;
    G.MARKER2DRAGGED = false;
    G.STRAIGHTBASELINEB = false;
    G.CURVEDBASELINEB = false;
    G.SIGMOIDBASELINEB = false;
    // Set takes only a baseline whose two points were placed in this workflow.
    G.BASELINESETREADY = false;
    view.chooserShown = true;
    // A further baseline of the same measurement starts next to the previous one.
    if (G.NOBASELINESET) {
        G.INDEX1 = clampRow(G.BIMIN + 5);
        G.INDEX2 = G.INDEX1;
    }
}

void Workflow::chooseStraight() { startBaseline(kStraightKind); }
void Workflow::chooseCurved() { startBaseline(kCurvedKind); }

void Workflow::startBaseline(int kind)
{
    if (!G.FILELOADED || !view.chooserShown) return;
    if (G.BASELINEB) {
        say(msg::kBaselineSubtracted);
        return;
    }
    if (G.BASELINEINDEX1B || G.BASELINEINDEX2B) {
        say(msg::kFinishBaseline);
        return;
    }
    // STARTBASELINESET
    view.chooserShown = false;
    view.baselineSetEscShown = true;
    (kind == kCurvedKind    ? G.CURVEDBASELINEB
     : kind == kSigmoidKind ? G.SIGMOIDBASELINEB
                            : G.STRAIGHTBASELINEB) = true;
    // BASELINEINDEXES
    G.INDEX1 = clampRow(G.INDEX2 + 10);
    showMarker(view.marker1, G.INDEX1);
    view.marker1.toolEnabled = true;
    G.BASELINEINDEX1B = true;
    say(msg::kLowerBaselinePrompt);
    G.UPALLOWED = false;
    G.BASELINESETREADY = false;
    host_->focusChart();
}

void Workflow::chooserClosed() { view.chooserShown = false; }

void Workflow::setBaseline()
{
    if (!view.baselineSetEscShown) return;
    if (!G.BASELINESETREADY) {
        say(G.BASELINEINDEX1B ? msg::kSetNeedsPoint1 : msg::kSetNeedsPoint2);
        return;
    }
    Record before = capture("baseline", view.curveShown);
    const bool written =
        G.STRAIGHTBASELINEB  ? straightBaseline()
        : G.SIGMOIDBASELINEB ? sigmoidalBaselineOfMarkers(true).status ==
                                   SigmoidOutcome::Status::Converged
                             : G.CURVEDBASELINEB && curvedBaselineFinish();
    if (written) {
        G.NOBASELINESET = false;
        requestRedraw();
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
    G.BASELINEINDEX1B = false;
    G.BASELINEINDEX2B = false;
    G.CURVEDBASELINEB = false;
    G.STRAIGHTBASELINEB = false;
    G.SIGMOIDBASELINEB = false;
    say("");
}

// ---- Difference and filter ---------------------------------------------------------------

bool Workflow::DIFFERENCEP()
{
    if (G.BASELINEB) return true;
    if (G.MASS1 == 0) {
        host_->messageBox(msg::kMassZero);
        return false;
    }
    subtractBaseline();
    SETAXISLABELS();
    MINMAX();
    G.INDEX1 = G.BIMIN;
    G.INDEX2 = G.BIMIN;
    MINMAX();
    requestRedraw();
    return true;
}

void Workflow::differenceButton()
{
    if (G.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(true)) return;
    if (G.BASELINEB) {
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
    if (G.BASELINEB) return true;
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
    if (!G.FILELOADED) return;
    Record before = pending_ ? *pending_ : capture("filter", view.curveShown);
    before.step = "filter";
    FILTERP();
    rangesOfRows();
    requestRedraw();
    placeMarkersOnRows();
    commit(std::move(before));
    if (pending_) pending_->rows = capture(pending_->step, false).rows;
}

bool Workflow::saveAllowed()
{
    if (!G.FILELOADED) return false;
    if (G.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return false;
    }
    if (refusedWhileBusy(true)) return false;
    // A subtracted curve is written as it stands, and a pending step goes on; the
    // difference changes the chart under a pending step, which ends first.
    if (G.BASELINEB) return true;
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
    if (!G.FILELOADED) return;
    if (G.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    const bool room = kind == kArea    ? roomForArea()
                      : kind == kOnset ? roomForOnset()
                      : kind == kGlass ? roomForGlass()
                                       : roomForTmax();
    if (!room) {
        host_->messageBox(msg::kTablesFull);
        return;
    }
    endLimitOrResult();
    const char* const names[] = {"peak area", "onset", "peak temperature", "glass transition"};
    Record before = capture(names[kind], false);
    // The area and the onset work over time rows in x order; the peak temperature is read
    // at the marker's row, so a temperature axis may stay.
    if (kind != kTmax && G.XAXISPOINTER == 2 && !G.MONOTONB) XXSET();
    if (!G.BASELINEB) {
        if (!differenceStep(std::move(before))) return;
        before = capture(names[kind], false);
    }
    pending_ = std::move(before);
    // Marker 1 starts two rows right of where marker 2 last stood, kept on the data.
    G.INDEX1 = clampRow(G.INDEX2 + 2);
    if (kind != kTmax) {
        G.MARKER1DRAGGED = false;
        G.MARKER2DRAGGED = false;
    }
    showMarker(view.marker1, G.INDEX1);
    G.INTEGRATIONINDEX1B = true;
    const char* const prompts[] = {msg::kLowerIntegrationPrompt,
                                   msg::kLowerFittingPrompt,
                                   msg::kTmaxPrompt,
                                   msg::kLowerGlassPrompt};
    say(prompts[kind]);
    view.marker1.toolEnabled = true;
    G.UPALLOWED = false;
    (kind == kArea    ? G.AREAPROCB
     : kind == kOnset ? G.ONSETPROCB
     : kind == kGlass ? G.GLASSPROCB
                      : G.TMAXPROCB) = true;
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
    requestRedraw();
    if (s == EvalOutcome::Status::Stored && before) commit(std::move(*before));
}

// A result, with its calibrated value while a calibration is in force.
void Workflow::takeResult(ResultKind kind)
{
    const int extra = calibration_ ? 1 : 0;
    EvalOutcome outcome = kind == ResultKind::Area    ? areaResult(extra)
                          : kind == ResultKind::Onset ? onsetResult(extra)
                                                      : tmaxResult(extra);
    if (outcome.status == EvalOutcome::Status::Stored && calibration_) {
        // The area's peak: its row of largest |signal|, where most of its heat flows.
        if (kind == ResultKind::Area) {
            Result& area = G.results.back();
            area.peakRow = largestSignalRow(G.A1, area.marks[0], area.marks[1]);
            area.peakTemperature = G.TEMP1[area.peakRow];
            outcome.peakTemperature = area.peakTemperature;
        }
        outcome.message = appendCalibratedGroup(*calibration_, kind, outcome, runRate());
    }
    // The split and the fraction reached work on the last area stored.
    if (kind == ResultKind::Area && outcome.status == EvalOutcome::Status::Stored) {
        G.AREAROW1 = G.INDEX1;
        G.AREAROW2 = G.INDEX2;
    }
    takeResultOutcome(outcome);
}

double Workflow::runRate()
{
    if (!runRate_) {
        const std::size_t n = static_cast<std::size_t>(std::max(G.DATANUM1, 0));
        runRate_ = n >= 2 ? steadyRamp(std::span(G.T1.data() + 1, n), std::span(G.TEMP2.data() + 1, n)).rate * 60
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
    if (view.marker1.toolEnabled) G.UPALLOWED = true;
}

void Workflow::marker1DragStarted()
{
    if (!view.marker1.toolEnabled) return;
    G.UPALLOWED = true;
    G.MARKER1DRAGGED = true;
}

void Workflow::marker1Released(double position)
{
    if (!view.marker1.toolEnabled) return;
    if (position != view.marker1.position) markerDragged(1, position);
    // A release counts only after a real drag of marker 1 in this step.
    if (!G.UPALLOWED || !G.MARKER1DRAGGED) return;
    takeMarker1(markerRow(view.marker1));
}

void Workflow::markerReleasedKeepingStep(int marker, double position)
{
    WorkflowView::Marker& m = marker == 2 ? view.marker2 : view.marker1;
    if (!m.toolEnabled) return;
    const bool dragged = marker == 2 ? G.MARKER2DRAGGED : G.UPALLOWED && G.MARKER1DRAGGED;
    if (!dragged) {
        (marker == 2 ? marker2Released(position) : marker1Released(position));
        return;
    }
    showMarker(m, GETMARKER(position));
    // The drag is over; Enter or a further drag ends the step.
    G.UPALLOWED = false;
    if (marker == 1) G.MARKER1DRAGGED = false;
    else G.MARKER2DRAGGED = false;
}

// Marker 1's step takes `row`, as its release does.
void Workflow::takeMarker1(int32_t row)
{
    G.LINEINDEX = row;
    if (G.LOWERLIMITB || G.UPPERLIMITB) {
        const bool lower = G.LOWERLIMITB;
        (lower ? G.BIMIN : G.BIMAX) = G.LINEINDEX;
        G.LOWERLIMITB = G.UPPERLIMITB = false;
        rangesOfRows();
        hideMarker(view.marker1);
        G.MARKER1DRAGGED = false;
        say("");
        std::optional<Record> before = std::move(pending_);
        pending_.reset();
        if (before) commit(std::move(*before));
    } else if (G.TMAXPROCB) {
        hideMarker(view.marker1);
        G.TMAXPROCB = false;
        G.INDEX1 = G.LINEINDEX;
        G.INTEGRATIONINDEX1B = false;
        G.MARKER1DRAGGED = false;
        takeResult(ResultKind::PeakTemperature);
    } else if (G.SPLITPROCB) {
        takeSplitMarker(G.LINEINDEX);
    } else if (G.BASELINEINDEX1B || G.INTEGRATIONINDEX1B) {
        G.INDEX1 = G.LINEINDEX;
        G.INDEX2 = G.INDEX1 + 5;
        G.MARKER1DRAGGED = false;
        // Tested against DATANUM1, so INDEX2 = DATANUM1 stays.
        if (G.INDEX2 > G.DATANUM1) G.INDEX2 = G.DATANUM1 - 1;
        G.INDEX2 = clampRow(G.INDEX2);
        view.marker1.toolEnabled = false;
        showMarker(view.marker1, G.INDEX1);   // fixed on its row
        showMarker(view.marker2, G.INDEX2);
        if (G.BASELINEINDEX1B) {
            say(msg::kUpperBaselinePrompt);
            G.BASELINEINDEX1B = false;
            G.BASELINEINDEX2B = true;
        }
        if (G.INTEGRATIONINDEX1B) {
            if (G.AREAPROCB) say(msg::kUpperIntegrationPrompt);
            if (G.ONSETPROCB) say(msg::kUpperFittingPrompt);
            if (G.GLASSPROCB) say(msg::kUpperGlassPrompt);
            G.INTEGRATIONINDEX1B = false;
            G.INTEGRATIONINDEX2B = true;
        }
        G.UPALLOWED = false;
        G.MARKER2DRAGGED = false;
        view.marker2.toolEnabled = true;
    } else {
        view.marker1.toolEnabled = false;
    }
}

void Workflow::marker2DragStarted()
{
    if (view.marker2.toolEnabled) G.MARKER2DRAGGED = true;
}

void Workflow::marker2Dragged()
{
    if (view.marker2.toolEnabled) G.UPALLOWED = true;
}

void Workflow::marker2Released(double position)
{
    if (!view.marker2.toolEnabled) return;
    if (position != view.marker2.position) markerDragged(2, position);
    if (!G.MARKER2DRAGGED) return;
    takeMarker2(markerRow(view.marker2));
}

void Workflow::takeMarker2(int32_t row)
{
    G.INDEX2 = row;
    view.marker2.toolEnabled = false;
    showMarker(view.marker2, G.INDEX2);   // fixed on its row
    if (G.BASELINEINDEX2B && G.STRAIGHTBASELINEB) {
        if (G.INDEX2 == G.INDEX1) {
            // A line through one point is no baseline: marker 2 stays to be moved.
            say(msg::kOneRow);
            view.marker2.toolEnabled = true;
            G.MARKER2DRAGGED = false;
            return;
        }
        G.BASELINESETREADY = true;
        say(msg::kPressSet);
    } else if (G.BASELINEINDEX2B && G.CURVEDBASELINEB) {
        say("");
        if (!curvedBaseline()) {
            say(msg::kCurveTooShort);
            view.marker2.toolEnabled = true;
            G.MARKER2DRAGGED = false;
            return;
        }
        view.curveShown = true;
        view.handleToolEnabled = true;
        requestRedraw();
        G.BASELINESETREADY = true;
        say(msg::kBendCurve);
    } else if (G.BASELINEINDEX2B && G.SIGMOIDBASELINEB) {
        takeSigmoidMarker2();
    } else if (G.INTEGRATIONINDEX2B && G.AREAPROCB) {
        takeResult(ResultKind::Area);
    } else if (G.INTEGRATIONINDEX2B && G.ONSETPROCB) {
        takeResult(ResultKind::Onset);
    } else if (G.INTEGRATIONINDEX2B && G.GLASSPROCB) {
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
    const int32_t from = m->row > 0 ? m->row : GETMARKER(std::clamp(m->position, 0.0, 1.0));
    if (const std::optional<MarkerStep> step = stepMarkerFromRow(from, rows))
        showMarker(*m, step->row);
    return true;
}

bool Workflow::markerToEnd(bool last)
{
    WorkflowView::Marker* m = markerForKeys();
    if (!m) return false;
    if (const std::optional<MarkerStep> at = last ? lastMarkerRow() : firstMarkerRow())
        showMarker(*m, at->row);
    return true;
}

bool Workflow::markerToValue(double x)
{
    WorkflowView::Marker* m = markerForKeys();
    if (!m) return false;
    if (const std::optional<MarkerStep> at = nearestMarkerRow(x)) showMarker(*m, at->row);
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
    G.TEXTXPOS = xc;
    G.TEXTYPOS = yc;
}

// ---- Text Out ----------------------------------------------------------------------------

void Workflow::textOutButton()
{
    if (!G.FILELOADED || textOutRunning()) return;
    if (G.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    if (G.TEXTSP == 0) {
        say(msg::kNoResults);
        return;
    }
    endLimitOrResult();
    host_->hidePlacedCaptions();
    view.textOutSetEscShown = true;
    view.captionShown = true;
    view.captionToolEnabled = true;
    say(msg::kTextOutPrompt);
    G.TEXTINDEX = 0;
    G.TEXTSPINDEX = 1;
    NEXTTEXT();
    host_->focusChart();
}

void Workflow::NEXTTEXT()
{
    G.TEXTINDEX += 1;
    // Two-caption groups have no captions 3 and 4.
    if (G.TEXTINDEX == 3 && G.TEXTS[G.TEXTSPINDEX].STR[3].empty()) G.TEXTINDEX = 5;
    // A calibrated group with a warning has three.
    if (G.TEXTINDEX == 4 && G.TEXTS[G.TEXTSPINDEX].STR[4].empty()) G.TEXTINDEX = 5;
    if (G.TEXTINDEX > 4) {
        G.TEXTINDEX = 1;
        G.TEXTSPINDEX += 1;
    }
    if (G.TEXTSPINDEX > G.TEXTSP) {
        CLEARTEXTOUTSET();
        return;
    }
    // The caption starts at its stored place.
    const TEXTSTYPE& group = G.TEXTS[G.TEXTSPINDEX];
    G.TEXTYPOS = Q2_01(group.Y[G.TEXTINDEX]);
    G.TEXTXPOS = rowXc(group.INDEX[G.TEXTINDEX]);
}

void Workflow::setCaption()
{
    if (!textOutRunning()) return;
    Record before = capture("caption placed", false);
    TEXTSTYPE& group = G.TEXTS[G.TEXTSPINDEX];
    // The caption snaps to the row at its x; its height is kept in dT units.
    group.INDEX[G.TEXTINDEX] = GETMARKER(G.TEXTXPOS);
    group.Y[G.TEXTINDEX] = T01_Q(G.TEXTYPOS);
    group.B[G.TEXTINDEX] = true;
    host_->captionPlaced(G.TEXTSPINDEX, G.TEXTINDEX);
    NEXTTEXT();
    commit(std::move(before));
}

void Workflow::escCaption()
{
    if (!textOutRunning()) return;
    Record before = capture("caption dismissed", false);
    // Text and position stay in the table; only the caption is no longer shown.
    G.TEXTS[G.TEXTSPINDEX].B[G.TEXTINDEX] = false;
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
    if (G.BASELINEINDEX1B || G.BASELINEINDEX2B) {
        say(msg::kFinishBaseline);
        return;
    }
    if (textOutRunning()) {
        say(msg::kFinishTextOut);
        return;
    }
    if (limitPending() || resultPending() || G.INTEGRATIONINDEX1B || G.INTEGRATIONINDEX2B) {
        say(msg::kFinishMarkerStep);
        return;
    }
    XXSET();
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
        requestRedraw();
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
    G.INDEX1 = clampRow(G.INDEX1);
    G.INDEX2 = clampRow(G.INDEX2);
    undo_.clear();
    redo_.clear();
    pending_.reset();
}

void Workflow::runLoaded(const Run& run)
{
    RESETPARAM();
    activate(run);
    // A saved evaluation's results, as the codec reads them from its caption groups.
    if (run.source == Run::Source::SavedEvaluation) {
        G.results = decodeRun(run);
        G.results.resize(static_cast<std::size_t>(std::clamp<int32_t>(G.TEXTSP, 0, kTableSize)));
    }
    measurementLoaded();
    G.BIMIN = 1;
    G.BIMAX = G.DATANUM1;
    G.BASELINEB = run.source == Run::Source::SavedEvaluation;
    SETAXISLABELS();
    G.FILELOADED = true;
    // The range edits limit each other with the previous curve's ranges: the first pass
    // can leave a bound clamped, the second applies it under the new limits.
    MINMAX();
    MINMAX();
    MONOTONTEMP();
    requestRedraw();
    noteEvaluationSafe();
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
    r.state = G;
    r.view = view;
    const auto keep = [&](X_VECTOR SharedState::*column, int32_t first, int32_t last) {
        if (last >= first) r.rows.push_back(rowsNow(column, first, last - first + 1));
    };
    keep(&SharedState::A1, 1, G.DATANUM1);
    keep(&SharedState::A2, 1, G.DATANUM1);
    if (withCurve) keep(&SharedState::BY, G.BINDEX1, G.BINDEX2);
    return r;
}

// `count` rows of `column` from row `first`, as they stand now.
Workflow::Record::Rows Workflow::rowsNow(X_VECTOR SharedState::*column, int32_t first,
                                         std::size_t count)
{
    const X_VECTOR& c = G.*column;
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
        const X_VECTOR& now = G.*r.column;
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
    static_cast<EvaluationState&>(G) = record.state;
    for (const auto& r : record.rows)
        std::copy(r.values.begin(), r.values.end(), (G.*r.column).begin() + r.first);
    view = record.view;
    rangesRestored();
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
