// The ranges, axes and series as the core decided them, shown on the chart and the range
// edits, and the rebuilding of the data series from the shared state.
#include <cmath>

#include "gui/mainform.h"
#include "core/workflow/ranges.h"
#include "core/model/state.h"
#include "core/analysis/vectorstate.h"
#include "gui/widgets.h"
#include "core/model/scale.h"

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
