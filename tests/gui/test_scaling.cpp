// The main window at any size: the design drawn at one factor and centred, fonts and the
// chart's margins and texts included; the chart's conversions and drawing agreeing at every
// size; the image always 1032 x 544; the load window and the chooser placed and scaled with
// the main window; the start size on the screen. CTest runs this at several device pixel
// ratios (QT_SCALE_FACTOR).
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include <cmath>

#include "core/workflow/ranges.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// Rows 1..n, 1 s apart, dT a slow wave; temperatures rising.
void fillWave(int n)
{
    ev.DATANUM1 = n;
    for (int i = 1; i <= n; ++i) {
        ev.T1[i] = i;
        ev.TEMP2[i] = 20.0 + i;
        ev.TEMP1[i] = 19.0 + i;
        ev.A1[i] = std::sin(i / 40.0);
        ev.A2[i] = ev.A1[i];
    }
}

// A window of the given client size, shown, with its layout done.
void showAt(TmainForm& m, QSize size)
{
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    m.resize(size);
    QTRY_COMPARE(m.size(), size);
    QTRY_COMPARE(m.controls().Chart1->zoom(), std::min(size.width() / 1191.0, size.height() / 804.0));
}

// The rectangle that the design rectangle `d` takes at factor f about origin o: each edge
// rounded on its own.
QRect scaled(const QRect& d, double f, QPointF o)
{
    const auto at = [&](double v, double origin) { return int(std::lround(origin + v * f)); };
    const int l = at(d.left(), o.x()), t = at(d.top(), o.y());
    return QRect(l, t, at(d.left() + d.width(), o.x()) - l, at(d.top() + d.height(), o.y()) - t);
}

QImage chartOnScreen(TmainForm& m)
{
    return m.controls().Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the device-pixel column (or row) near a logical position is black over the
// middle half of the other direction.
bool blackLineNear(const QImage& img, double logical, bool vertical, double dpr)
{
    const int at = int(std::floor(logical * dpr));
    for (int k = at - 1; k <= at + 1; ++k) {
        const int length = vertical ? img.height() : img.width();
        int black = 0, count = 0;
        for (int j = length / 4; j < 3 * length / 4; ++j, ++count) {
            const QPoint p = vertical ? QPoint(k, j) : QPoint(j, k);
            if (img.valid(p) && img.pixel(p) == qRgb(0, 0, 0)) ++black;
        }
        if (black > count * 0.9) return true;
    }
    return false;
}

void addSizes()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("design") << QSize(1191, 804);
    QTest::newRow("double") << QSize(2382, 1608);
    QTest::newRow("1366 x 768 screen") << QSize(1350, 720);
    QTest::newRow("wide") << QSize(1700, 804);
    QTest::newRow("tall") << QSize(1000, 1000);
    QTest::newRow("small") << QSize(640, 480);
}

}  // namespace

class TestScaling : public QObject {
    Q_OBJECT
private slots:
    void designScalesByOneFactorAndCentres_data() { addSizes(); }
    void designScalesByOneFactorAndCentres();
    void chartDrawsWhereItsConversionsSay_data() { addSizes(); }
    void chartDrawsWhereItsConversionsSay();
    void markerDragLandsOnTheRowUnderThePointer_data() { addSizes(); }
    void markerDragLandsOnTheRowUnderThePointer();
    void imageIsTheDesignChartAtAnyWindowSize_data() { addSizes(); }
    void imageIsTheDesignChartAtAnyWindowSize();
    void printedPageIsTheDesignChartAtAnyWindowSize_data() { addSizes(); }
    void printedPageIsTheDesignChartAtAnyWindowSize();
    void childWindowsArePlacedAndScaledWithTheMainWindow_data() { addSizes(); }
    void childWindowsArePlacedAndScaledWithTheMainWindow();
    void startSizeFitsTheFreeScreenArea_data();
    void startSizeFitsTheFreeScreenArea();
    void windowStartsWithinItsScreen();
};

void TestScaling::designScalesByOneFactorAndCentres()
{
    QFETCH(QSize, size);
    Windows w("/tmp");
    TmainForm& m = *w.main;
    showAt(m, size);
    const double f = std::min(size.width() / 1191.0, size.height() / 804.0);
    QCOMPARE(m.layoutFactor(), f);
    const QPointF o = m.layoutOrigin();
    // The spare room of one direction is shared evenly; the other has none.
    QVERIFY(std::abs(o.x() - (size.width() - 1191 * f) / 2) < 1e-9);
    QVERIFY(std::abs(o.y() - (size.height() - 804 * f) / 2) < 1e-9);
    QVERIFY(std::min(o.x(), o.y()) < 1e-9);

    int checked = 0;
    for (QWidget* c : m.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow()) continue;  // the load window and the chooser
        const QRect d = m.designGeometry(c);
        ++checked;
        QCOMPARE(c->geometry(), scaled(d, f, o));
        QVERIFY2(QRect(QPoint(0, 0), size).contains(c->geometry()), qPrintable(c->objectName()));
    }
    QCOMPARE(checked, 45);  // the chart, the memo, the message line, 36 buttons, 6 edits
    QCOMPARE(m.controls().resultlabel->font().pixelSize(), int(std::lround(16 * f)));
    QCOMPARE(m.controls().QminEdit->font().pixelSize(), int(std::lround(15 * f)));
    const QFont design = QApplication::font();
    QVERIFY(std::abs(m.controls().Newbutton->font().pointSizeF() - design.pointSizeF() * f) < 1e-6);
    QVERIFY(std::abs(m.controls().Memo->font().pointSizeF() - design.pointSizeF() * f) < 1e-6);
    QCOMPARE(m.controls().Chart1->zoom(), f);
    // The chart keeps its margins in proportion: 80, 14 at the top left, 20, 50 at the
    // bottom right of the zoom-1 chart.
    const QRectF plot = m.controls().Chart1->plotRect();
    QVERIFY(std::abs(plot.left() - 80 * f) < 1e-9 && std::abs(plot.top() - 14 * f) < 1e-9);
    QVERIFY(std::abs(m.controls().Chart1->width() - plot.right() - 20 * f) < 1e-9);
    QVERIFY(std::abs(m.controls().Chart1->height() - plot.bottom() - 50 * f) < 1e-9);
    // Back to the design size, everything stands where it stood.
    m.resize(1191, 804);
    QTRY_COMPARE(m.controls().Chart1->geometry(), QRect(8, 152, 1032, 544));
    QCOMPARE(m.controls().Quit->geometry(), QRect(1072, 744, 64, 40));
    QCOMPARE(m.controls().resultlabel->font().pixelSize(), 16);
}

void TestScaling::chartDrawsWhereItsConversionsSay()
{
    QFETCH(QSize, size);
    Windows w("/tmp");
    TmainForm& m = *w.main;
    showAt(m, size);
    m.controls().Chart1->repaint();
    const QImage img = chartOnScreen(m);
    const double dpr = m.controls().Chart1->devicePixelRatioF();
    QCOMPARE(img.width(), int(std::lround(m.controls().Chart1->width() * dpr)));
    // The plot frame lies on chart units 0 and 1 of both axes.
    QVERIFY(blackLineNear(img, m.controls().Chart1->xPx(0), true, dpr));
    QVERIFY(blackLineNear(img, m.controls().Chart1->xPx(1), true, dpr));
    QVERIFY(blackLineNear(img, m.controls().Chart1->yPx(0), false, dpr));
    QVERIFY(blackLineNear(img, m.controls().Chart1->yPx(1), false, dpr));
    // A marker line at chart unit 0.5 is drawn at the pixel the conversion gives.
    m.controls().marker1ConstantLine->Active = true;
    m.controls().marker1ConstantLine->Position = 0.5;
    m.controls().Chart1->repaint();
    const QImage withMarker = chartOnScreen(m);
    const int y = int(std::lround(m.controls().Chart1->yPx(0.5) * dpr));
    const int x = int(std::floor(m.controls().Chart1->xPx(0.5) * dpr));
    bool navy = false;
    for (int k = x - 1; k <= x + 1; ++k) navy = navy || withMarker.pixel(k, y) == qRgb(0, 0, 0x80);
    QVERIFY(navy);
}

void TestScaling::markerDragLandsOnTheRowUnderThePointer()
{
    QFETCH(QSize, size);
    Windows w("/tmp");
    TmainForm& m = *w.main;
    // Rows more than a pixel apart on the smallest chart.
    fillWave(300);
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = 300;
    MINMAX(ev);
    m.render();
    showAt(m, size);
    // Lower Limit shows marker 1; dropping it between two rows cuts the range there.
    QTest::mouseClick(m.controls().Lowerlimitbutton, Qt::LeftButton);
    QVERIFY(m.controls().marker1DataPointDragTool->Enabled);
    dropMarkerOnRow(m.controls().Chart1, m.controls().marker1ConstantLine, 100);
    QTRY_COMPARE(ev.BIMIN, 100);
}

void TestScaling::imageIsTheDesignChartAtAnyWindowSize()
{
    QFETCH(QSize, size);
    QTemporaryDir atDesign, atSize;
    const auto image = [](const QString& folder, QSize windowSize) {
        Windows w(folder.toStdString());
        fillWave(600);
        ev.FILELOADED = true;
        ev.BIMIN = 1;
        ev.BIMAX = 600;
        MINMAX(ev);
        w.main->render();
        showAt(*w.main, windowSize);
        QTest::mouseClick(w.main->controls().Image, Qt::LeftButton);
        const QStringList files = QDir(folder).entryList({"*_image.jpg"});
        return files.size() == 1 ? QImage(folder + "/" + files[0]) : QImage();
    };
    const QImage design = image(atDesign.path(), QSize(1191, 804));
    const QImage scaled = image(atSize.path(), size);
    QCOMPARE(design.size(), QSize(1032, 544));
    QCOMPARE(scaled.size(), QSize(1032, 544));
    QVERIFY(scaled == design);
}

// Print lays the chart out as the design's chart whatever the window's size: the PDF
// printed from a scaled window is the one printed from the design-size window (but for
// its time of creation).
void TestScaling::printedPageIsTheDesignChartAtAnyWindowSize()
{
    QFETCH(QSize, size);
    QTemporaryDir folder;
    const auto print = [&](QSize windowSize, const QString& name) {
        Windows w("/tmp");
        fillWave(600);
        ev.FILELOADED = true;
        ev.BIMIN = 1;
        ev.BIMAX = 600;
        MINMAX(ev);
        w.main->render();
        showAt(*w.main, windowSize);
        const QString path = folder.filePath(name);
        w.platform.printAnswer = true;
        w.platform.preparePrinter = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        };
        QTest::mouseClick(w.main->controls().Print, Qt::LeftButton);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QByteArrayList();
        QByteArrayList lines = f.readAll().split('\n');
        lines.removeIf([](const QByteArray& l) { return l.contains("CreationDate"); });
        return lines;
    };
    const QByteArrayList design = print(QSize(1191, 804), "design.pdf");
    QVERIFY(design.size() > 10);
    QVERIFY(print(size, "scaled.pdf") == design);
}

void TestScaling::childWindowsArePlacedAndScaledWithTheMainWindow()
{
    QFETCH(QSize, size);
    QTemporaryDir folder;
    Windows w(folder.path().toStdString());
    TmainForm& m = *w.main;
    showAt(m, size);
    const double f = m.layoutFactor();
    const QPointF o = m.layoutOrigin();
    const struct {
        QWidget* window;
        QRect design;
        QWidget* control;
        QRect controlDesign;
    } children[] = {
        {w.load.get(), TLoadForm::kDesign, w.load->ListBox, QRect(64, 64, 176, 312)},
        {w.chooser.get(), Tbaseline::kDesign, w.chooser->StraightBaselinebutton, QRect(16, 84, 140, 48)},
    };
    QTest::mouseClick(m.controls().Newbutton, Qt::LeftButton);  // the load window, as New opens it
    w.chooser->show();
    for (const auto& c : children) {
        QTRY_VERIFY(c.window->isVisible());
        QCOMPARE(c.window->parentWidget(), &m);
        QVERIFY(c.window->isWindow());
        QVERIFY(c.window->windowFlags().testFlag(Qt::Tool));  // kept above the main window
        const QPointF at = o + QPointF(c.design.topLeft()) * f;
        QCOMPARE(c.window->pos(), m.mapToGlobal(at.toPoint()));
        QCOMPARE(c.window->size(), QSize(int(std::lround(c.design.width() * f)),
                                         int(std::lround(c.design.height() * f))));
        QCOMPARE(c.control->geometry(), scaled(c.controlDesign, f, QPointF(0, 0)));
        QVERIFY(QRect(QPoint(0, 0), c.window->size()).contains(c.control->geometry()));
        // Within the main window's design area.
        QVERIFY(QRectF(m.mapToGlobal(o.toPoint()), QSizeF(1191 * f + 1, 804 * f + 1))
                    .contains(QRectF(c.window->geometry())));
    }
}

void TestScaling::startSizeFitsTheFreeScreenArea_data()
{
    QTest::addColumn<QSize>("available");  // logical pixels
    QTest::addColumn<bool>("design");       // the design fits as it is
    QTest::newRow("1366 x 768 at 100 %") << QSize(1366, 728) << false;
    QTest::newRow("1920 x 1080 at 150 %") << QSize(1280, 690) << false;
    QTest::newRow("1920 x 1080 at 200 %") << QSize(960, 510) << false;
    QTest::newRow("1280 x 1024 at 100 %") << QSize(1280, 984) << true;
    QTest::newRow("1920 x 1080 at 100 %") << QSize(1920, 1040) << true;
    QTest::newRow("2560 x 1440 at 150 %") << QSize(1706, 930) << true;
}

void TestScaling::startSizeFitsTheFreeScreenArea()
{
    QFETCH(QSize, available);
    QFETCH(bool, design);
    const QSize s = TmainForm::startSize(available);
    if (design) {
        QCOMPARE(s, QSize(1191, 804));
        return;
    }
    // Room for a frame and a title bar, and the design's proportions to a pixel.
    QVERIFY(s.width() + 16 <= available.width() && s.height() + 48 <= available.height());
    QVERIFY(s.width() + 17 >= available.width() || s.height() + 49 >= available.height());
    QVERIFY(std::abs(s.width() * 804.0 / 1191.0 - s.height()) <= 1);
}

void TestScaling::windowStartsWithinItsScreen()
{
    Windows w("/tmp");
    TmainForm& m = *w.main;
    m.fitToScreen();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    const QRect available = m.screen()->availableGeometry();
    QVERIFY2(available.contains(m.frameGeometry()),
             qPrintable(QString("%1 x %2 on %3 x %4").arg(m.width()).arg(m.height())
                            .arg(available.width()).arg(available.height())));
    // The bottom row and the right column are on the screen.
    for (QWidget* c : {static_cast<QWidget*>(m.controls().Quit), static_cast<QWidget*>(m.controls().TimeminEdit),
                       static_cast<QWidget*>(m.controls().drawbutton)})
        QTRY_VERIFY(available.contains(QRect(c->mapToGlobal(QPoint(0, 0)), c->size())));
}

QTEST_MAIN(TestScaling)
#include "test_scaling.moc"
