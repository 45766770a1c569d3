// The range routines: the range edits' mutual limits, the scale and offset of each
// conversion, the axes and series shown, and the axis titles.
#include "core/workflow/ranges.h"

#include <cmath>

#include "core/model/scale.h"

void RangeEdit::setValue(double v)
{
    if (std::isnan(v)) return;
    Value = clamp(v);
    ++valueSets;
}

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

double RangeEdit::clamp(double v) const
{
    if (v < MinValue) return MinValue;
    if (v > MaxValue) return MaxValue;
    return v;
}

void rangeConversion(double min, double max, double& scale, double& offset)
{
    scale = 1 / (max - min);
    offset = -scale * min;
}

namespace {

enum class RangeId { Time, Q, Temp };
enum class Bound { Min, Max };

void applyBound(RangeId id, Bound bound)
{
    ChartView& v = G.CHARTVIEW;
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
        min = &G.TIMEMIN, max = &G.TIMEMAX, scale = &G.TIMESCALE, offset = &G.TIMEOFFSET;
        minEdit = &v.TimeminEdit, maxEdit = &v.TimemaxEdit, applied = &v.appliedTime;
        break;
    case RangeId::Q:
        min = &G.QMIN, max = &G.QMAX, scale = &G.QSCALE, offset = &G.QOFFSET;
        minEdit = &v.QminEdit, maxEdit = &v.QmaxEdit, applied = &v.appliedQ;
        maxEditLowerGap = kLimitGap;
        break;
    case RangeId::Temp:
        min = &G.TEMPMIN, max = &G.TEMPMAX, scale = &G.TEMPSCALE, offset = &G.TEMPOFFSET;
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
    requestRedraw();
}

}  // namespace

void SETTIMEMIN() { applyBound(RangeId::Time, Bound::Min); }
void SETTIMEMAX() { applyBound(RangeId::Time, Bound::Max); }
void SETTEMPMIN() { applyBound(RangeId::Temp, Bound::Min); }
void SETTEMPMAX() { applyBound(RangeId::Temp, Bound::Max); }
void SETQMIN() { applyBound(RangeId::Q, Bound::Min); }
void SETQMAX() { applyBound(RangeId::Q, Bound::Max); }

namespace {

void enter(RangeEdit& edit, double value, void (*apply)())
{
    edit.setValue(value);
    apply();
}

}  // namespace

void SETTIMEMIN(double value) { enter(G.CHARTVIEW.TimeminEdit, value, SETTIMEMIN); }
void SETTIMEMAX(double value) { enter(G.CHARTVIEW.TimemaxEdit, value, SETTIMEMAX); }
void SETTEMPMIN(double value) { enter(G.CHARTVIEW.TempminEdit, value, SETTEMPMIN); }
void SETTEMPMAX(double value) { enter(G.CHARTVIEW.TempmaxEdit, value, SETTEMPMAX); }
void SETQMIN(double value) { enter(G.CHARTVIEW.QminEdit, value, SETQMIN); }
void SETQMAX(double value) { enter(G.CHARTVIEW.QmaxEdit, value, SETQMAX); }

void MINMAX()
{
    if (!G.FILELOADED) return;
    const Ranges r = dataRanges();
    // Without a single row only the start values remain (an inverted dT range among them):
    // the ranges in force stay.
    if (!r.anyRow) return;
    G.TIMEMIN = r.TIMEMIN;
    G.TIMEMAX = r.TIMEMAX;
    G.QMIN = r.QMIN;
    G.QMAX = r.QMAX;
    G.TEMPMIN = r.TEMPMIN;
    G.TEMPMAX = r.TEMPMAX;
    applyRangeEdits(r);
}

void applyRangeEdits(const Ranges& r)
{
    ChartView& v = G.CHARTVIEW;
    v.TimemaxEdit.setValue(r.TIMEMAX);
    v.TimeminEdit.setValue(r.TIMEMIN);
    v.TempmaxEdit.setValue(r.TEMPMAX);
    v.TempminEdit.setValue(r.TEMPMIN);
    v.QmaxEdit.setValue(r.QMAX);
    v.QminEdit.setValue(r.QMIN);
    SETTIMEMAX();
    SETTIMEMIN();
    SETTEMPMAX();
    SETTEMPMIN();
    SETQMAX();
    SETQMIN();
}

void rangesRestored()
{
    // The partner edits limit each other with the ranges in force before: the first pass
    // can leave a bound clamped, the second applies it under the new limits.
    const Ranges wanted{G.TIMEMIN, G.TIMEMAX, G.QMIN, G.QMAX, G.TEMPMIN, G.TEMPMAX, true};
    applyRangeEdits(wanted);
    applyRangeEdits(wanted);
    SETAXISLABELS();
    SETXAXIS();
    SETYAXIS();
    SETDRAW();
    requestRedraw();
}

void SETXAXIS()
{
    auto& shown = G.CHARTVIEW.axisVisible;
    shown[2] = false;
    shown[3] = false;
    if (G.XAXISPOINTER == 1) shown[2] = true;
    if (G.XAXISPOINTER == 2) shown[3] = true;
}

void SETYAXIS()
{
    GETYAXISPOINTER();
    auto& shown = G.CHARTVIEW.axisVisible;
    shown[4] = false;
    shown[5] = false;
    if (G.YAXISPOINTER == 1) shown[4] = true;
    if (G.YAXISPOINTER == 2) shown[5] = true;
}

void SETDRAW()
{
    G.CHARTVIEW.timeSeriesShown = G.XAXISPOINTER == 1;
    G.CHARTVIEW.tempSeriesShown = G.XAXISPOINTER == 2;
}

void XXSET()
{
    G.XAXISPOINTER += 1;
    if (G.XAXISPOINTER > 2) G.XAXISPOINTER = 1;
    SETXAXIS();
    if (G.XAXISPOINTER == 1) G.YAXIS[2] = true;
    if (G.XAXISPOINTER == 2) G.YAXIS[2] = false;
    SETYAXIS();
    SETDRAW();
}

void SETAXISLABELS()
{
    const AxisTitles titles = axisTitles();
    G.CHARTVIEW.dTTitle = titles.dT;
    G.CHARTVIEW.tempTitle = titles.temp;
}

void initRanges()
{
    ChartView& v = G.CHARTVIEW;
    G.TEMPMIN = 0;
    G.TEMPMAX = 1000;
    G.TIMEMIN = 0;
    G.TIMEMAX = 100;
    G.QMIN = -10;
    G.QMAX = 10;
    v.TimemaxEdit.setValue(100);
    v.TimeminEdit.setValue(G.TIMEMIN);
    v.TempmaxEdit.setValue(G.TEMPMAX);
    v.TempminEdit.setValue(G.TEMPMIN);
    v.QmaxEdit.setValue(G.QMAX);
    v.QminEdit.setValue(G.QMIN);
    G.YAXIS[1] = true;
    G.YAXIS[2] = true;
    G.XAXISPOINTER = 2;
    G.YAXISPOINTER = 1;
    SETTIMEMIN();
    SETTIMEMAX();
    SETTEMPMIN();
    SETTEMPMAX();
    SETQMIN();
    SETQMAX();
    XXSET();
    SETXAXIS();
    SETYAXIS();
}

void zoomDT(DTZoom zoom, double qmin, double qmax)
{
    const double M = (qmax + qmin) * 0.5;
    double D = (qmax - qmin) * 0.5;
    if (zoom == DTZoom::In) D = D * 0.5;
    if (zoom == DTZoom::Out) D = D * 2;
    // A range that begins or ends exactly at 0 keeps that end at 0.
    int mode = 0;
    if (G.QMIN == 0) mode = 1;
    if (G.QMAX == 0) mode = 2;
    if (mode == 0) {
        G.QMIN = M - D;
        G.QMAX = G.QMIN + 2 * D;
    } else if (mode == 1) {
        G.QMAX = 2 * D;
    } else {
        G.QMIN = -2 * D;
    }
    G.CHARTVIEW.QminEdit.setValue(G.QMIN);
    G.CHARTVIEW.QmaxEdit.setValue(G.QMAX);
    SETQMIN();
    SETQMAX();
    requestRedraw();
}

bool switchYAxis()
{
    const int32_t before = G.YAXISPOINTER;
    G.YAXISPOINTER += 1;
    if (G.YAXISPOINTER > 2) G.YAXISPOINTER = 1;
    SETYAXIS();
    return G.YAXISPOINTER != before;
}

Ranges dataRanges() { return dataRanges(G, G.BIMIN, G.BIMAX); }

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

void MONOTONTEMP() { G.MONOTONB = temperatureRisesToEnd(G); }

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

AxisTitles axisTitles()
{
    G.TEMPUNIT = "[°C]";
    const std::string unit = dtUnitSymbol(G.DTUNIT);
    return {G.BASELINEB ? "dT/m  [" + unit + "/mg]" : "dT  [" + unit + "]", "T  " + G.TEMPUNIT};
}
