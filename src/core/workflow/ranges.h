// The ranges under the chart: the ranges of the data, the six range edits with the limits they put on each other,
// the scale and offset of each conversion, the x axis switch, the labelled y axis and the
// axis titles. Qt-free routines over an evaluation state; the main window shows
// the workflow state's CHARTVIEW and ranges after each event, and rebuilds its series when
// CHARTVIEW.redrawDue says so.
#pragma once

#include <string>

#include "core/model/state.h"

struct Ranges {
    double TIMEMIN, TIMEMAX, QMIN, QMAX, TEMPMIN, TEMPMAX;
    bool anyRow;  // BIMIN..BIMAX held at least one row; otherwise only start values
};

// The ranges of rows BIMIN..BIMAX: strict comparisons, NaN never changes a range, the
// temperature range covers both temperatures, the dT range covers A1 and A2 and is
// widened by 20 % about its centre with a half-width of at least 0.01.
Ranges dataRanges(const SharedState& ev);
// The same for rows bimin..bimax of any run's columns.
Ranges dataRanges(const RunColumns& run, int32_t bimin, int32_t bimax);

// MONOTONB := the reference temperature reaches its first maximum at the end of the run.
void MONOTONTEMP(SharedState& ev);
// The same for any run: its reference temperature reaches its first maximum on the last
// row a marker takes (DATANUM1 - 1) or later, so markers can map onto it.
bool temperatureRisesToEnd(const RunColumns& run);

struct AxisTitles {
    std::string dT;    // title of the dT axis
    std::string temp;  // title of both temperature axes
};

// Sets TEMPUNIT and returns the axis titles for the current BASELINEB.
AxisTitles axisTitles(SharedState& ev);


// The partner edits may cross by this much: the minimum edit accepts up to the maximum
// plus kLimitGap, the maximum edit down to the minimum minus kLimitGap (time and
// temperature) or plus kLimitGap (dT, whose maximum stays above its minimum).
constexpr double kLimitGap = 0.000001;

// The scale and offset that map min..max onto the chart's 0..1: c = scale * v + offset.
// The one place where a range becomes a conversion.
void rangeConversion(double min, double max, double& scale, double& offset);

// One bound of a range taken from its edit's value in force: the partner edit's limit
// moves, and the scale and offset follow. A range that is not usable (rangeUsable) is
// not applied: the range in force stays and the edit shows it again.
void SETTIMEMIN(SharedState& ev);
void SETTIMEMAX(SharedState& ev);
void SETTEMPMIN(SharedState& ev);
void SETTEMPMAX(SharedState& ev);
void SETQMIN(SharedState& ev);
void SETQMAX(SharedState& ev);
// The same after `value` was entered into the edit: the edit takes it within its limits
// (a NaN leaves the edit as it is), then the bound is applied.
void SETTIMEMIN(SharedState& ev, double value);
void SETTIMEMAX(SharedState& ev, double value);
void SETTEMPMIN(SharedState& ev, double value);
void SETTEMPMAX(SharedState& ev, double value);
void SETQMIN(SharedState& ev, double value);
void SETQMAX(SharedState& ev, double value);

// The ranges of rows BIMIN..BIMAX put into force through the edits; nothing before a load
// or when the rows are empty.
void MINMAX(SharedState& ev);
// MINMAX twice: the ranges of rows BIMIN..BIMAX in force whatever range was shown before.
void rangesOfRows(SharedState& ev);
// The six bounds put into force through their edits, as if typed there: each edit takes
// its value within its limits, then the range routines apply them.
void applyRangeEdits(SharedState& ev, const Ranges& r);
// The ranges, axes and axis titles of the state were put back by undo or redo: they are put into
// force through the edits again, and the series are rebuilt.
void rangesRestored(SharedState& ev);

// The axes and the series shown for XAXISPOINTER and YAXISPOINTER.
void SETXAXIS(SharedState& ev);
void SETYAXIS(SharedState& ev);
void SETDRAW(SharedState& ev);
// The x axis switched between time and temperature, with the vertical axes it allows.
void XXSET(SharedState& ev);
// The axis titles for the current BASELINEB.
void SETAXISLABELS(SharedState& ev);

// The start-up ranges and axes: time 0..100 s, temperature 0..1000 °C, dT -10..10 and the
// time view with the dT axis labelled.
void initRanges(SharedState& ev);

// The dT button: the dT range about the centre of `qmin`..`qmax` (what the edits hold,
// typed text included), its half-width halved (zoomIn) or doubled (zoomOut) or kept. A
// range that begins or ends exactly at 0 keeps that end at 0. The series are rebuilt.
enum class DTZoom { In, Out, Keep };
void zoomDT(SharedState& ev, DTZoom zoom, double qmin, double qmax);

// The Y axis button: the labelled vertical axis moves on to the next one allowed. False
// when it stayed (the temperature view labels only the dT axis).
bool switchYAxis(SharedState& ev);

// The series must be rebuilt from the state when the window next renders.
inline void requestRedraw(SharedState& ev) { ev.CHARTVIEW.redrawDue = true; }
