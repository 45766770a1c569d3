// The small run the workflow tests play on and the host that stands in for the windows:
// forty rows, one second a row, heating, a peak at row 20 on a sloping baseline; loading
// it, drawing it as a saved evaluation, setting a straight baseline on it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "core/model/scale.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"

inline constexpr int32_t kRows = 40;

// What the windows would do: count the messages; the ranges are the core's own.
class FakeHost : public WorkflowHost {
public:
    int said = 0;      // message line writes
    int boxes = 0;     // message boxes
    void RESULTOUT(const std::string&) override { ++said; }
    void messageBox(const std::string&) override { ++boxes; }
    void captionPlaced(int32_t, int32_t) override {}
    void hidePlacedCaptions() override {}
    void focusChart() override {}
};

// The measured run: one second a row, heating, a peak at row 20 on a sloping baseline.
inline void putMeasuredRun()
{
    ev.DATANUM1 = kRows;
    ev.MASS1 = 2;
    for (int32_t r = 1; r <= kRows; ++r) {
        ev.T1[r] = 100 + r;
        ev.TEMP2[r] = 50 + 0.5 * r;
        ev.TEMP1[r] = ev.TEMP2[r] - 0.25;
        ev.A1[r] = 0.01 * r + std::exp(-std::pow((r - 20) / 3.0, 2));
    }
}

inline void load(FakeHost&, Workflow& wf)
{
    putMeasuredRun();
    ev.A2 = ev.A1;
    RESETPARAM(ev);
    wf.measurementLoaded();
    SETAXISLABELS(ev);
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    MINMAX(ev);
    MINMAX(ev);
    MONOTONTEMP(ev);
    wf.view.message.clear();
}

// A drawn evaluation: the subtracted curve with one stored peak-temperature group.
inline void draw(FakeHost&, Workflow& wf)
{
    putMeasuredRun();
    RESETPARAM(ev);
    wf.measurementLoaded();
    for (int32_t r = 1; r <= kRows; ++r) ev.A2[r] = 0;
    ev.BASELINEB = true;
    SETAXISLABELS(ev);
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    ev.TEXTSP = 1;
    ev.TEXTS[1].STR[1] = "60.00 [°C]";
    ev.TEXTS[1].STR[2] = "120.00 s";
    ev.TEXTS[1].INDEX = {0, 20, 20, 0, 0};
    ev.MARKERSP = 1;
    ev.MARKERS[1] = 20;
    MINMAX(ev);
    MINMAX(ev);
    MONOTONTEMP(ev);
}

// Chart x that GETMARKER maps to row r: between rows r - 1 and r.
inline double positionOfRow(int32_t r) { return r > 1 ? (rowXc(ev, r - 1) + rowXc(ev, r)) / 2 : rowXc(ev, 1) / 2; }

inline void baselineSetOn(FakeHost& host, Workflow& wf)
{
    load(host, wf);
    wf.baselineButton();
    wf.chooseStraight();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(8));
    wf.marker2DragStarted();
    wf.marker2Dragged();
    wf.marker2Released(positionOfRow(32));
    wf.setBaseline();
}
