// The two axes of a chart of a child window whose values map onto it through a range
// (SeriesRange): the series window's overlay and kinetics, the c_p window's plot.
#pragma once

#include <string>

#include "core/workflow/seriesmodel.h"

namespace chart {
class TChart;
}

void setRangeAxes(chart::TChart& c, const SeriesRange& r, const std::string& xTitle, const std::string& yTitle);
