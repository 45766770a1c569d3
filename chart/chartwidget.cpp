// Placeholder until the chart component lands.
#include "chart/chartwidget.h"
#include <QPainter>
namespace chart {
// The point goes at the end and its zero-based index is returned: 0 for the first Add on an empty
// series.
int LineSeries::Add(double x, double y, const std::string& label, uint32_t color)
{ points_.push_back({x, y, label, color}); return Count() - 1; }
// With no points left the x order counts as ascending again, whatever the old points had made of
// it.
void LineSeries::Clear() { points_.clear(); xAscending_ = true; }
// The index is not checked, so it must lie in 0..Count() - 1.
void LineSeries::SetXValue(int i, double x) { points_[i].x = x; }
void LineSeries::SetYValue(int i, double y) { points_[i].y = y; }
TChart::TChart(QWidget* parent) : QWidget(parent) {}
TChart::~TChart() = default;
// The chart owns the tool; the returned pointer survives later additions, since only the
// unique_ptr moves.
DragTool* TChart::addTool(const std::string& name, int seriesIndex)
{ tools_.push_back(std::make_unique<DragTool>()); tools_.back()->name = name; tools_.back()->seriesIndex = seriesIndex; return tools_.back().get(); }
QRectF TChart::plotRect() const { return QRectF(rect()); }
double TChart::xPx(double) const { return 0; }
double TChart::yPx(double) const { return 0; }
double TChart::xc(double) const { return 0; }
double TChart::yc(double) const { return 0; }
void TChart::paintChart(QPainter&, const QRect&) const {}
bool TChart::SaveToFile(const std::string&, std::string*, int) const { return false; }
void TChart::Draw(QPainter&, const QRect&, bool) const {}
void TChart::paintEvent(QPaintEvent*) {}
void TChart::mousePressEvent(QMouseEvent*) {}
void TChart::mouseMoveEvent(QMouseEvent*) {}
void TChart::mouseReleaseEvent(QMouseEvent*) {}
}  // namespace chart
