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
    ev.step = {};
    ev.LINEINDEX = 1;
    ev.UPALLOWED = false;
    ev.AREAROW1 = ev.AREAROW2 = 0;
    ev.taken = {};
    // BY was computed on the previous curve's rows: it must never be set as a baseline of
    // this one.
    ev.CURVEVALID = false;
    // A fresh load or Draw replaces the evaluation: nothing of it is left to lose until the
    // load or Draw records what it leaves as saved.
    ev.SAVEDDIGEST.reset();
}
