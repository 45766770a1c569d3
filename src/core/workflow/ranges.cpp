// The range routines: the range edits' mutual limits, the scale and offset of each
// conversion, the axes and series shown, and the axis titles.
#include "core/workflow/ranges.h"

#include <cmath>

#include "core/model/scale.h"

// Keeps each chart range consistent in three places: the bounds in G, the pair of edits that limit
// each other, and the scale and offset used for drawing. Values enter through an edit, which
// clamps them; applyBound then reads the edit back into G and either restores the range last
// applied or moves the partner's limit and recomputes the conversion. Routines that set whole
// ranges fill the edits first and apply afterwards, because each apply shifts a partner's limit.
// The axis routines derive visibility flags from the two axis pointers, so a pointer must change
// before they run.
void RangeEdit::setValue(double v)
{
    // Both comparisons in clamp are false for a NaN, so without this return it would become Value.
    if (std::isnan(v)) return;
    Value = clamp(v);
    // Counts every accepted call, even one that leaves Value unchanged. A Value moved by a changed
    // limit is not counted.
    ++valueSets;
}

// A new limit drags Value along: raising the minimum to 5 turns a Value of 3 into 5. G is not
// touched, so the bound there follows only when its SET routine next runs.
void RangeEdit::setMinValue(double v)
{
    MinValue = v;
    Value = clamp(Value);
}

void RangeEdit::setMaxValue(double v)
{
    MaxValue = v;
    Value = clamp(Value);
}

// The lower limit is tested first, so it wins for a value below both limits should they ever
// cross.
double RangeEdit::clamp(double v) const
{
    if (v < MinValue) return MinValue;
    if (v > MaxValue) return MaxValue;
    return v;
}

// For -10..10 the scale is 0.05 and the offset 0.5, so -10 maps to 0, 0 to 0.5 and 10 to 1. The
// bounds must differ, which applyBound checks before it calls this.
void rangeConversion(double min, double max, double& scale, double& offset)
{
    scale = 1 / (max - min);
    offset = -scale * min;
}

namespace {

enum class RangeId { Time, Q, Temp };
enum class Bound { Min, Max };

void applyBound(SharedState& ev, RangeId id, Bound bound)
{
    ChartView& v = ev.CHARTVIEW;
    double* min = nullptr;
    double* max = nullptr;
    double* scale = nullptr;
    double* offset = nullptr;
    RangeEdit* minEdit = nullptr;
    RangeEdit* maxEdit = nullptr;
    AppliedRange* applied = nullptr;
    double maxEditLowerGap = -kLimitGap;   // dT keeps its maximum above the minimum
    switch (id) {
    case RangeId::Time:
        min = &ev.TIMEMIN, max = &ev.TIMEMAX, scale = &ev.TIMESCALE, offset = &ev.TIMEOFFSET;
        minEdit = &v.TimeminEdit, maxEdit = &v.TimemaxEdit, applied = &v.appliedTime;
        break;
    case RangeId::Q:
        min = &ev.QMIN, max = &ev.QMAX, scale = &ev.QSCALE, offset = &ev.QOFFSET;
        minEdit = &v.QminEdit, maxEdit = &v.QmaxEdit, applied = &v.appliedQ;
        maxEditLowerGap = kLimitGap;
        break;
    case RangeId::Temp:
        min = &ev.TEMPMIN, max = &ev.TEMPMAX, scale = &ev.TEMPSCALE, offset = &ev.TEMPOFFSET;
        minEdit = &v.TempminEdit, maxEdit = &v.TempmaxEdit, applied = &v.appliedTemp;
        break;
    }

    if (bound == Bound::Min)
        *min = minEdit->Value;
    else
        *max = maxEdit->Value;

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
    rangeConversion(*min, *max, *scale, *offset);
    applied->min = *min;
    applied->max = *max;
    requestRedraw(ev);
}

}  // namespace

void SETTIMEMIN(SharedState& ev) { applyBound(ev, RangeId::Time, Bound::Min); }
void SETTIMEMAX(SharedState& ev) { applyBound(ev, RangeId::Time, Bound::Max); }
void SETTEMPMIN(SharedState& ev) { applyBound(ev, RangeId::Temp, Bound::Min); }
void SETTEMPMAX(SharedState& ev) { applyBound(ev, RangeId::Temp, Bound::Max); }
void SETQMIN(SharedState& ev) { applyBound(ev, RangeId::Q, Bound::Min); }
void SETQMAX(SharedState& ev) { applyBound(ev, RangeId::Q, Bound::Max); }

namespace {

void enter(SharedState& ev, RangeEdit& edit, double value, void (*apply)(SharedState&))
{
    edit.setValue(value);
    apply(ev);
}

}  // namespace

void SETTIMEMIN(SharedState& ev, double value) { enter(ev, ev.CHARTVIEW.TimeminEdit, value, SETTIMEMIN); }
void SETTIMEMAX(SharedState& ev, double value) { enter(ev, ev.CHARTVIEW.TimemaxEdit, value, SETTIMEMAX); }
void SETTEMPMIN(SharedState& ev, double value) { enter(ev, ev.CHARTVIEW.TempminEdit, value, SETTEMPMIN); }
void SETTEMPMAX(SharedState& ev, double value) { enter(ev, ev.CHARTVIEW.TempmaxEdit, value, SETTEMPMAX); }
void SETQMIN(SharedState& ev, double value) { enter(ev, ev.CHARTVIEW.QminEdit, value, SETQMIN); }
void SETQMAX(SharedState& ev, double value) { enter(ev, ev.CHARTVIEW.QmaxEdit, value, SETQMAX); }

void MINMAX(SharedState& ev)
{
    if (!ev.FILELOADED) return;
    const Ranges r = dataRanges(ev);
    // Without a single row only the start values remain (an inverted dT range among them):
    // the ranges in force stay.
    if (!r.anyRow) return;
    ev.TIMEMIN = r.TIMEMIN;
    ev.TIMEMAX = r.TIMEMAX;
    ev.QMIN = r.QMIN;
    ev.QMAX = r.QMAX;
    ev.TEMPMIN = r.TEMPMIN;
    ev.TEMPMAX = r.TEMPMAX;
    applyRangeEdits(ev, r);
}

void applyRangeEdits(SharedState& ev, const Ranges& r)
{
    ChartView& v = ev.CHARTVIEW;
    v.TimemaxEdit.setValue(r.TIMEMAX);
    v.TimeminEdit.setValue(r.TIMEMIN);
    v.TempmaxEdit.setValue(r.TEMPMAX);
    v.TempminEdit.setValue(r.TEMPMIN);
    v.QmaxEdit.setValue(r.QMAX);
    v.QminEdit.setValue(r.QMIN);
    SETTIMEMAX(ev);
    SETTIMEMIN(ev);
    SETTEMPMAX(ev);
    SETTEMPMIN(ev);
    SETQMAX(ev);
    SETQMIN(ev);
}

void rangesRestored(SharedState& ev)
{
    // The partner edits limit each other with the ranges in force before: the first pass
    // can leave a bound clamped, the second applies it under the new limits.
    const Ranges wanted{ev.TIMEMIN, ev.TIMEMAX, ev.QMIN, ev.QMAX, ev.TEMPMIN, ev.TEMPMAX, true};
    applyRangeEdits(ev, wanted);
    applyRangeEdits(ev, wanted);
    SETAXISLABELS(ev);
    SETXAXIS(ev);
    SETYAXIS(ev);
    SETDRAW(ev);
    requestRedraw(ev);
}

void SETXAXIS(SharedState& ev)
{
    auto& shown = ev.CHARTVIEW.axisVisible;
    shown[2] = false;
    shown[3] = false;
    if (ev.XAXISPOINTER == 1) shown[2] = true;
    if (ev.XAXISPOINTER == 2) shown[3] = true;
}

void SETYAXIS(SharedState& ev)
{
    GETYAXISPOINTER(ev);
    auto& shown = ev.CHARTVIEW.axisVisible;
    shown[4] = false;
    shown[5] = false;
    if (ev.YAXISPOINTER == 1) shown[4] = true;
    if (ev.YAXISPOINTER == 2) shown[5] = true;
}

void SETDRAW(SharedState& ev)
{
    ev.CHARTVIEW.timeSeriesShown = ev.XAXISPOINTER == 1;
    ev.CHARTVIEW.tempSeriesShown = ev.XAXISPOINTER == 2;
}

void XXSET(SharedState& ev)
{
    ev.XAXISPOINTER += 1;
    if (ev.XAXISPOINTER > 2) ev.XAXISPOINTER = 1;
    SETXAXIS(ev);
    if (ev.XAXISPOINTER == 1) ev.YAXIS[2] = true;
    if (ev.XAXISPOINTER == 2) ev.YAXIS[2] = false;
    SETYAXIS(ev);
    SETDRAW(ev);
}

void SETAXISLABELS(SharedState& ev)
{
    const AxisTitles titles = axisTitles(ev);
    ev.CHARTVIEW.dTTitle = titles.dT;
    ev.CHARTVIEW.tempTitle = titles.temp;
}

void initRanges(SharedState& ev)
{
    ChartView& v = ev.CHARTVIEW;
    ev.TEMPMIN = 0;
    ev.TEMPMAX = 1000;
    ev.TIMEMIN = 0;
    ev.TIMEMAX = 100;
    ev.QMIN = -10;
    ev.QMAX = 10;
    v.TimemaxEdit.setValue(100);
    v.TimeminEdit.setValue(ev.TIMEMIN);
    v.TempmaxEdit.setValue(ev.TEMPMAX);
    v.TempminEdit.setValue(ev.TEMPMIN);
    v.QmaxEdit.setValue(ev.QMAX);
    v.QminEdit.setValue(ev.QMIN);
    ev.YAXIS[1] = true;
    ev.YAXIS[2] = true;
    ev.XAXISPOINTER = 2;
    ev.YAXISPOINTER = 1;
    SETTIMEMIN(ev);
    SETTIMEMAX(ev);
    SETTEMPMIN(ev);
    SETTEMPMAX(ev);
    SETQMIN(ev);
    SETQMAX(ev);
    XXSET(ev);
    SETXAXIS(ev);
    SETYAXIS(ev);
}

void zoomDT(SharedState& ev, DTZoom zoom, double qmin, double qmax)
{
    const double M = (qmax + qmin) * 0.5;
    double D = (qmax - qmin) * 0.5;
    if (zoom == DTZoom::In) D = D * 0.5;
    if (zoom == DTZoom::Out) D = D * 2;
    // A range that begins or ends exactly at 0 keeps that end at 0.
    int mode = 0;
    if (ev.QMIN == 0) mode = 1;
    if (ev.QMAX == 0) mode = 2;
    if (mode == 0) {
        ev.QMIN = M - D;
        ev.QMAX = ev.QMIN + 2 * D;
    } else if (mode == 1) {
        ev.QMAX = 2 * D;
    } else {
        ev.QMIN = -2 * D;
    }
    ev.CHARTVIEW.QminEdit.setValue(ev.QMIN);
    ev.CHARTVIEW.QmaxEdit.setValue(ev.QMAX);
    SETQMIN(ev);
    SETQMAX(ev);
    requestRedraw(ev);
}

bool switchYAxis(SharedState& ev)
{
    const int32_t before = ev.YAXISPOINTER;
    ev.YAXISPOINTER += 1;
    if (ev.YAXISPOINTER > 2) ev.YAXISPOINTER = 1;
    SETYAXIS(ev);
    return ev.YAXISPOINTER != before;
}

Ranges dataRanges(const SharedState& ev) { return dataRanges(ev, ev.BIMIN, ev.BIMAX); }

Ranges dataRanges(const RunColumns& run, int32_t bimin, int32_t bimax)
{
    // Start values that any row replaces; they survive where no row passes them.
    Ranges r{10000000, 0, 500, -500, 1100, 0, bimin <= bimax};
    // Strict comparisons: a NaN compares false and never changes a range.
    const auto lower = [](double& bound, double v) {
        if (v < bound) bound = v;
    };
    const auto raise = [](double& bound, double v) {
        if (v > bound) bound = v;
    };
    for (int32_t i = bimin; i <= bimax; ++i) {
        raise(r.TIMEMAX, run.T1[i]);
        lower(r.TIMEMIN, run.T1[i]);
        lower(r.QMIN, run.A1[i]);
        raise(r.QMAX, run.A1[i]);
        lower(r.TEMPMIN, run.TEMP2[i]);
        raise(r.TEMPMAX, run.TEMP2[i]);
        lower(r.TEMPMIN, run.TEMP1[i]);
        raise(r.TEMPMAX, run.TEMP1[i]);
    }
    for (int32_t i = bimin; i <= bimax; ++i) {
        lower(r.QMIN, run.A2[i]);
        raise(r.QMAX, run.A2[i]);
    }
    double h = (r.QMAX - r.QMIN) * 0.5 * 1.2;
    if (std::fabs(h) < 0.01) h = 0.01;
    const double c = (r.QMAX + r.QMIN) * 0.5;
    r.QMIN = c - h;
    r.QMAX = c + h;
    return r;
}

void MONOTONTEMP(SharedState& ev) { ev.MONOTONB = temperatureRisesToEnd(ev); }

bool temperatureRisesToEnd(const RunColumns& run)
{
    double highest = 0;
    int32_t imax = 1;
    // The last row is not examined; ties keep the earlier row.
    for (int32_t i = 1; i <= run.DATANUM1 - 1; ++i) {
        if (run.TEMP2[i] > highest) {
            highest = run.TEMP2[i];
            imax = i;
        }
    }
    return !(imax < run.DATANUM1 - 1);
}

AxisTitles axisTitles(SharedState& ev)
{
    ev.TEMPUNIT = "[°C]";
    const std::string unit = dtUnitSymbol(ev.DTUNIT);
    return {ev.BASELINEB ? "dT/m  [" + unit + "/mg]" : "dT  [" + unit + "]", "T  " + ev.TEMPUNIT};
}

// The ranges of rows BIMIN..BIMAX put into force. The range edits limit each other with
// the ranges shown before, so one pass can leave a bound clamped at the old range (the time
// range of rows 1..5 moved to rows 30..40 would start just above row 5's time); the second
// applies it under the new limits, as a load does.
void rangesOfRows(SharedState& ev)
{
    MINMAX(ev);
    MINMAX(ev);
}
