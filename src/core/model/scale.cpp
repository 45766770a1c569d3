// Conversions between real values and chart units.
#include "core/model/scale.h"

#include <algorithm>
#include <cmath>

#include "core/model/state.h"

namespace {

// The chart's extent is 0..1; a value outside is drawn on the edge. NaN passes.
double clamp01(double c)
{
    // A NaN fails both this comparison and the next, so it reaches the last return unchanged.
    if (c < 0) return 0;
    if (c > 1) return 1;
    return c;
}

}  // namespace

double TIME2_01(const SharedState& ev, double x) { return clamp01(ev.TIMESCALE * x + ev.TIMEOFFSET); }
// The inverse divides by the scale, so a range must have been applied first: a new state holds
// TIMESCALE 0, and the result would be infinite or NaN.
double T01_TIME(const SharedState& ev, double c) { return (c - ev.TIMEOFFSET) / ev.TIMESCALE; }
double TEMP2_01(const SharedState& ev, double x) { return clamp01(ev.TEMPSCALE * x + ev.TEMPOFFSET); }
double T01_TEMP(const SharedState& ev, double c) { return (c - ev.TEMPOFFSET) / ev.TEMPSCALE; }
double Q2_01(const SharedState& ev, double x) { return clamp01(ev.QSCALE * x + ev.QOFFSET); }
double T01_Q(const SharedState& ev, double c) { return (c - ev.QOFFSET) / ev.QSCALE; }

bool rangeUsable(double min, double max)
{
    if (!(std::isfinite(min) && std::isfinite(max) && max > min)) return false;
    const double width = max - min;
    const double scale = 1 / width;
    // Finite bounds are not enough: -1e308 .. 1e308 has an infinite width, and a width of 1e-310
    // has an infinite reciprocal.
    if (!std::isfinite(width) || !std::isfinite(scale) || !std::isfinite(scale * min)) return false;
    // For 100 .. 100.00000000001 the width is about 1e-11 but 1e-10 is needed, so it is refused.
    return width >= kMinRelativeWidth * std::max(std::fabs(min), std::fabs(max));
}

// Any XAXISPOINTER other than 1, the initial 0 included, selects the temperature view.
double rowXc(const SharedState& ev, int32_t r) { return ev.XAXISPOINTER == 1 ? TIME2_01(ev, ev.T1[r]) : TEMP2_01(ev, ev.TEMP2[r]); }
double rowX(const SharedState& ev, int32_t r) { return ev.XAXISPOINTER == 1 ? ev.T1[r] : ev.TEMP2[r]; }
double xcToData(const SharedState& ev, double c) { return ev.XAXISPOINTER == 1 ? T01_TIME(ev, c) : T01_TEMP(ev, c); }
double dataToXc(const SharedState& ev, double x)
{
    return ev.XAXISPOINTER == 1 ? ev.TIMESCALE * x + ev.TIMEOFFSET : ev.TEMPSCALE * x + ev.TEMPOFFSET;
}

void GETYAXISPOINTER(SharedState& ev)
{
    // YAXIS has elements 0..2, so a larger pointer is reset before it is used as an index.
    if (ev.YAXISPOINTER > 2) ev.YAXISPOINTER = 1;
    for (int pass = 0; pass < 2; ++pass) {
        // With pointer 1, YAXIS[1] false and YAXIS[2] true, the first pass moves on to 2 and the
        // second returns there.
        if (ev.YAXISPOINTER >= 1 && ev.YAXIS[ev.YAXISPOINTER]) return;
        ev.YAXISPOINTER += 1;
        if (ev.YAXISPOINTER == 3) {
            ev.YAXISPOINTER = 1;
            return;
        }
    }
}
