// The result routines on G, and the workflow's flags they end.
#include "core/workflow/activeevaluation.h"

#include <utility>

#include "core/model/state.h"

bool roomForArea(int groupsAfter) { return roomForArea(G, groupsAfter); }
bool roomForOnset(int groupsAfter) { return roomForOnset(G, groupsAfter); }
bool roomForTmax(int groupsAfter) { return roomForTmax(G, groupsAfter); }
bool roomForGlass(int groupsAfter) { return roomForGlass(G, groupsAfter); }
bool roomForSplit() { return roomForSplit(G); }

namespace {

// The marker rows ordered as the result took them; unchanged when it was not even tried.
void takeRows(const EvalOutcome& outcome)
{
    if (outcome.status == EvalOutcome::Status::TablesFull) return;
    G.INDEX1 = outcome.first;
    G.INDEX2 = outcome.last;
}

// A result on the two marker rows: its step's flags end, whatever the outcome.
template <class Evaluate>
EvalOutcome onMarkerRows(bool& stepFlag, Evaluate evaluate)
{
    stepFlag = false;
    G.INTEGRATIONINDEX2B = false;
    EvalOutcome outcome = evaluate(G.INDEX1, G.INDEX2);
    takeRows(outcome);
    return outcome;
}

}  // namespace

EvalOutcome areaResult(int groupsAfter)
{
    return onMarkerRows(G.AREAPROCB, [&](int32_t i1, int32_t i2) {
        return areaResult(G, G, i1, i2, groupsAfter);
    });
}

EvalOutcome onsetResult(int groupsAfter)
{
    return onMarkerRows(G.ONSETPROCB, [&](int32_t i1, int32_t i2) {
        return onsetResult(G, G, i1, i2, groupsAfter);
    });
}

EvalOutcome tmaxResult(int groupsAfter)
{
    G.TMAXPROCB = false;
    return tmaxResult(G, G, G.INDEX1, groupsAfter);
}

EvalOutcome glassResult(GlassOutcome& construction, int groupsAfter)
{
    G.GLASSPROCB = false;
    G.INTEGRATIONINDEX2B = false;
    EvalOutcome outcome = glassResult(G, G, G.INDEX1, G.INDEX2, {G.GLASSBEFORE, G.GLASSAFTER},
                                      construction, groupsAfter);
    if (outcome.status == EvalOutcome::Status::Stored) takeRows(outcome);
    return outcome;
}

EvalOutcome splitResult(int32_t row, SplitOutcome::Status& why)
{
    G.SPLITPROCB = false;
    G.INTEGRATIONINDEX1B = false;
    return splitResult(G, G, G.AREAROW1, G.AREAROW2, row, why);
}

SigmoidOutcome sigmoidalBaselineOfMarkers(bool write)
{
    const SigmoidOutcome s = sigmoidalBaselineOfMarkers(G, G.INDEX1, G.INDEX2, write);
    G.INDEX1 = s.first;
    G.INDEX2 = s.last;
    return s;
}

bool straightBaseline()
{
    G.INDEX1 = clampRow(G.INDEX1, G.DATANUM1);
    G.INDEX2 = clampRow(G.INDEX2, G.DATANUM1);
    if (G.INDEX1 == G.INDEX2) return false;
    if (G.INDEX1 > G.INDEX2) std::swap(G.INDEX1, G.INDEX2);
    return straightBaseline(G, G.INDEX1, G.INDEX2);
}

void subtractBaseline()
{
    if (G.BASELINEB) return;
    subtractBaseline(G);
    G.BASELINEB = true;
}

void FILTERP() { FILTERP(G); }

MarkerView markerView()
{
    if (G.XAXISPOINTER == 1) return {G.T1, G.DATANUM1, G.TIMESCALE, G.TIMEOFFSET};
    return {G.TEMP2, G.DATANUM1, G.TEMPSCALE, G.TEMPOFFSET};
}

int32_t GETMARKER(double X) { return GETMARKER(markerView(), X); }
std::optional<double> markerPositionOfRow(int32_t r) { return markerPositionOfRow(markerView(), r); }
std::optional<MarkerStep> stepMarker(double position, int32_t steps)
{
    return stepMarker(markerView(), position, steps);
}
std::optional<MarkerStep> stepMarkerFromRow(int32_t row, int32_t steps)
{
    return stepMarkerFromRow(markerView(), row, steps);
}
std::optional<MarkerStep> rowOneOnEdge() { return rowOneOnEdge(markerView()); }
std::optional<MarkerStep> firstMarkerRow() { return firstMarkerRow(markerView()); }
std::optional<MarkerStep> lastMarkerRow() { return lastMarkerRow(markerView()); }
std::optional<MarkerStep> nearestMarkerRow(double x) { return nearestMarkerRow(markerView(), x); }

int32_t clampRow(int32_t r) { return clampRow(r, G.DATANUM1); }

CurveStore curveStore() { return {G.BA, G.BY, G.BINDEX1, G.BINDEX2, G.CURVECONE}; }

void COURVELINE_0(int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
                  double Y34)
{
    CurveStore c = curveStore();
    COURVELINE_0(c, X0, X1, Y0, Y1, Y14, Y12, Y34);
}

int COURVELINE(int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
               double Y34)
{
    CurveStore c = curveStore();
    return COURVELINE(c, X0, X1, Y0, Y1, Y14, Y12, Y34);
}

bool curvedBaseline()
{
    CurveStore c = curveStore();
    const CurveHandles h = curvedBaseline(G, c, G.INDEX1, G.INDEX2);
    G.INDEX1 = h.first;
    G.INDEX2 = h.last;
    G.CURVEVALID = h.valid;
    if (!h.valid) return false;
    G.X0DRAG = h.X0DRAG;
    G.X1DRAG = h.X1DRAG;
    G.X2DRAG = h.X2DRAG;
    G.Y0DRAG = h.Y0DRAG;
    G.Y1DRAG = h.Y1DRAG;
    G.Y2DRAG = h.Y2DRAG;
    return true;
}

int curvedBaselineDrag(double p0x, double p0y, double p1x, double p1y, double p2x, double p2y)
{
    CurveStore c = curveStore();
    CurveHandles h;
    const int passes = curvedBaselineDrag(G, c, markerView(), G.QSCALE, G.QOFFSET, G.INDEX1,
                                          G.INDEX2, h, p0x, p0y, p1x, p1y, p2x, p2y);
    G.Y0DRAG = h.Y0DRAG;
    G.Y1DRAG = h.Y1DRAG;
    G.Y2DRAG = h.Y2DRAG;
    return passes;
}

bool curvedBaselineFinish()
{
    if (!G.CURVEVALID) return false;
    curvedBaselineFinish(G, G.BY, G.BINDEX1, G.BINDEX2);
    return true;
}
