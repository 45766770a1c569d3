// The main window after start-up: its controls, the start-up state, the range routines,
// the axis and series switches, the plotting rules and the way out.
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/model/scale.h"
#include "core/workflow/ranges.h"
#include "gui/widgets.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// Rows 1..n, 1 s apart, temperature 10 °C per row from 10 °C, dT = row / 10.
void fillRamp(int n)
{
    // Rows count from 1, as in the rest of the program's arrays, so element 0 is not touched. The
    // row count is set along with the columns: rows beyond n keep what they held before.
    ev.DATANUM1 = n;
    for (int i = 1; i <= n; ++i) {
        ev.T1[i] = i;
        ev.TEMP2[i] = 10.0 * i;
        // One degree below TEMP2, so that a check can tell the two columns apart: row 4 has TEMP2
        // 40 and TEMP1 39, the number addDrawUsesStrictRangeTests looks for.
        ev.TEMP1[i] = 10.0 * i - 1;
        ev.A1[i] = i / 10.0;
        // Baseline and curve are equal in the data. Any gap between their series therefore comes
        // from the drawing, which baselineRunsJustBelowTheCurve relies on.
        ev.A2[i] = ev.A1[i];
    }
}

// Puts a range into a pair of edits and applies it through the matching SET routines, given as
// member pointers. The maximum goes first because the minimum edit accepts no more than the
// applied maximum plus 0.000001: a minimum above the old maximum would otherwise be cut down. In
// turn, the new maximum has to lie above the minimum in force when the call is made.
void setRange(TFloatSpinEdit* maxEdit, void (TmainForm::*setMax)(), double max,
              TFloatSpinEdit* minEdit, void (TmainForm::*setMin)(), double min, TmainForm& m)
{
    maxEdit->setValue(max);
    (m.*setMax)();
    minEdit->setValue(min);
    (m.*setMin)();
}

}  // namespace

// Qt Test runs the slots in the order declared here, and a slot with a _data partner once for each
// row of that partner. Each test builds its own Windows, but ev is one global state that the tests
// also write to directly. The start-up values are expected back with every new Windows:
// emptyOrInvertedRangeIsNotApplied starts from a TIMEMIN of 0 although the test before it applied
// 50.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheWindowDefinitionPutsThem_data();
    void controlsStandWhereTheWindowDefinitionPutsThem();
    void startUpLeavesAnEmptyTimeView();
    void startUpDialogOpensInTheFolderChosenLastTime_data();
    void startUpDialogOpensInTheFolderChosenLastTime();
    void quitAndCloseWriteTheParameterFileAndExitWithZero_data();
    void quitAndCloseWriteTheParameterFileAndExitWithZero();
    void rangeRoutinesMovePartnerLimits();
    void emptyOrInvertedRangeIsNotApplied();
    void spinEditKeepsTheExactValue();
    void xxsetSwitchesAxesAndSeries();
    void addDrawUsesStrictRangeTests();
    void baselineRunsJustBelowTheCurve();
    void batchedRangesLeaveTheChartOfSingleRedraws();
    void shortcutActsAsAClickOnItsButton_data();
    void shortcutActsAsAClickOnItsButton();
    void shortcutsWorkFromTheLoadWindow();
    void shortcutsActWhileARangeEditHasTheKeyboard();
    void everyButtonSaysWhatItDoes();
};

// One row per control, named after the object name the test looks it up by. Caption and fill count
// for buttons only; the chart, the memo and the range edits carry an empty caption and an invalid
// colour that are not compared.
void TestMainForm::controlsStandWhereTheWindowDefinitionPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("fill");
    const QColor aqua(0, 255, 255), greyGreen(0xC0, 0xDC, 0xC0);
    const struct {
        const char* name;
        QRect g;
        const char* caption;
        QColor fill;
    } rows[] = {
        {"Newbutton", {16, 8, 100, 40}, "New", aqua},
        {"Yaxisbutton", {8, 72, 72, 40}, "Y axis", greyGreen},
        {"Timebutton", {64, 712, 100, 40}, "Time", QColor(255, 255, 0)},
        {"Qbutton", {280, 712, 100, 40}, "dT", QColor(0, 0xCA, 0)},
        {"Tempbutton", {480, 712, 100, 40}, "Temp", QColor(255, 0, 0)},
        {"Lowerlimitbutton", {664, 712, 100, 40}, "Lower Limit", aqua},
        {"Upperlimitbutton", {816, 712, 100, 40}, "Upper Limit", aqua},
        {"Xaxisbutton", {960, 712, 88, 40}, "Time/Temp", greyGreen},
        {"Baselinebutton", {1064, 104, 100, 40}, "Baseline", aqua},
        {"SetBaselinebutton", {1048, 104, 60, 40}, "Set", aqua},
        {"EscBaselinebutton", {1120, 104, 60, 40}, "Esc", aqua},
        {"Filterbutton", {1064, 160, 100, 40}, "Filter", aqua},
        {"Diferencebutton", {1064, 208, 100, 40}, "Difference", aqua},
        {"Areabutton", {1064, 256, 100, 40}, "Area", aqua},
        {"onsetbutton", {1064, 304, 100, 40}, "Onset/Melt", aqua},
        {"Tmaxbutton", {1064, 352, 100, 40}, "Temp", aqua},
        {"Textoutbutton", {1064, 408, 100, 40}, "Text Out", aqua},
        {"SetTextoutbutton", {1048, 408, 60, 40}, "Set", aqua},
        {"EscTextoutbutton", {1120, 408, 60, 40}, "Esc", aqua},
        {"Savebutton", {1064, 464, 100, 40}, "Save", aqua},
        {"Image", {1064, 520, 100, 40}, "Image", aqua},
        {"Print", {1064, 576, 100, 40}, "Print", aqua},
        {"drawbutton", {1064, 632, 100, 40}, "Draw", aqua},
        {"Quit", {1072, 744, 64, 40}, "Quit", QColor(0x80, 0x80, 0)},
        {"Chart1", {8, 152, 1032, 544}, "", QColor()},
        {"Memo", {264, 8, 608, 104}, "", QColor()},
        {"TimeminEdit", {16, 760, 96, 34}, "", QColor()},
        {"TimemaxEdit", {120, 760, 104, 34}, "", QColor()},
        {"QminEdit", {232, 760, 96, 34}, "", QColor()},
        {"QmaxEdit", {336, 760, 88, 34}, "", QColor()},
        {"TempminEdit", {432, 760, 96, 34}, "", QColor()},
        {"TempmaxEdit", {536, 760, 92, 34}, "", QColor()},
    };
    // Qt Test stores a C string as a QString, so r.name and r.caption fit the QString columns. The
    // order of the values has to follow the order of the columns.
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.name << r.g << r.caption << r.fill;
}

void TestMainForm::controlsStandWhereTheWindowDefinitionPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QColor, fill);
    Windows w("/tmp");
    QCOMPARE(w.main->size(), QSize(1191, 804));
    QCOMPARE(w.main->windowTitle(), QString("Calorvex"));
    // The lookup goes by object name, so renaming an object fails the QVERIFY below before its
    // null pointer could be used.
    auto* widget = w.main->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // The cast gives null for anything but a button, and the row then ends with the geometry
    // check.
    if (auto* b = qobject_cast<TColorButton*>(widget)) {
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->color(), fill);
        // Set and Esc take the place of the button they belong to: SetBaselinebutton reaches from
        // x = 1048 to 1108, while Baselinebutton begins at 1064 on the same height. They would
        // overlap if shown together, so they start hidden.
        const bool hiddenAtStart = name.startsWith("Set") || name.startsWith("Esc");
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // for a button whose window is not on screen, and could not tell the two cases apart.
        QCOMPARE(b->isHidden(), hiddenAtStart);
    }
}

void TestMainForm::startUpLeavesAnEmptyTimeView()
{
    Windows w("/data/runs");
    auto& m = *w.main;
    // The directory dialog runs while Windows is being built, and just once; its answer becomes
    // both the measurement and the image directory.
    QCOMPARE(w.platform.directoryStarts.size(), size_t(1));
    QCOMPARE(w.main->paths().LOADDIRECTORY, std::string("/data/runs"));
    QCOMPARE(w.main->paths().IMAGEDIRECTORY, std::string("/data/runs"));
    QCOMPARE(m.resultlabel->text(), QString("Load new file"));
    // The message line spans the chart's width left of Set and Esc, with room for two lines.
    QCOMPARE(m.resultlabel->geometry(), QRect(104, 112, 936, 40));
    QCOMPARE(m.resultlabel->shownLines(), QStringList{"Load new file"});
    QCOMPARE(m.resultlabel->font().pixelSize(), 16);
    QCOMPARE(m.Memo->toPlainText(), QString());
    const double edits[] = {m.TimeminEdit->Value(), m.TimemaxEdit->Value(),
                            m.TempminEdit->Value(), m.TempmaxEdit->Value(),
                            m.QminEdit->Value(), m.QmaxEdit->Value()};
    // In the order of the edits above: time 0 to 100, temperature 0 to 1000, dT -10 to 10. The
    // scales further down follow from these numbers.
    const double expected[] = {0, 100, 0, 1000, -10, 10};
    for (int i = 0; i < 6; ++i) QCOMPARE(edits[i], expected[i]);
    QCOMPARE(ev.XAXISPOINTER, 1);
    QCOMPARE(ev.YAXISPOINTER, 1);
    QVERIFY(ev.YAXIS[1] && ev.YAXIS[2]);
    // Index 2 is the time axis and 3 the temperature axis along x, 4 the dT axis and 5 the
    // temperature axis along y. The time view starts with 2 and 4 shown.
    const auto& axes = m.Chart1->Axes;
    QVERIFY(axes[2].Visible && !axes[3].Visible && axes[4].Visible && !axes[5].Visible);
    QCOMPARE(axes[2].title, std::string("Time [s]"));
    QCOMPARE(axes[4].title, std::string("dT [°C]"));
    QCOMPARE(axes[2].Scale, 0.01);
    // An axis maps its range onto 0 to 1: the scale is 1 / (maximum - minimum), here 1 / 20 =
    // 0.05, and the offset is -scale * minimum, here 0.05 * 10 = 0.5. So dT = 0 lies halfway up.
    QCOMPARE(axes[4].Scale, 0.05);
    QCOMPARE(axes[4].Offset, 0.5);
    QCOMPARE(axes[3].Scale, 0.001);
    QCOMPARE(axes[5].Scale, 0.001);
    QVERIFY(m.time_q0LineSeries->Active && m.time_tempLineSeries->Active);
    QVERIFY(!m.temp_q0LineSeries->Active);
    QCOMPARE(m.time_q0LineSeries->Count(), 0);
    QVERIFY(!m.marker1ConstantLine->Active && !m.marker2ConstantLine->Active);
    QCOMPARE(m.marker1ConstantLine->Position, 0.2);
    // The chart tools stay off until a step that places something turns its own tool on.
    for (int i = 0; i < m.Chart1->toolCount(); ++i) QVERIFY(!m.Chart1->toolAt(i)->Enabled);
}

void TestMainForm::startUpDialogOpensInTheFolderChosenLastTime_data()
{
    QTest::addColumn<QString>("lastChosen");   // the parameter file's line; "" = no file
    QTest::addColumn<bool>("measuresExist");   // ~/DTA/measures
    QTest::addColumn<bool>("examplesExist");
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<bool>("titleNamesExamples");
    // Folder names below a scratch folder that is also the home folder.
    QTest::newRow("last choice") << "runs/2024" << true << true << "runs/2024" << false;
    // The rows pin the order of choice: the saved folder if it still exists, else DTA/measures,
    // else the home folder itself, written here as an empty expectedStart. The title names the
    // examples only when there is no parameter file and the examples folder exists, whether or not
    // DTA/measures does.
    QTest::newRow("last choice gone") << "runs/gone" << true << true << "DTA/measures" << false;
    QTest::newRow("last choice gone, no measures") << "runs/gone" << false << false << "" << false;
    QTest::newRow("first run") << "" << true << false << "DTA/measures" << false;
    QTest::newRow("first run, examples") << "" << true << true << "DTA/measures" << true;
    QTest::newRow("first run, no measures") << "" << false << false << "" << false;
    QTest::newRow("first run, no measures, examples") << "" << false << true << "" << true;
}

// Cancelling the dialog keeps the folder it opened in as the measurement directory.
void TestMainForm::startUpDialogOpensInTheFolderChosenLastTime()
{
    QFETCH(QString, lastChosen);
    QFETCH(bool, measuresExist);
    QFETCH(bool, examplesExist);
    QFETCH(QString, expectedStart);
    QFETCH(bool, titleNamesExamples);
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // A failing QCOMPARE or QVERIFY returns from the function at once, so a guard puts HOME back
    // on every way out. It is declared before w and therefore runs after the windows are gone,
    // while the scratch folder still exists.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", savedHome); });
    QDir(home.path()).mkpath("runs/2024");
    if (measuresExist) QDir(home.path()).mkpath("DTA/measures");
    if (examplesExist) QDir(home.path()).mkpath("share/calorvex/examples");
    const std::string at = home.path().toStdString() + "/";
    // The paths have to be in place before the start-up dialog opens, and that happens during
    // construction. Setting w.platform afterwards, as the quit test does, would come too late
    // here.
    Windows w(std::nullopt, [&](TestPlatform& p) {
        p.paramFile = at + "cfg/Calorvex.dat";
        p.examples = at + "share/calorvex/examples";
        // With an empty lastChosen neither the file nor its folder is made, which is the state of
        // a first run.
        if (!lastChosen.isEmpty()) {
            QDir(home.path()).mkpath("cfg");
            std::ofstream(p.paramFile) << at + lastChosen.toStdString() << "\n";
        }
    });
    // `at` ends in a slash, so an empty expectedStart needs the plain home path: at + "" would
    // leave a trailing slash and the strings would differ.
    const std::string start = expectedStart.isEmpty() ? home.path().toStdString() : at + expectedStart.toStdString();
    QCOMPARE(w.platform.directoryStarts, std::vector<std::string>{start});
    const std::string title = titleNamesExamples
        ? "Select directory (examples: " + w.platform.examples + ")" : "Select directory";
    QCOMPARE(w.platform.directoryTitles, std::vector<std::string>{title});
    QCOMPARE(w.main->paths().LOADDIRECTORY, start);
    QCOMPARE(w.main->paths().IMAGEDIRECTORY, start);
    // MAINPATH is DTA/measures below the home folder in every row, even where that folder does not
    // exist or another one was opened.
    QCOMPARE(w.main->paths().MAINPATH, at + "DTA/measures");
    QCOMPARE(w.main->resultlabel->text(), QString("Load new file"));
}

void TestMainForm::quitAndCloseWriteTheParameterFileAndExitWithZero_data()
{
    QTest::addColumn<bool>("byClose");
    QTest::addColumn<bool>("writable");
    QTest::newRow("Quit") << false << true;
    QTest::newRow("close") << true << true;
    QTest::newRow("Quit, unwritable") << false << false;
    QTest::newRow("close, unwritable") << true << false;
}

void TestMainForm::quitAndCloseWriteTheParameterFileAndExitWithZero()
{
    QFETCH(bool, byClose);
    QFETCH(bool, writable);
    QTemporaryDir tmp;
    Windows w("/lab/measures");
    // A regular file used as if it were a folder: nothing can be created below it, whatever the
    // user's rights. Removing write permission would not stop a test run by root.
    const std::string blocker = (tmp.path() + "/blocker").toStdString();
    std::ofstream(blocker) << "x";
    w.platform.paramFile = writable ? (tmp.path() + "/cfg/Calorvex.dat").toStdString()
                                    : blocker + "/Calorvex.dat";
    if (byClose)
        w.main->close();
    else
        QTest::mouseClick(w.main->Quit, Qt::LeftButton);
    // Holds for all four rows: a parameter file that cannot be written must not change the exit
    // code or keep the program open.
    QCOMPARE(w.platform.exitCode, std::optional<int>(0));
    // The cfg folder was not made by the test, so writing has to create it. The file then holds
    // the measurement directory and a line end, nothing else.
    if (writable) {
        std::ifstream in(w.platform.paramFile);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        QCOMPARE(all, std::string("/lab/measures\n"));
    }
}

void TestMainForm::rangeRoutinesMovePartnerLimits()
{
    Windows w("/tmp");
    auto& m = *w.main;
    m.TimemaxEdit->setValue(250);
    m.SETTIMEMAX();
    QCOMPARE(ev.TIMEMAX, 250.0);
    // The limit lies 0.000001 beyond the partner's value. QCOMPARE allows doubles a relative
    // difference of about 1e-12, so it still tells 250.000001 from 250.
    QCOMPARE(m.TimeminEdit->MaxValue(), 250.000001);
    QCOMPARE(ev.TIMESCALE, 1 / 250.0);
    m.TimeminEdit->setValue(50);
    m.SETTIMEMIN();
    QCOMPARE(m.TimemaxEdit->MinValue(), 50 - 0.000001);
    // With the range 50 to 250 the scale is 1 / 200 and the offset -0.25: time 50 maps to 0.25 -
    // 0.25 = 0 and time 250 to 1.25 - 0.25 = 1.
    QCOMPARE(ev.TIMEOFFSET, -(1 / 200.0) * 50);
    QCOMPARE(m.Chart1->Axes[2].Offset, ev.TIMEOFFSET);
    // The minimum edit accepts at most the maximum plus 0.000001.
    m.TimeminEdit->setValue(1e6);
    QCOMPARE(m.TimeminEdit->Value(), 250.000001);
    m.QminEdit->setValue(-2);
    m.SETQMIN();
    QCOMPARE(m.QmaxEdit->MinValue(), -2 + 0.000001);
    m.TempmaxEdit->setValue(500);
    m.SETTEMPMAX();
    QCOMPARE(m.TempminEdit->MaxValue(), 500.000001);
    // One pair of temperature edits serves both temperature axes, the one along x and the one
    // along y, so both have to follow.
    QCOMPARE(m.Chart1->Axes[3].Scale, 1 / 500.0);
    QCOMPARE(m.Chart1->Axes[5].Scale, 1 / 500.0);
}

void TestMainForm::emptyOrInvertedRangeIsNotApplied()
{
    Windows w("/tmp");
    auto& m = *w.main;
    // The minimum edit may reach the maximum plus 0.000001: such a range is refused.
    m.TimeminEdit->setValue(100.000001);
    // The minimum would lie 0.000001 above the maximum of 100. The routine leaves the state as it
    // was and puts the applied minimum, 0, back into the edit.
    m.SETTIMEMIN();
    QCOMPARE(ev.TIMEMIN, 0.0);
    QCOMPARE(ev.TIMESCALE, 0.01);
    QCOMPARE(m.TimeminEdit->Value(), 0.0);
    // The same value as the maximum, so the range would have no width and 1 / (maximum - minimum)
    // would divide by zero. The isfinite checks below watch for that.
    m.QminEdit->setValue(10);
    m.SETQMIN();
    QCOMPARE(ev.QMIN, -10.0);
    QVERIFY(std::isfinite(ev.QSCALE) && std::isfinite(ev.QOFFSET));
}

void TestMainForm::spinEditKeepsTheExactValue()
{
    Windows w("/tmp");
    auto& m = *w.main;
    const double tiny = 0.0012345678901234;
    m.QmaxEdit->setValue(tiny);
    // The edit shows three decimals but has to hand back the number it was given. Reading the
    // value from the text would turn 0.00123... into 0.001, and SETQMAX would apply the rounded
    // limit.
    QCOMPARE(m.QmaxEdit->Value(), tiny);
    QCOMPARE(m.QmaxEdit->text(), QString("0.001"));
    m.SETQMAX();
    QCOMPARE(ev.QMAX, tiny);
}

void TestMainForm::xxsetSwitchesAxesAndSeries()
{
    Windows w("/tmp");
    auto& m = *w.main;
    // Picks the temperature y axis, which the temperature view does not offer, so that the switch
    // has to fall back to axis 1.
    ev.YAXISPOINTER = 2;
    XXSET(ev);  // to the temperature view: the temperature y axis is no longer allowed
    m.render();
    QCOMPARE(ev.XAXISPOINTER, 2);
    QVERIFY(!ev.YAXIS[2]);
    QCOMPARE(ev.YAXISPOINTER, 1);
    const auto& axes = m.Chart1->Axes;
    QVERIFY(!axes[2].Visible && axes[3].Visible && axes[4].Visible && !axes[5].Visible);
    QVERIFY(m.temp_q0LineSeries->Active && m.temp_q1LineSeries->Active &&
            m.temp_tempmLineSeries->Active);
    QVERIFY(!m.time_q0LineSeries->Active && !m.time_tempLineSeries->Active);
    // A second call switches back to the time view. As before, render() has to follow before the
    // chart is looked at, since XXSET works on the state.
    XXSET(ev);
    m.render();
    QCOMPARE(ev.XAXISPOINTER, 1);
    QVERIFY(ev.YAXIS[2]);
    QVERIFY(m.time_q0LineSeries->Active && !m.temp_q0LineSeries->Active);
}

void TestMainForm::addDrawUsesStrictRangeTests()
{
    Windows w("/tmp");
    auto& m = *w.main;
    fillRamp(10);
    ev.T1[4] = NAN;        // left out of the time view only
    ev.A1[6] = 100;        // above the dT range: drawn on the top edge
    ev.A1[7] = NAN;        // passed to the series unchanged
    setRange(m.TimemaxEdit, &TmainForm::SETTIMEMAX, 9, m.TimeminEdit, &TmainForm::SETTIMEMIN, 2, m);
    setRange(m.TempmaxEdit, &TmainForm::SETTEMPMAX, 80, m.TempminEdit, &TmainForm::SETTEMPMIN, 30, m);
    m.REDRAW();
    // Time 2 and 9 lie on the bounds and stay out: rows 3, 5, 6, 7, 8.
    QCOMPARE(m.time_q0LineSeries->Count(), 5);
    QCOMPARE(m.time_tempLineSeries->Count(), 5);
    QCOMPARE(m.time_q1LineSeries->Count(), 5);
    // The first point comes from row 3, because row 2 lies on the lower bound.
    QCOMPARE(m.time_q0LineSeries->GetXValue(0), TIME2_01(ev, 3));
    // Point 2 is row 6, as the points stand for rows 3, 5, 6, 7, 8. Its dT of 100 is cut to 1.0,
    // the top edge in chart units.
    QCOMPARE(m.time_q0LineSeries->GetYValue(2), 1.0);
    // Point 3 is row 7: the NaN keeps its place in the series instead of being dropped or cut to
    // an edge.
    QVERIFY(std::isnan(m.time_q0LineSeries->GetYValue(3)));
    // 30 and 80 °C lie on the bounds: rows 4 to 7.
    QCOMPARE(m.temp_q0LineSeries->Count(), 4);
    // The first point here is row 4, which has no valid time but a temperature of 40. Its TEMP1 is
    // 39.
    QCOMPARE(m.temp_tempmLineSeries->GetYValue(0), TEMP2_01(ev, 39));
    // Without rows a redraw has to empty the series, not leave the points of the last run
    // standing.
    ev.DATANUM1 = 0;
    m.REDRAW();
    QCOMPARE(m.time_q0LineSeries->Count() + m.temp_q0LineSeries->Count() +
                 m.time_q1LineSeries->Count() + m.temp_q1LineSeries->Count(), 0);
}

void TestMainForm::baselineRunsJustBelowTheCurve()
{
    Windows w("/tmp");
    auto& m = *w.main;
    fillRamp(5);
    m.REDRAW();
    QCOMPARE(m.time_q1LineSeries->Count(), m.time_q0LineSeries->Count());
    // The gap is in chart units. For row 1 dT is 0.1, drawn at 0.1 * 0.05 + 0.5 = 0.505, and the
    // baseline at 0.503. On the start-up range of 20 °C a gap of 0.002 amounts to 0.04 °C.
    for (int i = 0; i < m.time_q1LineSeries->Count(); ++i)
        QCOMPARE(m.time_q1LineSeries->GetYValue(i), m.time_q0LineSeries->GetYValue(i) - 0.002);
}

void TestMainForm::batchedRangesLeaveTheChartOfSingleRedraws()
{
    Windows w("/tmp");
    auto& m = *w.main;
    fillRamp(50);
    // Puts the state where loading a file of 50 rows would: a file present and the evaluation
    // limits on the first and last row. MINMAX then fits the ranges to the ramp, hence a TIMEMAX
    // of 50.
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = 50;
    MINMAX(ev);  // six range routines, one redraw at the render
    m.render();
    QCOMPARE(ev.TIMEMAX, 50.0);
    // The points are copied because the REDRAW below fills the same series again.
    std::vector<std::pair<double, double>> batched;
    for (int i = 0; i < m.time_q0LineSeries->Count(); ++i)
        batched.emplace_back(m.time_q0LineSeries->GetXValue(i), m.time_q0LineSeries->GetYValue(i));
    QCOMPARE(int(batched.size()), 48);  // times 1 and 50 lie on the range bounds
    m.REDRAW();
    // The counts are compared first: on a mismatch the test ends here, so batched[i] is not read
    // past its end.
    QCOMPARE(m.time_q0LineSeries->Count(), int(batched.size()));
    for (int i = 0; i < m.time_q0LineSeries->Count(); ++i) {
        QCOMPARE(m.time_q0LineSeries->GetXValue(i), batched[i].first);
        QCOMPARE(m.time_q0LineSeries->GetYValue(i), batched[i].second);
    }
}

// The macro only defines main(). The test functions below it belong to the class declared above
// and run like the others.
QTEST_MAIN(TestMainForm)
namespace {

// What a click on one of the six buttons with a shortcut can change.
struct Outcome {
    bool loadShown;
    bool measureMode, drawMode;
    QColor newColor, drawColor;
    std::vector<std::string> messages;
    int printDialogs;
    std::optional<int> exitCode;
    int32_t images;
    QString messageLine;
    std::size_t fileChoosers;  // file choosers opened
    // Compares every field. A field added above therefore takes part in both checks of
    // shortcutActsAsAClickOnItsButton, and needs its value in outcomeOf.
    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const Windows& w)
{
    // The values are matched to the fields of Outcome by position, so the two lists have to keep
    // the same order.
    return {w.load->isVisible(), w.load->selection.MEASUREFILES, w.load->selection.DRAWFILES, w.main->Newbutton->color(),
            w.main->drawbutton->color(), w.platform.messages, w.platform.printDialogs,
            w.platform.exitCode, w.main->paths().IMAGENUM, w.main->resultlabel->text(), w.platform.fileStarts.size()};
}

// A main window on screen with the keyboard, a ramp loaded (so Save reaches its guard)
// and images going to `folder`.
void prepareForShortcuts(Windows& w, const QString& folder)
{
    w.main->show();
    // A shortcut reaches only the active window; keys sent before the window is active could be
    // lost.
    QVERIFY(QTest::qWaitForWindowActive(w.main.get()));
    fillRamp(20);
    ev.FILELOADED = true;
    // Works on a copy and hands it back whole, so that only the image directory changes.
    Paths paths = w.main->paths();
    paths.IMAGEDIRECTORY = folder.toStdString();
    w.main->setPaths(paths);
}

}  // namespace

void TestMainForm::shortcutActsAsAClickOnItsButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("New") << "Newbutton" << QKeySequence("Ctrl+O");
    QTest::newRow("Draw") << "drawbutton" << QKeySequence("Ctrl+D");
    QTest::newRow("Import") << "Importbutton" << QKeySequence("Ctrl+I");
    QTest::newRow("Save") << "Savebutton" << QKeySequence("Ctrl+S");
    QTest::newRow("Print") << "Print" << QKeySequence("Ctrl+P");
    QTest::newRow("Image") << "Image" << QKeySequence("Ctrl+E");
    QTest::newRow("Quit") << "Quit" << QKeySequence("Ctrl+Q");
}

// The same window state, once clicked and once by the key, ends the same; and the
// button's tooltip names the key.
void TestMainForm::shortcutActsAsAClickOnItsButton()
{
    QFETCH(QString, button);
    QFETCH(QKeySequence, key);
    QTemporaryDir folder, folder2;  // one each, so the second image is no second file
    Outcome clicked, pressed, before;
    {
        Windows w(folder.path().toStdString());
        prepareForShortcuts(w, folder.path());
        // Taken after the preparation, so that only what the click or the key does counts as a
        // change.
        before = outcomeOf(w);
        QTest::mouseClick(w.main->findChild<TColorButton*>(button), Qt::LeftButton);
        clicked = outcomeOf(w);
    }
    {
        Windows w(folder2.path().toStdString());
        prepareForShortcuts(w, folder2.path());
        auto* b = w.main->findChild<TColorButton*>(button);
        // The key is written the way the platform writes it, for example "(Ctrl+O)" at the end of
        // the tooltip of New.
        QVERIFY(b->toolTip().endsWith("(" + key.toString(QKeySequence::NativeText) + ")"));
        QTest::keySequence(w.main.get(), key);
        // The button is shown pressed for a moment before its click.
        QTRY_VERIFY(!(outcomeOf(w) == before));
        // The effects may show while the button is still drawn pressed. Waiting until it is up
        // again makes sure the whole click is over before the outcome is taken.
        QTRY_VERIFY(!b->isDown());
        pressed = outcomeOf(w);
    }
    // Without this check a button that does nothing would pass, since two unchanged outcomes are
    // equal as well.
    QVERIFY(!(clicked == before));
    QVERIFY(pressed == clicked);
}

void TestMainForm::shortcutsWorkFromTheLoadWindow()
{
    QTemporaryDir folder;
    Windows w(folder.path().toStdString());
    prepareForShortcuts(w, folder.path());
    QTest::keySequence(w.main.get(), QKeySequence("Ctrl+O"));
    QTRY_VERIFY(w.load->isVisible());
    // The second key press has to arrive while the load window is the active one, not the main
    // window. There Ctrl+O acts as a second click on New and closes the load window again.
    w.load->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.load.get()));
    QTest::keySequence(w.load.get(), QKeySequence("Ctrl+O"));
    QTRY_VERIFY(!w.load->isVisible());
    // Aqua is the fill New has at start-up, so the button no longer marks an open load window.
    QCOMPARE(w.main->Newbutton->color(), QColor(0, 255, 255));
}

// The range edits are where the keyboard mostly is.
void TestMainForm::shortcutsActWhileARangeEditHasTheKeyboard()
{
    QTemporaryDir folder;
    Windows w(folder.path().toStdString());
    prepareForShortcuts(w, folder.path());
    TFloatSpinEdit* edit = w.main->TimemaxEdit;
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    const QString text = edit->text();
    QTest::keySequence(edit, QKeySequence("Ctrl+E"));
    // The image number reaches 1 after one picture, so the key acted once although the edit has
    // the focus.
    QTRY_COMPARE(w.main->paths().IMAGENUM, 1);
    QTest::keySequence(edit, QKeySequence("Ctrl+S"));
    // No baseline has been set, so Save stops at its guard. The message proves that the key
    // reached the button.
    QTRY_COMPARE(w.platform.messages, std::vector<std::string>{"Baseline was not selected"});
    // The edit must not have taken either key as input.
    QCOMPARE(edit->text(), text);
}

void TestMainForm::everyButtonSaysWhatItDoes()
{
    Windows w("/tmp");
    for (QWidget* window : std::initializer_list<QWidget*>{w.main.get(), w.load.get(), w.chooser.get()}) {
        const auto buttons = window->findChildren<TColorButton*>();
        // An empty list would let the loop below pass without checking a button.
        QVERIFY(!buttons.isEmpty());
        for (const TColorButton* b : buttons) {
            // A tooltip of more than eight characters that is not just the caption; a failure
            // prints the object name of the button concerned.
            QVERIFY2(b->toolTip().size() > 8, qPrintable(b->objectName()));
            QVERIFY2(b->toolTip() != b->text(), qPrintable(b->objectName()));
        }
    }
}

#include "test_mainform.moc"
