// The evaluation reset that a load and a Draw begin with.
#include "core/workflow/reset.h"

#include "core/model/state.h"

void RESETPARAM(SharedState& ev)
{
    ev.BASELINEB = false;
    ev.NOBASELINESET = true;
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    ev.TEXTSP = 0;
    ev.results.clear();
    ev.MARKERSP = 0;
    ev.LINESP = 0;
    ev.LOWERLIMITB = false;
    ev.UPPERLIMITB = false;
    ev.BASELINEINDEX1B = false;
    ev.BASELINEINDEX2B = false;
    ev.LINEINDEX = 1;
    ev.UPALLOWED = false;
    ev.INTEGRATIONINDEX1B = false;
    ev.INTEGRATIONINDEX2B = false;
    ev.STRAIGHTBASELINEB = false;
    ev.CURVEDBASELINEB = false;
    ev.BASELINESETREADY = false;
    ev.AREAPROCB = false;
    ev.ONSETPROCB = false;
    ev.TMAXPROCB = false;
    ev.GLASSPROCB = false;
    ev.SIGMOIDBASELINEB = false;
    ev.SPLITPROCB = false;
    ev.AREAROW1 = ev.AREAROW2 = 0;
    // BY was computed on the previous curve's rows: it must never be set as a baseline of
    // this one.
    ev.CURVEVALID = false;
    // A fresh load or Draw replaces the evaluation: nothing of it is left to lose until the
    // load or Draw records what it leaves as saved.
    ev.SAVEDDIGEST.reset();
}
