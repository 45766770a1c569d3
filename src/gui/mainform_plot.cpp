// The ranges, axes and series as the core decided them, shown on the chart and the range
// edits, and the rebuilding of the data series from the shared state.
#include <algorithm>
#include <cmath>

#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/model/vectorstate.h"
#include "core/workflow/ranges.h"
#include "gui/baselineform.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/vanthoffform.h"
#include "gui/widgets.h"

// The edits hold what the core decided; what is typed or stepped there goes to the core.
void TmainForm::enterRange(double value, Workflow::RangeBound bound)
{
    workflow.enterRange(bound, value);
    render();
}

void TmainForm::SETTIMEMIN() { enterRange(TimeminEdit->Value(), Workflow::RangeBound::TimeMin); }
void TmainForm::SETTIMEMAX() { enterRange(TimemaxEdit->Value(), Workflow::RangeBound::TimeMax); }
void TmainForm::SETTEMPMIN() { enterRange(TempminEdit->Value(), Workflow::RangeBound::TempMin); }
void TmainForm::SETTEMPMAX() { enterRange(TempmaxEdit->Value(), Workflow::RangeBound::TempMax); }
void TmainForm::SETQMIN() { enterRange(QminEdit->Value(), Workflow::RangeBound::QMin); }
void TmainForm::SETQMAX() { enterRange(QmaxEdit->Value(), Workflow::RangeBound::QMax); }

void TmainForm::showRanges()
{
    const ChartView& v = ev.CHARTVIEW;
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
    axes[2].Scale = ev.TIMESCALE, axes[2].Offset = ev.TIMEOFFSET;
    axes[4].Scale = ev.QSCALE, axes[4].Offset = ev.QOFFSET;
    for (int a : {3, 5}) axes[a].Scale = ev.TEMPSCALE, axes[a].Offset = ev.TEMPOFFSET;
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
    if (ev.CHARTVIEW.redrawDue) {
        REDRAW();
        return;
    }
    showRanges();
    renderWorkflow();
}

void TmainForm::ADD_DRAW1(int32_t I)
{
    const double t = ev.T1[I], ref = ev.TEMP2[I];
    if (ev.TIMEMIN < t && t < ev.TIMEMAX) {
        const double x = TIME2_01(ev, t);
        time_q0LineSeries->Add(x, Q2_01(ev, ev.A1[I]));
        time_tempLineSeries->Add(x, TEMP2_01(ev, ev.TEMP2[I]));
        time_tempmLineSeries->Add(x, TEMP2_01(ev, ev.TEMP1[I]));
    }
    if (ev.TEMPMIN < ref && ref < ev.TEMPMAX) {
        const double x = TEMP2_01(ev, ref);
        temp_q0LineSeries->Add(x, Q2_01(ev, ev.A1[I]));
        temp_tempmLineSeries->Add(x, TEMP2_01(ev, ev.TEMP1[I]));
    }
}

void TmainForm::ADD_DRAW2(int32_t I)
{
    // The baseline runs 0.002 chart units below where it belongs, so it stays visible
    // beside an equal dT curve.
    const double t = ev.T1[I], ref = ev.TEMP2[I];
    if (ev.TIMEMIN < t && t < ev.TIMEMAX)
        time_q1LineSeries->Add(TIME2_01(ev, t), Q2_01(ev, ev.A2[I]) - 0.002);
    if (ev.TEMPMIN < ref && ref < ev.TEMPMAX)
        temp_q1LineSeries->Add(TEMP2_01(ev, ref), Q2_01(ev, ev.A2[I]) - 0.002);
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
    workflow.redrawDone();
    showRanges();
    clearUpperVectorState();
    // The preview and the caption being placed are drawn as the workflow shows them.
    renderWorkflow();
    // The last area changes only in steps that rebuild the series (a result, undo, a load,
    // the difference, the Filter): the fraction-reached window follows it here, not on
    // every marker drag.
    showPartial();
    CLEARDRAW();
    for (int32_t I = 1; I <= ev.DATANUM1; ++I) ADD_DRAW2(I);
    for (int32_t I = 1; I <= ev.DATANUM1; ++I) ADD_DRAW1(I);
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
    // The van 't Hoff plot belongs to the purity stored: it leaves when an undo or a load
    // takes that result away.
    if (vantHoffForm && vantHoffForm->isVisible()) {
        const std::vector<Result>& results = workflow.state().results;
        if (std::none_of(results.begin(), results.end(),
                         [](const Result& r) { return r.kind == ResultKind::Purity; }))
            vantHoffForm->hide();
    }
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
    markerReadoutBox->text = markerReadout(ev, workflow.markerRow(m));
    Chart1->changed();
}

void TmainForm::drawCaptionBeingPlaced()
{
    Text1LineSeries->Clear();
    if (!workflow.view.captionShown) return;
    if (ev.TEXTSPINDEX < 1 || ev.TEXTSPINDEX > ev.TEXTSP || ev.TEXTINDEX < 1 || ev.TEXTINDEX > 4)
        return;
    Text1LineSeries->Add(ev.TEXTXPOS, ev.TEXTYPOS, ev.TEXTS[ev.TEXTSPINDEX].STR[ev.TEXTINDEX], chartColour(kRed));
}
