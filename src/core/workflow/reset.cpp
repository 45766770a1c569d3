// Preparing a loaded measurement: the reset of the evaluation state, the data ranges,
// the monotonic-temperature test and the axis titles.
#include "core/workflow/reset.h"

#include <cmath>

#include "core/model/state.h"

void RESETPARAM()
{
    G.BASELINEB = false;
    G.NOBASELINESET = true;
    G.BIMIN = 1;
    G.BIMAX = G.DATANUM1;
    G.TEXTSP = 0;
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
    // BY was computed on the previous curve's rows: it must never be set as a baseline of
    // this one.
    G.CURVEVALID = false;
    // A fresh load or Draw replaces the evaluation: nothing of it is left to lose until the
    // load or Draw records what it leaves as saved.
    G.SAVEDDIGEST.reset();
}

Ranges dataRanges()
{
    // Start values that any row replaces; they survive where no row passes them.
    Ranges r{10000000, 0, 500, -500, 1100, 0, G.BIMIN <= G.BIMAX};
    // Strict comparisons: a NaN compares false and never changes a range.
    const auto lower = [](double& bound, double v) {
        if (v < bound) bound = v;
    };
    const auto raise = [](double& bound, double v) {
        if (v > bound) bound = v;
    };
    for (int32_t i = G.BIMIN; i <= G.BIMAX; ++i) {
        raise(r.TIMEMAX, G.T1[i]);
        lower(r.TIMEMIN, G.T1[i]);
        lower(r.QMIN, G.A1[i]);
        raise(r.QMAX, G.A1[i]);
        lower(r.TEMPMIN, G.TEMP2[i]);
        raise(r.TEMPMAX, G.TEMP2[i]);
        lower(r.TEMPMIN, G.TEMP1[i]);
        raise(r.TEMPMAX, G.TEMP1[i]);
    }
    for (int32_t i = G.BIMIN; i <= G.BIMAX; ++i) {
        lower(r.QMIN, G.A2[i]);
        raise(r.QMAX, G.A2[i]);
    }
    double h = (r.QMAX - r.QMIN) * 0.5 * 1.2;
    if (std::fabs(h) < 0.01) h = 0.01;
    const double c = (r.QMAX + r.QMIN) * 0.5;
    r.QMIN = c - h;
    r.QMAX = c + h;
    return r;
}

void MONOTONTEMP()
{
    G.MONOTONB = true;
    double highest = 0;
    int32_t imax = 1;
    // The last row is not examined; ties keep the earlier row.
    for (int32_t i = 1; i <= G.DATANUM1 - 1; ++i) {
        if (G.TEMP2[i] > highest) {
            highest = G.TEMP2[i];
            imax = i;
        }
    }
    if (imax < G.DATANUM1 - 1) G.MONOTONB = false;
}

AxisTitles axisTitles()
{
    G.TEMPUNIT = "[°C]";
    return {G.BASELINEB ? "dT/m  [°C/mg]" : "dT  [°C]", "T  " + G.TEMPUNIT};
}
