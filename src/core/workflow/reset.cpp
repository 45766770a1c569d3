// The evaluation reset that a load and a Draw begin with.
#include "core/workflow/reset.h"

#include "core/model/state.h"

void RESETPARAM()
{
    G.BASELINEB = false;
    G.NOBASELINESET = true;
    G.BIMIN = 1;
    G.BIMAX = G.DATANUM1;
    G.TEXTSP = 0;
    G.results.clear();
    G.MARKERSP = 0;
    G.LINESP = 0;
    G.LOWERLIMITB = false;
    G.UPPERLIMITB = false;
    G.BASELINEINDEX1B = false;
    G.BASELINEINDEX2B = false;
    G.LINEINDEX = 1;
    G.UPALLOWED = false;
    G.INTEGRATIONINDEX1B = false;
    G.INTEGRATIONINDEX2B = false;
    G.STRAIGHTBASELINEB = false;
    G.CURVEDBASELINEB = false;
    G.BASELINESETREADY = false;
    G.AREAPROCB = false;
    G.ONSETPROCB = false;
    G.TMAXPROCB = false;
    G.GLASSPROCB = false;
    G.SIGMOIDBASELINEB = false;
    G.SPLITPROCB = false;
    G.AREAROW1 = G.AREAROW2 = 0;
    // BY was computed on the previous curve's rows: it must never be set as a baseline of
    // this one.
    G.CURVEVALID = false;
    // A fresh load or Draw replaces the evaluation: nothing of it is left to lose until the
    // load or Draw records what it leaves as saved.
    G.SAVEDDIGEST.reset();
}
