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

void Workflow::chooseSigmoidal() { startBaseline(BaselineKind::Sigmoid); }

// Stores the glass transition first and adds the calibrated groups only if that succeeded, because
// appendCalibratedGroup works on the result stored last. Its message line then replaces the plain
// one.
void Workflow::takeGlassMarker2()
{
    // With a calibration, two groups follow: Δcp, and the ITS-90 temperatures.
    GlassOutcome g;
    // Copied before glassResult, which puts the bracket into INDEX1 and INDEX2 when it stores;
    // noteResultTaken needs the rows where the markers were placed.
    const int32_t first = ev.INDEX1, second = ev.INDEX2;
    EvalOutcome outcome = glassResult(ev, g, calibration_ ? 2 : 0);
    if (outcome.status == EvalOutcome::Status::Stored) noteResultTaken(ResultKind::GlassTransition, first, second);
    if (outcome.status == EvalOutcome::Status::Stored && calibration_)
        outcome.message = appendCalibratedGroup(ev, *calibration_, ResultKind::GlassTransition, outcome,
                                                runRate(), GlassTemperatures{g.onset.temp, g.mid.temp, g.end.temp});
    const GlassOutcome::Status why = g.status;
    // Chosen whatever the outcome: every status other than the two named, success included, falls
    // to kGlassNoStep, so the text has a meaning only for a refused result.
    const char* refusal = why == GlassOutcome::Status::ShortStretch ? msg::kGlassShortStretch
                          : why == GlassOutcome::Status::Parallel   ? msg::kGlassParallel
                                                                    : msg::kGlassNoStep;
    takeResultOutcome(outcome, refusal);
}

// A sigmoidal baseline is tried on the release of marker 2, so that a stretch with no
// peak, or one where it does not settle, is refused while marker 2 can still be moved.
void Workflow::takeSigmoidMarker2()
{
    // With write false the baseline is computed but A2 stays as it is; INDEX1 and INDEX2 are still
    // kept within the data rows and ordered.
    const SigmoidOutcome s = sigmoidalBaselineOfMarkers(ev, false);
    // A null problem means that the baseline converged, and the step moves on to Ready.
    const char* problem = s.status == SigmoidOutcome::Status::OneRow        ? msg::kOneRow
                          : s.status == SigmoidOutcome::Status::NoPeak       ? msg::kSigmoidNoPeak
                          : s.status == SigmoidOutcome::Status::NotConverged ? msg::kSigmoidNotConverged
                                                                             : nullptr;
    if (problem) {
        keepMarker2(problem);
        return;
    }
    ev.step.point = WorkflowStep::Point::Ready;
    say(msg::kPressSet);
}

void Workflow::splitButton()
{
    if (!ev.FILELOADED) return;
    if (ev.NOBASELINESET) {
        host_->messageBox(msg::kNoBaseline);
        return;
    }
    if (refusedWhileBusy(false)) return;
    // At least one row must lie strictly between the limits: an area on rows 100 to 101 is
    // refused, one on 100 to 102 can be split at 101.
    if (ev.AREAROW1 < 1 || ev.AREAROW2 <= ev.AREAROW1 + 1) {
        say(msg::kNoAreaToSplit);
        return;
    }
    // Checked before the step begins, so full tables are reported before the user has placed a
    // marker.
    if (!roomForSplit(ev)) {
        host_->messageBox(msg::kTablesFull);
        return;
    }
    endLimitOrResult();
    // Captured after any earlier step has been ended and before the marker and the step change
    // below.
    pending_ = capture("split", false);
    // The marker starts at the valley between the peaks, or midway when there is none.
    const SplitOutcome valley = splitArea(ev.T1, ev.A1, ev.AREAROW1, ev.AREAROW2);
    // Without a valley the integer midpoint serves: limits 100 and 205 start the marker on row
    // 152.
    const int32_t row = valley.status == SplitOutcome::Status::Split
                            ? valley.row
                            : (ev.AREAROW1 + ev.AREAROW2) / 2;
    ev.MARKER1DRAGGED = false;
    ev.MARKER2DRAGGED = false;
    startMarker1Step(row, msg::kSplitPrompt, ResultStep::Split);
}

void Workflow::startMarker1Step(int32_t row, const char* prompt, ResultStep kind)
{
    showMarker(view.marker1, row);
    say(prompt);
    view.marker1.toolEnabled = true;
    ev.UPALLOWED = false;
    ev.step = WorkflowStep::resultStep(kind);
    host_->focusChart();
}

// Takes the row where the marker was released, splits there and passes the outcome on; the marker
// is hidden and its drag flag cleared even when the split is refused.
void Workflow::takeSplitMarker(int32_t row)
{
    hideMarker(view.marker1);
    ev.MARKER1DRAGGED = false;
    SplitOutcome::Status why = SplitOutcome::Status::Split;
    // The valley is found again to note whether the split is on it: with the valley at row 152, a
    // release on 152 notes true and one on 153 false. Where there is no valley it is false, even
    // if the marker stayed midway.
    const SplitOutcome valley = splitArea(ev.T1, ev.A1, ev.AREAROW1, ev.AREAROW2);
    const EvalOutcome outcome = splitResult(ev, row, why);
    if (outcome.status == EvalOutcome::Status::Stored)
        noteResultTaken(ResultKind::SplitPart, row, 0, valley.status == SplitOutcome::Status::Split && valley.row == row);
    takeResultOutcome(outcome, msg::kSplitOutside);
}

// Returns false, changing nothing, outside the glass transition step or when no marker is being
// placed. Otherwise it returns true, even when the percentage is already at its limit.
bool Workflow::glassStretchKey(int32_t delta)
{
    const int marker = markerBeingPlaced();
    if (!ev.step.GLASSPROCB() || marker == 0) return false;
    // A reference, so the clamped value goes straight into the state: marker 1 changes the stretch
    // before, marker 2 the one after.
    int32_t& percent = marker == 1 ? ev.GLASSBEFORE : ev.GLASSAFTER;
    percent = std::clamp(percent + delta, kGlassStretchMinPercent, kGlassStretchMaxPercent);
    say(msg::glassStretches(ev.GLASSBEFORE, ev.GLASSAFTER));
    return true;
}

std::vector<PartialRow> Workflow::lastAreaPartial() const
{
    // An empty list when no area is stored or its rows do not fit the present data, which keeps
    // partialAreas from reading past DATANUM1. Adjacent rows such as 100 and 101 are accepted
    // here, though splitButton refuses them.
    if (ev.AREAROW1 < 1 || ev.AREAROW2 > ev.DATANUM1 || ev.AREAROW1 >= ev.AREAROW2) return {};
    return partialAreas(ev.T1, ev.TEMP1, ev.A1, ev.AREAROW1, ev.AREAROW2);
}
