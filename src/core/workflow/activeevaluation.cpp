// The result routines on the evaluation state, and the workflow's step they end.
#include "core/workflow/activeevaluation.h"

#include <utility>

#include "core/model/state.h"

// The cast selects the overload on the tables; with a plain ev the call would match this function
// itself and recurse without end. The other room checks cast for the same reason.
bool roomForArea(SharedState& ev, int groupsAfter) { return roomForArea(static_cast<const AnnotationTables&>(ev), groupsAfter); }
bool roomForOnset(SharedState& ev, int groupsAfter) { return roomForOnset(static_cast<const AnnotationTables&>(ev), groupsAfter); }
bool roomForTmax(SharedState& ev, int groupsAfter) { return roomForTmax(static_cast<const AnnotationTables&>(ev), groupsAfter); }
bool roomForGlass(SharedState& ev, int groupsAfter) { return roomForGlass(static_cast<const AnnotationTables&>(ev), groupsAfter); }
bool roomForSplit(SharedState& ev) { return roomForSplit(static_cast<const AnnotationTables&>(ev)); }

namespace {

// The marker rows ordered as the result took them; unchanged when it was not even tried.
void takeRows(SharedState& ev, const EvalOutcome& outcome)
{
    // With full tables the outcome's rows are not used, so the markers stay where the user put
    // them.
    if (outcome.status == EvalOutcome::Status::TablesFull) return;
    ev.INDEX1 = outcome.first;
    ev.INDEX2 = outcome.last;
}

// A result on the two marker rows: its step ends, whatever the outcome.
template <class Evaluate>
EvalOutcome onMarkerRows(SharedState& ev, Evaluate evaluate)
{
    // The default step is Idle, and it is set before the evaluation runs, so a failed result
    // leaves no step under way either.
    ev.step = {};
    EvalOutcome outcome = evaluate(ev.INDEX1, ev.INDEX2);
    takeRows(ev, outcome);
    return outcome;
}

}  // namespace

EvalOutcome areaResult(SharedState& ev, int groupsAfter)
{
    return onMarkerRows(ev, [&](int32_t i1, int32_t i2) {
        // The state is passed twice because it is both the run's columns and, through
        // EvaluationState, the annotation tables.
        return areaResult(ev, ev, i1, i2, groupsAfter);
    });
}

EvalOutcome onsetResult(SharedState& ev, int groupsAfter)
{
    return onMarkerRows(ev, [&](int32_t i1, int32_t i2) {
        return onsetResult(ev, ev, i1, i2, groupsAfter);
    });
}

EvalOutcome tmaxResult(SharedState& ev, int groupsAfter)
{
    // One marker is enough here: only INDEX1 is read, and neither marker row is written back.
    ev.step = {};
    return tmaxResult(ev, ev, ev.INDEX1, groupsAfter);
}

EvalOutcome glassResult(SharedState& ev, GlassOutcome& construction, int groupsAfter)
{
    ev.step = {};
    EvalOutcome outcome = glassResult(ev, ev, ev.INDEX1, ev.INDEX2, {ev.GLASSBEFORE, ev.GLASSAFTER},
                                      construction, groupsAfter);
    // Stricter than takeRows alone: the marker rows change only when the result was stored, so
    // after any other outcome they stand as they were. This is why onMarkerRows is not used here.
    if (outcome.status == EvalOutcome::Status::Stored) takeRows(ev, outcome);
    return outcome;
}

EvalOutcome splitResult(SharedState& ev, int32_t row, SplitOutcome::Status& why)
{
    ev.step = {};
    // The limits are those of the last stored area, not the marker rows; both are 0 when there is
    // none. INDEX1 and INDEX2 are left alone.
    return splitResult(ev, ev, ev.AREAROW1, ev.AREAROW2, row, why);
}

SigmoidOutcome sigmoidalBaselineOfMarkers(SharedState& ev, bool write)
{
    const SigmoidOutcome s = sigmoidalBaselineOfMarkers(ev, ev.INDEX1, ev.INDEX2, write);
    // The rows are written back whatever the outcome, and also when write is false, so even such a
    // call can change the marker rows.
    ev.INDEX1 = s.first;
    ev.INDEX2 = s.last;
    return s;
}

bool straightBaseline(SharedState& ev)
{
    // Clamping comes before the comparison because two different rows outside the data can end up
    // on the same row. The clamped rows stay in the state even when false is returned.
    ev.INDEX1 = clampRow(ev.INDEX1, ev.DATANUM1);
    ev.INDEX2 = clampRow(ev.INDEX2, ev.DATANUM1);
    if (ev.INDEX1 == ev.INDEX2) return false;
    // The order is kept in the state too: markers on rows 800 and 300 leave INDEX1 at 300 and
    // INDEX2 at 800.
    if (ev.INDEX1 > ev.INDEX2) std::swap(ev.INDEX1, ev.INDEX2);
    return straightBaseline(ev, ev.INDEX1, ev.INDEX2);
}

void subtractBaseline(SharedState& ev)
{
    // The flag makes a repeated call harmless; without it the baseline would be taken off the
    // curve a second time.
    if (ev.BASELINEB) return;
    subtractBaseline(static_cast<RunColumns&>(ev));
    ev.BASELINEB = true;
}

void FILTERP(SharedState& ev) { FILTERP(ev, ev.WORK); }

MarkerView markerView(const SharedState& ev)
{
    // The column and the scale must belong to the same axis. The marker functions below all get
    // their view here, so they agree on the axis in force.
    if (ev.XAXISPOINTER == 1) return {ev.T1, ev.DATANUM1, ev.TIMESCALE, ev.TIMEOFFSET};
    return {ev.TEMP2, ev.DATANUM1, ev.TEMPSCALE, ev.TEMPOFFSET};
}

int32_t GETMARKER(const SharedState& ev, double X) { return GETMARKER(markerView(ev), X); }
std::optional<double> markerPositionOfRow(const SharedState& ev, int32_t r) { return markerPositionOfRow(markerView(ev), r); }
std::optional<MarkerStep> stepMarker(const SharedState& ev, double position, int32_t steps)
{
    return stepMarker(markerView(ev), position, steps);
}
std::optional<MarkerStep> stepMarkerFromRow(const SharedState& ev, int32_t row, int32_t steps)
{
    return stepMarkerFromRow(markerView(ev), row, steps);
}
std::optional<MarkerStep> rowOneOnEdge(const SharedState& ev) { return rowOneOnEdge(markerView(ev)); }
std::optional<MarkerStep> firstMarkerRow(const SharedState& ev) { return firstMarkerRow(markerView(ev)); }
std::optional<MarkerStep> lastMarkerRow(const SharedState& ev) { return lastMarkerRow(markerView(ev)); }
std::optional<MarkerStep> nearestMarkerRow(const SharedState& ev, double x) { return nearestMarkerRow(markerView(ev), x); }

// The arguments change places: the state comes first here, the row first in the overload called.
int32_t clampRow(const SharedState& ev, int32_t r) { return clampRow(r, ev.DATANUM1); }

// The wrappers copy nothing back from this store; curvedBaselineFinish later reads BY, BINDEX1 and
// BINDEX2 from the state itself.
CurveStore curveStore(SharedState& ev) { return {ev.BA, ev.BY, ev.BINDEX1, ev.BINDEX2, ev.CURVECONE}; }

void COURVELINE_0(SharedState& ev, int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
                  double Y34)
{
    CurveStore c = curveStore(ev);
    COURVELINE_0(c, X0, X1, Y0, Y1, Y14, Y12, Y34);
}

int COURVELINE(SharedState& ev, int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
               double Y34)
{
    CurveStore c = curveStore(ev);
    return COURVELINE(c, X0, X1, Y0, Y1, Y14, Y12, Y34);
}

bool curvedBaseline(SharedState& ev)
{
    CurveStore c = curveStore(ev);
    const CurveHandles h = curvedBaseline(ev, c, ev.INDEX1, ev.INDEX2);
    // The marker rows and CURVEVALID are updated before the validity test, so a failed
    // construction also marks the earlier candidate as no longer valid. The handles keep their
    // previous values in that case.
    ev.INDEX1 = h.first;
    ev.INDEX2 = h.last;
    ev.CURVEVALID = h.valid;
    if (!h.valid) return false;
    ev.X0DRAG = h.X0DRAG;
    ev.X1DRAG = h.X1DRAG;
    ev.X2DRAG = h.X2DRAG;
    ev.Y0DRAG = h.Y0DRAG;
    ev.Y1DRAG = h.Y1DRAG;
    ev.Y2DRAG = h.Y2DRAG;
    return true;
}

int curvedBaselineDrag(SharedState& ev, double p0x, double p0y, double p1x, double p1y, double p2x, double p2y)
{
    CurveStore c = curveStore(ev);
    CurveHandles h;
    // The handle points come with the maps of both axes: the marker view for x, QSCALE and QOFFSET
    // for dT.
    const int passes = curvedBaselineDrag(ev, c, markerView(ev), ev.QSCALE, ev.QOFFSET, ev.INDEX1,
                                          ev.INDEX2, h, p0x, p0y, p1x, p1y, p2x, p2y);
    ev.Y0DRAG = h.Y0DRAG;
    ev.Y1DRAG = h.Y1DRAG;
    ev.Y2DRAG = h.Y2DRAG;
    return passes;
}

bool curvedBaselineFinish(SharedState& ev)
{
    // CURVEVALID holds the outcome of the last curvedBaseline, so a candidate whose construction
    // failed is never taken over.
    if (!ev.CURVEVALID) return false;
    curvedBaselineFinish(ev, ev.BY, ev.BINDEX1, ev.BINDEX2);
    return true;
}
