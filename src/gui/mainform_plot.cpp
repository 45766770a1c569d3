// The ranges, axes and series as the core decided them, shown on the chart and the range
// edits, and the rebuilding of the data series from the shared state.
#include <cmath>

#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/model/vectorstate.h"
#include "core/workflow/ranges.h"
#include "gui/baselineform.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/widgets.h"

// The edits hold what the core decided; what is typed or stepped there goes to the core.
void TmainForm::enterRange(double value, void (*routine)(double))
{
    routine(value);
    render();
}

void TmainForm::SETTIMEMIN() { enterRange(TimeminEdit->Value(), ::SETTIMEMIN); }
void TmainForm::SETTIMEMAX() { enterRange(TimemaxEdit->Value(), ::SETTIMEMAX); }
void TmainForm::SETTEMPMIN() { enterRange(TempminEdit->Value(), ::SETTEMPMIN); }
void TmainForm::SETTEMPMAX() { enterRange(TempmaxEdit->Value(), ::SETTEMPMAX); }
void TmainForm::SETQMIN() { enterRange(QminEdit->Value(), ::SETQMIN); }
void TmainForm::SETQMAX() { enterRange(QmaxEdit->Value(), ::SETQMAX); }

void TmainForm::showRanges()
{
    const ChartView& v = G.CHARTVIEW;
    const auto edit = [](TFloatSpinEdit* e, const RangeEdit& r) {
        e->showCore(r.Value, r.MinValue, r.MaxValue, r.valueSets);
    };
    edit(TimeminEdit, v.TimeminEdit);
    edit(TimemaxEdit, v.TimemaxEdit);
    edit(QminEdit, v.QminEdit);
    edit(QmaxEdit, v.QmaxEdit);
    edit(TempminEdit, v.TempminEdit);
    edit(TempmaxEdit, v.TempmaxEdit);

    auto& axes = Chart1->Axes;
    for (std::size_t a = 0; a < v.axisVisible.size() && a < axes.size(); ++a)
        axes[a].Visible = v.axisVisible[a];
    axes[2].Scale = G.TIMESCALE, axes[2].Offset = G.TIMEOFFSET;
    axes[4].Scale = G.QSCALE, axes[4].Offset = G.QOFFSET;
    for (int a : {3, 5}) axes[a].Scale = G.TEMPSCALE, axes[a].Offset = G.TEMPOFFSET;
    axes[4].title = v.dTTitle;
    axes[3].title = v.tempTitle;
    axes[5].title = v.tempTitle;

    for (auto* s : {time_q0LineSeries, time_q1LineSeries, time_tempLineSeries,
                    time_tempmLineSeries})
        s->Active = v.timeSeriesShown;
    for (auto* s : {temp_q0LineSeries, temp_q1LineSeries, temp_tempmLineSeries})
        s->Active = v.tempSeriesShown;
    Chart1->changed();
}

void TmainForm::render()
{
    if (G.CHARTVIEW.redrawDue) {
        REDRAW();
        return;
    }
    showRanges();
    renderWorkflow();
}

void TmainForm::ADD_DRAW1(int32_t I)
{
    const double t = G.T1[I], ref = G.TEMP2[I];
    if (G.TIMEMIN < t && t < G.TIMEMAX) {
        const double x = TIME2_01(t);
        time_q0LineSeries->Add(x, Q2_01(G.A1[I]));
        time_tempLineSeries->Add(x, TEMP2_01(G.TEMP2[I]));
        time_tempmLineSeries->Add(x, TEMP2_01(G.TEMP1[I]));
    }
    if (G.TEMPMIN < ref && ref < G.TEMPMAX) {
        const double x = TEMP2_01(ref);
        temp_q0LineSeries->Add(x, Q2_01(G.A1[I]));
        temp_tempmLineSeries->Add(x, TEMP2_01(G.TEMP1[I]));
    }
}

void TmainForm::ADD_DRAW2(int32_t I)
{
    // The baseline runs 0.002 chart units below where it belongs, so it stays visible
    // beside an equal dT curve.
    const double t = G.T1[I], ref = G.TEMP2[I];
    if (G.TIMEMIN < t && t < G.TIMEMAX)
        time_q1LineSeries->Add(TIME2_01(t), Q2_01(G.A2[I]) - 0.002);
    if (G.TEMPMIN < ref && ref < G.TEMPMAX)
        temp_q1LineSeries->Add(TEMP2_01(ref), Q2_01(G.A2[I]) - 0.002);
}

void TmainForm::CLEARDRAW()
{
    for (auto* s : {time_q0LineSeries, time_q1LineSeries, time_tempmLineSeries,
                    time_tempLineSeries, temp_q0LineSeries, temp_q1LineSeries,
                    temp_tempmLineSeries, Text1LineSeries, Text2LineSeries, markersLineSeries})
        s->Clear();
}

void TmainForm::REDRAW()
{
    G.CHARTVIEW.redrawDue = false;
    showRanges();
    clearUpperVectorState();
    // The preview and the caption being placed are drawn as the workflow shows them.
    renderWorkflow();
    // The last area changes only in steps that rebuild the series (a result, undo, a load,
    // the difference, the Filter): the fraction-reached window follows it here, not on
    // every marker drag.
    showPartial();
    CLEARDRAW();
    for (int32_t I = 1; I <= G.DATANUM1; ++I) ADD_DRAW2(I);
    for (int32_t I = 1; I <= G.DATANUM1; ++I) ADD_DRAW1(I);
    BASELINEREDRAW();
    MARKERSDRAW();
    LINESDRAW();
    TEXTREDRAW();
    drawCaptionBeingPlaced();
    Chart1->changed();
}

void TmainForm::renderWorkflow()
{
    // Markers that stand on rows follow the ranges and the axis in force.
    workflow.placeMarkersOnRows();
    const WorkflowView& v = workflow.view;
    marker1ConstantLine->Active = v.marker1.shown && !v.marker1.offPlot;
    marker1ConstantLine->Position = v.marker1.position;
    marker1DataPointDragTool->Enabled = v.marker1.toolEnabled;
    marker2ConstantLine->Active = v.marker2.shown && !v.marker2.offPlot;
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

    if (!workflow.markerBeingPlaced() && markerValueField->isVisible()) markerValueField->hide();
    Text1LineSeries->Active = v.captionShown;
    TextDataPointDragTool->Enabled = v.captionToolEnabled;
    drawCaptionBeingPlaced();
    if (!v.curveShown) keyHandle_ = 1;
    showMarkerReadout();
    Chart1->changed();
}

void TmainForm::showMarkerReadout()
{
    const WorkflowView& v = workflow.view;
    const int placing = workflow.markerBeingPlaced();
    const WorkflowView::Marker& m = placing == 2 ? v.marker2 : v.marker1;
    if (!placing || !m.shown) {
        markerReadoutBox->Active = false;
        return;
    }
    markerReadoutBox->Active = true;
    markerReadoutBox->x = m.position;
    markerReadoutBox->text = markerReadout(Workflow::markerRow(m));
    Chart1->changed();
}

void TmainForm::drawCaptionBeingPlaced()
{
    Text1LineSeries->Clear();
    if (!workflow.view.captionShown) return;
    if (G.TEXTSPINDEX < 1 || G.TEXTSPINDEX > G.TEXTSP || G.TEXTINDEX < 1 || G.TEXTINDEX > 4)
        return;
    Text1LineSeries->Add(G.TEXTXPOS, G.TEXTYPOS, G.TEXTS[G.TEXTSPINDEX].STR[G.TEXTINDEX], chartColour(kRed));
}
