// The marker events of the workflow: presses, drags and releases of the two markers, each
// release one dispatch on the step, and the keys that move the marker being placed.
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

// Marker 1's step takes `row`, as its release does: one dispatch on the step.
void Workflow::takeMarker1(int32_t row)
{
    ev.LINEINDEX = row;
    const WorkflowStep step = ev.step;
    switch (step.kind) {
    case WorkflowStep::Kind::LowerLimit:
    case WorkflowStep::Kind::UpperLimit:
        takeLimit(step.kind == WorkflowStep::Kind::LowerLimit);
        return;
    case WorkflowStep::Kind::Result:
        if (step.result == ResultStep::PeakTemperature) {
            hideMarker(view.marker1);
            ev.step = {};
            ev.INDEX1 = ev.LINEINDEX;
            ev.MARKER1DRAGGED = false;
            takeResult(ResultKind::PeakTemperature);
            return;
        }
        if (step.result == ResultStep::Split) {
            takeSplitMarker(ev.LINEINDEX);
            return;
        }
        if (step.result == ResultStep::OitSwitch) {
            takeOitSwitch(ev.LINEINDEX);
            return;
        }
        if (step.point == WorkflowStep::Point::First) {
            takeFirstPoint();
            return;
        }
        break;
    case WorkflowStep::Kind::Baseline:
        if (step.point == WorkflowStep::Point::First) {
            takeFirstPoint();
            return;
        }
        break;
    case WorkflowStep::Kind::Idle:
    case WorkflowStep::Kind::TextOut:
        break;
    }
    view.marker1.toolEnabled = false;
}

// The first point of a baseline or of a two-marker result is taken: marker 1 stays on its
// row and marker 2 starts five rows to the right.
void Workflow::takeFirstPoint()
{
    ev.INDEX1 = ev.LINEINDEX;
    ev.INDEX2 = ev.INDEX1 + 5;
    ev.MARKER1DRAGGED = false;
    // Tested against DATANUM1, so INDEX2 = DATANUM1 stays.
    if (ev.INDEX2 > ev.DATANUM1) ev.INDEX2 = ev.DATANUM1 - 1;
    ev.INDEX2 = clampRow(ev, ev.INDEX2);
    view.marker1.toolEnabled = false;
    showMarker(view.marker1, ev.INDEX1);   // fixed on its row
    showMarker(view.marker2, ev.INDEX2);
    if (ev.step.isBaseline()) {
        say(msg::kUpperBaselinePrompt);
    } else {
        switch (ev.step.result) {
        case ResultStep::Area: say(msg::kUpperIntegrationPrompt); break;
        case ResultStep::Onset: say(msg::kUpperFittingPrompt); break;
        case ResultStep::Glass: say(msg::kUpperGlassPrompt); break;
        case ResultStep::Oit: say(msg::kUpperOitPrompt); break;
        case ResultStep::PeakTemperature:
        case ResultStep::Split:
        case ResultStep::OitSwitch: break;
        }
    }
    ev.step.point = WorkflowStep::Point::Second;
    ev.UPALLOWED = false;
    ev.MARKER2DRAGGED = false;
    view.marker2.toolEnabled = true;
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

// Marker 2's step takes `row`, as its release does: one dispatch on the step.
void Workflow::takeMarker2(int32_t row)
{
    ev.INDEX2 = row;
    view.marker2.toolEnabled = false;
    showMarker(view.marker2, ev.INDEX2);   // fixed on its row
    const WorkflowStep step = ev.step;
    if (step.BASELINEINDEX2B()) {
        switch (step.baseline) {
        case BaselineKind::Straight: takeStraightMarker2(); break;
        case BaselineKind::Curved: takeCurvedMarker2(); break;
        case BaselineKind::Sigmoid: takeSigmoidMarker2(); break;
        }
    } else if (step.INTEGRATIONINDEX2B()) {
        switch (step.result) {
        case ResultStep::Area: takeResult(ResultKind::Area); break;
        case ResultStep::Onset: takeResult(ResultKind::Onset); break;
        case ResultStep::Glass: takeGlassMarker2(); break;
        case ResultStep::Oit: takeOitMarker2(); break;
        case ResultStep::PeakTemperature:
        case ResultStep::Split:
        case ResultStep::OitSwitch: break;
        }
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
