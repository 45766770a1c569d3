// The van 't Hoff plot of a purity, ready for the window to draw.
#include "core/workflow/vanthoffplot.h"

#include <algorithm>

#include "core/model/numbers.h"

VantHoffPlot vantHoffPlot(const PurityOutcome& p)
{
    VantHoffPlot plot;
    double fitMax = 0;
    for (const VantHoffPoint& v : p.points)
        if (v.fitted) fitMax = std::max(fitMax, v.inverseFraction);
    // With no fitted row fitMax stays 0, and the plot goes back with `shown` false.
    if (fitMax <= 0 || p.points.empty()) return plot;
    const double xMax = 2 * fitMax;
    for (const VantHoffPoint& v : p.points) {
        // With fitted rows down to F = 0.1, fitMax is 10 and xMax 20, so rows below F = 0.05 are
        // dropped.
        if (v.inverseFraction > xMax) continue;
        plot.x.push_back(v.inverseFraction);
        plot.y.push_back(v.temperature);
        if (v.fitted) {
            plot.fitX.push_back(v.inverseFraction);
            plot.fitY.push_back(v.temperature);
        }
    }
    plot.lineX[1] = xMax;
    plot.lineY[0] = p.t0;
    plot.lineY[1] = p.t0 + p.slope * xMax;
    // Starting from the line's ends keeps T0 in view, though no row lies at 1/F = 0.
    double yl = std::min(plot.lineY[0], plot.lineY[1]), yh = std::max(plot.lineY[0], plot.lineY[1]);
    for (double t : plot.y) {
        yl = std::min(yl, t);
        yh = std::max(yh, t);
    }
    // Equal temperatures still get a range of some height, since SeriesRange::yc divides by it.
    const double dy = yh > yl ? (yh - yl) / 10 : 0.1;
    plot.range = {0, xMax * 1.05, yl - dy, yh + dy};
    plot.caption = "purity " + NUMCONV(p.purity, 3) + " mol %   T0 " + NUMCONV(p.t0, 3) + " \xc2\xb0" "C   c " +
                   NUMCONV(p.correctionPercent, 1) + " %";
    plot.shown = true;
    return plot;
}
