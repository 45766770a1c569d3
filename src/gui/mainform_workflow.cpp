// The main window's side of the workflow: the chart's drag events forwarded to it, and
// what the workflow asks of the window (a message box, the keyboard for the chart).
#include "core/model/state.h"
#include "gui/mainform.h"
#include "gui/platform.h"

void TmainForm::forward(void (Workflow::*action)())
{
    (workflow.*action)();
    render();
}

void TmainForm::markerDragged(int marker, double xc)
{
    // The chart moves the line to xc after this event, as the workflow now holds it.
    workflow.markerDragged(marker, xc);
    render();
}

void TmainForm::markerReleased(int marker)
{
    const double xc = marker == 2 ? workflow.view.marker2.position : workflow.view.marker1.position;
    if (Chart1->mouseModifiers() & Qt::ShiftModifier) {
        workflow.markerReleasedKeepingStep(marker, xc);
    } else if (marker == 2) {
        workflow.marker2Released(xc);
    } else {
        workflow.marker1Released(xc);
    }
    render();
}

void TmainForm::messageBox(const std::string& text) { platform.message(this, text); }

// The main window is made active as well: after the baseline chooser hides, no window may
// hold the keyboard, and the Esc key and the marker keys must reach the chart.
void TmainForm::focusChart()
{
    activateWindow();
    Chart1->setFocus(Qt::OtherFocusReason);
}
