// Placeholder until the preparation routines land.
#include "files/prepare.h"
#include "app/state.h"
// Hands the plot its ranges, copied unchanged from G, and its axis titles.
void RESETPARAM() {}
Ranges dataRanges() { return {G.TIMEMIN, G.TIMEMAX, G.QMIN, G.QMAX, G.TEMPMIN, G.TEMPMAX}; }
void MONOTONTEMP() {}
// Also overwrites G.TEMPUNIT; the per-mg title depends on G.BASELINEB at the call.
AxisTitles axisTitles() { G.TEMPUNIT = "[°C]"; return {G.BASELINEB ? "dT/m  [°C/mg]" : "dT  [°C]", "T  [°C]"}; }
