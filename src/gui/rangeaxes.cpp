// The two axes of a child window's chart, from the range its model computed.
#include "gui/rangeaxes.h"

#include "chart/chartwidget.h"

void setRangeAxes(chart::TChart& c, const SeriesRange& r, const std::string& xTitle, const std::string& yTitle)
{
    c.Axes.clear();
    chart::Axis y;
    y.side = chart::Axis::Side::Left;
    y.Visible = true;
    y.title = yTitle;
    y.titleAngle = 90;
    y.hasTransform = true;
    y.Scale = 1 / (r.yMax - r.yMin);
    y.Offset = -r.yMin * y.Scale;
    chart::Axis x;
    x.side = chart::Axis::Side::Bottom;
    x.Visible = true;
    x.title = xTitle;
    x.hasTransform = true;
    x.Scale = 1 / (r.xMax - r.xMin);
    x.Offset = -r.xMin * x.Scale;
    c.Axes = {y, x};
}
