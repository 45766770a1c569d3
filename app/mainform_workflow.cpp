// The main window's side of the workflow: events forwarded to it, its view shown on the
// chart and the buttons, what it asks of the window, and the window-wide keys.
#include <QLabel>

#include <algorithm>

#include "app/mainform.h"
#include "app/platform.h"
#include "app/state.h"
#include "app/widgets.h"
#include "baseline/baseline.h"
#include "baseline/baselineform.h"
#include "chart/scale.h"
#include "files/prepare.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;  // colours are 0x00BBGGRR

}  // namespace

void TmainForm::syncMarkerPositions()
{
    workflow.view.marker1.position = marker1ConstantLine->Position;
    workflow.view.marker2.position = marker2ConstantLine->Position;
}

void TmainForm::forward(void (Workflow::*action)())
{
    syncMarkerPositions();
    (workflow.*action)();
    renderWorkflow();
}

void TmainForm::renderWorkflow()
{
    const WorkflowView& v = workflow.view;
    marker1ConstantLine->Active = v.marker1.shown;
    marker1ConstantLine->Position = v.marker1.position;
    marker1DataPointDragTool->Enabled = v.marker1.toolEnabled;
    marker2ConstantLine->Active = v.marker2.shown;
    marker2ConstantLine->Position = v.marker2.position;
    marker2DataPointDragTool->Enabled = v.marker2.toolEnabled;

    CurvedbaselineLineSeries->Active = v.curveShown;
    curvedbaselinedraggLineSeries->Active = v.curveShown;
    CurvedbaselinedirectionLineSeries1->Active = v.curveShown;
    CurvedbaselinedirectionLineSeries2->Active = v.curveShown;
    CurvedbaselineDataPointDragTool->Enabled = v.handleToolEnabled;
    if (baseline && baseline->isVisible() != v.chooserShown) baseline->setVisible(v.chooserShown);

    Baselinebutton->setVisible(!v.baselineSetEscShown);
    SetBaselinebutton->setVisible(v.baselineSetEscShown);
    EscBaselinebutton->setVisible(v.baselineSetEscShown);
    Textoutbutton->setVisible(!v.textOutSetEscShown);
    SetTextoutbutton->setVisible(v.textOutSetEscShown);
    EscTextoutbutton->setVisible(v.textOutSetEscShown);

    Text1LineSeries->Active = v.captionShown;
    TextDataPointDragTool->Enabled = v.captionToolEnabled;
    drawCaptionBeingPlaced();
    if (!v.curveShown) keyHandle_ = 1;
    showMarkerReadout();
    Chart1->changed();
}

// ---- Keys on the chart and the marker readout ---------------------------------------------

bool TmainForm::chartKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const int by = modifiers & Qt::ShiftModifier ? 10 : 1;
    const int sideways = key == Qt::Key_Left ? -by : key == Qt::Key_Right ? by : 0;
    const int upwards = key == Qt::Key_Up ? by : key == Qt::Key_Down ? -by : 0;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const WorkflowView& v = workflow.view;
    if (const int marker = workflow.markerBeingPlaced()) {
        if (!sideways && !enter) return false;
        syncMarkerPositions();
        if (sideways) {
            workflow.markerKeyStep(sideways);
            readoutMarker_ = marker;
        } else {
            workflow.markerEnterKey();
        }
        renderWorkflow();
        return true;
    }
    if (v.handleToolEnabled && curvedbaselinedraggLineSeries->Count() == 3) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            keyHandle_ = (keyHandle_ + (key == Qt::Key_Tab ? 1 : 2)) % 3;
            BASELINEREDRAW();
            Chart1->changed();
            return true;
        }
        if (!sideways && !upwards) return false;
        moveHandleByKey(sideways, upwards);
        return true;
    }
    if (v.captionToolEnabled && (sideways || upwards)) {
        moveCaptionByKey(sideways, upwards);
        return true;
    }
    return false;
}

void TmainForm::moveHandleByKey(int rows, int pixelsUp)
{
    // As a drag of the handle to its new place followed by its release: the curve is
    // recomputed from the moved handle at once, then the handles return to their rows.
    auto* handles = curvedbaselinedraggLineSeries;
    const int32_t handleRows[3] = {G.X0DRAG, G.X1DRAG, G.X2DRAG};
    const int k = keyHandle_;
    double x = handles->GetXValue(k);
    if (rows != 0) x = rowXc(clampRow(handleRows[k] + rows));
    const double y = std::clamp(handles->GetYValue(k) + pixelsUp / Chart1->plotRect().height(), 0.0, 1.0);
    handles->SetXValue(k, x);
    handles->SetYValue(k, y);
    CurvedbaselineDataPointDragToolDrag();
    CurvedbaselineDataPointDragToolAfterMouseUp();
    Chart1->changed();
}

void TmainForm::moveCaptionByKey(int rows, int pixelsUp)
{
    // Sideways through the rows that Set can take the caption to.
    double xc = G.TEXTXPOS;
    if (rows != 0) {
        if (const std::optional<MarkerStep> step = stepMarker(xc, rows)) xc = step->position;
    }
    const double yc = std::clamp(G.TEXTYPOS + pixelsUp / Chart1->plotRect().height(), 0.0, 1.0);
    workflow.captionDragged(xc, yc);
    drawCaptionBeingPlaced();
    Chart1->changed();
}

void TmainForm::markerDragged(int marker, double xc)
{
    // The chart moves the line to xc after this event; the readout shows where it goes.
    (marker == 1 ? marker1ConstantLine : marker2ConstantLine)->Position = xc;
    readoutMarker_ = marker;
    showMarkerReadout();
}

void TmainForm::showMarkerReadout()
{
    const WorkflowView& v = workflow.view;
    const bool placing = (readoutMarker_ == 1 && v.marker1.shown && v.marker1.toolEnabled) ||
                         (readoutMarker_ == 2 && v.marker2.shown && v.marker2.toolEnabled);
    if (!placing) {
        readoutMarker_ = 0;
        markerReadoutBox->Active = false;
        return;
    }
    const double xc = (readoutMarker_ == 1 ? marker1ConstantLine : marker2ConstantLine)->Position;
    markerReadoutBox->Active = true;
    markerReadoutBox->x = xc;
    markerReadoutBox->text = markerReadout(GETMARKER(xc));
    Chart1->changed();
}

void TmainForm::drawCaptionBeingPlaced()
{
    Text1LineSeries->Clear();
    if (!workflow.view.captionShown) return;
    if (G.TEXTSPINDEX < 1 || G.TEXTSPINDEX > G.TEXTSP || G.TEXTINDEX < 1 || G.TEXTINDEX > 4)
        return;
    Text1LineSeries->Add(G.TEXTXPOS, G.TEXTYPOS, G.TEXTS[G.TEXTSPINDEX].STR[G.TEXTINDEX], kRed);
}

void TmainForm::messageBox(const std::string& text) { platform.message(this, text); }

void TmainForm::rangesRestored()
{
    // The ranges in G are put into force through the edits, as MINMAX does. The partner
    // edits limit each other with the ranges shown before: the first pass can leave a
    // bound clamped, the second applies it under the new limits.
    const Ranges wanted{G.TIMEMIN, G.TIMEMAX, G.QMIN, G.QMAX, G.TEMPMIN, G.TEMPMAX, true};
    RedrawBatch batch(*this);
    applyRangeEdits(wanted);
    applyRangeEdits(wanted);
    SETAXISLABELS();
    SETXAXIS();
    SETYAXIS();
    SETDRAW();
    REDRAW();
}

void TmainForm::focusChart() { Chart1->setFocus(Qt::OtherFocusReason); }

void TmainForm::escapeKeyPressed() { forward(&Workflow::escapeKey); }
void TmainForm::undoKeyPressed() { forward(&Workflow::undo); }
void TmainForm::redoKeyPressed() { forward(&Workflow::redo); }
