// Image export and printing through the real buttons: the image name, a JPEG that shows
// the curves at the chart's size, a vector PDF page, and the failures a user meets.
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QtTest>

#include <cmath>

#include "app/widgets.h"
#include "testplatform.h"

namespace {

// A heating run with one peak, plotted in the time view.
void loadPeak(TmainForm& m)
{
    G.DATANUM1 = 400;
    for (int i = 1; i <= 400; ++i) {
        G.T1[i] = i * 0.25;
        G.TEMP2[i] = 20 + i;
        G.TEMP1[i] = 19 + i;
        G.A1[i] = 8 * std::exp(-std::pow((i - 200) / 30.0, 2)) - 4;
        G.A2[i] = G.A1[i];
    }
    m.TempmaxEdit->setValue(500);
    m.SETTEMPMAX();
    m.REDRAW();
}

// Strongly coloured pixels: the curves (axes and text are black or green-grey).
int curvePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).hsvSaturation() > 120) ++n;
    return n;
}

}  // namespace

class TestOutput : public QObject {
    Q_OBJECT
private slots:
    void imageNameCarriesDateTimeAndRunningNumber();
    void imageShowsTheCurvesAtTheChartsSize();
    void unwritableImageIsReportedAndKeepsItsNumber();
    void printPutsAVectorChartOnThePage();
    void cancelledPrintDialogPrintsNothing();
};

void TestOutput::imageNameCarriesDateTimeAndRunningNumber()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    w.platform.clock = {2020, 3, 5, 14, 7};
    w.main->RESULTOUT("before");
    QTest::mouseClick(w.main->Image, Qt::LeftButton);
    QTest::mouseClick(w.main->Image, Qt::LeftButton);
    QVERIFY(QFile::exists(dir.path() + "/2020_3_5:14_7_1_image.jpg"));
    QVERIFY(QFile::exists(dir.path() + "/2020_3_5:14_7_2_image.jpg"));
    QCOMPARE(G.IMAGENUM, 2);
    QCOMPARE(w.main->resultlabel->text(), QString("Image is saved"));
    QVERIFY(w.platform.messages.empty());
}

void TestOutput::imageShowsTheCurvesAtTheChartsSize()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    loadPeak(*w.main);
    QTest::mouseClick(w.main->Image, Qt::LeftButton);
    QImageReader reader(dir.path() + "/2020_3_5:14_7_1_image.jpg");
    QCOMPARE(QString(reader.format()), QString("jpeg"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(1032, 544));
    // The dT curve, its baseline and the temperatures cross the whole width; a blank or
    // grey image has none of these (the empty chart's green axis labels give about 400).
    QVERIFY2(curvePixels(image) > 2000, qPrintable(QString::number(curvePixels(image))));
}

void TestOutput::unwritableImageIsReportedAndKeepsItsNumber()
{
    Windows w("/nonexistent-folder");
    w.main->RESULTOUT("kept");
    QTest::mouseClick(w.main->Image, Qt::LeftButton);
    QCOMPARE(w.platform.messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(w.platform.messages[0])
                .contains("/nonexistent-folder/2020_3_5:14_7_1_image.jpg"));
    QCOMPARE(w.main->resultlabel->text(), QString("kept"));
    QCOMPARE(G.IMAGENUM, 1);
}

void TestOutput::printPutsAVectorChartOnThePage()
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/page.pdf";
    Windows w("/tmp");
    loadPeak(*w.main);
    w.platform.printAnswer = true;
    w.platform.preparePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    const int before = G.IMAGENUM;
    QTest::mouseClick(w.main->Print, Qt::LeftButton);
    QCOMPARE(w.platform.printDialogs, 1);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Vector curves and real text, not a page-sized bitmap.
    QVERIFY2(bytes.size() < 200 * 1024, qPrintable(QString::number(bytes.size())));
    QVERIFY(bytes.contains("/Font"));
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QCOMPARE(G.IMAGENUM, before);
}

void TestOutput::cancelledPrintDialogPrintsNothing()
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/page.pdf";
    Windows w("/tmp");
    w.platform.printAnswer = false;
    w.platform.preparePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    w.main->RESULTOUT("unchanged");
    QTest::mouseClick(w.main->Print, Qt::LeftButton);
    QCOMPARE(w.platform.printDialogs, 1);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(w.main->resultlabel->text(), QString("unchanged"));
}

QTEST_MAIN(TestOutput)
#include "test_output.moc"
