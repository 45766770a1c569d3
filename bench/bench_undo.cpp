// One undo and one redo of a result step in the core workflow on a run of 20,000 rows (the
// capacity): what Ctrl+Z costs when the step changed the tables and not the data columns.
// The memory of the one step in the history is reported as a counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/model/state.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"

namespace {

class SilentHost : public WorkflowHost {
public:
    void RESULTOUT(const std::string&) override {}
    void messageBox(const std::string&) override {}
    void captionPlaced(int32_t, int32_t) override {}
    void hidePlacedCaptions() override {}
    void focusChart() override {}
};

void BM_UndoRedoAreaStep(benchmark::State& state)
{
    resetState();
    ev.DATANUM1 = kCapacity;
    ev.MASS1 = 2;
    for (int32_t r = 1; r <= kCapacity; ++r) {
        ev.T1[r] = (r - 1) * 0.5;
        ev.TEMP2[r] = 50 + (r - 1) * 0.01;
        ev.TEMP1[r] = ev.TEMP2[r] - 0.5;
        ev.A1[r] = 0.2 + std::exp(-0.5 * std::pow((ev.TEMP2[r] - 150) / 4, 2));
    }
    ev.A2 = ev.A1;
    SilentHost host;
    Workflow wf(host, &ev);
    RESETPARAM(ev);
    wf.measurementLoaded();
    SETAXISLABELS(ev);
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kCapacity;
    MINMAX(ev);
    MONOTONTEMP(ev);
    // A baseline accepted and subtracted: Area records its step alone.
    ev.NOBASELINESET = false;
    ev.BASELINEB = true;
    wf.areaButton();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(0.25);
    wf.marker2DragStarted();
    wf.marker2Dragged();
    wf.marker2Released(0.75);
    if (wf.undoDepth() != 1) state.SkipWithError("the area step was not recorded");
    state.counters["step_bytes"] = static_cast<double>(wf.historyBytes());
    for (auto _ : state) {
        wf.undo();
        wf.redo();
    }
    benchmark::DoNotOptimize(ev.TEXTS);
}
BENCHMARK(BM_UndoRedoAreaStep)->Unit(benchmark::kMicrosecond);

}  // namespace
