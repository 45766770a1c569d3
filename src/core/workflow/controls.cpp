// What the main window's controls change outside the steps: the range edits, the dT zoom,
// the vertical axis, the handles of the curved baseline, and what a save and a redraw
// leave behind. None of it is a step of the history.
#include "core/workflow/activeevaluation.h"
#include "core/workflow/ranges.h"
#include "core/workflow/unsaved.h"
#include "core/workflow/workflow.h"

void Workflow::enterRange(RangeBound bound, double value)
{
    switch (bound) {
    case RangeBound::TimeMin: SETTIMEMIN(ev, value); break;
    case RangeBound::TimeMax: SETTIMEMAX(ev, value); break;
    case RangeBound::TempMin: SETTEMPMIN(ev, value); break;
    case RangeBound::TempMax: SETTEMPMAX(ev, value); break;
    case RangeBound::QMin: SETQMIN(ev, value); break;
    case RangeBound::QMax: SETQMAX(ev, value); break;
    }
}

void Workflow::zoomDT(DTZoom zoom, double qmin, double qmax) { ::zoomDT(ev, zoom, qmin, qmax); }

bool Workflow::switchYAxis() { return ::switchYAxis(ev); }

void Workflow::initRanges() { ::initRanges(ev); }

void Workflow::curvedBaselineDrag(double p0x, double p0y, double p1x, double p1y, double p2x,
                                  double p2y)
{
    ::curvedBaselineDrag(ev, p0x, p0y, p1x, p1y, p2x, p2y);
}

void Workflow::evaluationSaved() { noteEvaluationSafe(ev); }

void Workflow::redrawDone() { ev.CHARTVIEW.redrawDue = false; }
