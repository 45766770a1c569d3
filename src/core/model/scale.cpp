// Conversions between real values and chart units.
#include "core/model/scale.h"

#include <algorithm>
#include <cmath>

#include "core/model/state.h"

namespace {

// The chart's extent is 0..1; a value outside is drawn on the edge. NaN passes.
double clamp01(double c)
{
    // Both comparisons are false for a NaN, so it falls through to the last return.
    if (c < 0) return 0;
    if (c > 1) return 1;
    return c;
}

}  // namespace

double TIME2_01(double x) { return clamp01(G.TIMESCALE * x + G.TIMEOFFSET); }
// Undoes the map but not the clamp: with scale 0.01 and offset 0, 150 s maps to 1 and comes back
// as 100 s. The scale must not be zero.
double T01_TIME(double c) { return (c - G.TIMEOFFSET) / G.TIMESCALE; }
double TEMP2_01(double x) { return clamp01(G.TEMPSCALE * x + G.TEMPOFFSET); }
double T01_TEMP(double c) { return (c - G.TEMPOFFSET) / G.TEMPSCALE; }
double Q2_01(double x) { return clamp01(G.QSCALE * x + G.QOFFSET); }
double T01_Q(double c) { return (c - G.QOFFSET) / G.QSCALE; }

bool rangeUsable(double min, double max)
{
    if (!(std::isfinite(min) && std::isfinite(max) && max > min)) return false;
    const double width = max - min;
    const double scale = 1 / width;
    // Finite bounds are not enough: -1e308 .. 1e308 overflows the width, and 0 .. 1e-310 overflows
    // its reciprocal.
    if (!std::isfinite(width) || !std::isfinite(scale) || !std::isfinite(scale * min)) return false;
    return width >= kMinRelativeWidth * std::max(std::fabs(min), std::fabs(max));
}

// Every XAXISPOINTER other than 1, the initial 0 included, selects the temperature view here and
// in the functions below.
double rowXc(int32_t r) { return G.XAXISPOINTER == 1 ? TIME2_01(G.T1[r]) : TEMP2_01(G.TEMP2[r]); }
double rowX(int32_t r) { return G.XAXISPOINTER == 1 ? G.T1[r] : G.TEMP2[r]; }
double xcToData(double c) { return G.XAXISPOINTER == 1 ? T01_TIME(c) : T01_TEMP(c); }
double dataToXc(double x)
{
    return G.XAXISPOINTER == 1 ? G.TIMESCALE * x + G.TIMEOFFSET : G.TEMPSCALE * x + G.TEMPOFFSET;
}

void GETYAXISPOINTER()
{
    if (G.YAXISPOINTER > 2) G.YAXISPOINTER = 1;
    for (int pass = 0; pass < 2; ++pass) {
        // The first test keeps the unused YAXIS[0] from being consulted; pointer 0 just steps on
        // to 1. A hidden axis 1 leads to 2, which the second pass checks, while a hidden axis 2
        // wraps to 1 and returns without checking it.
        if (G.YAXISPOINTER >= 1 && G.YAXIS[G.YAXISPOINTER]) return;
        G.YAXISPOINTER += 1;
        if (G.YAXISPOINTER == 3) {
            G.YAXISPOINTER = 1;
            return;
        }
    }
}
