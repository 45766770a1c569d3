// The chart component on its own: conversions, axis marks, the drag tools driven by the
// mouse, painting, JPEG output and drawing onto a printer.
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sys/stat.h>

#include <jpeglib.h>

#include "chart/axisticks.h"
#include "chart/chartwidget.h"

using namespace chart;

namespace {

// Serves both as an unusable axis scale or offset and as a y value that leaves a gap in a line.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A chart of the main window's size with a vertical line (series 0, at 0.2) and a series
// of three points (series 1), each with a disabled drag tool; tool events are logged.
struct Fixture {
    // The raw pointers below come from this chart's addSeries and addTool, and the fixture never
    // deletes them. They are to be used only while the chart lives.
    std::unique_ptr<TChart> chart = std::make_unique<TChart>();
    ConstantLine* line;
    LineSeries* points;
    DragTool* lineTool;
    DragTool* pointTool;
    // Entries appear in call order as "name start x y", "name drag x y", "name down" or "name up",
    // so a test can check the order of events as well as their content.
    QStringList log;

    // Order matters here: the tools name their series by index, so the line must be added first
    // and the points second. The line's tool is also created first, which makes it the first to be
    // offered a press.
    Fixture()
    {
        chart->resize(1032, 544);
        line = chart->addSeries<ConstantLine>("line");
        line->Position = 0.2;
        line->color = QColor(0, 0, 0x80);
        line->penWidth = 2;
        points = chart->addSeries<LineSeries>("points");
        points->color = QColor(0x80, 0, 0);
        points->showLine = false;
        points->pointer = PointerStyle::Circle;
        points->pointerWidth = points->pointerHeight = 9;
        // On a plot about 932 pixels wide, points 0.2 apart lie some 186 pixels from each other,
        // and the line at 0.2 lies about 93 from the first. A grab radius of 30 pixels can
        // therefore reach only one target at a time.
        for (double x : {0.3, 0.5, 0.7}) points->Add(x, 0.5);
        lineTool = chart->addTool("lineTool", 0);
        lineTool->horizontalOnly = true;
        pointTool = chart->addTool("pointTool", 1);
        for (DragTool* t : {lineTool, pointTool}) watch(t);
    }

    // Hooks all four events of a tool to the log. The handlers copy the name, because they outlive
    // this call, but they keep a pointer to the fixture, so the fixture must not be moved. A test
    // that assigns its own OnDrag replaces only the drag entries; the others keep being logged.
    void watch(DragTool* t)
    {
        const QString n = QString::fromStdString(t->name);
        t->OnDragStart = [this, n](DragTool&, double x, double y) {
            log << QString("%1 start %2 %3").arg(n).arg(x, 0, 'f', 4).arg(y, 0, 'f', 4);
        };
        t->OnDrag = [this, n](DragTool&, double x, double y) {
            log << QString("%1 drag %2 %3").arg(n).arg(x, 0, 'f', 4).arg(y, 0, 'f', 4);
        };
        t->OnAfterMouseDown = [this, n](DragTool&, QPoint) { log << n + " down"; };
        t->OnAfterMouseUp = [this, n](DragTool&, QPoint) { log << n + " up"; };
    }

    // The pixel that shows chart position (xc, yc), and the chart position of a pixel.
    QPoint px(double xc, double yc) const
    {
        // Rounding to a whole pixel can shift the position by up to half a pixel, so tests that
        // compare exactly convert the pixel back with xc and yc.
        return QPoint(int(std::lround(chart->xPx(xc))), int(std::lround(chart->yPx(yc))));
    }
    // Uses the same four decimals as the log entries, so the two can be compared as strings.
    QString at(QPoint p) const
    {
        return QString("%1 %2").arg(chart->xc(p.x()), 0, 'f', 4).arg(chart->yc(p.y()), 0, 'f', 4);
    }

    // Renders without showing a widget. With no size given, the image has the chart's own size, so
    // px() gives valid image coordinates.
    QImage paint(QSize size = QSize()) const
    {
        // A QImage made from a size starts uninitialised, so whatever the tests read from it,
        // background included, has to come from paintChart.
        QImage image(size.isValid() ? size : chart->size(), QImage::Format_RGB32);
        QPainter p(&image);
        chart->paintChart(p, image.rect());
        return image;
    }
};

// True when some pixel within `radius` of p is nearer to `c` than to white.
bool shows(const QImage& image, QPoint p, QColor c, int radius = 1)
{
    // Radius 1 looks at 9 pixels and radius 0 at the exact pixel alone. Positions outside the
    // image are skipped, so a spot at the edge is allowed.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (!image.rect().contains(q)) continue;
            const QColor got = image.pixelColor(q);
            // Sums the differences of the three channels. For the dark blue line (0, 0, 128), a
            // half-covered pixel (127, 127, 191) is 317 from the line colour and 320 from white,
            // so it just counts. Black counts too, 128 against 765, so the spot asked about must
            // be clear of other dark ink.
            const auto dist = [&](QColor a) {
                return std::abs(got.red() - a.red()) + std::abs(got.green() - a.green()) +
                       std::abs(got.blue() - a.blue());
            };
            if (dist(c) < dist(Qt::white)) return true;
        }
    return false;
}

// Pixels are stored row by row, three bytes each and without padding. Width and height stay 0 when
// the file could not be opened, which a size comparison then reports.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    QColor pixel(int x, int y) const
    {
        // The caller must keep x and y inside the image, since nothing is checked here. Widening y
        // first makes the whole index calculation run in size_t.
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return QColor(p[0], p[1], p[2]);
    }
};

// Follows the fixed call order of libjpeg: error handler, create, source, header, start, rows,
// finish, destroy. The file is closed last because the decompressor reads from it until then.
Decoded decodeJpeg(const QString& path)
{
    Decoded d;
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!f) return d;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The standard handler ends the process on a fatal error, so a damaged file stops the whole
    // test program instead of returning an empty result.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Has to stand between reading the header, which sets the default output colour space, and
    // starting the decompression, which uses it. It guarantees the three channels that the buffer
    // size relies on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is read only now because jpeg_start_decompress settles it.
    d.width = int(cinfo.output_width);
    d.height = int(cinfo.output_height);
    d.rgb.resize(size_t(d.width) * d.height * 3);
    // Each call to jpeg_read_scanlines advances output_scanline, which both ends the loop and
    // selects the row to fill. All rows must be read before jpeg_finish_decompress.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &d.rgb[size_t(cinfo.output_scanline) * d.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return d;
}

QFont markFont()
{
    QFont f("Sans");
    // A size in pixels rather than points keeps the label widths independent of the screen's
    // resolution.
    f.setPixelSize(12);
    return f;
}

}  // namespace

// The tests share no state: those that need a chart build their own, most through a fresh Fixture.
// Qt Test runs a slot ending in _data first and then calls its namesake once for each row.
class TestChart : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();

    void marks_data();
    void marks();
    void noMarksForUnusableMap_data();
    void noMarksForUnusableMap();

    void grab_data();
    void grab();
    void dragMovesThePointAfterOnDrag_data();
    void dragMovesThePointAfterOnDrag();
    void pressGoesToTheFirstToolThatGrabs();
    void releaseWithoutGrabReachesEveryEnabledTool();
    void disabledToolsAndOtherButtonsGetNothing();
    void hiddenSeriesIsNotGrabbed();
    void handlerThatEmptiesTheSeriesDuringADrag();

    void paintsSeriesWhereTheConversionsSay();
    void notANumberBreaksTheLine();
    void labelsAreCentredOnTheirPoint();
    void repaintsAfterAHandlerElsewhere();
    void reducedLineCoversTheSamePixels();

    void jpegDecodesAtTheChartSize();
    void jpegFailures_data();
    void jpegFailures();
    void drawScalesTheScreenChart();
    void drawOntoPdfIsVector();
};

void TestChart::conversions_data()
{
    QTest::addColumn<double>("xc");
    QTest::addColumn<double>("yc");
    QTest::newRow("origin") << 0.0 << 0.0;
    QTest::newRow("far corner") << 1.0 << 1.0;
    QTest::newRow("inside") << 0.25 << 0.8;
    QTest::newRow("beyond the extent") << -0.5 << 1.5;
}

void TestChart::conversions()
{
    QFETCH(double, xc);
    QFETCH(double, yc);
    Fixture f;
    const QRectF plot = f.chart->plotRect();
    QVERIFY(QRectF(f.chart->rect()).contains(plot));
    QCOMPARE(f.chart->xPx(0), plot.left());
    QCOMPARE(f.chart->xPx(1), plot.right());
    QCOMPARE(f.chart->yPx(0), plot.bottom());  // y runs upwards
    QCOMPARE(f.chart->yPx(1), plot.top());
    // The way to pixels and back must also hold for positions such as -0.5 and 1.5, so neither
    // conversion may clamp to the plot area.
    QVERIFY(std::abs(f.chart->xc(f.chart->xPx(xc)) - xc) < 1e-12);
    QVERIFY(std::abs(f.chart->yc(f.chart->yPx(yc)) - yc) < 1e-12);
}

void TestChart::marks_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("lengthPx");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The start-up ranges on the main window's plot area.
    QTest::newRow("time 0..100") << 0.0 << 100.0 << 932.0 << true << "0" << "100";
    QTest::newRow("dT -10..10") << -10.0 << 10.0 << 478.0 << false << "-10" << "10";
    QTest::newRow("temperature 0..1000") << 0.0 << 1000.0 << 932.0 << true << "0" << "1000";
    // Pins the step as well: marks every 2 would end at 12 and marks every 5 would start at 5, so
    // only a finer step gives both 4 and 13.
    QTest::newRow("ends off the marks") << 3.7 << 13.2 << 478.0 << false << "4" << "13";
    // The trailing zero shows that the number of decimals follows the step and not the single
    // value.
    QTest::newRow("small dT per mass") << -0.001 << 0.001 << 478.0 << false << "-0.0010" << "0.0010";
    // Large values must be written out in full, without an exponent, and their wide labels still
    // have to fit side by side.
    QTest::newRow("long run") << 0.0 << 1e9 << 932.0 << true << "0" << "1000000000";
    // Even an axis of 40 pixels must carry two marks, which the test needs to work out a step.
    QTest::newRow("short axis") << 0.0 << 1.0 << 40.0 << false << "0" << "1";
}

// Checks the marks against rules instead of a fixed list: a step of 1, 2 or 5 times a power of
// ten, labels that read back as their value, and a spacing between two limits.
void TestChart::marks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, lengthPx);
    QFETCH(bool, horizontal);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QFontMetricsF fm(markFont());
    // A value maps to value * scale + offset, which runs from 0 to 1 over the range. For 3.7..13.2
    // the scale is about 0.1053 and the offset about -0.3895, so the mark 4 lies at about 0.032.
    const double scale = 1 / (max - min), offset = -scale * min;  // as the range routines set them
    const std::vector<Tick> ticks = axisTicks(scale, offset, lengthPx, horizontal, fm);
    // Guards the reads of ticks[0] and ticks[1] below; a failed QVERIFY leaves the test at once.
    QVERIFY(ticks.size() >= 2);
    QCOMPARE(ticks.front().label, first);
    QCOMPARE(ticks.back().label, last);

    const double step = ticks[1].value - ticks[0].value;
    // Divides the step by its power of ten: 0.0002 gives 0.0002 / 0.0001 = 2. The small addition
    // keeps a step that rounding left just under a power of ten from falling one decade lower and
    // yielding nearly 10 instead of 1.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    QVERIFY2(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6,
             qPrintable(QString::number(step)));
    double widest = 0;
    for (const Tick& t : ticks) widest = std::max(widest, fm.horizontalAdvance(t.label));
    for (size_t i = 0; i < ticks.size(); ++i) {
        const Tick& t = ticks[i];
        QVERIFY(t.c >= 0 && t.c <= 1);
        QVERIFY(std::abs(t.c - (t.value * scale + offset)) < 1e-9);
        // A label with too few decimals would read back as a different number, so it may differ
        // from its value by no more than a millionth of a step.
        QVERIFY2(std::abs(t.label.toDouble() - t.value) <= step * 1e-6, qPrintable(t.label));
        // Only a truly negative value may carry a minus sign, which rules out "-0" at the origin.
        QVERIFY2(!t.label.startsWith("-") || t.value < 0, qPrintable(t.label));
        if (i == 0) continue;
        const double spacingPx = (t.c - ticks[i - 1].c) * lengthPx;
        QVERIFY2(spacingPx <= kMaxTickSpacingPx, qPrintable(QString::number(spacingPx)));
        // Marks are measured from centre to centre. Side by side the widest label is what has to
        // fit between them, one above the other the font height.
        QVERIFY(spacingPx > (horizontal ? widest : fm.height()));  // labels never touch
    }
}

void TestChart::noMarksForUnusableMap_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("lengthPx");
    QTest::newRow("zero scale") << 0.0 << 0.0 << 500.0;
    QTest::newRow("infinite scale") << Inf << 0.0 << 500.0;
    QTest::newRow("scale NaN") << NaN << 0.0 << 500.0;
    QTest::newRow("offset NaN") << 0.01 << NaN << 500.0;
    QTest::newRow("no length") << 0.01 << 0.0 << 0.0;
    // This map shows the range from 1 to 1 + 1e-16. Doubles near 1 are about 2.2e-16 apart, so
    // there is no second value to put a mark on.
    QTest::newRow("too fine for doubles") << 1e16 << -1e16 << 500.0;
}

void TestChart::noMarksForUnusableMap()
{
    QFETCH(double, scale);
    QFETCH(double, offset);
    QFETCH(double, lengthPx);
    QVERIFY(axisTicks(scale, offset, lengthPx, true, QFontMetricsF(markFont())).empty());
}

void TestChart::grab_data()
{
    QTest::addColumn<bool>("onLine");      // the vertical line's tool, else the points' tool
    QTest::addColumn<bool>("horizontalOnly");
    QTest::addColumn<int>("dx");           // press offset from the middle point, pixels
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("grabs");
    // The offset of 200 pixels stays on the plot, since the middle is about 239 pixels from its
    // top and bottom. It shows that only the horizontal distance counts for the line.
    QTest::newRow("line, near in x, far in y") << true << true << 29 << 200 << true;
    QTest::newRow("line, beyond 30 px") << true << true << -31 << 0 << false;
    // The distance is sqrt(20² + 20²), about 28.3 pixels. In the next row 22 and 22 give about
    // 31.1, so each offset alone is under 30 but the straight distance is not.
    QTest::newRow("point within 30 px") << false << false << 20 << -20 << true;
    QTest::newRow("point diagonally beyond 30 px") << false << false << 22 << 22 << false;
    QTest::newRow("point, near in x, far in y") << false << false << 5 << 100 << false;
    // The same press as in the row above, which now grabs because the vertical distance is
    // ignored.
    QTest::newRow("point, horizontal only") << false << true << 5 << 100 << true;
}

// Presses at a given offset from the target, moves on and releases, then reads from the log
// whether the tool took the press. Both series are moved to the middle so that the same offsets
// serve either tool.
void TestChart::grab()
{
    QFETCH(bool, onLine);
    QFETCH(bool, horizontalOnly);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, grabs);
    Fixture f;
    f.line->Position = 0.5;
    DragTool* tool = onLine ? f.lineTool : f.pointTool;
    tool->Enabled = true;
    tool->horizontalOnly = horizontalOnly;
    const QString n = QString::fromStdString(tool->name);
    const QPoint target = f.px(0.5, 0.5);
    // Put the target exactly on a pixel, so the distances are the offsets.
    f.line->Position = f.chart->xc(target.x());
    // Index 1 is the middle point, the one the fixture puts at 0.5.
    f.points->SetXValue(1, f.chart->xc(target.x()));
    f.points->SetYValue(1, f.chart->yc(target.y()));
    const QPoint press = target + QPoint(dx, dy);

    QTest::mousePress(f.chart.get(), Qt::LeftButton, {}, press);
    // A line's dragged point is at the line's x and the pointer's y.
    const QString start = onLine ? QString("%1 start %2 %3").arg(n, f.at(target).section(' ', 0, 0),
                                                              f.at(press).section(' ', 1, 1))
                                 : QString("%1 start %2").arg(n, f.at(target));
    // An enabled tool hears of the press even when it grabs nothing; only the start entry depends
    // on the grab, and it comes before "down".
    const QStringList pressed = grabs ? QStringList{start, n + " down"} : QStringList{n + " down"};
    QCOMPARE(f.log, pressed);
    f.log.clear();
    QTest::mouseMove(f.chart.get(), press + QPoint(40, 0));
    QTest::mouseRelease(f.chart.get(), Qt::LeftButton, {}, press + QPoint(40, 0));
    // After a grab the move logs one drag and the release one "up". Without a grab the move leaves
    // no trace.
    QCOMPARE(f.log.size(), grabs ? 2 : 1);
    QVERIFY(f.log.last() == n + " up");
    if (grabs) QVERIFY(f.log.first().startsWith(n + " drag"));
}

void TestChart::dragMovesThePointAfterOnDrag_data()
{
    QTest::addColumn<bool>("onLine");
    QTest::addColumn<bool>("horizontalOnly");
    QTest::addColumn<QPointF>("to");        // chart position of the pointer
    QTest::addColumn<QPointF>("expected");  // where the point goes; -1 = the pointer's own
    QTest::newRow("line follows x") << true << true << QPointF(0.6, 0.9) << QPointF(-1, -1);
    QTest::newRow("point follows both") << false << false << QPointF(0.6, 0.9) << QPointF(-1, -1);
    QTest::newRow("point along x only") << false << true << QPointF(0.6, 0.9) << QPointF(-1, 0.5);
    // The pointer ends outside the plot, at 1.02 and -0.05, and the point must stop at the nearest
    // corner.
    QTest::newRow("kept within the chart") << false << false << QPointF(1.02, -0.05) << QPointF(1, 0);
}

void TestChart::dragMovesThePointAfterOnDrag()
{
    QFETCH(bool, onLine);
    QFETCH(bool, horizontalOnly);
    QFETCH(QPointF, to);
    QFETCH(QPointF, expected);
    Fixture f;
    DragTool* tool = onLine ? f.lineTool : f.pointTool;
    tool->Enabled = true;
    tool->horizontalOnly = horizontalOnly;
    // Reads the dragged position afresh on each call. A line has no y of its own, so 0 stands in
    // for it and is never compared with the target.
    const auto current = [&] {
        return onLine ? QPointF(f.line->Position, 0) : QPointF(f.points->GetXValue(1), f.points->GetYValue(1));
    };
    const QPointF before = current();
    QPointF seenInOnDrag(-1, -1), passedToOnDrag;
    // Records where the point still is while the handler runs and which position the handler is
    // given, so that the order of event and move can be checked afterwards.
    tool->OnDrag = [&](DragTool&, double x, double y) {
        seenInOnDrag = current();
        passedToOnDrag = QPointF(x, y);
    };

    const QPoint pointer = f.px(to.x(), to.y());
    // The position is taken back from the rounded pixel, because that is what the mouse event
    // delivers. This allows the tight tolerance of 1e-12 below.
    const QPointF pointerXY(f.chart->xc(pointer.x()), f.chart->yc(pointer.y()));
    const QPointF want(expected.x() < 0 ? pointerXY.x() : expected.x(),
                       expected.y() < 0 ? pointerXY.y() : expected.y());
    QTest::mousePress(f.chart.get(), Qt::LeftButton, {}, f.px(onLine ? 0.2 : 0.5, 0.5));
    QTest::mouseMove(f.chart.get(), pointer);
    QCOMPARE(seenInOnDrag, before);  // the tool moves the point after the event
    // The handler must already receive the final position, with the clamping and the
    // horizontal-only rule applied, and not the raw pointer position.
    QVERIFY(std::abs(passedToOnDrag.x() - want.x()) < 1e-12);
    QVERIFY(std::abs(passedToOnDrag.y() - want.y()) < 1e-12);
    QTest::mouseRelease(f.chart.get(), Qt::LeftButton, {}, pointer);
    QVERIFY(std::abs(current().x() - want.x()) < 1e-12);
    if (!onLine) QVERIFY(std::abs(current().y() - want.y()) < 1e-12);
}

void TestChart::pressGoesToTheFirstToolThatGrabs()
{
    Fixture f;
    f.lineTool->Enabled = f.pointTool->Enabled = true;
    // Far from the line at 0.2: the line's tool only hears the press, the points' tool takes it.
    QTest::mousePress(f.chart.get(), Qt::LeftButton, {}, f.px(0.5, 0.5));
    QTest::mouseRelease(f.chart.get(), Qt::LeftButton, {}, f.px(0.5, 0.5));
    // Exact digits are possible here because the start event carries the point's own position and
    // not that of the rounded pixel.
    const QStringList expected{"lineTool down", "pointTool start 0.5000 0.5000", "pointTool down", "pointTool up"};
    QCOMPARE(f.log, expected);
    f.log.clear();
    // On the line: the first tool takes it and the second hears nothing.
    QTest::mousePress(f.chart.get(), Qt::LeftButton, {}, f.px(0.2, 0.5));
    QTest::mouseRelease(f.chart.get(), Qt::LeftButton, {}, f.px(0.2, 0.5));
    QCOMPARE(f.log.size(), 3);
    // Only x is compared: for a line the start event's y comes from the pointer's pixel, which
    // need not be exactly 0.5.
    QVERIFY(f.log[0].startsWith("lineTool start 0.2000"));
    QCOMPARE(f.log.mid(1), (QStringList{"lineTool down", "lineTool up"}));
}

void TestChart::releaseWithoutGrabReachesEveryEnabledTool()
{
    Fixture f;
    f.lineTool->Enabled = f.pointTool->Enabled = true;
    // About 230 pixels to the right of the last point and further still from the line, so neither
    // tool can grab. The move that follows must not start a drag either.
    const QPoint nowhere = f.px(0.95, 0.05);
    QTest::mousePress(f.chart.get(), Qt::LeftButton, {}, nowhere);
    QTest::mouseMove(f.chart.get(), nowhere + QPoint(-300, -200));
    QTest::mouseRelease(f.chart.get(), Qt::LeftButton, {}, nowhere + QPoint(-300, -200));
    QCOMPARE(f.log, (QStringList{"lineTool down", "pointTool down", "lineTool up", "pointTool up"}));
    QCOMPARE(f.line->Position, 0.2);
}

void TestChart::disabledToolsAndOtherButtonsGetNothing()
{
    Fixture f;
    // The fixture leaves both tools disabled, so even a press right on a point stays unheard. The
    // loop below then enables one tool and tries the buttons that must not drag.
    QTest::mouseClick(f.chart.get(), Qt::LeftButton, {}, f.px(0.5, 0.5));
    QVERIFY(f.log.isEmpty());
    f.pointTool->Enabled = true;
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(f.chart.get(), b, {}, f.px(0.5, 0.5));
        QTest::mouseMove(f.chart.get(), f.px(0.6, 0.6));
        QTest::mouseRelease(f.chart.get(), b, {}, f.px(0.6, 0.6));
    }
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.points->GetXValue(1), 0.5);
}

void TestChart::hiddenSeriesIsNotGrabbed()
{
    Fixture f;
    f.lineTool->Enabled = true;
    f.line->Active = false;
    QTest::mouseClick(f.chart.get(), Qt::LeftButton, {}, f.px(0.2, 0.5));
    // The press is right on the hidden line. The enabled tool still hears press and release, but
    // there is no start entry.
    QCOMPARE(f.log, (QStringList{"lineTool down", "lineTool up"}));
}

void TestChart::handlerThatEmptiesTheSeriesDuringADrag()
{
    Fixture f;
    f.pointTool->Enabled = true;
    // The tool moves its point after this handler returns. By then the point it grabbed, at index
    // 2, no longer exists, so the tool has to cope with an empty series and still deliver the
    // release.
    f.pointTool->OnDrag = [&](DragTool&, double, double) { f.points->Clear(); };
    QTest::mousePress(f.chart.get(), Qt::LeftButton, {}, f.px(0.7, 0.5));
    QTest::mouseMove(f.chart.get(), f.px(0.8, 0.6));
    QTest::mouseRelease(f.chart.get(), Qt::LeftButton, {}, f.px(0.8, 0.6));
    QCOMPARE(f.points->Count(), 0);
    QCOMPARE(f.log.last(), QString("pointTool up"));
}

void TestChart::paintsSeriesWhereTheConversionsSay()
{
    Fixture f;
    auto* green = f.chart->addSeries<LineSeries>("green");
    green->color = QColor(0, 0xCA, 0);
    green->Add(0, 0.25);
    green->Add(1, 0.25);
    const QImage shown = f.paint();
    QVERIFY(shows(shown, f.px(0.6, 0.25), green->color));
    QVERIFY(shows(shown, f.px(0.2, 0.9), f.line->color));      // the vertical line, full height
    QVERIFY(shows(shown, f.px(0.7, 0.5), f.points->color, 0));  // a filled circle
    // Counterpart to the checks above: the wider radius of 3 makes sure that the green line is not
    // drawn elsewhere as well.
    QVERIFY(!shows(shown, f.px(0.6, 0.7), green->color, 3));

    f.line->Active = false;
    green->Active = false;
    const QImage hidden = f.paint();
    QVERIFY(!shows(hidden, f.px(0.6, 0.25), green->color));
    QVERIFY(!shows(hidden, f.px(0.2, 0.9), f.line->color));
}

void TestChart::notANumberBreaksTheLine()
{
    Fixture f;
    auto* s = f.chart->addSeries<LineSeries>("gappy");
    s->color = Qt::blue;
    for (double x : {0.1, 0.3, 0.5, 0.7, 0.9}) s->Add(x, x == 0.5 ? NaN : 0.4);
    const QImage image = f.paint();
    QVERIFY(shows(image, f.px(0.2, 0.4), Qt::blue));
    // 0.45 lies between the last good point at 0.3 and the missing one at 0.5, so the segment
    // leading towards the gap has to be absent too. The segments 0.1 to 0.3 and 0.7 to 0.9 must
    // remain.
    QVERIFY(!shows(image, f.px(0.45, 0.4), Qt::blue));
    QVERIFY(shows(image, f.px(0.8, 0.4), Qt::blue));
}

void TestChart::labelsAreCentredOnTheirPoint()
{
    Fixture f;
    // The label's place is found by its colour alone, so the other series are hidden to keep the
    // picture plain.
    f.line->Active = f.points->Active = false;
    auto* text = f.chart->addSeries<LineSeries>("text");
    text->showLine = false;
    text->showLabels = true;
    text->labelColor = Qt::red;
    text->labelBackground = true;
    text->Add(0.4, 0.6, "Onset: 156.60 [°C]", 0);
    const QImage image = f.paint();
    QRect red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grows a rectangle around every clearly red pixel. Paler pixels at the edges of the
            // letters are left out.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) red |= QRect(x, y, 1, 1);
        }
    QVERIFY(red.width() > 60);  // the whole text, not a dot
    const QPoint p = f.px(0.4, 0.6);
    // A few pixels are allowed because the ink of the letters does not fill the text's box evenly.
    QVERIFY2(std::abs(red.center().x() - p.x()) <= 3 && std::abs(red.center().y() - p.y()) <= 3,
             qPrintable(QString("text centred at %1,%2").arg(red.center().x()).arg(red.center().y())));
}

// A handler of another control changes the chart without asking for a repaint; the
// chart still shows the change.
void TestChart::repaintsAfterAHandlerElsewhere()
{
    QWidget window;
    auto* button = new QPushButton("Show", &window);
    button->setGeometry(0, 0, 80, 30);
    auto* chart = new TChart(&window);
    chart->setGeometry(0, 40, 400, 300);
    auto* line = chart->addSeries<ConstantLine>("line");
    line->Active = false;
    connect(button, &QPushButton::clicked, [line] { line->Active = true; });
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            // Returning false lets the chart handle the paint event as usual; the filter only
            // counts.
            return false;
        }
    } counter;
    chart->installEventFilter(&counter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(counter.paints > 0);
    // Handles paints still pending from showing the window. Otherwise one of them could raise the
    // count after the click and pass for the repaint under test.
    QCoreApplication::processEvents();
    const int before = counter.paints;
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(line->Active);
    QTRY_VERIFY(counter.paints > before);
}

// A series whose x never decreases is drawn through fewer points; the same series drawn
// point by point (a leading point out of order, and off the chart, forces that) must
// cover the same pixels.
void TestChart::reducedLineCoversTheSamePixels()
{
    Fixture f;
    f.line->Active = f.points->Active = false;
    auto* s = f.chart->addSeries<LineSeries>("data");
    s->color = Qt::black;
    const auto fill = [&] {
        for (int i = 0; i < 20000; ++i) {
            const double x = i / 19999.0;
            // With 20000 points on about 932 pixels, some 21 points share a pixel column. The fast
            // ripple has nearly one full period per column and a height of about 10 pixels, so a
            // reduction that lost a column's highest or lowest point would show.
            s->Add(x, 0.5 + 0.3 * std::sin(40 * x) * std::exp(-3 * x) + 0.01 * std::sin(5000 * x));
        }
    };
    fill();
    // Together with the opposite check below, this proves that the two images really come from the
    // two ways of drawing.
    QVERIFY(s->xAscending());
    const QImage reduced = f.paint();
    s->Clear();
    // Being NaN, this point also keeps any segment from being drawn between it and the first real
    // point.
    s->Add(2, NaN);
    fill();
    QVERIFY(!s->xAscending());
    const QImage full = f.paint();

    // Antialiasing spreads a segment's ink over its neighbours differently depending on
    // where in the pixel it runs, so compare with one pixel of slack: every clearly inked
    // pixel of either image has some ink within one pixel in the other.
    const auto inkNear = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(x + dx, y + dy)) < 250) return true;
        return false;
    };
    int unmatched = 0, inked = 0;
    // The inset keeps the search for nearby ink, which reaches one pixel further, inside the
    // image. Each pixel is then checked in both directions, so ink missing from either picture is
    // found.
    const QRect plot = f.chart->plotRect().toRect().adjusted(2, 2, -2, -2);
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            for (const auto& [a, b] : {std::pair{&reduced, &full}, std::pair{&full, &reduced}})
                if (qGray(a->pixel(x, y)) < 128) {
                    ++inked;
                    if (!inkNear(*b, x, y)) ++unmatched;
                }
    // Two blank images would match perfectly, so a minimum of inked pixels is required first.
    QVERIFY(inked > 2000);
    QCOMPARE(unmatched, 0);
}

void TestChart::jpegDecodesAtTheChartSize()
{
    QTemporaryDir dir;
    Fixture f;
    f.line->color = Qt::red;
    f.line->Active = true;
    // The colon must be taken as an ordinary part of the file name.
    const QString path = dir.filePath("2020_3_5:14_7_1_image.jpg");
    std::string error;
    QVERIFY(f.chart->SaveToFile(path.toStdString(), &error));
    QVERIFY(error.empty());
    const Decoded d = decodeJpeg(path);
    QCOMPARE(QSize(d.width, d.height), f.chart->size());
    const QPoint onLine = f.px(0.2, 0.5), beside = f.px(0.5, 0.3);
    const QColor line = d.pixel(onLine.x(), onLine.y()), paper = d.pixel(beside.x(), beside.y());
    // The limits are loose because JPEG is lossy and blurs the colour of a line only 2 pixels wide
    // into the white beside it.
    QVERIFY2(line.red() > 150 && line.green() < 110 && line.blue() < 110, qPrintable(line.name()));
    QVERIFY2(paper.lightness() > 240, qPrintable(paper.name()));
}

void TestChart::jpegFailures_data()
{
    QTest::addColumn<QString>("path");  // "@" stands for a fresh scratch folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "@/no/such/folder/image.jpg" << "No such file or directory";
    QTest::newRow("a folder") << "@" << "Is a directory";
    // This device opens normally and fails only when data is written, so the error has to be
    // noticed after a successful open.
    QTest::newRow("full disk") << "/dev/full" << "out of disk space";
}

void TestChart::jpegFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    path.replace("@", dir.path());
    struct stat before;
    // Records whether the target was there beforehand. A failed save must leave no partial file
    // behind, yet must not delete or replace a folder or device that already existed, which the
    // mode comparison at the end confirms.
    const bool existed = ::stat(path.toLocal8Bit().constData(), &before) == 0;
    Fixture f;
    std::string error;
    QVERIFY(!f.chart->SaveToFile(path.toStdString(), &error));
    QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
    struct stat after;
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &after) == 0, existed);  // nothing left, nothing taken
    if (existed) QCOMPARE(after.st_mode, before.st_mode);
}

void TestChart::drawScalesTheScreenChart()
{
    Fixture f;
    const QImage screen = f.paint();
    QImage paper(f.chart->size() * 2, QImage::Format_RGB32);
    // The grey fill makes the corner checks meaningful: white there can only come from Draw.
    paper.fill(Qt::gray);
    {
        // The inner block ends the painter before any pixel of the image is read.
        QPainter p(&paper);
        f.chart->Draw(p, paper.rect(), true);
    }
    // The chart fills the rectangle, and everything lands at twice its screen position.
    QCOMPARE(paper.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(paper.pixelColor(paper.width() - 1, paper.height() - 1), QColor(Qt::white));
    const QRectF plot = f.chart->plotRect();
    for (const QPointF& c : {QPointF(0.2, 0.9), QPointF(0.5, 0.5), QPointF(0.7, 0.5)}) {
        const QPoint s = f.px(c.x(), c.y());
        const QColor colour = c.x() == 0.2 ? f.line->color : f.points->color;
        QVERIFY(shows(screen, s, colour));
        // One screen pixel becomes a block of 2 by 2 on the paper, hence the wider radius.
        QVERIFY(shows(paper, s * 2, colour, 2));
    }
    QVERIFY(shows(paper, QPointF(plot.left() * 2, plot.center().y() * 2).toPoint(), Qt::black, 2));
}

void TestChart::drawOntoPdfIsVector()
{
    QTemporaryDir dir;
    Fixture f;
    f.chart->Axes.push_back(Axis{Axis::Side::Bottom, true, "Time [s]", 0, Qt::black, true, 0.01, 0});
    auto* data = f.chart->addSeries<LineSeries>("data");
    // Far more points than the page needs, so the size limit below, roughly 10 bytes for each of
    // the 20000, has something to restrain.
    for (int i = 0; i < 20000; ++i) data->Add(i / 19999.0, 0.5 + 0.4 * std::sin(i / 900.0));
    const QString path = dir.filePath("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        // The painter must end with this block, because the PDF is complete only after that and is
        // read back right below.
        QPainter p(&printer);
        const int d = printer.resolution() / 2;
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        f.chart->Draw(p, QRect(0, 0, page.width() - d, page.height() / 2), true);
    }
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY2(bytes.size() < 200 * 1024, qPrintable(QString::number(bytes.size())));
    // Latin-1 turns each byte into one character, so the binary parts of the file do not disturb
    // the search.
    QVERIFY(!QString::fromLatin1(bytes).contains(QRegularExpression("/Subtype\\s*/Image")));  // no bitmap
    QVERIFY(bytes.contains("/Font"));    // marks and title as real text
}

QTEST_MAIN(TestChart)
#include "test_chart.moc"
