// The workflow's steps of the glass transition, the sigmoidal baseline, the split of an
// area and the fraction reached: their buttons, marker releases, keys and refusals.
#include "core/workflow/activeevaluation.h"
#include "core/workflow/workflow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/partial.h"
#include "core/analysis/results.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"
#include "core/workflow/messages.h"

void Workflow::chooseSigmoidal() { startBaseline(kSigmoidKind); }

void Workflow::takeGlassMarker2()
{
    // With a calibration, two groups follow: Δcp, and the ITS-90 temperatures.
    GlassOutcome g;
    EvalOutcome outcome = glassResult(g, calibration_ ? 2 : 0);
    if (outcome.status == EvalOutcome::Status::Stored && calibration_)
        outcome.message = appendCalibratedGroup(*calibration_, ResultKind::GlassTransition, outcome,
                                                runRate(), GlassTemperatures{g.onset.temp, g.mid.temp, g.end.temp});
    const GlassOutcome::Status why = g.status;
    const char* refusal = why == GlassOutcome::Status::ShortStretch ? msg::kGlassShortStretch
                          : why == GlassOutcome::Status::Parallel   ? msg::kGlassParallel
                                                                    : msg::kGlassNoStep;
    takeResultOutcome(outcome, refusal);
}

// A sigmoidal baseline is tried on the release of marker 2, so that a stretch with no
// peak, or one where it does not settle, is refused while marker 2 can still be moved.
void Workflow::takeSigmoidMarker2()
{
    const SigmoidOutcome s = sigmoidalBaselineOfMarkers(false);
    const char* problem = s.status == SigmoidOutcome::Status::OneRow        ? msg::kOneRow
                          : s.status == SigmoidOutcome::Status::NoPeak       ? msg::kSigmoidNoPeak
                          : s.status == SigmoidOutcome::Status::NotConverged ? msg::kSigmoidNotConverged
                                                                             : nullptr;
    if (problem) {
        say(problem);
        view.marker2.toolEnabled = true;
        G.MARKER2DRAGGED = false;
        return;
    }
    G.BASELINESETREADY = true;
    say(msg::kPressSet);
}

void Workflow::splitButton()
{
    if (!G.FILELOADED) return;
    if (G.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    if (G.AREAROW1 < 1 || G.AREAROW2 <= G.AREAROW1 + 1) {
        say(msg::kNoAreaToSplit);
        return;
    }
    if (!roomForSplit()) {
        host_->messageBox(msg::kTablesFull);
        return;
    }
    endLimitOrResult();
    pending_ = capture("split", false);
    // The marker starts at the valley between the peaks, or midway when there is none.
    const SplitOutcome valley = splitArea(G.T1, G.A1, G.AREAROW1, G.AREAROW2);
    const int32_t row = valley.status == SplitOutcome::Status::Split
                            ? valley.row
                            : (G.AREAROW1 + G.AREAROW2) / 2;
    G.MARKER1DRAGGED = false;
    G.MARKER2DRAGGED = false;
    showMarker(view.marker1, row);
    G.INTEGRATIONINDEX1B = true;
    say(msg::kSplitPrompt);
    view.marker1.toolEnabled = true;
    G.UPALLOWED = false;
    G.SPLITPROCB = true;
    host_->focusChart();
}

void Workflow::takeSplitMarker(int32_t row)
{
    hideMarker(view.marker1);
    G.MARKER1DRAGGED = false;
    SplitOutcome::Status why = SplitOutcome::Status::Split;
    const EvalOutcome outcome = splitResult(row, why);
    takeResultOutcome(outcome, msg::kSplitOutside);
}

bool Workflow::glassStretchKey(int32_t delta)
{
    const int marker = markerBeingPlaced();
    if (!G.GLASSPROCB || marker == 0) return false;
    int32_t& percent = marker == 1 ? G.GLASSBEFORE : G.GLASSAFTER;
    percent = std::clamp(percent + delta, kGlassStretchMinPercent, kGlassStretchMaxPercent);
    say(msg::glassStretches(G.GLASSBEFORE, G.GLASSAFTER));
    return true;
}

std::vector<PartialRow> Workflow::lastAreaPartial() const
{
    if (G.AREAROW1 < 1 || G.AREAROW2 > G.DATANUM1 || G.AREAROW1 >= G.AREAROW2) return {};
    return partialAreas(G.T1, G.TEMP1, G.A1, G.AREAROW1, G.AREAROW2);
}
