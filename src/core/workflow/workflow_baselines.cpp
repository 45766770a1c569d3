// The baseline steps of the workflow: the chooser, the two points of each kind, Set and
// Esc, and the difference and the Filter.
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
    // Set takes only a baseline whose two points were placed in this workflow.
    ev.step = {};
    view.chooserShown = true;
    // A further baseline of the same measurement starts next to the previous one.
    if (ev.NOBASELINESET) {
        ev.INDEX1 = clampRow(ev, ev.BIMIN + 5);
        ev.INDEX2 = ev.INDEX1;
    }
}

void Workflow::chooseStraight() { startBaseline(BaselineKind::Straight); }
void Workflow::chooseCurved() { startBaseline(BaselineKind::Curved); }

void Workflow::startBaseline(BaselineKind kind)
{
    if (!ev.FILELOADED || !view.chooserShown) return;
    if (ev.BASELINEB) {
        say(msg::kBaselineSubtracted);
        return;
    }
    if (ev.step.isBaseline()) {
        say(msg::kFinishBaseline);
        return;
    }
    // STARTBASELINESET
    view.chooserShown = false;
    view.baselineSetEscShown = true;
    ev.step = WorkflowStep::baselineStep(kind);
    // BASELINEINDEXES
    ev.INDEX1 = clampRow(ev, ev.INDEX2 + 10);
    showMarker(view.marker1, ev.INDEX1);
    view.marker1.toolEnabled = true;
    say(msg::kLowerBaselinePrompt);
    ev.UPALLOWED = false;
    host_->focusChart();
}

void Workflow::chooserClosed() { view.chooserShown = false; }

void Workflow::setBaseline()
{
    if (!view.baselineSetEscShown) return;
    if (!ev.step.BASELINESETREADY()) {
        say(ev.step.BASELINEINDEX1B() ? msg::kSetNeedsPoint1 : msg::kSetNeedsPoint2);
        return;
    }
    Record before = capture("baseline", view.curveShown);
    bool written = false;
    switch (ev.step.baseline) {
    case BaselineKind::Straight: written = straightBaseline(ev); break;
    case BaselineKind::Sigmoid:
        written = sigmoidalBaselineOfMarkers(ev, true).status == SigmoidOutcome::Status::Converged;
        break;
    case BaselineKind::Curved: written = curvedBaselineFinish(ev); break;
    }
    if (written) {
        ev.NOBASELINESET = false;
        noteBaselineTaken();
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
    if (ev.step.isBaseline()) ev.step = {};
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
    noteFilterTaken();
    rangesOfRows(ev);
    requestRedraw(ev);
    placeMarkersOnRows();
    commit(std::move(before));
    if (pending_) {
        pending_->rows = capture(pending_->step, false).rows;
        pending_->state.taken = ev.taken;
    }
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

// A refused second point: marker 2 stays to be moved.
void Workflow::keepMarker2(const char* why)
{
    say(why);
    view.marker2.toolEnabled = true;
    ev.MARKER2DRAGGED = false;
}

void Workflow::takeStraightMarker2()
{
    // A line through one point is no baseline.
    if (ev.INDEX2 == ev.INDEX1) {
        keepMarker2(msg::kOneRow);
        return;
    }
    ev.step.point = WorkflowStep::Point::Ready;
    say(msg::kPressSet);
}

void Workflow::takeCurvedMarker2()
{
    say("");
    if (!curvedBaseline(ev)) {
        keepMarker2(msg::kCurveTooShort);
        return;
    }
    noteCurveHandles();
    view.curveShown = true;
    view.handleToolEnabled = true;
    requestRedraw(ev);
    ev.step.point = WorkflowStep::Point::Ready;
    say(msg::kBendCurve);
}
