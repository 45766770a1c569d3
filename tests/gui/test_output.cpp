// Image export and printing through the real buttons: the image name, a JPEG that shows
// the curves at the chart's size, a vector PDF page, and the failures a user meets.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QtTest>

#include <cmath>

#include "gui/widgets.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// A heating run with one peak, plotted in the time view.
void loadPeak(TmainForm& m)
{
    ev.DATANUM1 = 400;
    for (int i = 1; i <= 400; ++i) {
        ev.T1[i] = i * 0.25;
        ev.TEMP2[i] = 20 + i;
        ev.TEMP1[i] = 19 + i;
        ev.A1[i] = 8 * std::exp(-std::pow((i - 200) / 30.0, 2)) - 4;
        ev.A2[i] = ev.A1[i];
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
    void imageNeverReplacesAFile_data();
    void imageNeverReplacesAFile();
    void printPutsAVectorChartOnThePage();
    void cancelledPrintDialogPrintsNothing();
    void printThatCannotStartSaysSo_data();
    void printThatCannotStartSaysSo();
    void printedPageShowsChartAndItsLine();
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
    QCOMPARE(w.main->paths().IMAGENUM, 2);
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
    QCOMPARE(w.main->paths().IMAGENUM, 1);
}

void TestOutput::imageNeverReplacesAFile_data()
{
    // `refused`: names the file system refuses, as FAT does: "" none, ":" those with a
    // colon, "*" every name. `existing`: files there before, each holding its own name
    // (a name ending in "/" is a folder, one starting with "->" a dangling link).
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("written");    // empty: nothing could be written
    QTest::addColumn<int>("number");         // IMAGENUM afterwards
    const QString n1 = "2020_3_5:14_7_1_image.jpg", n2 = "2020_3_5:14_7_2_image.jpg";
    const QString n3 = "2020_3_5:14_7_3_image.jpg", n4 = "2020_3_5:14_7_4_image.jpg";
    const QString d1 = "2020_3_5-14_7_1_image.jpg", d2 = "2020_3_5-14_7_2_image.jpg";
    QTest::newRow("free name") << "" << QStringList{} << n1 << 1;
    QTest::newRow("an earlier run's image 1") << "" << QStringList{n1} << n2 << 2;
    QTest::newRow("images 1 to 3 of earlier runs") << "" << QStringList{n1, n3, n2} << n4 << 4;
    QTest::newRow("a folder named like image 1") << "" << QStringList{n1 + "/"} << n2 << 2;
    QTest::newRow("a dangling link named like image 1") << "" << QStringList{"->" + n1} << n2 << 2;
    QTest::newRow("a dashed name does not block the colon") << "" << QStringList{d1} << n1 << 1;
    QTest::newRow("colon refused") << ":" << QStringList{} << d1 << 1;
    QTest::newRow("colon refused, dashed 1 taken") << ":" << QStringList{d1} << d2 << 2;
    QTest::newRow("every name refused") << "*" << QStringList{} << "" << 1;
}

void TestOutput::imageNeverReplacesAFile()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, existing);
    QFETCH(QString, written);
    QFETCH(int, number);
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    loadPeak(*w.main);
    if (refused == ":")
        w.platform.refusesName = [](const std::string& path) {
            return path.substr(path.rfind('/')).find(':') != std::string::npos;
        };
    if (refused == "*") w.platform.refusesName = [](const std::string&) { return true; };
    for (QString name : existing) {
        if (name.endsWith('/')) {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (name.startsWith("->")) {
            name = name.mid(2);
            QVERIFY(QFile::link(dir.path() + "/nowhere/" + name, dir.path() + "/" + name));
        } else {
            QFile f(dir.path() + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toUtf8());
        }
    }
    w.main->RESULTOUT("before");
    QTest::mouseClick(w.main->Image, Qt::LeftButton);

    QCOMPARE(w.main->paths().IMAGENUM, number);
    for (QString name : existing) {
        const QFileInfo info(dir.path() + "/" + name.remove("->").remove('/'));
        if (info.isSymLink()) {
            QVERIFY(!QFile::exists(info.symLinkTarget()));  // nothing written through it
        } else if (info.isFile()) {
            QFile f(info.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), name.toUtf8());
        }
    }
    if (written.isEmpty()) {
        QCOMPARE(w.main->resultlabel->text(), QString("before"));
        QCOMPARE(w.platform.messages.size(), size_t(1));
        QVERIFY2(QString::fromStdString(w.platform.messages[0]).endsWith("could not be saved: Invalid argument"),
                 w.platform.messages[0].c_str());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 existing.size());
        return;
    }
    QCOMPARE(w.main->resultlabel->text(), QString("Image is saved"));
    QVERIFY(w.platform.messages.empty());
    QImageReader reader(dir.path() + "/" + written);
    QCOMPARE(QString(reader.format()), QString("jpeg"));
    QCOMPARE(reader.read().size(), QSize(1032, 544));
    // One new file, no more.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
             existing.size() + 1);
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
    const int before = w.main->paths().IMAGENUM;
    QTest::mouseClick(w.main->Print, Qt::LeftButton);
    QCOMPARE(w.platform.printDialogs, 1);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Vector curves and real text, not a page-sized bitmap.
    QVERIFY2(bytes.size() < 200 * 1024, qPrintable(QString::number(bytes.size())));
    QVERIFY(bytes.contains("/Font"));
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QCOMPARE(w.main->paths().IMAGENUM, before);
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

void TestOutput::printThatCannotStartSaysSo_data()
{
    QTest::addColumn<QString>("file");     // a PDF output file, or empty for a printer
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file in a missing folder")
        << "/nonexistent-folder/page.pdf" << ""
        << "The print into the file /nonexistent-folder/page.pdf could not start.";
    QTest::newRow("a file in a folder that is a file")
        << "/etc/hostname/page.pdf" << ""
        << "The print into the file /etc/hostname/page.pdf could not start.";
    // Without a print server the name is not kept: the printer of the desktop's default.
    QTest::newRow("a printer that is not there") << "" << "Lab-Laser-3"
        << "The print on the default printer could not start.";
}

void TestOutput::printThatCannotStartSaysSo()
{
    QFETCH(QString, file);
    QFETCH(QString, printer);
    QFETCH(QString, message);
    Windows w("/tmp");
    loadPeak(*w.main);
    w.platform.printAnswer = true;
    w.platform.preparePrinter = [&](QPrinter& p) {
        if (!file.isEmpty()) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
        } else {
            p.setPrinterName(printer);
        }
    };
    w.main->RESULTOUT("unchanged");
    QTest::mouseClick(w.main->Print, Qt::LeftButton);
    QCOMPARE(w.platform.printDialogs, 1);
    QCOMPARE(w.platform.messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(w.platform.messages[0]), message);
    QCOMPARE(w.main->resultlabel->text(), QString("unchanged"));
}

void TestOutput::printedPageShowsChartAndItsLine()
{
    // The page as printed: the PDF is rendered by poppler's tools (scripts/setup.sh
    // installs them) and looked at as paper.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftoppm.isEmpty() || pdftotext.isEmpty())
        QFAIL("pdftoppm and pdftotext are missing: run scripts/setup.sh (poppler-utils)");
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/page.pdf";
    Windows w("/tmp");
    loadPeak(*w.main);
    ev.FILELOADED = true;
    ev.MEASFILE = "peak.dat";
    ev.IDENT11 = "Indium 5.21 mg";
    ev.MASS1 = 5.21;
    w.platform.printAnswer = true;
    QRectF paint;  // the printable area of the page, inches from the paper's corner
    QSizeF paper;
    w.platform.preparePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint = printer.pageLayout().paintRect(QPageLayout::Inch);
        paper = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    };
    QTest::mouseClick(w.main->Print, Qt::LeftButton);
    QVERIFY(w.platform.messages.empty());

    const int dpi = 100;
    QProcess render;
    render.start(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", pdf, dir.path() + "/page"});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(dir.path() + "/page.png");
    QVERIFY(!page.isNull());
    QCOMPARE(page.width(), qRound(paper.width() * dpi));

    // Rows and columns with ink (anything clearly darker than paper).
    const auto ink = [&](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
    const double left = paint.left() * dpi, top = paint.top() * dpi;
    const double half = top + paint.height() * dpi / 2;   // the chart's bottom edge
    const double right = left + paint.width() * dpi - dpi / 2.0;  // half an inch short
    int inkRight = -1, chartBottom = -1, lineTop = -1, lineBottom = -1;
    std::vector<int> columnInk(page.width(), 0);  // inked pixels per column, top half
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (!ink(x, y)) continue;
            if (y <= half) {
                inkRight = std::max(inkRight, x);
                chartBottom = std::max(chartBottom, y);
                ++columnInk[x];
            } else {
                if (lineTop < 0) lineTop = y;
                lineBottom = y;
            }
        }
    // The chart: in the top half, nothing of it beyond half an inch before the right
    // edge, and its frame's right side (the last column inked over most of the plot's
    // height) where the screen's frame stands when the chart's width is laid over the
    // page's width less half an inch.
    const double scale = (right - left) / w.main->Chart1->width();
    const QRectF plot = w.main->Chart1->plotRect();
    const double frameRight = left + plot.right() * scale;
    int frameColumn = -1;
    for (int x = 0; x < page.width(); ++x)
        if (columnInk[x] > 0.8 * plot.height() * scale) frameColumn = x;
    QVERIFY2(std::abs(frameColumn - frameRight) <= 2,
             qPrintable(QString("frame at %1, expected %2").arg(frameColumn).arg(frameRight)));
    QVERIFY2(inkRight < right, qPrintable(QString("ink at %1, edge %2").arg(inkRight).arg(right)));
    QVERIFY2(chartBottom > half - 0.6 * dpi, qPrintable(QString::number(chartBottom)));
    // The line: right under the chart, one line of text high, and nothing below it.
    QVERIFY2(lineTop > half && lineTop < half + 0.3 * dpi, qPrintable(QString::number(lineTop)));
    QVERIFY2(lineBottom - lineTop < 0.25 * dpi, qPrintable(QString::number(lineBottom - lineTop)));

    QProcess text;
    text.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains("peak.dat | Indium 5.21 mg | sample mass 5.21 mg | 2020-03-05"),
             qPrintable(words));
}

QTEST_MAIN(TestOutput)
#include "test_output.moc"
