// The evaluation workflow: the state it works on, what is pending, the markers it shows,
// the limit steps, the view switch, the Esc key and the load that starts it anew. The
// baselines, the results with Text Out, the marker events and the history have files of
// their own (workflow_*.cpp).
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
    return view.chooserShown || view.baselineSetEscShown || ev.step.isBaseline();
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
        const bool choosing = view.chooserShown && !ev.step.isBaseline();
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
    ev.step = WorkflowStep::limit(lower);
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

// The release of marker 1 ends a limit step: the evaluated range and the ranges shown.
void Workflow::takeLimit(bool lower)
{
    (lower ? ev.BIMIN : ev.BIMAX) = ev.LINEINDEX;
    ev.step = {};
    rangesOfRows(ev);
    hideMarker(view.marker1);
    ev.MARKER1DRAGGED = false;
    say("");
    std::optional<Record> before = std::move(pending_);
    pending_.reset();
    if (before) commit(std::move(*before));
}

// ---- The view switch and the keys --------------------------------------------------------

void Workflow::xAxisButton()
{
    // A marker or caption stands at a chart position of the view it was placed in.
    if (ev.step.isBaseline()) {
        say(msg::kFinishBaseline);
        return;
    }
    if (textOutRunning()) {
        say(msg::kFinishTextOut);
        return;
    }
    if (limitPending() || resultPending()) {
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
    if (ev.step.isTextOut()) ev.step = {};  // its Set and Esc are gone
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
