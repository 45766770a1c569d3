// What the van 't Hoff window plots of a purity: the rows' corrected temperature against
// 1/F, the rows the line was fitted to, the line from 1/F = 0 (where it gives T0) and the
// ranges that hold them. Qt-free.
#pragma once

#include <string>
#include <vector>

#include "core/analysis/purity.h"
#include "core/workflow/seriesmodel.h"

struct VantHoffPlot {
    SeriesRange range;               // 1/F from 0; temperatures with a tenth of room about them
    std::vector<double> x, y;        // every row shown: 1/F, T (°C)
    std::vector<double> fitX, fitY;  // the rows between 10 % and 50 % melted
    double lineX[2] = {0, 1}, lineY[2] = {0, 0};  // T = T0 + slope/F
    std::string caption;             // "purity 99.493 mol %  T0 134.529 °C  c 3.2 %"
    bool shown = false;              // the outcome holds a line
};

// Rows up to twice the largest 1/F fitted are shown: beyond, the first rows of the peak,
// where F is small, would squeeze the fitted stretch into the plot's left edge.
VantHoffPlot vantHoffPlot(const PurityOutcome& p);
