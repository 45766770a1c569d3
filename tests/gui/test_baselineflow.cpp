// The baseline workflow driven through the real buttons, the chooser window and mouse
// drags on the chart: limits, straight and curved baselines with Set and Esc, the handle
// drag, the step flags that block other steps, Difference and Filter.
#include <QLabel>
#include <QtTest>

#include <cmath>

#include "core/analysis/baseline.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// The tests use fixed row numbers up to 161, so the run put into ev must be at least that long.
constexpr int32_t kRows = kPeakRunRows;

// The three prompts and the mass text are spelled out here, so a change of wording in the core
// fails these tests. The three texts taken from msg follow the core's wording instead. kMassZero
// is looked up in the platform's message list, the others on the result label.
const std::string kLower = "Set lower baseline point by dragging the line";
const std::string kUpper = "Set upper baseline point by dragging the line";
const std::string kPressSet = "Press \"set\" to set the baseline";
const std::string kMassZero = "The sample mass is 0: the difference cannot be formed";
const std::string kSetNeedsPoint1 = msg::kSetNeedsPoint1;
const std::string kSetNeedsPoint2 = msg::kSetNeedsPoint2;
const std::string kFinishBaseline = msg::kFinishBaseline;

}  // namespace

// Each test clicks the buttons a user would click, drops the markers on chosen rows and then reads
// the outcome from two places: the widgets, and the global evaluation state ev with its step
// flags. Some tests also write ev directly to reach a state without playing the whole way to it.
// QtTest runs init before and cleanup after each test function and each data row, so a test can't
// rely on what another left behind.
class TestBaselineFlow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the slot of the same name without the ending and
    // runs the latter once for each row. Renaming one means renaming both.
    void straightBaseline_data();
    void straightBaseline();
    void curvedBaselineWithHandleDrag();
    void outerHandleTurnsTheTangent();
    void curvedMarkersTooCloseSetWritesNothing();
    void escLeavesTheBaselineColumn_data();
    void escLeavesTheBaselineColumn();
    void secondBaselineStartsTenRowsAfterTheFirst();
    void setNeedsBothPointsOfThisBaseline();
    void stepFlagsBlockOtherSteps_data();
    void stepFlagsBlockOtherSteps();
    void aLimitOrBaselineReplacesAPendingResultStep();
    void baselineRefusedAfterTheDifferenceAndWhileChoosing();
    void limits();
    void shortRunKeepsMarkersOnItsRows();
    void releaseWithoutDragIsIgnored();
    void limitButtonSwitchesANonMonotonicTemperatureView();
    void difference();
    void differenceRefusedForMassZero();
    void filter();

private:
    // Built in init and destroyed in cleanup; the helpers below dereference it unchecked, so they
    // work only between the two.
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    std::string line() { return m().resultlabel->text().toStdString(); }
    // Empties the message line so that a text read afterwards must come from the next action.
    void clearLine() { m().RESULTOUT(""); }
    // Turns a chart position (the scale of rowXc and Q2_01) into the pixel that mouse events need.
    QPoint px(double xc, double yc) { return chartPx(m().Chart1, xc, yc); }
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void dragMarker(chart::ConstantLine* marker, int32_t r)
    {
        dropMarkerOnRow(m().Chart1, marker, r);
    }
    // Baseline, the chooser's button, marker 1 to row r1, marker 2 to row r2.
    void placeBaseline(bool curved, int32_t r1, int32_t r2)
    {
        // The order is fixed: the chooser opens on the Baseline click, and marker 2 is dragged
        // after the release of marker 1 has brought it up. r2 may lie left of r1. A failing
        // QVERIFY leaves only this helper; the calling test is marked as failed but runs on.
        click(m().Baselinebutton);
        QVERIFY(w->chooser->isVisible());
        click(curved ? w->chooser->curvedBaselinebutton : w->chooser->StraightBaselinebutton);
        dragMarker(m().marker1ConstantLine, r1);
        dragMarker(m().marker2ConstantLine, r2);
    }
    // The state that both Set and Esc must return to: the Baseline button is back, markers, curve
    // and handles are hidden, their drag tools are off, the step flags are cleared and the message
    // line is empty. The tools are checked apart from the lines because a hidden line could
    // otherwise still be dragged.
    void expectIdle()
    {
        QVERIFY(m().Baselinebutton->isVisible());
        QVERIFY(!m().SetBaselinebutton->isVisible());
        QVERIFY(!m().EscBaselinebutton->isVisible());
        QVERIFY(!m().marker1ConstantLine->Active);
        QVERIFY(!m().marker2ConstantLine->Active);
        QVERIFY(!m().CurvedbaselineLineSeries->Active);
        QVERIFY(!m().curvedbaselinedraggLineSeries->Active);
        QVERIFY(!m().marker1DataPointDragTool->Enabled);
        QVERIFY(!m().marker2DataPointDragTool->Enabled);
        QVERIFY(!m().CurvedbaselineDataPointDragTool->Enabled);
        QVERIFY(!ev.step.BASELINEINDEX1B() && !ev.step.BASELINEINDEX2B());
        QVERIFY(!ev.step.STRAIGHTBASELINEB() && !ev.step.CURVEDBASELINEB());
        QCOMPARE(line(), std::string());
    }
};

// The run is written straight into ev, no file is loaded. MINMAX has to come before REDRAW, so
// that the chart is drawn with the ranges of this run. The wait for exposure matters because the
// tests send real mouse events and convert positions to pixels of a laid-out chart.
void TestBaselineFlow::init()
{
    w = std::make_unique<Windows>("/tmp");
    putPeakRun();
    MINMAX(ev);
    m().REDRAW();
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

// Without this, the next init would construct the new windows while the old ones still exist,
// since make_unique runs before the assignment frees the old object.
void TestBaselineFlow::cleanup() { w.reset(); }

void TestBaselineFlow::straightBaseline_data()
{
    QTest::addColumn<int>("r1");
    QTest::addColumn<int>("r2");
    QTest::addColumn<int>("axis");
    QTest::newRow("in order") << 40 << 150 << 1;
    // Marker 1 goes to row 150 and marker 2 to row 40; after Set the test expects INDEX1 = 40 and
    // INDEX2 = 150.
    QTest::newRow("marker 2 left of marker 1") << 150 << 40 << 1;
    QTest::newRow("temperature view") << 40 << 150 << 2;
}

void TestBaselineFlow::straightBaseline()
{
    QFETCH(int, r1);
    QFETCH(int, r2);
    QFETCH(int, axis);
    // A fresh run starts in view 1, so a single click on the axis button gives the temperature
    // view.
    if (axis == 2) click(m().Xaxisbutton);
    QCOMPARE(ev.XAXISPOINTER, axis);

    click(m().Baselinebutton);
    QVERIFY(w->chooser->isVisible());
    QCOMPARE(w->chooser->windowTitle(), QString("baseline"));
    click(w->chooser->StraightBaselinebutton);
    QVERIFY(!w->chooser->isVisible());
    QVERIFY(!m().Baselinebutton->isVisible());
    QVERIFY(m().SetBaselinebutton->isVisible() && m().EscBaselinebutton->isVisible());
    QCOMPARE(line(), kLower);
    QVERIFY(m().marker1ConstantLine->Active);
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, 16));   // BIMIN + 5, then + 10

    dragMarker(m().marker1ConstantLine, r1);
    QCOMPARE(line(), kUpper);
    QCOMPARE(ev.INDEX1, r1);
    QVERIFY(m().marker1ConstantLine->Active && m().marker2ConstantLine->Active);
    // Marker 2 appears five rows to the right of where marker 1 was dropped: row 45 for 40, row
    // 155 for 150.
    QCOMPARE(m().marker2ConstantLine->Position, rowXc(ev, r1 + 5));

    dragMarker(m().marker2ConstantLine, r2);
    QCOMPARE(line(), kPressSet);
    // Releasing marker 2 is what makes the baseline ready; Set is refused before that.
    QVERIFY(ev.step.BASELINESETREADY());

    click(m().SetBaselinebutton);
    expectIdle();
    QVERIFY(!ev.NOBASELINESET);
    // Set puts the two points in ascending order, so the expected line is built from the sorted
    // rows too.
    const int32_t lo = std::min(r1, r2), hi = std::max(r1, r2);
    QCOMPARE(ev.INDEX1, lo);
    QCOMPARE(ev.INDEX2, hi);
    // the line through both points over time, whatever the view
    const double slope = (ev.A1[hi] - ev.A1[lo]) / (ev.T1[hi] - ev.T1[lo]);
    // Outside the two points A2 must equal the measured curve, which later makes the difference
    // zero there. With points 40 and 150, row 39 keeps A1[39] and row 95 gets A1[40] + (T1[95] -
    // T1[40]) * slope. The tolerance covers rounding from a different order of the arithmetic.
    for (int32_t r = 1; r <= kRows; ++r) {
        const double expected = r < lo || r > hi ? ev.A1[r] : ev.A1[lo] + (ev.T1[r] - ev.T1[lo]) * slope;
        QVERIFY2(std::fabs(ev.A2[r] - expected) < 1e-12, qPrintable(QString::number(r)));
    }
}

void TestBaselineFlow::curvedBaselineWithHandleDrag()
{
    placeBaseline(true, 40, 160);
    // The message line says how to bend the curve, by mouse or by keys.
    QCOMPARE(line(), std::string(msg::kBendCurve));
    QVERIFY(ev.step.BASELINESETREADY() && ev.CURVEVALID);
    auto* handles = m().curvedbaselinedraggLineSeries;
    QVERIFY(handles->Active && m().CurvedbaselineLineSeries->Active);
    QVERIFY(m().CurvedbaselineDataPointDragTool->Enabled);
    // One curve point per row with both ends included: 160 - 40 + 1 = 121.
    QCOMPARE(m().CurvedbaselineLineSeries->Count(), 121);
    QCOMPARE(handles->Count(), 3);
    QCOMPARE(m().CurvedbaselinedirectionLineSeries1->Count(), 2);
    QCOMPARE(m().CurvedbaselinedirectionLineSeries2->Count(), 2);
    // The outer handles stand 15 rows inside the markers, 40 + 15 and 160 - 15, and the middle one
    // halfway, (40 + 160) / 2 = 100.
    QCOMPARE(ev.X0DRAG, 55);
    QCOMPARE(ev.X1DRAG, 100);
    QCOMPARE(ev.X2DRAG, 145);
    QCOMPARE(handles->GetXValue(1), rowXc(ev, 100));
    // BY holds the curve in the units of A1, while the chart series hold scaled heights, hence the
    // conversion with Q2_01. The handle starts exactly on the curve.
    QCOMPARE(handles->GetYValue(1), Q2_01(ev, ev.BY[100]));

    // Pull the middle handle down in three moves; each event reads the handle where the
    // previous one left it, so the curve ends at the second pointer position.
    const QPoint start = px(handles->GetXValue(1), handles->GetYValue(1));
    // Pixel rows count downwards, so the positive offsets pull the handle down.
    QList<QPoint> moves{start + QPoint(0, 20), start + QPoint(0, 40), start + QPoint(0, 60)};
    QTest::mousePress(m().Chart1, Qt::LeftButton, {}, start);
    for (const QPoint& p : moves) QTest::mouseMove(m().Chart1, p);
    // The expected value goes the opposite way to drawing: pixel to chart height to curve value.
    // It uses the second of the three moves, because the third only reads where the second left
    // the handle.
    const double secondValue = T01_Q(ev, m().Chart1->yc(moves[1].y()));
    QCOMPARE(ev.Y1DRAG, secondValue);
    // The curve is only required to pass close to the handle, so this check has a wider tolerance,
    // while Y1DRAG above must match.
    QVERIFY(std::fabs(ev.BY[100] - secondValue) < 0.01);
    // The series counts from 0 at row 40, so row 100 is point 60.
    QCOMPARE(m().CurvedbaselineLineSeries->GetYValue(100 - 40), Q2_01(ev, ev.BY[100]));
    QTest::mouseRelease(m().Chart1, Qt::LeftButton, {}, moves[2]);
    // the release puts the handles back on their rows
    QCOMPARE(handles->GetXValue(1), rowXc(ev, 100));
    QCOMPARE(handles->GetYValue(1), Q2_01(ev, secondValue));
    QCOMPARE(handles->GetXValue(0), rowXc(ev, 55));
    QCOMPARE(m().CurvedbaselinedirectionLineSeries1->GetXValue(0), rowXc(ev, 40));

    // Copied before Set, so the comparison does not depend on what Set does to BY.
    const X_VECTOR curve = ev.BY;
    click(m().SetBaselinebutton);
    expectIdle();
    QVERIFY(!ev.NOBASELINESET);
    QCOMPARE(ev.A2[40], ev.A1[40]);   // the first row keeps the measured value
    for (int32_t r = 41; r <= 160; ++r) QCOMPARE(ev.A2[r], curve[r]);
    // Row 160 is the last one taken from the curve; the row after it must still hold the measured
    // value.
    QCOMPARE(ev.A2[161], ev.A1[161]);
}

void TestBaselineFlow::outerHandleTurnsTheTangent()
{
    placeBaseline(true, 40, 160);
    auto* handles = m().curvedbaselinedraggLineSeries;
    const QPoint start = px(handles->GetXValue(0), handles->GetYValue(0));
    // The second of three moves again decides the result. The negative offsets pull the handle to
    // the left and up.
    const QPoint second = start + QPoint(-10, -50);
    QTest::mousePress(m().Chart1, Qt::LeftButton, {}, start);
    QTest::mouseMove(m().Chart1, start + QPoint(-5, -25));
    QTest::mouseMove(m().Chart1, second);
    QTest::mouseMove(m().Chart1, start + QPoint(-15, -75));
    QTest::mouseRelease(m().Chart1, Qt::LeftButton, {}, start + QPoint(-15, -75));

    // The new left tangent runs from the curve's first point through the second pointer
    // position; the handle is back on its row, on that tangent.
    const double t = T01_TIME(ev, m().Chart1->xc(second.x()));
    const double v = T01_Q(ev, m().Chart1->yc(second.y()));
    // Only the direction from the curve's first point, row 40, to the pointer counts. The handle
    // does not stay where the pointer left it: it returns to row 55, at the height the new tangent
    // has there.
    const double slope = (v - ev.A1[40]) / (t - ev.T1[40]);
    QCOMPARE(ev.X0DRAG, 55);
    QCOMPARE(handles->GetXValue(0), rowXc(ev, 55));
    QVERIFY(std::fabs(ev.Y0DRAG - (ev.A1[40] + (ev.T1[55] - ev.T1[40]) * slope)) < 1e-12);
    QCOMPARE(handles->GetYValue(0), Q2_01(ev, ev.Y0DRAG));
    QVERIFY(ev.Y0DRAG > ev.A1[55]);   // pulled up
    QCOMPARE(m().CurvedbaselinedirectionLineSeries1->GetYValue(1), Q2_01(ev, ev.Y0DRAG));
}

void TestBaselineFlow::curvedMarkersTooCloseSetWritesNothing()
{
    // A curve set earlier leaves a BY that must not be reused by a later, failed one.
    placeBaseline(true, 40, 160);
    click(m().SetBaselinebutton);
    // Set back by hand after the accepted baseline, so that a wrongly accepted second Set would
    // show as this flag turning false.
    ev.NOBASELINESET = true;   // as before any accepted baseline
    const X_VECTOR before = ev.A2;

    // Markers too close for a curve: no curve, and marker 2 waits to be moved further.
    placeBaseline(true, 60, 62);
    QVERIFY(!m().CurvedbaselineLineSeries->Active);
    QVERIFY(!m().curvedbaselinedraggLineSeries->Active);
    QVERIFY(!ev.step.BASELINESETREADY());
    QCOMPARE(line(), std::string(msg::kCurveTooShort));
    QVERIFY(m().marker2DataPointDragTool->Enabled);
    click(m().SetBaselinebutton);
    QCOMPARE(line(), kSetNeedsPoint2);
    click(m().EscBaselinebutton);
    expectIdle();
    QVERIFY(ev.NOBASELINESET);
    QVERIFY(ev.A2 == before);
}

void TestBaselineFlow::escLeavesTheBaselineColumn_data()
{
    QTest::addColumn<bool>("curved");
    QTest::newRow("straight") << false;
    QTest::newRow("curved") << true;
}

void TestBaselineFlow::escLeavesTheBaselineColumn()
{
    QFETCH(bool, curved);
    placeBaseline(curved, 40, 160);
    click(m().EscBaselinebutton);
    expectIdle();
    QVERIFY(ev.NOBASELINESET);
    // A2 started out equal to A1, so equality after Esc shows that neither the straight line nor
    // the curve was written while it was only being placed.
    QVERIFY(ev.A2 == ev.A1);
}

void TestBaselineFlow::secondBaselineStartsTenRowsAfterTheFirst()
{
    placeBaseline(false, 40, 60);
    click(m().SetBaselinebutton);
    click(m().Baselinebutton);
    click(w->chooser->curvedBaselinebutton);
    // The start comes from the upper point of the baseline just set: 60 + 10 = 70.
    QCOMPARE(ev.INDEX1, 70);
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, 70));

    // near the end of the run the start stays on the last row
    click(m().EscBaselinebutton);
    // Ten rows further would be kRows + 7, past the end, so the start is held at kRows.
    ev.INDEX2 = kRows - 3;
    click(m().Baselinebutton);
    click(w->chooser->StraightBaselinebutton);
    QCOMPARE(ev.INDEX1, kRows);
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, kRows));
}

void TestBaselineFlow::setNeedsBothPointsOfThisBaseline()
{
    // Before any marker-2 release Set writes nothing and says why.
    click(m().Baselinebutton);
    click(w->chooser->StraightBaselinebutton);
    click(m().SetBaselinebutton);
    QVERIFY(m().SetBaselinebutton->isVisible());
    QVERIFY(ev.NOBASELINESET);
    QCOMPARE(line(), kSetNeedsPoint1);

    dragMarker(m().marker1ConstantLine, 40);
    dragMarker(m().marker2ConstantLine, 60);
    click(m().EscBaselinebutton);

    // A later workflow of the same measurement does not inherit the readiness: Set waits
    // for its own two points.
    click(m().Baselinebutton);
    click(w->chooser->StraightBaselinebutton);
    // A marker value that no baseline would produce: if the refused Set wrote the column, the 99
    // would be gone.
    ev.A2[10] = 99;
    click(m().SetBaselinebutton);
    QVERIFY(m().SetBaselinebutton->isVisible());
    QVERIFY(ev.NOBASELINESET);
    QCOMPARE(ev.A2[10], 99.0);
    QCOMPARE(line(), kSetNeedsPoint1);
    // Rows 6 and 16 enclose row 10, so the accepted Set must replace the 99. The expected value is
    // the measured one, which holds only while the run is straight between these rows.
    dragMarker(m().marker1ConstantLine, 6);
    dragMarker(m().marker2ConstantLine, 16);
    click(m().SetBaselinebutton);
    expectIdle();
    QVERIFY(!ev.NOBASELINESET);
    QVERIFY(std::fabs(ev.A2[10] - ev.A1[10]) < 1e-12);
}

void TestBaselineFlow::stepFlagsBlockOtherSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("first baseline point") << 0;
    QTest::newRow("second baseline point") << 1;
    QTest::newRow("baseline ready") << 2;
}

void TestBaselineFlow::stepFlagsBlockOtherSteps()
{
    QFETCH(int, step);
    click(m().Baselinebutton);
    click(w->chooser->StraightBaselinebutton);
    // The steps build on each other: 0 still waits for marker 1, 1 waits for marker 2, and 2 has
    // both placed and waits for Set.
    if (step >= 1) dragMarker(m().marker1ConstantLine, 40);
    if (step >= 2) dragMarker(m().marker2ConstantLine, 60);
    // Copies taken before the presses, to show afterwards that no refused button moved a limit,
    // switched the view or changed a column.
    const int32_t bimin = ev.BIMIN, bimax = ev.BIMAX, axis = ev.XAXISPOINTER;
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;

    // Each refused press says why; the baseline under way is left as it was.
    for (QWidget* b : std::initializer_list<QWidget*>{m().Lowerlimitbutton, m().Upperlimitbutton,
                                                      m().Xaxisbutton, m().Diferencebutton,
                                                      m().Areabutton, m().onsetbutton,
                                                      m().Tmaxbutton, m().Savebutton,
                                                      m().Textoutbutton}) {
        ev.NOBASELINESET = false;   // so the evaluations pass their own first guard
        // Without clearing, the text left by the previous button would satisfy the check for this
        // one.
        clearLine();
        click(b);
        QCOMPARE(line(), kFinishBaseline);
        ev.NOBASELINESET = true;
    }
    QVERIFY(!ev.step.LOWERLIMITB() && !ev.step.UPPERLIMITB() && !ev.step.AREAPROCB() && !ev.BASELINEB);
    QCOMPARE(ev.BIMIN, bimin);
    QCOMPARE(ev.BIMAX, bimax);
    QCOMPARE(ev.XAXISPOINTER, axis);
    QVERIFY(ev.A1 == a1 && ev.A2 == a2);
    QVERIFY(m().SetBaselinebutton->isVisible());
    // These refusals go to the message line only; no message box may open.
    QVERIFY(w->platform.messages.empty());
}

void TestBaselineFlow::aLimitOrBaselineReplacesAPendingResultStep()
{
    // Lets the Area button start without a baseline having been set first.
    ev.NOBASELINESET = false;
    click(m().Areabutton);
    QVERIFY(ev.step.AREAPROCB() && m().marker1ConstantLine->Active);
    click(m().Xaxisbutton);   // the marker stands in the view it was placed in
    QCOMPARE(line(), std::string("Place the marker or press the Esc key first"));
    QVERIFY(ev.step.AREAPROCB());
    // Remembered before the limit step begins, as Esc has to bring back this value.
    const int32_t bimin = ev.BIMIN;

    // Unlike the axis button, which is refused while the area marker waits, a limit button ends
    // the pending step and takes over marker 1.
    click(m().Lowerlimitbutton);
    QVERIFY(!ev.step.AREAPROCB() && !ev.step.INTEGRATIONINDEX1B() && ev.step.LOWERLIMITB());
    QCOMPARE(line(), std::string("Set lower limit by dragging the line"));
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, 1));

    QTest::keyClick(&m(), Qt::Key_Escape);   // the limit step ends; the range is put back
    QVERIFY(!ev.step.LOWERLIMITB());
    QCOMPARE(ev.BIMIN, bimin);
    QVERIFY(!m().marker1ConstantLine->Active && !m().marker1DataPointDragTool->Enabled);
    QCOMPARE(line(), std::string());
}

void TestBaselineFlow::baselineRefusedAfterTheDifferenceAndWhileChoosing()
{
    click(m().Baselinebutton);
    QVERIFY(w->chooser->isVisible());
    // A value the workflow would not choose here: a second start would move the indices to its own
    // start rows, 6 and 16 for this run.
    ev.INDEX1 = ev.INDEX2 = 77;
    click(m().Baselinebutton);   // the chooser is open: nothing changes
    QCOMPARE(ev.INDEX1, 77);
    w->chooser->close();

    // Set by hand in place of pressing the difference button, which leaves the same flag behind.
    ev.BASELINEB = true;
    click(m().Baselinebutton);
    QVERIFY(!w->chooser->isVisible());
}

void TestBaselineFlow::limits()
{
    click(m().Lowerlimitbutton);
    QCOMPARE(line(), std::string("Set lower limit by dragging the line"));
    QVERIFY(m().marker1ConstantLine->Active);
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, 1));
    dragMarker(m().marker1ConstantLine, 30);
    QCOMPARE(ev.BIMIN, 30);
    QCOMPARE(ev.LINEINDEX, 30);
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!m().marker1DataPointDragTool->Enabled);   // hidden lines are not dragged
    QCOMPARE(line(), std::string());
    QCOMPARE(ev.TIMEMIN, ev.T1[30]);   // rescaled to the evaluated range

    click(m().Upperlimitbutton);
    QCOMPARE(line(), std::string("Set upper limit by dragging the line"));
    QCOMPARE(ev.BIMAX, kRows);
    // The upper limit's marker opens one row before the last, although BIMAX itself still stands
    // on the last row.
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, kRows - 1));
    dragMarker(m().marker1ConstantLine, 150);
    QCOMPARE(ev.BIMAX, 150);
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!m().marker1DataPointDragTool->Enabled);
    QCOMPARE(line(), std::string());
    QCOMPARE(ev.TIMEMAX, ev.T1[150]);

    // A later baseline starts five rows into the evaluated range, ten more for marker 1.
    click(m().Baselinebutton);
    click(w->chooser->StraightBaselinebutton);
    QCOMPARE(ev.INDEX2, 35);
    QCOMPARE(ev.INDEX1, 45);
}

void TestBaselineFlow::shortRunKeepsMarkersOnItsRows()
{
    // Shortens the run to eight rows; the later rows stay in the columns but no longer belong to
    // it. BIMAX has to follow DATANUM1, and MINMAX has to run before the chart is rendered again.
    ev.DATANUM1 = 8;
    ev.BIMIN = 1;
    ev.BIMAX = 8;
    MINMAX(ev);
    m().render();
    click(m().Baselinebutton);
    click(w->chooser->StraightBaselinebutton);
    QCOMPARE(ev.INDEX2, 6);   // BIMIN + 5
    QCOMPARE(ev.INDEX1, 8);   // ten rows further would leave the run
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, 8));
    dragMarker(m().marker1ConstantLine, 7);
    QCOMPARE(ev.INDEX2, 7);   // INDEX1 + 5 beyond the run: the row before the last
    // Marker 2 is dropped left of marker 1, so Set has to swap 7 and 3 here as well.
    dragMarker(m().marker2ConstantLine, 3);
    click(m().SetBaselinebutton);
    QCOMPARE(ev.INDEX1, 3);
    QCOMPARE(ev.INDEX2, 7);

    // a curved baseline whose end slopes find no row ten rows away on either side
    click(m().Baselinebutton);
    click(w->chooser->curvedBaselinebutton);
    QCOMPARE(ev.INDEX1, 8);
    dragMarker(m().marker1ConstantLine, 2);
    dragMarker(m().marker2ConstantLine, 7);
    QVERIFY(ev.CURVEVALID);
    // A slope formed from missing rows could divide by zero and spread NaN or infinity through the
    // curve.
    for (int32_t r = 2; r <= 7; ++r) QVERIFY(std::isfinite(ev.BY[r]));
    click(m().SetBaselinebutton);
    // Starts at row 3 because the first row of a curved baseline, row 2 here, keeps its measured
    // value.
    for (int32_t r = 3; r <= 7; ++r) QCOMPARE(ev.A2[r], ev.BY[r]);
}

void TestBaselineFlow::releaseWithoutDragIsIgnored()
{
    click(m().Lowerlimitbutton);
    // a click far from the line: press and release reach the tool, but no drag started
    const QPoint away = px(0.9, 0.5);
    QTest::mouseClick(m().Chart1, Qt::LeftButton, {}, away);
    QVERIFY(ev.step.LOWERLIMITB());
    QVERIFY(m().marker1ConstantLine->Active);
    QCOMPARE(ev.BIMIN, 1);
}

void TestBaselineFlow::limitButtonSwitchesANonMonotonicTemperatureView()
{
    click(m().Xaxisbutton);
    QCOMPARE(ev.XAXISPOINTER, 2);
    // Forced by hand. If the temperature turns back, one chart position can belong to several
    // rows, so a dragged line would not name a single row; the button therefore returns to the
    // time view before the limit step starts.
    ev.MONOTONB = false;
    click(m().Lowerlimitbutton);
    QCOMPARE(ev.XAXISPOINTER, 1);
    QVERIFY(ev.step.LOWERLIMITB());
}

void TestBaselineFlow::difference()
{
    click(m().Diferencebutton);
    QCOMPARE(w->platform.messages, std::vector<std::string>{"Baseline was not selected"});
    QVERIFY(!ev.BASELINEB);

    placeBaseline(false, 40, 160);
    click(m().SetBaselinebutton);
    // Both columns are copied because the difference overwrites them: A1 receives the result and
    // A2 becomes zero.
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    click(m().Diferencebutton);
    QVERIFY(ev.BASELINEB);
    QCOMPARE(ev.INDEX1, 1);
    QCOMPARE(ev.INDEX2, 1);
    for (int32_t r = 1; r <= kRows; ++r) {
        QCOMPARE(ev.A1[r], (a1[r] - a2[r]) / 2);
        // Outside the baseline A2 equalled A1, so the result is exactly 0 and needs no tolerance.
        if (r < 40 || r > 160) QCOMPARE(ev.A1[r], 0.0);
        QCOMPARE(ev.A2[r], 0.0);
    }
    // A2 is zero by now, so a second pass would subtract nothing but halve the curve again. The
    // second press must change nothing and also stay silent: the one message is still that of the
    // first press.
    const X_VECTOR once = ev.A1;
    click(m().Diferencebutton);
    QVERIFY(ev.A1 == once);
    QCOMPARE(w->platform.messages.size(), size_t(1));
}

void TestBaselineFlow::differenceRefusedForMassZero()
{
    placeBaseline(false, 40, 160);
    click(m().SetBaselinebutton);
    // Cleared only after a baseline has been set, so that the mass is the one reason left to
    // refuse.
    ev.MASS1 = 0;
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    click(m().Diferencebutton);
    QCOMPARE(w->platform.messages, std::vector<std::string>{kMassZero});
    // Called directly as well, to check the return value; this comes after the message comparison,
    // so a text it might add does not disturb that check.
    QVERIFY(!m().DIFFERENCEP());
    QVERIFY(!ev.BASELINEB);
    QVERIFY(ev.A1 == a1);
    QVERIFY(ev.A2 == a2);
}

void TestBaselineFlow::filter()
{
    const X_VECTOR a = ev.A1;
    click(m().Filterbutton);
    // An eleven-row mean centred on row 1. The five rows missing before it are replaced by row 1
    // itself, which therefore counts 5 + 1 = 6 times, followed by rows 2 to 6.
    const double firstRow = (6 * a[1] + a[2] + a[3] + a[4] + a[5] + a[6]) / 11;
    QVERIFY(std::fabs(ev.A1[1] - firstRow) < 1e-15);
    QVERIFY(ev.A1[100] < a[100]);   // the peak is flattened
    QVERIFY(ev.A2 == ev.A1);         // both columns alike
    // The bound works out to 1.2.
    QVERIFY(ev.QMAX < 0.002 * 100 + 1);   // the ranges follow the smoothed curve

    ev.FILELOADED = false;
    // Already smoothed once, but a further pass would still change it, so equality shows that the
    // button does nothing while no file is loaded.
    const X_VECTOR smoothed = ev.A1;
    click(m().Filterbutton);
    QVERIFY(ev.A1 == smoothed);
}

// Supplies main with the QApplication that widgets need. The moc file has to be included after it
// because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TestBaselineFlow)
#include "test_baselineflow.moc"
