// Under a locale with a decimal comma every number shown carries the comma: the axis
// marks, the range edits, the message line, the captions and the printed line; typed
// numbers take either separator; the saved file keeps its points. The test switches the
// process to de_DE.UTF-8 before the application starts and fails, never skips, where the
// switch did not take (scripts/setup.sh generates the locale).
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "chart/axisticks.h"
#include "core/analysis/results.h"
#include "core/io/imagename.h"
#include "core/model/numbers.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/statefiles.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList tickLabels(const TmainForm& m, int axis, bool horizontal)
{
    QFont font("Sans");
    font.setPixelSize(12);
    const chart::Axis& a = m.Chart1->Axes[axis];
    QStringList labels;
    for (const auto& t : chart::axisTicks(a.Scale, a.Offset, horizontal ? 932 : 480, horizontal,
                                          QFontMetricsF(font), m.Chart1->decimalPoint))
        labels << t.label;
    return labels;
}

}  // namespace

class TestLocale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedNumbersTakeEitherSeparator_data();
    void typedNumbersTakeEitherSeparator();
    void axisMarksCarryTheComma();
    void resultsCaptionsAndPageLineCarryTheCommaTheFileKeepsPoints();
};

void TestLocale::initTestCase()
{
    if (decimalSeparator() != ",")
        QFAIL(qPrintable("The de_DE.UTF-8 locale did not take (decimal separator \"" +
                         QString::fromStdString(decimalSeparator()) +
                         "\"): generate it, as scripts/setup.sh does"));
}

void TestLocale::typedNumbersTakeEitherSeparator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("applied");
    QTest::addColumn<QString>("shown");
    QTest::newRow("comma") << "-2,75" << -2.75 << "-2,750";
    QTest::newRow("point") << "-2.75" << -2.75 << "-2,750";
    QTest::newRow("grouping refused") << "-1.000,5" << -10.0 << "-10,000";
}

void TestLocale::typedNumbersTakeEitherSeparator()
{
    QFETCH(QString, typed);
    QFETCH(double, applied);
    QFETCH(QString, shown);
    Windows w("/tmp");
    auto& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(m.QmaxEdit->findChild<QLineEdit*>()->text(), QString("10,000"));
    QCOMPARE(m.TempmaxEdit->findChild<QLineEdit*>()->text(), QString("1000,0"));
    typeWithRepaints(&m, m.QminEdit, typed);
    QTest::keyClick(m.QminEdit, Qt::Key_Return);
    QCOMPARE(ev.QMIN, applied);
    QCOMPARE(m.QminEdit->findChild<QLineEdit*>()->text(), shown);
}

void TestLocale::axisMarksCarryTheComma()
{
    Windows w("/tmp");
    auto& m = *w.main;
    for (auto [edit, text] : {std::pair{m.QmaxEdit, "0,5"}, {m.QminEdit, "-0,5"},
                              std::pair{m.TimemaxEdit, "2,5"}}) {
        typeWithRepaints(&m, edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    const QStringList dT = tickLabels(m, 4, false), time = tickLabels(m, 2, true);
    QVERIFY2(dT.contains("-0,4") && dT.contains("0,2"), qPrintable(dT.join(' ')));
    QVERIFY2(time.contains("0,2") && time.contains("2,0"), qPrintable(time.join(' ')));
    QVERIFY(!(dT + time).join(' ').contains('.'));
}

void TestLocale::resultsCaptionsAndPageLineCarryTheCommaTheFileKeepsPoints()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::filesystem::copy_file(FIXTURES_DIR "/measfile/basic.dat", folder + "/basic.dat");
    Windows w(folder);
    auto& m = *w.main;
    QTest::mouseClick(m.Newbutton, Qt::LeftButton);
    const QRect entry = w.load->ListBox->visualItemRect(w.load->ListBox->item(0));
    QTest::mouseClick(w.load->ListBox->viewport(), Qt::LeftButton, {}, entry.center());
    QCOMPARE(ev.DATANUM1, 3);
    QCOMPARE(ev.MASS1, 5.21);  // the header's "5.21 mg" still reads with its point

    ev.INDEX1 = 2;  // the peak temperature at row 2: 25.1 °C at 0.5 s
    m.RESULTOUT(tmaxResult(ev).message);
    QVERIFY2(m.resultlabel->text().contains("T= 25,10 [°C] t= 0,50 s"),
             qPrintable(m.resultlabel->text()));
    QCOMPARE(ev.TEXTS[1].STR[1], std::string("25,10 [°C]"));
    QVERIFY(printedPageLine(ev, {2020, 3, 5, 14, 7}).find("sample mass 5,21 mg") != std::string::npos);

    ev.NOBASELINESET = false;
    w.platform.directoryAnswers.push_back(folder);
    QTest::mouseClick(m.Savebutton, Qt::LeftButton);
    const std::string saved = readBytes(folder + "/basic.da$");
    QVERIFY(!saved.empty());
    // Every number in the file is written with a point, as in any locale; only the
    // captions' texts carry the comma they were shown with.
    const std::regex real(R"([ -][0-9]\.[0-9]{16}E[+-][0-9]{3})");
    int rows = 0;
    std::istringstream lines(saved);
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_search(line, real)) continue;
        ++rows;
        QVERIFY2(line.find(',') == std::string::npos, line.c_str());
    }
    QVERIFY(saved.find("\n25,10 [°C]\n") != std::string::npos);
    QVERIFY(rows >= 3);
}

int main(int argc, char* argv[])
{
    // The application takes the locale from the environment as it starts.
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    QApplication app(argc, argv);
    TestLocale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_locale.moc"
