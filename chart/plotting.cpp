// The range routines, the visible axes and series, and the rebuilding of the data series
// from the shared state.
#include <cmath>

#include "app/mainform.h"
#include "app/state.h"
#include "app/vectorstate.h"
#include "app/widgets.h"
#include "chart/scale.h"

namespace {

constexpr double kLimitGap = 0.000001;  // partner edits may cross by this much

}  // namespace

// One bound of one range from its spin edit: the partner edit's limit moves, the scale and
// offset follow, the axes take the same transformation, and the chart is re-plotted.
void TmainForm::applyBound(RangeId id, Bound bound)
{
    double* min = nullptr;
    double* max = nullptr;
    double* scale = nullptr;
    double* offset = nullptr;
    TFloatSpinEdit* minEdit = nullptr;
    TFloatSpinEdit* maxEdit = nullptr;
    AppliedRange* applied = nullptr;
    double maxEditLowerGap = -kLimitGap;   // dT keeps its maximum above the minimum
    int axes[2] = {-1, -1};               // the axes that carry this transformation
    switch (id) {
    case RangeId::Time:
        min = &G.TIMEMIN, max = &G.TIMEMAX, scale = &G.TIMESCALE, offset = &G.TIMEOFFSET;
        minEdit = TimeminEdit, maxEdit = TimemaxEdit, applied = &appliedTime_;
        axes[0] = 2;
        break;
    case RangeId::Q:
        min = &G.QMIN, max = &G.QMAX, scale = &G.QSCALE, offset = &G.QOFFSET;
        minEdit = QminEdit, maxEdit = QmaxEdit, applied = &appliedQ_;
        maxEditLowerGap = kLimitGap;
        axes[0] = 4;
        break;
    case RangeId::Temp:
        min = &G.TEMPMIN, max = &G.TEMPMAX, scale = &G.TEMPSCALE, offset = &G.TEMPOFFSET;
        minEdit = TempminEdit, maxEdit = TempmaxEdit, applied = &appliedTemp_;
        axes[0] = 3, axes[1] = 5;
        break;
    }

    if (bound == Bound::Min)
        *min = minEdit->Value();
    else
        *max = maxEdit->Value();

    if (!rangeUsable(*min, *max)) {
        // An empty or inverted range would make the scale infinite: the range in force
        // stays, and the edits show it again.
        *min = applied->min;
        *max = applied->max;
        if (bound == Bound::Min)
            minEdit->setValue(*min);
        else
            maxEdit->setValue(*max);
        return;
    }

    if (bound == Bound::Min)
        maxEdit->setMinValue(*min + maxEditLowerGap);
    else
        minEdit->setMaxValue(*max + kLimitGap);
    *scale = 1 / (*max - *min);
    *offset = -*scale * *min;
    applied->min = *min;
    applied->max = *max;
    for (int a : axes) {
        if (a < 0) continue;
        Chart1->Axes[a].Offset = *offset;
        Chart1->Axes[a].Scale = *scale;
    }
    REDRAW();
}

void TmainForm::SETTIMEMIN() { applyBound(RangeId::Time, Bound::Min); }
void TmainForm::SETTIMEMAX() { applyBound(RangeId::Time, Bound::Max); }
void TmainForm::SETTEMPMIN() { applyBound(RangeId::Temp, Bound::Min); }
void TmainForm::SETTEMPMAX() { applyBound(RangeId::Temp, Bound::Max); }
void TmainForm::SETQMIN() { applyBound(RangeId::Q, Bound::Min); }
void TmainForm::SETQMAX() { applyBound(RangeId::Q, Bound::Max); }

void TmainForm::SETXAXIS()
{
    Chart1->Axes[2].Visible = false;
    Chart1->Axes[3].Visible = false;
    if (G.XAXISPOINTER == 1) Chart1->Axes[2].Visible = true;
    if (G.XAXISPOINTER == 2) Chart1->Axes[3].Visible = true;
    Chart1->changed();
}

void TmainForm::SETYAXIS()
{
    GETYAXISPOINTER();
    Chart1->Axes[4].Visible = false;
    Chart1->Axes[5].Visible = false;
    if (G.YAXISPOINTER == 1) Chart1->Axes[4].Visible = true;
    if (G.YAXISPOINTER == 2) Chart1->Axes[5].Visible = true;
    Chart1->changed();
}

void TmainForm::SETDRAW()
{
    for (auto* s : {time_q0LineSeries, time_q1LineSeries, time_tempLineSeries,
                    time_tempmLineSeries, temp_q0LineSeries, temp_q1LineSeries,
                    temp_tempmLineSeries})
        s->Active = false;
    if (G.XAXISPOINTER == 1) {
        for (auto* s : {time_q0LineSeries, time_q1LineSeries, time_tempLineSeries,
                        time_tempmLineSeries})
            s->Active = true;
    } else if (G.XAXISPOINTER == 2) {
        for (auto* s : {temp_q0LineSeries, temp_q1LineSeries, temp_tempmLineSeries})
            s->Active = true;
    }
    Chart1->changed();
}

void TmainForm::XXSET()
{
    G.XAXISPOINTER += 1;
    if (G.XAXISPOINTER > 2) G.XAXISPOINTER = 1;
    SETXAXIS();
    if (G.XAXISPOINTER == 1) G.YAXIS[2] = true;
    if (G.XAXISPOINTER == 2) G.YAXIS[2] = false;
    SETYAXIS();
    SETDRAW();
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

TmainForm::RedrawBatch::~RedrawBatch()
{
    if (--form_.redrawHold_ == 0 && form_.redrawPending_) {
        form_.redrawPending_ = false;
        form_.REDRAW();
    }
}

void TmainForm::REDRAW()
{
    if (redrawHold_ > 0) {
        redrawPending_ = true;
        return;
    }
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
