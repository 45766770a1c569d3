// The main window's side of the workflow: events forwarded to it, its view shown on the
// chart and the buttons, what it asks of the window, and the window-wide keys.
#include <QLabel>

#include "app/mainform.h"
#include "app/platform.h"
#include "app/state.h"
#include "app/widgets.h"
#include "baseline/baselineform.h"
#include "chart/scale.h"
#include "files/prepare.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;  // colours are 0x00BBGGRR

}  // namespace

void TmainForm::forward(void (Workflow::*action)())
{
    workflow.view.marker1.position = marker1ConstantLine->Position;
    workflow.view.marker2.position = marker2ConstantLine->Position;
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
