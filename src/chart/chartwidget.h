// Our chart component: an axis list with linear transformations, line series, constant
// lines and point-drag tools. Every point is given in chart units (0..1 on both axes);
// one paint routine serves the screen, the JPEG image and the printer.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace chart {

// Colours are 0x00BBGGRR values; kSeriesColor asks for the series' own colour.
constexpr uint32_t kSeriesColor = 0x20000000;

struct Axis {
    enum class Side { Left, Bottom };
    Side side = Side::Bottom;
    bool Visible = false;
    std::string title;           // Title.Caption, UTF-8
    int titleAngle = 0;          // degrees; left axes turn their title upwards
    QColor color = Qt::black;    // title, marks and ticks
    bool hasTransform = false;   // a linear transformation labels the axis
    double Scale = 1.0;          // chart coordinate c labels the value v with
    double Offset = 0.0;         //   c = v * Scale + Offset
};

struct ChartPoint {
    double x = 0, y = 0;         // chart units
    std::string label;           // text drawn at the point by label series
    uint32_t color = kSeriesColor;
};

enum class PointerStyle { None, Circle, Tick, Dot };

// Base of everything in the series list.
class Series {
public:
    virtual ~Series() = default;
    bool Active = true;
    bool screenOnly = false;   // drawn on the screen, never into an image or a print
    std::string name;
};

class LineSeries : public Series {
public:
    // Look.
    QColor color = Qt::black;
    bool showLine = true;              // join the points in the order added
    PointerStyle pointer = PointerStyle::None;
    int pointerWidth = 0, pointerHeight = 0;  // pixels
    bool showLabels = false;           // draw each point's label text at the point
    QColor labelColor = Qt::black;     // label text; point colours tint the pointers only
    bool labelBackground = false;      // white box behind label text

    // The point list.
    int Add(double x, double y, const std::string& label = {}, uint32_t color = kSeriesColor);
    void Clear();
    int Count() const { return static_cast<int>(points_.size()); }
    double GetXValue(int i) const { return points_[i].x; }
    double GetYValue(int i) const { return points_[i].y; }
    void SetXValue(int i, double x);
    void SetYValue(int i, double y);
    const std::vector<ChartPoint>& points() const { return points_; }
    void reserve(size_t n) { points_.reserve(n); }
    bool xAscending() const { return xAscending_; }  // x never decreases along the list

private:
    std::vector<ChartPoint> points_;
    bool xAscending_ = true;
};

class ConstantLine : public Series {
public:
    double Position = 0;     // horizontal chart coordinate
    QColor color = Qt::black;
    int penWidth = 1;
};

// Lines of text in a small box beside a chart x, kept inside the plot area: right of x
// where the box fits, else left of it, near the plot's top. For a readout that follows a
// line being moved.
class TextBox : public Series {
public:
    double x = 0;              // chart x the box stands beside
    std::string text;          // UTF-8, lines separated by '\n'
    QColor color = Qt::black;  // text and border
    int fontPx = 11;
};

class TChart;

// Drags one point of one series with the left mouse button.
class DragTool {
public:
    int seriesIndex = 0;
    bool Enabled = false;
    bool horizontalOnly = false;     // grab distance measured along x only
    int grabRadius = 30;             // pixels at zoom 1
    std::string name;

    // chart coordinates of the dragged point (start) or of the pointer (drag)
    std::function<void(DragTool&, double x, double y)> OnDragStart;
    std::function<void(DragTool&, double x, double y)> OnDrag;
    // pixel position of the mouse
    std::function<void(DragTool&, QPoint)> OnAfterMouseDown;
    std::function<void(DragTool&, QPoint)> OnAfterMouseUp;
};

class TChart : public QWidget {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // Axis list; index i is axis i.
    std::vector<Axis> Axes;
    // The decimal separator of the axis labels.
    QString decimalPoint = QStringLiteral(".");
    // Series list; index i is how a drag tool names its series. The chart owns them.
    template <class S> S* addSeries(const std::string& name)
    {
        auto s = std::make_unique<S>();
        s->name = name;
        S* raw = s.get();
        series_.push_back(std::move(s));
        return raw;
    }
    Series* seriesAt(int i) const { return series_[i].get(); }
    int seriesCount() const { return static_cast<int>(series_.size()); }
    DragTool* addTool(const std::string& name, int seriesIndex);
    DragTool* toolAt(int i) const { return tools_[i].get(); }
    int toolCount() const { return static_cast<int>(tools_.size()); }

    // How large the chart's margins, texts, marks and marker lines are drawn against the
    // chart at zoom 1 (a window scaled to its screen sets it); its grab radius follows.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // The size at which the chart at zoom 1 looks like this one.
    QSize unzoomedSize() const;

    // Pixel <-> chart unit conversions of a chart of this widget's size and zoom.
    QRectF plotRect() const;
    double xPx(double xc) const;
    double yPx(double yc) const;
    double xc(double xPx) const;
    double yc(double yPx) const;

    // Paints the whole chart into `target` of `painter` as if the widget had size
    // target.size() and the given zoom; the screen, the image and the printer all come here.
    // `screen`: the series shown on the screen only are drawn too.
    void paintChart(QPainter& painter, const QRect& target, double zoom = 1,
                    bool screen = false) const;

    // Writes the chart as a JPEG of `imageSize` pixels, drawn at zoom 1 (by default the
    // unzoomed size); false and `error` on failure.
    bool SaveToFile(const std::string& path, std::string* error = nullptr, int quality = 90,
                    QSize imageSize = {}) const;
    // The same into `fd`, a file just created for the image under `path`; closes `fd` and
    // removes the file again on failure.
    bool SaveToNewFile(int fd, const std::string& path, std::string* error = nullptr,
                       int quality = 90, QSize imageSize = {}) const;

    // Paints the chart into `rect` of a printer page; with `scaling` the chart keeps the
    // proportions of text and lines of the zoom-1 chart of `layoutSize` (by default the
    // unzoomed size): everything is scaled by rect / layoutSize.
    void Draw(QPainter& painter, const QRect& rect, bool scaling = true, QSize layoutSize = {}) const;

    // Asks for a repaint; cheap, coalesced by Qt.
    void changed() { update(); }

    // Keys pressed while the chart has the keyboard focus, Tab and Shift+Tab included; the
    // owner returns true for a key it took. Keys it leaves go on as usual (Tab moves the
    // focus).
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> OnKeyPress;
    // The keys held at the last mouse press, move or release.
    Qt::KeyboardModifiers mouseModifiers() const { return mouseModifiers_; }
    // The drag under way, if any; a drag whose tool was disabled meanwhile ends at once.
    bool dragging() const { return grabbedTool_ != nullptr; }

protected:
    bool event(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    std::vector<std::unique_ptr<Series>> series_;
    std::vector<std::unique_ptr<DragTool>> tools_;
    DragTool* grabbedTool_ = nullptr;
    int grabbedPoint_ = -1;
    double zoom_ = 1;
    Qt::KeyboardModifiers mouseModifiers_;
};

}  // namespace chart
