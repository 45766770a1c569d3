// The chart component: layout of the plot area, the axes with their marks, the series,
// the point-drag tools, and the JPEG and printer output through the one paint routine.
#include "chart/chartwidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

#include "chart/axisticks.h"
#include "chart/jpegwriter.h"
#include "core/model/vectorstate.h"

namespace chart {

namespace {

// Space around the plot area for the marks, their labels and the axis titles, and the
// sizes of marks and texts: pixels of a chart drawn at zoom 1. A chart drawn larger or
// smaller (its window scaled) multiplies all of them by its zoom; data lines stay one
// pixel wide.
constexpr double kMarginLeft = 80;
constexpr double kMarginRight = 20;
constexpr double kMarginTop = 14;
constexpr double kMarginBottom = 50;
constexpr double kTickLengthPx = 5;
constexpr double kLabelGapPx = 2;   // between a mark and its label
constexpr int kMarkFontPx = 12;
constexpr int kTitleFontPx = 13;
constexpr int kPointLabelFontPx = 13;

QFont pixelFont(int px)
{
    QFont f("Sans");
    f.setPixelSize(px);
    return f;
}

QRectF plotRectFor(const QSizeF& size, double zoom)
{
    const double w = std::max(1.0, size.width() - (kMarginLeft + kMarginRight) * zoom);
    const double h = std::max(1.0, size.height() - (kMarginTop + kMarginBottom) * zoom);
    return QRectF(kMarginLeft * zoom, kMarginTop * zoom, w, h);
}

// The plot area of a chart painted into some target at some zoom; chart units run 0..1
// across it, y upwards.
struct Frame {
    QRectF plot;
    double zoom = 1;
    double xPx(double xc) const { return plot.left() + xc * plot.width(); }
    double yPx(double yc) const { return plot.bottom() - yc * plot.height(); }
    // A length of the zoom-1 chart at this zoom.
    double px(double length) const { return length * zoom; }
    QFont font(int px) const { return pixelFont(std::max(1, static_cast<int>(std::lround(px * zoom)))); }
};

double clamp01(double c) { return std::clamp(c, 0.0, 1.0); }

// Point colours are 0x00BBGGRR.
QColor pointColor(uint32_t c, const QColor& seriesColor)
{
    if (c == kSeriesColor) return seriesColor;
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void drawAxis(QPainter& p, const Axis& axis, const Frame& f, const QString& decimalPoint)
{
    const QRectF& plot = f.plot;
    const QFont markFont = f.font(kMarkFontPx);
    const QFontMetricsF mm(markFont);
    const bool bottom = axis.side == Axis::Side::Bottom;
    const double lengthPx = bottom ? plot.width() : plot.height();
    const double tickPx = f.px(kTickLengthPx), gapPx = f.px(kLabelGapPx);
    // The marks are chosen as on the zoom-1 chart, so a scaled window shows the same ones.
    const std::vector<Tick> ticks = axisTicks(axis.Scale, axis.Offset, lengthPx / f.zoom, bottom,
                                              QFontMetricsF(pixelFont(kMarkFontPx)), decimalPoint);

    p.setPen(QPen(axis.color, 1));
    p.setFont(markFont);
    double widestLabel = 0;
    for (const Tick& t : ticks) {
        const double w = mm.horizontalAdvance(t.label);
        widestLabel = std::max(widestLabel, w);
        if (bottom) {
            const double x = f.xPx(t.c);
            p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tickPx));
            const QRectF box(x - w / 2 - 1, plot.bottom() + tickPx + gapPx, w + 2, mm.height());
            p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, t.label);
        } else {
            const double y = f.yPx(t.c);
            p.drawLine(QPointF(plot.left() - tickPx, y), QPointF(plot.left(), y));
            const double right = plot.left() - tickPx - gapPx;
            const QRectF box(right - w - 2, y - mm.height() / 2, w + 2, mm.height());
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, t.label);
        }
    }

    if (axis.title.empty()) return;
    const QFont titleFont = f.font(kTitleFontPx);
    const QFontMetricsF tm(titleFont);
    const QString title = utf8(axis.title);
    const double tw = tm.horizontalAdvance(title);
    p.setFont(titleFont);
    QPointF centre;
    if (bottom) {
        centre = QPointF(plot.center().x(),
                         plot.bottom() + tickPx + gapPx + mm.height() + f.px(2) + tm.height() / 2);
    } else {
        const double x = plot.left() - tickPx - gapPx - widestLabel - f.px(4) - tm.height() / 2;
        centre = QPointF(std::max(x, tm.height() / 2), plot.center().y());
    }
    p.save();
    p.translate(centre);
    p.rotate(-axis.titleAngle);  // positive angles turn the text counter-clockwise
    p.drawText(QRectF(-tw / 2 - 1, -tm.height() / 2, tw + 2, tm.height()), Qt::AlignCenter, title);
    p.restore();
}

// Draws runs of points as polylines. Where x never decreases, each device pixel column
// keeps only its first, topmost, bottommost and last point, in their order: a 1-pixel line
// through them looks the same as the line through all of them, and a 20,000-point series
// shrinks to a few points per column.
class PolylineBuilder {
public:
    PolylineBuilder(QPainter& p, bool reduce) : p_(p), reduce_(reduce)
    {
        // Device x = scale * x + shift (the screen's pixels, or the printer's dots).
        const QTransform t = p.deviceTransform();
        const bool usable = t.m11() != 0 && std::isfinite(t.m11()) && std::isfinite(t.dx());
        scale_ = usable ? t.m11() : 1.0;
        shift_ = usable ? t.dx() : 0.0;
        out_.clear();
    }

    void add(const QPointF& pt, int index)
    {
        if (!reduce_) {
            out_.push_back(pt);
            return;
        }
        const double col = std::floor(scale_ * pt.x() + shift_);
        if (!open_ || col != column_) {
            flushColumn();
            open_ = true;
            column_ = col;
            first_ = last_ = minY_ = maxY_ = {pt, index};
            return;
        }
        last_ = {pt, index};
        if (pt.y() < minY_.pt.y()) minY_ = {pt, index};
        if (pt.y() > maxY_.pt.y()) maxY_ = {pt, index};
    }

    // Ends the current run (at a gap or the end of the series): draws it and starts afresh.
    void gap()
    {
        flushColumn();
        if (out_.size() >= 2) p_.drawPolyline(out_.data(), static_cast<int>(out_.size()));
        out_.clear();
    }

private:
    struct Indexed {
        QPointF pt;
        int index;
    };

    void flushColumn()
    {
        if (!open_) return;
        open_ = false;
        out_.push_back(first_.pt);
        Indexed a = minY_, b = maxY_;
        if (b.index < a.index) std::swap(a, b);
        if (a.index != first_.index && a.index != last_.index) out_.push_back(a.pt);
        if (b.index != a.index && b.index != first_.index && b.index != last_.index) out_.push_back(b.pt);
        if (last_.index != first_.index) out_.push_back(last_.pt);
    }

    QPainter& p_;
    bool reduce_;
    double scale_ = 1, shift_ = 0;
    bool open_ = false;
    double column_ = 0;
    Indexed first_{}, last_{}, minY_{}, maxY_{};
    // One buffer for every series and paint: nothing is allocated once it has grown.
    static inline std::vector<QPointF> out_;
};

void drawLine(QPainter& p, const LineSeries& s, const Frame& f)
{
    p.setPen(QPen(s.color, 1));
    p.setBrush(Qt::NoBrush);
    PolylineBuilder line(p, s.xAscending());
    const auto& pts = s.points();
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        const QPointF pt(f.xPx(pts[i].x), f.yPx(pts[i].y));
        // A point that is not a number breaks the line.
        if (!std::isfinite(pt.x()) || !std::isfinite(pt.y())) {
            line.gap();
            continue;
        }
        line.add(pt, i);
    }
    line.gap();
}

void drawPointers(QPainter& p, const LineSeries& s, const Frame& f)
{
    if (s.pointer == PointerStyle::None || s.pointerWidth <= 0 || s.pointerHeight <= 0) return;
    // At least a pixel, so a chart drawn small keeps its ticks and dots.
    const double w = std::max(1.0, f.px(s.pointerWidth)), h = std::max(1.0, f.px(s.pointerHeight));
    if (s.pointer == PointerStyle::Circle) {
        for (const ChartPoint& pt : s.points()) {
            const double x = f.xPx(pt.x), y = f.yPx(pt.y);
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            const QColor c = pointColor(pt.color, s.color);
            p.setPen(QPen(c, 1));
            p.setBrush(c);
            p.drawEllipse(QRectF(x - w / 2, y - h / 2, w, h));
        }
        return;
    }
    // Ticks and dots are filled rectangles of the pointer's size, on whole pixels. A tangent
    // alone is 499 dots, so runs of one colour go to the painter in one call; one-pixel
    // dots as points, which the raster engine plots directly.
    const bool dots = w <= 1 && h <= 1;
    static thread_local std::vector<QRect> boxes;
    static thread_local std::vector<QPoint> points;
    boxes.clear();
    points.clear();
    QColor runColor;
    const auto flush = [&] {
        if (dots && !points.empty()) {
            p.setPen(QPen(runColor, 1));
            p.drawPoints(points.data(), static_cast<int>(points.size()));
        } else if (!boxes.empty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(runColor);
            p.drawRects(boxes.data(), static_cast<int>(boxes.size()));
        }
        boxes.clear();
        points.clear();
    };
    for (const ChartPoint& pt : s.points()) {
        const double x = f.xPx(pt.x), y = f.yPx(pt.y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const QColor c = pointColor(pt.color, s.color);
        if (c != runColor) {
            flush();
            runColor = c;
        }
        const QRect box = QRectF(x - w / 2, y - h / 2, w, h).toRect();
        if (dots)
            points.push_back(box.topLeft());
        else
            boxes.push_back(box);
    }
    flush();
}

// Shaping a text is the dearest part of drawing it; captions repeat from paint to paint,
// so each distinct text is laid out once and kept (a few hundred at most in a run).
const QStaticText& labelText(const std::string& label, const QFont& font)
{
    // Keyed by the font's size too: a scaled window lays its captions out anew.
    static QHash<std::pair<QString, int>, QStaticText> cache;
    if (cache.size() > 2000) cache.clear();
    const std::pair<QString, int> key{utf8(label), font.pixelSize()};
    auto it = cache.find(key);
    if (it == cache.end()) {
        QStaticText prepared(key.first);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font);
        it = cache.insert(key, prepared);
    }
    return *it;
}

void drawLabels(QPainter& p, const LineSeries& s, const Frame& f)
{
    const QFont font = f.font(kPointLabelFontPx);
    p.setFont(font);
    p.setPen(s.labelColor);
    for (const ChartPoint& pt : s.points()) {
        if (pt.label.empty()) continue;
        const double x = f.xPx(pt.x), y = f.yPx(pt.y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const QStaticText& text = labelText(pt.label, font);
        const QSizeF size = text.size();
        // The text is centred on its point.
        const QRectF box(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
        if (s.labelBackground) p.fillRect(box.adjusted(-f.px(2), -f.px(1), f.px(2), f.px(1)), Qt::white);
        // On whole pixels: glyphs are cached per subpixel offset, and stay crisp.
        p.drawStaticText(QPointF(std::round(box.left()), std::round(box.top())), text);
    }
}

// A line on the plot's edge is drawn just inside the frame, whole, at every zoom: the
// frame's own pixel and the clip would otherwise swallow it.
void drawConstantLine(QPainter& p, const ConstantLine& c, const Frame& f)
{
    double x = f.xPx(c.Position);
    if (!std::isfinite(x)) return;
    const double w = std::max(1.0, std::round(f.px(c.penWidth)));
    const double lo = std::floor(f.plot.left()) + 1, hi = std::ceil(f.plot.right()) - 1 - w;
    if (hi >= lo) x = std::clamp(std::floor(x - w / 2), lo, hi) + w / 2;
    p.setPen(QPen(c.color, w, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x, f.plot.top()), QPointF(x, f.plot.bottom()));
}

void drawTextBox(QPainter& p, const TextBox& b, const Frame& f)
{
    if (b.text.empty()) return;
    const double x = f.xPx(b.x);
    if (!std::isfinite(x)) return;
    const QFont font = pixelFont(b.fontPx);
    const QFontMetricsF fm(font);
    const QStringList lines = utf8(b.text).split(QLatin1Char('\n'));
    double wide = 0;
    for (const QString& l : lines) wide = std::max(wide, fm.horizontalAdvance(l));
    constexpr double kPad = 3, kGap = 6;   // pixels inside the border, and off the line
    const double w = std::ceil(wide + 2 * kPad), h = std::ceil(lines.size() * fm.height() + 2 * kPad);
    const QRectF& plot = f.plot;
    double left = x + kGap;
    if (left + w > plot.right() - 1) left = x - kGap - w;
    left = std::clamp(left, plot.left() + 1, std::max(plot.left() + 1, plot.right() - 1 - w));
    const QRectF box(std::round(left), std::round(plot.top() + kGap), w, h);
    p.setPen(QPen(b.color, 1));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(box);
    p.setFont(font);
    double y = box.top() + kPad;
    for (const QString& l : lines) {
        p.drawText(QRectF(box.left() + kPad, y, wide + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, l);
        y += fm.height();
    }
}

// Nice steps are m * 10^e with m in {1, 2, 5}.
struct Step {
    int m;
    int e;
    double value() const { return e >= 0 ? m * std::pow(10.0, e) : m / std::pow(10.0, -e); }
    // k * step, divided rather than multiplied for negative powers so that 3 * 0.1 is 0.3.
    double times(double k) const { return e >= 0 ? k * m * std::pow(10.0, e) : k * m / std::pow(10.0, -e); }
    int decimals() const { return e >= 0 ? 0 : -e; }
    Step next() const { return m == 1 ? Step{2, e} : m == 2 ? Step{5, e} : Step{1, e + 1}; }
};

Step stepAtLeast(double x)
{
    const int e = static_cast<int>(std::floor(std::log10(x)));
    for (Step s : {Step{1, e}, Step{2, e}, Step{5, e}, Step{1, e + 1}})
        if (s.value() >= x) return s;
    return Step{1, e + 1};
}

QString tickLabel(double v, int decimals, const QString& decimalPoint)
{
    if (v == 0) v = 0;  // no "-0"
    QString s = QString::number(v, 'f', decimals);
    if (decimalPoint != QLatin1String(".")) s.replace(QLatin1Char('.'), decimalPoint);
    return s;
}

// Every change to a chart happens in a handler of some user input, and the series, axes and
// lines are plain fields that cannot announce a change. So the chart asks for a repaint
// after each press, release and key anywhere in the program; Qt merges the requests, and
// the paint comes after the handler has run.
class RepaintAfterInput : public QObject {
public:
    explicit RepaintAfterInput(TChart* chart) : QObject(chart), chart_(chart) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (chart_->isVisible()) chart_->update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TChart* chart_;
};

}  // namespace

std::vector<Tick> axisTicks(double scale, double offset, double lengthPx, bool horizontal,
                            const QFontMetricsF& metrics, const QString& decimalPoint)
{
    std::vector<Tick> ticks;
    if (!std::isfinite(scale) || scale == 0 || !std::isfinite(offset) || !(lengthPx > 0)) return ticks;
    double v0 = (0 - offset) / scale, v1 = (1 - offset) / scale;
    if (v1 < v0) std::swap(v0, v1);
    const double pxPerUnit = lengthPx / (v1 - v0);
    if (!std::isfinite(v0) || !std::isfinite(v1) || !(v1 > v0) || !std::isfinite(pxPerUnit) ||
        !(pxPerUnit > 0) || !std::isfinite(20 / pxPerUnit))
        return ticks;

    // The first and last mark of a step; a value a hair beyond an end still counts.
    const auto firstLast = [&](Step s) {
        const double st = s.value();
        return std::pair{std::ceil(v0 / st - 1e-9), std::floor(v1 / st + 1e-9)};
    };
    const auto label = [&](Step s, double k) { return tickLabel(s.times(k), s.decimals(), decimalPoint); };
    Step step = stepAtLeast(20 / pxPerUnit);
    for (int guard = 0; guard < 64; ++guard) {
        if (!(step.value() > 0) || !std::isfinite(step.value())) return ticks;
        const auto [k0, k1] = firstLast(step);
        const double spacing = step.value() * pxPerUnit;
        double need;
        if (horizontal) {
            const double w0 = metrics.horizontalAdvance(label(step, k0));
            const double w1 = metrics.horizontalAdvance(label(step, k1));
            need = std::max(std::max(w0, w1) + 16, 60.0);
        } else {
            need = std::max(metrics.height() + 8, 36.0);
        }
        if (spacing >= need || step.next().value() * pxPerUnit > kMaxTickSpacingPx) break;
        step = step.next();
    }
    if (!(step.value() > 0) || !std::isfinite(step.value())) return ticks;

    // Marks are counted in whole steps k. Beyond 1e15 steps from zero a double no longer
    // tells k from k + 1 reliably (and adding 1 to a k beyond 2^53 changes nothing), so
    // such a range is too fine to label: no marks, never an endless count.
    constexpr double kMaxStepCount = 1e15;
    const auto [k0, k1] = firstLast(step);
    if (!(std::fabs(k0) <= kMaxStepCount && std::fabs(k1) <= kMaxStepCount)) return ticks;
    if (!(k1 - k0 < 10000)) return ticks;
    const int64_t count = k1 < k0 ? 0 : static_cast<int64_t>(k1 - k0) + 1;
    for (int64_t i = 0; i < count; ++i) {
        const double k = k0 + static_cast<double>(i);
        const double v = step.times(k);
        ticks.push_back({v, clamp01(v * scale + offset), tickLabel(v, step.decimals(), decimalPoint)});
    }
    return ticks;
}

int LineSeries::Add(double x, double y, const std::string& label, uint32_t color)
{
    if (!points_.empty() && !(x >= points_.back().x)) xAscending_ = false;
    points_.push_back({x, y, label, color});
    return Count() - 1;
}

void LineSeries::Clear()
{
    points_.clear();  // keeps the capacity
    xAscending_ = true;
}

void LineSeries::SetXValue(int i, double x)
{
    points_[i].x = x;
    const int n = Count();
    if ((i > 0 && !(x >= points_[i - 1].x)) || (i + 1 < n && !(points_[i + 1].x >= x)))
        xAscending_ = false;
}

void LineSeries::SetYValue(int i, double y) { points_[i].y = y; }

TChart::TChart(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(new RepaintAfterInput(this));
}

TChart::~TChart() = default;

DragTool* TChart::addTool(const std::string& name, int seriesIndex)
{
    auto t = std::make_unique<DragTool>();
    t->name = name;
    t->seriesIndex = seriesIndex;
    tools_.push_back(std::move(t));
    return tools_.back().get();
}

void TChart::setZoom(double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom) || zoom == zoom_) return;
    zoom_ = zoom;
    update();
}

QRectF TChart::plotRect() const { return plotRectFor(QSizeF(size()), zoom_); }
double TChart::xPx(double xc) const { return Frame{plotRect()}.xPx(xc); }
double TChart::yPx(double yc) const { return Frame{plotRect()}.yPx(yc); }

double TChart::xc(double xPx) const
{
    const QRectF r = plotRect();
    return (xPx - r.left()) / r.width();
}

double TChart::yc(double yPx) const
{
    const QRectF r = plotRect();
    return (r.bottom() - yPx) / r.height();
}

void TChart::paintChart(QPainter& painter, const QRect& target, double zoom, bool screen) const
{
    painter.save();
    painter.translate(target.topLeft());
    const QRectF whole(0, 0, target.width(), target.height());
    painter.setClipRect(whole, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(whole, Qt::white);
    // The raster engine's fill leaves the upper vector registers dirty; the SSE code of the
    // rest of the paint, and whatever runs after it, would pay for that (core/model/vectorstate.h).
    clearUpperVectorState();
    const Frame f{plotRectFor(whole.size(), zoom), zoom};

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f.plot);
    for (const Axis& a : Axes)
        if (a.Visible) drawAxis(painter, a, f, decimalPoint);

    for (const auto& item : series_) {
        if (!item->Active || (item->screenOnly && !screen)) continue;
        painter.save();
        painter.setClipRect(f.plot, Qt::IntersectClip);
        clearUpperVectorState();   // the engine's restore and clip leave them dirty too
        if (const auto* c = dynamic_cast<const ConstantLine*>(item.get())) {
            drawConstantLine(painter, *c, f);
        } else if (const auto* b = dynamic_cast<const TextBox*>(item.get())) {
            drawTextBox(painter, *b, f);
        } else if (const auto* s = dynamic_cast<const LineSeries*>(item.get())) {
            if (s->showLine) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                drawLine(painter, *s, f);
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
            drawPointers(painter, *s, f);
            painter.restore();
            painter.save();  // labels may reach beyond the plot area
            if (s->showLabels) drawLabels(painter, *s, f);
        }
        painter.restore();
    }
    painter.restore();
    clearUpperVectorState();
}

QSize TChart::unzoomedSize() const
{
    return QSize(static_cast<int>(std::lround(width() / zoom_)),
                 static_cast<int>(std::lround(height() / zoom_)));
}

namespace {

// The chart painted at zoom 1 into an image of `imageSize`. One image is kept for the
// whole run: first touch of 2 MB of fresh memory would cost more than painting and
// encoding together.
const QImage* paintedImage(const TChart& chart, QSize imageSize, std::string* error)
{
    if (imageSize.isEmpty()) imageSize = chart.unzoomedSize();
    if (chart.width() <= 0 || chart.height() <= 0 || imageSize.isEmpty()) {
        if (error) *error = "the chart has no size";
        return nullptr;
    }
    static QImage image;
    if (image.size() != imageSize) image = QImage(imageSize, QImage::Format_RGB32);
    if (image.isNull()) {
        if (error) *error = "out of memory for the chart image";
        return nullptr;
    }
    QPainter p(&image);
    chart.paintChart(p, image.rect());
    return &image;
}

}  // namespace

bool TChart::SaveToFile(const std::string& path, std::string* error, int quality,
                        QSize imageSize) const
{
    const QImage* image = paintedImage(*this, imageSize, error);
    if (!image) return false;
    return writeJpeg(path, image->constBits(), image->width(), image->height(),
                     static_cast<int>(image->bytesPerLine()), quality, error);
}

bool TChart::SaveToNewFile(int fd, const std::string& path, std::string* error, int quality,
                           QSize imageSize) const
{
    const QImage* image = paintedImage(*this, imageSize, error);
    if (!image) {
        ::close(fd);
        std::remove(path.c_str());
        return false;
    }
    return writeJpegInto(fd, path, image->constBits(), image->width(), image->height(),
                         static_cast<int>(image->bytesPerLine()), quality, error);
}

void TChart::Draw(QPainter& painter, const QRect& rect, bool scaling, QSize layoutSize) const
{
    const QSizeF layout = layoutSize.isEmpty() ? QSizeF(size()) / zoom_ : QSizeF(layoutSize);
    if (!scaling || layout.isEmpty() || rect.width() <= 0 || rect.height() <= 0) {
        paintChart(painter, rect);
        return;
    }
    // One factor for both directions, so text and lines keep their proportions to the
    // zoom-1 chart of the layout size whatever the window's size; the chart is laid out at
    // the size that this factor makes fill the rectangle.
    const double s = std::min(rect.width() / layout.width(), rect.height() / layout.height());
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(s, s);
    paintChart(painter, QRect(0, 0, static_cast<int>(std::lround(rect.width() / s)),
                              static_cast<int>(std::lround(rect.height() / s))));
    painter.restore();
}

bool TChart::event(QEvent* e)
{
    // Tab would move the focus before keyPressEvent sees it: the owner may take it first.
    if (e->type() == QEvent::KeyPress && OnKeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            OnKeyPress(k->key(), k->modifiers())) {
            k->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TChart::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyPress && OnKeyPress(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintChart(p, rect(), zoom_, true);
}

// Mouse dispatch to the drag tools. A left press goes to the enabled tools in their order:
// the first whose series has a point within its grab radius takes the press (OnDragStart,
// then OnAfterMouseDown) and the drag that follows; every enabled tool before it that
// found nothing gets OnAfterMouseDown only. Each move of a taken drag raises OnDrag with
// the pointer's chart position (kept within 0..1), after which the tool moves the point
// there. The release goes to the tool that took the press, or else to every enabled tool.

namespace {

// Chart position of point `index` of the tool's series as a drag sees it; a constant
// line's y is the pointer's.
std::pair<double, double> pointOf(const Series* s, int index, double pointerYc)
{
    if (const auto* c = dynamic_cast<const ConstantLine*>(s)) return {c->Position, pointerYc};
    const auto* l = static_cast<const LineSeries*>(s);
    return {l->GetXValue(index), l->GetYValue(index)};
}

}  // namespace

void TChart::mousePressEvent(QMouseEvent* e)
{
    mouseModifiers_ = e->modifiers();
    if (e->button() != Qt::LeftButton) return;
    // A drag whose release never arrived (the mouse was taken away) ends here.
    grabbedTool_ = nullptr;
    grabbedPoint_ = -1;
    const QPointF pos = e->position();
    const QPoint at = pos.toPoint();
    for (int i = 0; i < toolCount(); ++i) {
        DragTool& t = *tools_[i];
        if (!t.Enabled) continue;
        const Series* s = t.seriesIndex >= 0 && t.seriesIndex < seriesCount() ? seriesAt(t.seriesIndex) : nullptr;
        int nearest = -1;
        if (s && s->Active) {
            double best = t.grabRadius * zoom_;
            if (const auto* c = dynamic_cast<const ConstantLine*>(s)) {
                // The line spans the plot's height: only the horizontal distance counts.
                const double d = std::abs(xPx(c->Position) - pos.x());
                if (d <= best) nearest = 0;
            } else if (const auto* l = dynamic_cast<const LineSeries*>(s)) {
                for (int k = 0; k < l->Count(); ++k) {
                    const double dx = xPx(l->GetXValue(k)) - pos.x();
                    const double dy = yPx(l->GetYValue(k)) - pos.y();
                    const double d = t.horizontalOnly ? std::abs(dx) : std::hypot(dx, dy);
                    if (d <= best && (nearest < 0 || d < best)) {
                        best = d;
                        nearest = k;
                    }
                }
            }
        }
        if (nearest >= 0) {
            grabbedTool_ = &t;
            grabbedPoint_ = nearest;
            const auto [x, y] = pointOf(s, nearest, clamp01(yc(pos.y())));
            if (t.OnDragStart) t.OnDragStart(t, x, y);
            if (t.OnAfterMouseDown) t.OnAfterMouseDown(t, at);
            return;
        }
        if (t.OnAfterMouseDown) t.OnAfterMouseDown(t, at);
    }
}

void TChart::mouseMoveEvent(QMouseEvent* e)
{
    mouseModifiers_ = e->modifiers();
    if (!grabbedTool_ || !(e->buttons() & Qt::LeftButton)) return;
    DragTool& t = *grabbedTool_;
    // A key may have ended the step whose drag this was: the drag ends with it.
    if (!t.Enabled) {
        grabbedTool_ = nullptr;
        grabbedPoint_ = -1;
        return;
    }
    if (t.seriesIndex < 0 || t.seriesIndex >= seriesCount()) return;
    const QPointF pos = e->position();
    double x = clamp01(xc(pos.x()));
    double y = clamp01(yc(pos.y()));
    auto* line = dynamic_cast<LineSeries*>(seriesAt(t.seriesIndex));
    if (t.horizontalOnly && line && grabbedPoint_ < line->Count()) y = line->GetYValue(grabbedPoint_);
    if (t.OnDrag) t.OnDrag(t, x, y);
    // The handler may have rebuilt the series: move whatever point now has the index.
    Series* s = seriesAt(t.seriesIndex);
    if (auto* c = dynamic_cast<ConstantLine*>(s)) {
        c->Position = x;
    } else if (auto* l = dynamic_cast<LineSeries*>(s); l && grabbedPoint_ >= 0 && grabbedPoint_ < l->Count()) {
        l->SetXValue(grabbedPoint_, x);
        if (!t.horizontalOnly) l->SetYValue(grabbedPoint_, y);
    }
    update();
}

void TChart::mouseReleaseEvent(QMouseEvent* e)
{
    mouseModifiers_ = e->modifiers();
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    if (DragTool* t = grabbedTool_) {
        grabbedTool_ = nullptr;
        grabbedPoint_ = -1;
        // The drag of a tool disabled meanwhile ended with its step: nobody is told.
        if (t->Enabled && t->OnAfterMouseUp) t->OnAfterMouseUp(*t, at);
        update();
        return;
    }
    for (int i = 0; i < toolCount(); ++i) {
        DragTool& t = *tools_[i];
        if (t.Enabled && t.OnAfterMouseUp) t.OnAfterMouseUp(t, at);
    }
}

}  // namespace chart
