// The marker workflow's buttons and drag events of the main window, forwarded to the
// workflow; the curved-baseline preview and its handles; Difference and Filter.
#include "core/analysis/baseline.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "gui/mainform.h"
#include "gui/widgets.h"

void TmainForm::LowerlimitbuttonClick() { forward(&Workflow::lowerLimit); }
void TmainForm::UpperlimitbuttonClick() { forward(&Workflow::upperLimit); }
void TmainForm::BaselinebuttonClick() { forward(&Workflow::baselineButton); }
void TmainForm::StraightBaselinebuttonClick() { forward(&Workflow::chooseStraight); }
void TmainForm::curvedBaselinebuttonClick() { forward(&Workflow::chooseCurved); }
void TmainForm::SigmoidalBaselinebuttonClick() { forward(&Workflow::chooseSigmoidal); }
void TmainForm::SetBaselinebuttonClick() { forward(&Workflow::setBaseline); }
void TmainForm::EscBaselinebuttonClick() { forward(&Workflow::escBaseline); }

void TmainForm::marker1DataPointDragToolAfterMouseDown() { workflow.marker1Pressed(); }
void TmainForm::marker1DataPointDragToolDragStart() { workflow.marker1DragStarted(); }
void TmainForm::marker1DataPointDragToolDrag() {}

void TmainForm::marker1DataPointDragToolAfterMouseUp() { markerReleased(1); }

void TmainForm::marker2DataPointDragToolDragStart() { workflow.marker2DragStarted(); }

void TmainForm::marker2DataPointDragToolDrag(chart::DragTool& sender)
{
    if (&sender == marker2DataPointDragTool) workflow.marker2Dragged();
}

void TmainForm::marker2DataPointDragToolAfterMouseUp() { markerReleased(2); }

void TmainForm::DRAWCURVEDBASELINE()
{
    auto* s = CurvedbaselineLineSeries;
    s->Clear();
    if (s->Active) {
        for (int32_t i = ev.BINDEX1; i <= ev.BINDEX2; ++i) s->Add(rowXc(ev, i), Q2_01(ev, ev.BY[i]));
    }
    Chart1->changed();
}

void TmainForm::BASELINEREDRAW()
{
    auto* handles = curvedbaselinedraggLineSeries;
    auto* dir1 = CurvedbaselinedirectionLineSeries1;
    auto* dir2 = CurvedbaselinedirectionLineSeries2;
    dir1->Clear();
    dir2->Clear();
    handles->Clear();
    DRAWCURVEDBASELINE();
    if (!handles->Active) return;
    dir1->Active = true;
    dir2->Active = true;
    // The handle that the keys move is red.
    const auto colour = [this](int k) { return k == keyHandle() ? 0x0000FFu : chart::kSeriesColor; };
    handles->Add(rowXc(ev, ev.X0DRAG), Q2_01(ev, ev.Y0DRAG), {}, colour(0));
    handles->Add(rowXc(ev, ev.X1DRAG), Q2_01(ev, ev.Y1DRAG), {}, colour(1));
    handles->Add(rowXc(ev, ev.X2DRAG), Q2_01(ev, ev.Y2DRAG), {}, colour(2));
    dir1->Add(rowXc(ev, ev.BINDEX1), Q2_01(ev, ev.A1[ev.BINDEX1]));
    dir1->Add(rowXc(ev, ev.X0DRAG), Q2_01(ev, ev.Y0DRAG));
    dir2->Add(rowXc(ev, ev.BINDEX2), Q2_01(ev, ev.A1[ev.BINDEX2]));
    dir2->Add(rowXc(ev, ev.X2DRAG), Q2_01(ev, ev.Y2DRAG));
}

void TmainForm::CurvedbaselineDataPointDragToolDrag()
{
    // Raised before the chart moves the grabbed handle: the handle points read here are
    // those of the previous event, so the curve follows the pointer one event behind.
    const auto* handles = curvedbaselinedraggLineSeries;
    if (handles->Count() < 3) return;
    const double p0x = handles->GetXValue(0), p0y = handles->GetYValue(0);
    const double p1x = handles->GetXValue(1), p1y = handles->GetYValue(1);
    const double p2x = handles->GetXValue(2), p2y = handles->GetYValue(2);
    if (CurvedbaselinedirectionLineSeries1->Count() > 1) {
        CurvedbaselinedirectionLineSeries1->SetXValue(1, p0x);
        CurvedbaselinedirectionLineSeries1->SetYValue(1, p0y);
    }
    if (CurvedbaselinedirectionLineSeries2->Count() > 1) {
        CurvedbaselinedirectionLineSeries2->SetXValue(1, p2x);
        CurvedbaselinedirectionLineSeries2->SetYValue(1, p2y);
    }
    workflow.curvedBaselineDrag(p0x, p0y, p1x, p1y, p2x, p2y);
    CurvedbaselineLineSeries->Active = workflow.view.curveShown;
    DRAWCURVEDBASELINE();
}

void TmainForm::CurvedbaselineDataPointDragToolAfterMouseUp()
{
    // The outer handles return to their rows on the new tangents, the middle one to its
    // row at the dragged value.
    BASELINEREDRAW();
}

void TmainForm::CurvedbaselineDataPointDragToolAfterMouseDown() {}

bool TmainForm::DIFFERENCEP()
{
    const bool applied = workflow.DIFFERENCEP();
    render();
    return applied;
}

void TmainForm::DiferencebuttonClick() { forward(&Workflow::differenceButton); }
void TmainForm::FilterbuttonClick() { forward(&Workflow::filterButton); }
