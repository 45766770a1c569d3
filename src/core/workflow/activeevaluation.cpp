// The result routines on G, and the workflow's flags they end.
#include "core/workflow/activeevaluation.h"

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
