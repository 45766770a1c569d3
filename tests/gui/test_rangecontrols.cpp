// The controls under the chart: range edits that apply on Enter or a mouse release, the
// dT zoom button, the view switch and the labelled y axis.
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include <cmath>
#include <map>

#include "core/workflow/ranges.h"
#include "gui/widgets.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// Moves both dT limits through their edits. Going from -10..10 to 20..30, the first min of 20 is
// still held by the old max of 10; once the max is 30, the repeated min of 20 goes through. With a
// wanted range inside the current one, the repeat changes nothing.
void setQRange(TmainForm& m, double min, double max)
{
    // Three steps, so each edit's partner limit never clamps the wanted value.
    m.QminEdit->setValue(min);
    m.SETQMIN();
    m.QmaxEdit->setValue(max);
    m.SETQMAX();
    m.QminEdit->setValue(min);
    m.SETQMIN();
}

// Replaces the edit's text by key events to its inner line edit. No Enter is sent, so the value
// stays pending and the caller chooses what applies it: a key to the box, a mouse release or a
// zoom.
void typeInto(TFloatSpinEdit* edit, const QString& text)
{
    edit->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(edit->findChild<QLineEdit*>(), text);
}

}  // namespace

// Qt Test runs the private slots in one process and feeds a test from the slot of the same name
// ending in _data. The evaluation state ev is shared by them all, so each test builds its own
// Windows first and counts on the starting ranges: dT -10..10, time up to 100, temperature up to
// 1000, time view.
class TestRangeControls : public QObject {
    Q_OBJECT
private slots:
    void dTButtonZooms_data();
    void dTButtonZooms();
    void typedValueWaitsForEnter();
    void typedTextTakesEffectOnlyWhole_data();
    void typedTextTakesEffectOnlyWhole();
    void typedValueIsUsedByTheNextZoom_data();
    void typedValueIsUsedByTheNextZoom();
    void editsReachTheWholeRange_data();
    void editsReachTheWholeRange();
    void dataRangesAreShownUncut_data();
    void dataRangesAreShownUncut();
    void temperatureEditsApplyOnKeyUp();
    void mouseReleaseOverAnEditApplies();
    void viewSwitchRefusedDuringAStep_data();
    void viewSwitchRefusedDuringAStep();
    void yAxisButtonCyclesInTheTimeViewOnly();
    void timeAndTempButtonsDoNothing();
};

// The zoom works about the centre unless a limit is 0, which then stays put. 1..3 has centre 2 and
// half-width 1, halved to 0.5, hence 1.5..2.5; 0..8 becomes 0..4, where zooming about the centre
// would give 2..6.
void TestRangeControls::dTButtonZooms_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("left");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    QTest::newRow("-10..10 left halves") << -10.0 << 10.0 << true << -5.0 << 5.0;
    QTest::newRow("-10..10 right doubles") << -10.0 << 10.0 << false << -20.0 << 20.0;
    QTest::newRow("0..8 left keeps 0") << 0.0 << 8.0 << true << 0.0 << 4.0;
    QTest::newRow("0..8 right keeps 0") << 0.0 << 8.0 << false << 0.0 << 16.0;
    QTest::newRow("-8..0 left keeps 0") << -8.0 << 0.0 << true << -4.0 << 0.0;
    QTest::newRow("1..3 left about the centre") << 1.0 << 3.0 << true << 1.5 << 2.5;
}

void TestRangeControls::dTButtonZooms()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, left);
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    Windows w("/tmp");
    auto& m = *w.main;
    setQRange(m, min, max);
    QTest::mouseClick(m.Qbutton, left ? Qt::LeftButton : Qt::RightButton);
    QCOMPARE(ev.QMIN, newMin);
    QCOMPARE(ev.QMAX, newMax);
    // The edits must follow the state, or the next Enter in one of them would bring back the range
    // from before the zoom.
    QCOMPARE(m.QminEdit->Value(), newMin);
    QCOMPARE(m.QmaxEdit->Value(), newMax);
    // The scale is derived from the limits and has to be renewed with them: -5..5 gives 0.1.
    QCOMPARE(ev.QSCALE, 1 / (newMax - newMin));
}

void TestRangeControls::typedValueWaitsForEnter()
{
    Windows w("/tmp");
    auto& m = *w.main;
    typeInto(m.QminEdit, "-2");
    QCOMPARE(ev.QMIN, -10.0);
    // Enter goes to the spin edit itself, not to the line edit inside it that took the text.
    QTest::keyClick(m.QminEdit, Qt::Key_Return);
    QCOMPARE(ev.QMIN, -2.0);
    typeInto(m.TimemaxEdit, "250");
    QCOMPARE(ev.TIMEMAX, 100.0);
    // Sent without a release, which shows that the press is enough here; the temperature edits
    // wait for the release, see temperatureEditsApplyOnKeyUp.
    QTest::keyPress(m.TimemaxEdit, Qt::Key_Return);  // the typed carriage return applies
    QCOMPARE(ev.TIMEMAX, 250.0);
}

// Text counts as a whole or not at all: no leading part of it is used. The shown column also fixes
// the decimals, three for dT and one for time and temperature, and for refused text it is the
// value in force, written anew.
void TestRangeControls::typedTextTakesEffectOnlyWhole_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("applied");   // NaN: refused, the value in force stays
    QTest::addColumn<QString>("shown");    // the edit's text after Enter
    const double refused = NAN;
    // numbers, with either separator
    QTest::newRow("dT min -2,75") << "QminEdit" << "-2,75" << -2.75 << "-2.750";
    QTest::newRow("dT min -2.75") << "QminEdit" << "-2.75" << -2.75 << "-2.750";
    QTest::newRow("dT max 0,5") << "QmaxEdit" << "0,5" << 0.5 << "0.500";
    QTest::newRow("time max 250,3") << "TimemaxEdit" << "250,3" << 250.3 << "250.3";
    QTest::newRow("temp max 640.5") << "TempmaxEdit" << "640.5" << 640.5 << "640.5";
    QTest::newRow("temp min 12,5") << "TempminEdit" << "12,5" << 12.5 << "12.5";
    // prefixes of numbers
    QTest::newRow("dT min -") << "QminEdit" << "-" << refused << "-10.000";
    // A trailing separator still makes a number, so this is applied as -2, unlike the lone minus
    // sign above.
    QTest::newRow("dT min -2,") << "QminEdit" << "-2," << -2.0 << "-2.000";
    QTest::newRow("time max 1e") << "TimemaxEdit" << "1e" << refused << "100.0";
    // junk, digit grouping, both separators
    QTest::newRow("dT min abc") << "QminEdit" << "abc" << refused << "-10.000";
    QTest::newRow("dT min -2,75x") << "QminEdit" << "-2,75x" << refused << "-10.000";
    // A comma is a decimal separator, never a grouping mark, so text with both kinds is refused
    // rather than read as 1250.5 or 1.25.
    QTest::newRow("time max 1,250.5") << "TimemaxEdit" << "1,250.5" << refused << "100.0";
    QTest::newRow("time max 1.250.000") << "TimemaxEdit" << "1.250.000" << refused << "100.0";
    QTest::newRow("temp max 1 000") << "TempmaxEdit" << "1 000" << refused << "1000.0";
    QTest::newRow("temp max 9.5,5") << "TempmaxEdit" << "9.5,5" << refused << "1000.0";
}

void TestRangeControls::typedTextTakesEffectOnlyWhole()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(double, applied);
    QFETCH(QString, shown);
    Windows w("/tmp");
    auto& m = *w.main;
    // The window has to be on screen for the repaints during typing to be real ones.
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    auto* box = m.findChild<TFloatSpinEdit*>(edit);
    QVERIFY(box);
    // Pointers, so that later reads see the current limits, while before keeps copies from the
    // start. The order must match the list of edit names below, as one index serves both.
    const double* bounds[] = {&ev.TIMEMIN, &ev.TIMEMAX, &ev.QMIN, &ev.QMAX, &ev.TEMPMIN, &ev.TEMPMAX};
    double before[6];
    for (int i = 0; i < 6; ++i) before[i] = *bounds[i];
    const double scales[] = {ev.TIMESCALE, ev.QSCALE, ev.TEMPSCALE};
    // Nothing takes effect while the text is typed, whatever repaints read meanwhile.
    typeWithRepaints(&m, box, text, [&] {
        // A failing QCOMPARE returns from this lambda alone; the failure is recorded all the same.
        for (int i = 0; i < 6; ++i) QCOMPARE(*bounds[i], before[i]);
        QCOMPARE(ev.TIMESCALE, scales[0]);
        QCOMPARE(ev.QSCALE, scales[1]);
        QCOMPARE(ev.TEMPSCALE, scales[2]);
    });
    // Gives the place of the edited limit in bounds. A name missing from the list would give -1
    // and index outside the arrays, so a new data row must use one of these six.
    const int changed = QStringList{"TimeminEdit", "TimemaxEdit", "QminEdit", "QmaxEdit",
                                    "TempminEdit", "TempmaxEdit"}.indexOf(edit);
    // Value() still gives the old number although the line edit already shows the typed text.
    QCOMPARE(box->Value(), before[changed]);
    QTest::keyClick(box, Qt::Key_Return);
    // Draws once more before the checks, so a limit altered by painting would show up as well.
    m.repaint();
    // The edited limit takes the new value, or keeps the old one if the text was refused; the
    // other five must not move.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(*bounds[i], i == changed && !std::isnan(applied) ? applied : before[i]);
    QCOMPARE(box->findChild<QLineEdit*>()->text(), shown);
    QCOMPARE(box->Value(), *bounds[changed]);
}

void TestRangeControls::typedValueIsUsedByTheNextZoom_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    // centre (10 - 6) / 2 = 2, half-width 8 halved to 4
    QTest::newRow("-6") << "-6" << -2.0 << 6.0;
    QTest::newRow("-6,0") << "-6,0" << -2.0 << 6.0;
    // not a whole number: the value in force, -10 .. 10 halved to -5 .. 5
    QTest::newRow("-") << "-" << -5.0 << 5.0;
    // Reading just the leading -6 here would give -2..6, so the expected -5..5 proves the whole
    // text was refused.
    QTest::newRow("-6x") << "-6x" << -5.0 << 5.0;
    QTest::newRow("-1,000.5") << "-1,000.5" << -5.0 << 5.0;
}

// No Enter is sent: the zoom itself has to take up the pending text before it computes. Working
// from the old state, it would turn "-6" into -5..5 as well.
void TestRangeControls::typedValueIsUsedByTheNextZoom()
{
    QFETCH(QString, typed);
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    Windows w("/tmp");
    auto& m = *w.main;
    typeInto(m.QminEdit, typed);
    QTest::mouseClick(m.Qbutton, Qt::LeftButton);
    QCOMPARE(ev.QMIN, newMin);
    QCOMPARE(ev.QMAX, newMax);
    QCOMPARE(m.QminEdit->Value(), newMin);
}

// Numbers beyond the outer limits, -200..2000 for temperature and 100000 either way for dT, are
// pulled to the nearest limit and not refused like junk: -250 gives -200.
void TestRangeControls::editsReachTheWholeRange_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("applied");
    QTest::newRow("temp min -200") << "TempminEdit" << "-200" << -200.0;
    QTest::newRow("temp min -21.4") << "TempminEdit" << "-21.4" << -21.4;
    QTest::newRow("temp min below -200") << "TempminEdit" << "-250" << -200.0;
    QTest::newRow("temp max 2000") << "TempmaxEdit" << "2000" << 2000.0;
    QTest::newRow("temp max 1450") << "TempmaxEdit" << "1450" << 1450.0;
    QTest::newRow("temp max above 2000") << "TempmaxEdit" << "2500" << 2000.0;
    QTest::newRow("dT min -100000") << "QminEdit" << "-100000" << -100000.0;
    QTest::newRow("dT min -250") << "QminEdit" << "-250" << -250.0;
    QTest::newRow("dT max 100000") << "QmaxEdit" << "100000" << 100000.0;
    QTest::newRow("dT max above 100000") << "QmaxEdit" << "150000" << 100000.0;
}

void TestRangeControls::editsReachTheWholeRange()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(double, applied);
    Windows w("/tmp");
    auto& m = *w.main;
    auto* box = m.findChild<TFloatSpinEdit*>(edit);
    typeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    // Holds just the edits named in the data rows; at() throws for another name, so a row for a
    // time edit needs its entry here.
    const std::map<QString, const double*> bound{{"TempminEdit", &ev.TEMPMIN}, {"TempmaxEdit", &ev.TEMPMAX},
                                                 {"QminEdit", &ev.QMIN}, {"QmaxEdit", &ev.QMAX}};
    QCOMPARE(*bound.at(edit), applied);
    QCOMPARE(box->Value(), applied);
}

void TestRangeControls::dataRangesAreShownUncut_data()
{
    QTest::addColumn<double>("tempLow");   // the run's temperatures span tempLow .. tempHigh
    QTest::addColumn<double>("tempHigh");
    QTest::addColumn<double>("dTPeak");    // dT runs from 0 to dTPeak and back
    QTest::newRow("inside the old limits") << 25.0 << 300.0 << 8.0;
    QTest::newRow("below 0 degC, a cooled run") << -21.0 << 70.0 << 3.0;
    // A negative peak, so dT runs from 0 down to -12 and the lower limit has to follow the data.
    QTest::newRow("above 1000 degC") << 400.0 << 1450.0 << -12.0;
    QTest::newRow("a heat flow of 2500") << 25.0 << 300.0 << 2500.0;
}

void TestRangeControls::dataRangesAreShownUncut()
{
    QFETCH(double, tempLow);
    QFETCH(double, tempHigh);
    QFETCH(double, dTPeak);
    Windows w("/tmp");
    auto& m = *w.main;
    // The rows are numbered from 1 to DATANUM1. The divisor 499 below is DATANUM1 - 1 and must
    // change with it, or the last row would miss tempHigh: for the cooled run, row 1 is -21 and
    // row 500 is 70.
    ev.DATANUM1 = 500;
    for (int i = 1; i <= ev.DATANUM1; ++i) {
        ev.T1[i] = i;
        ev.TEMP2[i] = tempLow + (tempHigh - tempLow) * (i - 1) / 499.0;
        ev.TEMP1[i] = ev.TEMP2[i];
        // A bell curve that reaches dTPeak exactly at row 250. At the ends the exponent is about
        // -39, so dT there is practically 0.
        ev.A1[i] = ev.A2[i] = dTPeak * std::exp(-std::pow((i - 250) / 40.0, 2));
    }
    ev.FILELOADED = true;
    // The row bounds span the whole run and are set before MINMAX is called, so that no row is
    // left out.
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    MINMAX(ev);
    m.render();
    // The ranges are the data's, exactly, whatever the ranges shown before.
    const Ranges r = dataRanges(ev);
    QCOMPARE(ev.TEMPMIN, r.TEMPMIN);
    QCOMPARE(ev.TEMPMAX, r.TEMPMAX);
    QCOMPARE(ev.QMIN, r.QMIN);
    QCOMPARE(ev.QMAX, r.QMAX);
    QCOMPARE(ev.TIMEMIN, r.TIMEMIN);
    QCOMPARE(ev.TIMEMAX, r.TIMEMAX);
    QCOMPARE(ev.TEMPSCALE, 1 / (r.TEMPMAX - r.TEMPMIN));
    QCOMPARE(ev.QSCALE, 1 / (r.QMAX - r.QMIN));
}

// Press and release are sent apart to tell which of them applies the value: after the press the
// old 1000 is still in force.
void TestRangeControls::temperatureEditsApplyOnKeyUp()
{
    Windows w("/tmp");
    auto& m = *w.main;
    typeInto(m.TempmaxEdit, "640");
    QTest::keyPress(m.TempmaxEdit, Qt::Key_Return);
    QCOMPARE(ev.TEMPMAX, 1000.0);
    QTest::keyRelease(m.TempmaxEdit, Qt::Key_Return);
    QCOMPARE(ev.TEMPMAX, 640.0);
    // The new max also becomes the upper limit of the min edit, with a margin of 0.000001 that
    // leaves 640 itself within reach.
    QCOMPARE(m.TempminEdit->MaxValue(), 640.000001);
}

void TestRangeControls::mouseReleaseOverAnEditApplies()
{
    Windows w("/tmp");
    auto& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    typeInto(m.TimemaxEdit, "300");
    // A plain click into the text, with no key, applies the pending 300.
    QTest::mouseClick(m.TimemaxEdit->findChild<QLineEdit*>(), Qt::LeftButton);
    QCOMPARE(ev.TIMEMAX, 300.0);
    // One click on the up arrow steps the edit to 1, and the release of that same click carries it
    // into the state.
    QTest::mouseClick(m.TimeminEdit, Qt::LeftButton, {}, upArrow(m.TimeminEdit));
    QCOMPARE(m.TimeminEdit->Value(), 1.0);
    QCOMPARE(ev.TIMEMIN, 1.0);
}

void TestRangeControls::viewSwitchRefusedDuringAStep_data()
{
    // An index into the steps array of the test, so the rows and that array must keep the same
    // order.
    QTest::addColumn<int>("flag");
    QTest::newRow("first baseline point") << 0;
    QTest::newRow("second baseline point") << 1;
    QTest::newRow("first result point") << 2;
    QTest::newRow("second result point") << 3;
}

void TestRangeControls::viewSwitchRefusedDuringAStep()
{
    QFETCH(int, flag);
    Windows w("/tmp");
    // Steps whose BASELINEINDEX1B, BASELINEINDEX2B, INTEGRATIONINDEX1B or INTEGRATIONINDEX2B hold.
    const WorkflowStep steps[] = {
        WorkflowStep::baselineStep(BaselineKind::Straight),
        {WorkflowStep::Kind::Baseline, BaselineKind::Straight, ResultStep::Area, WorkflowStep::Point::Second},
        WorkflowStep::resultStep(ResultStep::Area),
        WorkflowStep::resultStep(ResultStep::Area, WorkflowStep::Point::Second)};
    // Set directly in the state, so the refusal is tested without a loaded run or a placed point.
    ev.step = steps[flag];
    QTest::mouseClick(w.main->Xaxisbutton, Qt::LeftButton);
    QCOMPARE(ev.XAXISPOINTER, 1);
    // With the step cleared the same click switches the view, which shows that the step caused the
    // refusal and not a dead button.
    ev.step = {};
    QTest::mouseClick(w.main->Xaxisbutton, Qt::LeftButton);
    QCOMPARE(ev.XAXISPOINTER, 2);
}

void TestRangeControls::yAxisButtonCyclesInTheTimeViewOnly()
{
    Windows w("/tmp");
    auto& m = *w.main;
    const auto& axes = m.Chart1->Axes;
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(ev.YAXISPOINTER, 2);
    // The two y axes take turns: pointer 1 shows axes[4], pointer 2 shows axes[5], never both.
    QVERIFY(!axes[4].Visible && axes[5].Visible);
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(ev.YAXISPOINTER, 1);
    QTest::mouseClick(m.Xaxisbutton, Qt::LeftButton);  // temperature view
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(ev.YAXISPOINTER, 1);
    QVERIFY(axes[4].Visible && !axes[5].Visible);
    QCOMPARE(m.resultlabel->text(), QString("Load new file"));   // before a load: silent
    // The flag alone is enough here; no data is needed for the button to explain itself.
    ev.FILELOADED = true;
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(m.resultlabel->text(), QString("The temperature axis is labelled in the time view only"));
}

void TestRangeControls::timeAndTempButtonsDoNothing()
{
    Windows w("/tmp");
    auto& m = *w.main;
    // Copies of the values, not pointers, so the clicks cannot change what is compared later.
    const double before[] = {ev.TIMEMIN, ev.TIMEMAX, ev.QMIN, ev.QMAX, ev.TEMPMIN, ev.TEMPMAX};
    QTest::mouseClick(m.Timebutton, Qt::LeftButton);
    QTest::mouseClick(m.Tempbutton, Qt::LeftButton);
    QTest::mouseClick(m.Tempbutton, Qt::RightButton);
    const double after[] = {ev.TIMEMIN, ev.TIMEMAX, ev.QMIN, ev.QMAX, ev.TEMPMIN, ev.TEMPMAX};
    for (int i = 0; i < 6; ++i) QCOMPARE(after[i], before[i]);
    // The view and the message line must stay as they were too, so the buttons do not even report
    // anything.
    QCOMPARE(ev.XAXISPOINTER, 1);
    QCOMPARE(m.resultlabel->text(), QString("Load new file"));
}

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestRangeControls)
#include "test_rangecontrols.moc"
