// The controls under the chart: range edits that apply on Enter or a mouse release, the
// dT zoom button, the view switch and the labelled y axis.
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include "app/widgets.h"
#include "testplatform.h"

namespace {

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

void typeInto(TFloatSpinEdit* edit, const QString& text)
{
    edit->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(edit->findChild<QLineEdit*>(), text);
}

QPoint upArrow(TFloatSpinEdit* edit)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(edit);
    opt.subControls = QStyle::SC_All;
    opt.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.frame = true;
    return edit->style()
        ->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, edit)
        .center();
}

}  // namespace

class TestRangeControls : public QObject {
    Q_OBJECT
private slots:
    void dTButtonZooms_data();
    void dTButtonZooms();
    void typedValueWaitsForEnter();
    void typedValueIsUsedByTheNextZoom();
    void temperatureEditsApplyOnKeyUp();
    void mouseReleaseOverAnEditApplies();
    void viewSwitchRefusedDuringAStep_data();
    void viewSwitchRefusedDuringAStep();
    void yAxisButtonCyclesInTheTimeViewOnly();
    void timeAndTempButtonsDoNothing();
};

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
    QCOMPARE(G.QMIN, newMin);
    QCOMPARE(G.QMAX, newMax);
    QCOMPARE(m.QminEdit->Value(), newMin);
    QCOMPARE(m.QmaxEdit->Value(), newMax);
    QCOMPARE(G.QSCALE, 1 / (newMax - newMin));
}

void TestRangeControls::typedValueWaitsForEnter()
{
    Windows w("/tmp");
    auto& m = *w.main;
    typeInto(m.QminEdit, "-2");
    QCOMPARE(G.QMIN, -10.0);
    QTest::keyClick(m.QminEdit, Qt::Key_Return);
    QCOMPARE(G.QMIN, -2.0);
    typeInto(m.TimemaxEdit, "250");
    QCOMPARE(G.TIMEMAX, 100.0);
    QTest::keyPress(m.TimemaxEdit, Qt::Key_Return);  // the typed carriage return applies
    QCOMPARE(G.TIMEMAX, 250.0);
}

void TestRangeControls::typedValueIsUsedByTheNextZoom()
{
    Windows w("/tmp");
    auto& m = *w.main;
    typeInto(m.QminEdit, "-6");
    // centre (10 - 6) / 2 = 2, half-width 8 halved to 4
    QTest::mouseClick(m.Qbutton, Qt::LeftButton);
    QCOMPARE(G.QMIN, -2.0);
    QCOMPARE(G.QMAX, 6.0);
}

void TestRangeControls::temperatureEditsApplyOnKeyUp()
{
    Windows w("/tmp");
    auto& m = *w.main;
    typeInto(m.TempmaxEdit, "640");
    QTest::keyPress(m.TempmaxEdit, Qt::Key_Return);
    QCOMPARE(G.TEMPMAX, 1000.0);
    QTest::keyRelease(m.TempmaxEdit, Qt::Key_Return);
    QCOMPARE(G.TEMPMAX, 640.0);
    QCOMPARE(m.TempminEdit->MaxValue(), 640.000001);
}

void TestRangeControls::mouseReleaseOverAnEditApplies()
{
    Windows w("/tmp");
    auto& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    typeInto(m.TimemaxEdit, "300");
    QTest::mouseClick(m.TimemaxEdit->findChild<QLineEdit*>(), Qt::LeftButton);
    QCOMPARE(G.TIMEMAX, 300.0);
    QTest::mouseClick(m.TimeminEdit, Qt::LeftButton, {}, upArrow(m.TimeminEdit));
    QCOMPARE(m.TimeminEdit->Value(), 1.0);
    QCOMPARE(G.TIMEMIN, 1.0);
}

void TestRangeControls::viewSwitchRefusedDuringAStep_data()
{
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
    bool* flags[] = {&G.BASELINEINDEX1B, &G.BASELINEINDEX2B, &G.INTEGRATIONINDEX1B,
                     &G.INTEGRATIONINDEX2B};
    *flags[flag] = true;
    QTest::mouseClick(w.main->Xaxisbutton, Qt::LeftButton);
    QCOMPARE(G.XAXISPOINTER, 1);
    *flags[flag] = false;
    QTest::mouseClick(w.main->Xaxisbutton, Qt::LeftButton);
    QCOMPARE(G.XAXISPOINTER, 2);
}

void TestRangeControls::yAxisButtonCyclesInTheTimeViewOnly()
{
    Windows w("/tmp");
    auto& m = *w.main;
    const auto& axes = m.Chart1->Axes;
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(G.YAXISPOINTER, 2);
    QVERIFY(!axes[4].Visible && axes[5].Visible);
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(G.YAXISPOINTER, 1);
    QTest::mouseClick(m.Xaxisbutton, Qt::LeftButton);  // temperature view
    QTest::mouseClick(m.Yaxisbutton, Qt::LeftButton);
    QCOMPARE(G.YAXISPOINTER, 1);
    QVERIFY(axes[4].Visible && !axes[5].Visible);
}

void TestRangeControls::timeAndTempButtonsDoNothing()
{
    Windows w("/tmp");
    auto& m = *w.main;
    const double before[] = {G.TIMEMIN, G.TIMEMAX, G.QMIN, G.QMAX, G.TEMPMIN, G.TEMPMAX};
    QTest::mouseClick(m.Timebutton, Qt::LeftButton);
    QTest::mouseClick(m.Tempbutton, Qt::LeftButton);
    QTest::mouseClick(m.Tempbutton, Qt::RightButton);
    const double after[] = {G.TIMEMIN, G.TIMEMAX, G.QMIN, G.QMAX, G.TEMPMIN, G.TEMPMAX};
    for (int i = 0; i < 6; ++i) QCOMPARE(after[i], before[i]);
    QCOMPARE(G.XAXISPOINTER, 1);
    QCOMPARE(m.resultlabel->text(), QString("Load new file"));
}

QTEST_MAIN(TestRangeControls)
#include "test_rangecontrols.moc"
