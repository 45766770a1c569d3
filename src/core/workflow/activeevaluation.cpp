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

}  // namespace

EvalOutcome areaResult(int groupsAfter)
{
    G.AREAPROCB = false;
    G.INTEGRATIONINDEX2B = false;
    EvalOutcome outcome = areaResult(G, G, G.INDEX1, G.INDEX2, groupsAfter);
    takeRows(outcome);
    return outcome;
}

EvalOutcome onsetResult(int groupsAfter)
{
    G.ONSETPROCB = false;
    G.INTEGRATIONINDEX2B = false;
    EvalOutcome outcome = onsetResult(G, G, G.INDEX1, G.INDEX2, groupsAfter);
    takeRows(outcome);
    return outcome;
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
