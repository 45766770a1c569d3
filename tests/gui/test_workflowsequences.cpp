// Sequences of presses, drags and keys that once lost a baseline, erased a peak, stored
// results nobody asked for or left buttons that silently did nothing, replayed through the
// real windows with real clicks, drags and keys; then the Esc key and undo/redo.
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <fstream>

#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/model/state.h"
#include "core/workflow/unsaved.h"
#include "core/model/scale.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// The run's row count; a later test compares against it to see that a declined load left the run
// alone.
constexpr int32_t kRows = kPeakRunRows;

// Needs a freshly reset `ev`, since it fills in rows, mass and unit but clears no results, markers
// or step flags left by an earlier test.
void putRun()
{
    putPeakRun();
    ev.TEMPUNIT = "[°C]";
}

// A station file of 50 rows for the load window.
void writeStationFile(const std::string& path)
{
    // The header has to agree with the loop below: 50 points, 50 s, and a last row at 20 + 0.5 *
    // 50 = 45 C. The 50 rows also tell this run from the 200-row one in memory.
    std::ofstream f(path);
    f << "DTA measure\nsequence test\nrun\nStart temperature = 20 C\nEnd temperature = 45 C\n"
         "Rate = 1 C/min\nMeasuring time = 50 s\nSample mass = 2 mg\nNumber of points = 50\n"
         "time[s] dT[C] Tsample[C] Tref[C] Tfurnace[C]\n";
    for (int r = 1; r <= 50; ++r)
        f << r << " " << 0.01 * r << " " << 20 + 0.5 * r << " " << 20 + 0.5 * r << " 0\n";
}

}  // namespace

// Each test function, and each data row of `sequences`, runs between its own `init` and `cleanup`,
// so it starts with new windows and a reset `ev`. The windows and the tests work on that same
// global `ev`, which is why a click can be checked by reading its fields directly.
class TestWorkflowSequences : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sequences_data();
    void sequences();
    void takingAnEntryEndsTextOut();
    void escapeKeyEndsEachStep();
    void escapeKeyInAnEditWithTypedTextStaysInTheEdit();
    void undoAndRedoOfEverySteps();
    void historyKeepsFiftySteps();

private:
    // Owns the three windows and the platform that answers their dialogs. The platform is declared
    // first in `Windows`, so it is destroyed after the windows that were given it.
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    std::string line() { return m().resultlabel->text().toStdString(); }
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Sends the key where a keyboard would, to the widget with the focus, so a test also covers
    // how the key travels from there. With no focus at all the main window gets it.
    void key(int k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m(),
                        static_cast<Qt::Key>(k), mods);
    }
    // Starts at the marker's current position and releases halfway between rows r - 1 and r, which
    // counts as row r. What the drop does depends on the step in force, so press the step's button
    // first.
    void dragMarker(chart::ConstantLine* marker, int32_t r)
    {
        dropMarkerOnRow(m().Chart1, marker, r);
    }
    // Stops with both points placed and nothing written: the step still waits for Set. Callers
    // press Set themselves, or press something else to see how the waiting step reacts.
    void straightBaseline(int32_t r1, int32_t r2)
    {
        click(m().Baselinebutton);
        click(w->chooser->StraightBaselinebutton);
        dragMarker(m().marker1ConstantLine, r1);
        dragMarker(m().marker2ConstantLine, r2);
    }
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its
    // remaining lines still run, so later failures may merely follow from this one.
    void expectIdle()
    {
        QVERIFY(!m().workflow.anyPending());
        QVERIFY(m().Baselinebutton->isVisible() && m().Textoutbutton->isVisible());
        QVERIFY(!m().SetBaselinebutton->isVisible() && !m().SetTextoutbutton->isVisible());
        QVERIFY(!m().marker1ConstantLine->Active && !m().marker2ConstantLine->Active);
        QVERIFY(!m().marker1DataPointDragTool->Enabled && !m().marker2DataPointDragTool->Enabled);
        QVERIFY(!w->chooser->isVisible());
    }
};

void TestWorkflowSequences::init()
{
    // Order matters: the constructor resets `ev`, so the run goes in after it, the ranges are then
    // computed from the rows, and only then can the chart be drawn.
    w = std::make_unique<Windows>("/tmp");
    putRun();
    MINMAX(ev);
    m().REDRAW();
    noteEvaluationSafe(ev);   // what Save would write is safe, as after a load
    m().show();
    // The window has to be on screen before any click: `isVisible`, which many checks use, is
    // false for every child of a hidden window.
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

// Destroys the old windows before the next `init`. Otherwise the assignment there would build the
// new set, and reset `ev`, while the old windows still existed.
void TestWorkflowSequences::cleanup() { w.reset(); }

// The number selects the case in `sequences`. A second digit marks a variant: 11 is 1a, 12 is 1b,
// 31 is 3a. Add a case with each new row, because the switch has no default.
void TestWorkflowSequences::sequences_data()
{
    QTest::addColumn<int>("sequence");
    QTest::newRow("1 Area while a second baseline waits for Set") << 1;
    QTest::newRow("1a Difference while the chooser is open") << 11;
    QTest::newRow("1b Area while a curve is being bent") << 12;
    QTest::newRow("3 Temp after Area stores the peak temperature alone") << 3;
    QTest::newRow("3a Area after onset's first marker") << 31;
    QTest::newRow("4 Upper Limit after Lower Limit") << 4;
    QTest::newRow("5 Area after Lower Limit, then Time/Temp") << 5;
    QTest::newRow("5a New during a result step") << 51;
    QTest::newRow("6 Set before the points of a later baseline") << 6;
    QTest::newRow("7 straight baseline on one row") << 7;
    QTest::newRow("8 onset on a level stretch") << 8;
}

void TestWorkflowSequences::sequences()
{
    QFETCH(int, sequence);
    switch (sequence) {
    case 1: {
        straightBaseline(40, 160);
        click(m().SetBaselinebutton);
        straightBaseline(170, 190);
        QCOMPARE(line(), std::string("Press \"set\" to set the baseline"));
        // Area subtracts the baseline before it integrates, so an unchanged copy of A1 shows that
        // the refused press did not start on that.
        const X_VECTOR a1 = ev.A1;
        click(m().Areabutton);
        QCOMPARE(line(), std::string(msg::kFinishBaseline));
        QVERIFY(!ev.BASELINEB && ev.A1 == a1);
        QVERIFY(m().SetBaselinebutton->isVisible());
        click(m().SetBaselinebutton);   // the second baseline is written where it was placed
        // Row 180 lies midway between the points, so a straight line has the mean of its ends
        // there: about 0.34 and 0.38 give 0.36. The tolerance only absorbs rounding.
        QVERIFY(std::fabs(ev.A2[180] - (ev.A1[170] + ev.A1[190]) / 2) < 1e-12);
        click(m().Areabutton);
        QVERIFY(ev.BASELINEB && ev.step.AREAPROCB());
        dragMarker(m().marker1ConstantLine, 80);
        dragMarker(m().marker2ConstantLine, 120);
        QCOMPARE(ev.TEXTSP, 1);
        // The peak alone integrates to about 8 * sqrt(pi) = 14.2 °C s, or 7.1 per mg for 2 mg. A
        // zero here would mean that the difference had wiped out the peak.
        QVERIFY(ev.TEXTS[1].STR[3] != "0.00°Cs/mg");
        break;
    }
    case 11:
        straightBaseline(40, 60);
        click(m().SetBaselinebutton);
        click(m().Baselinebutton);
        QVERIFY(w->chooser->isVisible());
        click(m().Diferencebutton);
        QCOMPARE(line(), std::string(msg::kChooseKind));
        QVERIFY(!ev.BASELINEB && w->chooser->isVisible());
        break;
    case 12:
        click(m().Baselinebutton);
        click(w->chooser->curvedBaselinebutton);
        dragMarker(m().marker1ConstantLine, 70);
        dragMarker(m().marker2ConstantLine, 130);
        QVERIFY(m().CurvedbaselineLineSeries->Active);
        // With this flag still true there would be no baseline for Area to use, so clearing it
        // leaves the unfinished curve as the reason for the refusal below.
        ev.NOBASELINESET = false;   // an earlier baseline of this run was set
        click(m().Areabutton);
        QCOMPARE(line(), std::string(msg::kFinishBaseline));
        QVERIFY(!ev.BASELINEB && !ev.step.AREAPROCB() && m().CurvedbaselineLineSeries->Active);
        break;
    case 3:
        straightBaseline(40, 160);
        click(m().SetBaselinebutton);
        click(m().Areabutton);
        click(m().Tmaxbutton);
        QVERIFY(!ev.step.AREAPROCB() && ev.step.TMAXPROCB());
        dragMarker(m().marker1ConstantLine, 100);
        QCOMPARE(ev.TEXTSP, 1);
        click(m().onsetbutton);
        // Both rows lie on the rising flank of the peak at row 100: above the baseline the curve
        // is about 0.03 at row 85 and 0.87 at row 97.
        dragMarker(m().marker1ConstantLine, 85);
        dragMarker(m().marker2ConstantLine, 97);
        QCOMPARE(ev.TEXTSP, 2);   // the peak temperature and the onset, no area
        QCOMPARE(ev.TEXTS[2].HEAD[1], std::string(" Onset T="));
        expectIdle();
        break;
    case 31:
        straightBaseline(40, 160);
        click(m().SetBaselinebutton);
        click(m().onsetbutton);
        dragMarker(m().marker1ConstantLine, 85);
        QVERIFY(m().marker2ConstantLine->Active);
        click(m().Areabutton);
        QVERIFY(ev.step.AREAPROCB() && !ev.step.ONSETPROCB() && ev.step.INTEGRATIONINDEX1B());
        // Onset had already moved on to marker 2. Area starts over at its own first point, so
        // marker 2 has to be off and marker 1 armed again.
        QVERIFY(!m().marker2ConstantLine->Active && !m().marker2DataPointDragTool->Enabled);
        QVERIFY(m().marker1ConstantLine->Active && m().marker1DataPointDragTool->Enabled);
        QCOMPARE(ev.TEXTSP, 0);
        break;
    case 4: {
        // Lower Limit widens the range while it waits, so replacing it by Upper Limit has to put
        // the earlier lower bound back.
        const int32_t bimin = ev.BIMIN;
        click(m().Lowerlimitbutton);
        click(m().Upperlimitbutton);
        QVERIFY(!ev.step.LOWERLIMITB() && ev.step.UPPERLIMITB());
        dragMarker(m().marker1ConstantLine, 150);
        QCOMPARE(ev.BIMAX, 150);
        QCOMPARE(ev.BIMIN, bimin);
        QVERIFY(!ev.step.UPPERLIMITB());
        straightBaseline(40, 60);   // the next drags place the baseline
        // Had Upper Limit stayed armed, the drag to row 40 would have moved this bound instead of
        // placing a baseline point.
        QCOMPARE(ev.BIMAX, 150);
        QCOMPARE(line(), std::string("Press \"set\" to set the baseline"));
        break;
    }
    case 5: {
        // Lets Area start without a baseline being placed. Only the change of steps is checked
        // here, no result.
        ev.NOBASELINESET = false;
        click(m().Lowerlimitbutton);
        click(m().Areabutton);
        QVERIFY(!ev.step.LOWERLIMITB() && ev.step.AREAPROCB());
        QCOMPARE(ev.BIMIN, 1);
        const int32_t axis = ev.XAXISPOINTER;
        click(m().Xaxisbutton);
        QCOMPARE(line(), std::string(msg::kFinishMarkerStep));
        key(Qt::Key_Escape);
        expectIdle();
        click(m().Xaxisbutton);
        QVERIFY(ev.XAXISPOINTER != axis);
        click(m().Upperlimitbutton);
        QVERIFY(ev.step.UPPERLIMITB());
        break;
    }
    case 51:
        ev.NOBASELINESET = false;
        click(m().Tmaxbutton);
        click(m().Newbutton);   // New alone ends nothing: the step and its marker stay
        QVERIFY(ev.step.TMAXPROCB() && m().marker1ConstantLine->Active);
        click(m().Newbutton);
        dragMarker(m().marker1ConstantLine, 100);
        QCOMPARE(ev.TEXTSP, 1);
        expectIdle();
        break;
    case 6:
        straightBaseline(40, 60);
        click(m().SetBaselinebutton);
        click(m().Baselinebutton);
        click(w->chooser->StraightBaselinebutton);
        {
            // Copied after the first Set, so the comparison shows that the refused second one left
            // the written baseline as it was.
            const X_VECTOR a2 = ev.A2;
            click(m().SetBaselinebutton);
            QVERIFY(ev.A2 == a2);
            QCOMPARE(line(), std::string(msg::kSetNeedsPoint1));
        }
        QVERIFY(m().SetBaselinebutton->isVisible());
        break;
    case 7:
        click(m().Baselinebutton);
        click(w->chooser->StraightBaselinebutton);
        dragMarker(m().marker1ConstantLine, 50);
        // Two points on one row span no distance, so they define no line. The second point is
        // refused and marker 2 stays armed for another try.
        dragMarker(m().marker2ConstantLine, 50);
        QCOMPARE(line(), std::string(msg::kOneRow));
        QVERIFY(m().marker2DataPointDragTool->Enabled);
        click(m().SetBaselinebutton);
        QCOMPARE(line(), std::string(msg::kSetNeedsPoint2));
        QVERIFY(ev.NOBASELINESET);
        dragMarker(m().marker2ConstantLine, 70);   // marker 2 moved off: now Set takes it
        click(m().SetBaselinebutton);
        QVERIFY(!ev.NOBASELINESET);
        break;
    case 8:
        straightBaseline(80, 120);
        click(m().SetBaselinebutton);
        click(m().onsetbutton);
        dragMarker(m().marker1ConstantLine, 20);
        dragMarker(m().marker2ConstantLine, 40);
        // Compares the whole list, so a second message would fail as well. The platform records
        // messages instead of showing a box that would block the test.
        QCOMPARE(w->platform.messages, std::vector<std::string>{msg::kFlat});
        QCOMPARE(ev.TEXTSP, 0);
        expectIdle();
        break;
    }
}

void TestWorkflowSequences::takingAnEntryEndsTextOut()
{
    QTemporaryDir dir;
    writeStationFile(dir.filePath("run01.dat").toStdString());
    m().setLoadDirectory(dir.path().toStdString());
    straightBaseline(40, 160);
    click(m().SetBaselinebutton);
    // Leaves a result that has not been saved, which is what makes taking another run ask first.
    click(m().Tmaxbutton);
    dragMarker(m().marker1ConstantLine, 100);
    click(m().Textoutbutton);
    QVERIFY(m().SetTextoutbutton->isVisible());

    click(m().Newbutton);   // opening the list ends nothing
    QVERIFY(m().SetTextoutbutton->isVisible());
    QListWidget* list = w->load->ListBox;
    // Waits for the list to fill while events are processed. The entry's position can only be read
    // once item 0 exists.
    QTRY_COMPARE(list->count(), 1);
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Queued just before the click that needs it. A question asked with nothing queued is answered
    // No, so an unexpected earlier one could not load the file.
    w->platform.questionAnswers.push_back(false);   // keep the unsaved peak: nothing ends
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(ev.DATANUM1, kRows);
    QVERIFY(m().SetTextoutbutton->isVisible());
    w->platform.questionAnswers.push_back(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(ev.DATANUM1, 50);
    expectIdle();
    // Text Out has a line and a drag tool of its own, which `expectIdle` does not look at.
    QVERIFY(!m().Text1LineSeries->Active && !m().TextDataPointDragTool->Enabled);
}

void TestWorkflowSequences::escapeKeyEndsEachStep()
{
    const int32_t bimin = ev.BIMIN;
    const double timeMin = ev.TIMEMIN;
    dragMarker(m().marker1ConstantLine, 1);   // nothing armed: a stray drag does nothing
    click(m().Lowerlimitbutton);
    // `key` follows the focus, so this makes sure that Esc below reaches the chart and not the
    // button just clicked.
    QVERIFY(m().Chart1->hasFocus());
    dragMarker(m().marker1ConstantLine, 30);
    QCOMPARE(ev.BIMIN, 30);
    click(m().Lowerlimitbutton);   // the range widens for the new limit ...
    QCOMPARE(ev.BIMIN, 1);
    key(Qt::Key_Escape);           // ... and Esc puts back the one in force before
    QCOMPARE(ev.BIMIN, 30);
    // The time axis has to follow the restored row: T1[30] is 10 + 30 = 40 s.
    QCOMPARE(ev.TIMEMIN, ev.T1[30]);
    expectIdle();
    (void)bimin;
    (void)timeMin;

    straightBaseline(40, 60);
    key(Qt::Key_Escape);
    expectIdle();
    QVERIFY(ev.NOBASELINESET);

    straightBaseline(40, 160);
    click(m().SetBaselinebutton);
    click(m().Areabutton);
    dragMarker(m().marker1ConstantLine, 80);
    // Pressed between Area's two points: the half-finished integration is dropped without a
    // result, while the subtraction made when Area started is kept.
    key(Qt::Key_Escape);
    expectIdle();
    QVERIFY(ev.BASELINEB);   // the difference stays
    QCOMPARE(ev.TEXTSP, 0);

    click(m().Tmaxbutton);
    dragMarker(m().marker1ConstantLine, 100);
    click(m().Textoutbutton);
    click(m().SetTextoutbutton);
    key(Qt::Key_Escape);   // the walk ends; the placed caption stays placed
    expectIdle();
    QVERIFY(ev.TEXTS[1].B[1]);
    QVERIFY(!ev.TEXTS[1].B[2]);
}

// Esc has two possible receivers here. The edit takes it while it holds typed text, and only an
// edit with nothing to discard passes it on to end the step.
void TestWorkflowSequences::escapeKeyInAnEditWithTypedTextStaysInTheEdit()
{
    click(m().Lowerlimitbutton);
    TFloatSpinEdit* edit = m().QmaxEdit;
    const double shown = edit->Value();
    edit->setFocus();
    QTest::keyClicks(edit, "7");
    QTest::keyClick(edit, Qt::Key_Escape);   // the typed text goes, the step stays
    QVERIFY(ev.step.LOWERLIMITB());
    QCOMPARE(edit->Value(), shown);
    QTest::keyClick(edit, Qt::Key_Escape);   // with nothing typed, Esc is the window's
    QVERIFY(!ev.step.LOWERLIMITB());
}

void TestWorkflowSequences::undoAndRedoOfEverySteps()
{
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    const EvaluationState start = ev;
    straightBaseline(40, 160);
    click(m().SetBaselinebutton);
    // Kept to check that redo brings back exactly these values.
    const X_VECTOR a2Set = ev.A2;
    click(m().Lowerlimitbutton);
    dragMarker(m().marker1ConstantLine, 20);
    click(m().Tmaxbutton);   // applies the difference, then waits for its marker
    dragMarker(m().marker1ConstantLine, 100);
    click(m().Filterbutton);
    click(m().Textoutbutton);
    click(m().SetTextoutbutton);
    // The six are baseline, lower limit, difference, peak temperature, filter and caption. One
    // press of Tmax recorded two of them, and opening Text Out recorded none.
    QCOMPARE(m().workflow.undoDepth(), 6u);

    // Ctrl+Z during Text Out only ends it; undoing a caption placed brings Text Out back
    // on that caption, which the next Ctrl+Z ends again.
    const std::vector<std::string> steps = {"Text Out", "caption placed", "Text Out", "filter",
                                            "peak temperature", "difference", "lower limit",
                                            "baseline"};
    // Eight presses for six recorded steps: the two "Text Out" entries only end the walk and take
    // nothing off the history.
    for (const auto& step : steps) {
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(line(), "Undone: " + step);
    }
    // Back before Set: the baseline waits for Set or Esc again, nothing written.
    QVERIFY(ev.A1 == a1 && ev.A2 == a2);
    QVERIFY(ev.NOBASELINESET && !ev.BASELINEB && ev.step.BASELINESETREADY());
    QVERIFY(m().SetBaselinebutton->isVisible());
    // Ending the restored step is not recorded and does not discard the redo steps, as the checks
    // below rely on both.
    key(Qt::Key_Escape);
    expectIdle();
    using Field = int32_t EvaluationState::*;
    for (Field f : std::initializer_list<Field>{
             &EvaluationState::XAXISPOINTER, &EvaluationState::BIMIN, &EvaluationState::BIMAX,
             &EvaluationState::TEXTSP, &EvaluationState::MARKERSP, &EvaluationState::LINESP})
        QCOMPARE(ev.*f, start.*f);
    // The list's type is deduced, so every member named here must have the same type. The integer
    // members need the loop above.
    for (auto f : {&EvaluationState::TIMEMIN, &EvaluationState::TIMEMAX, &EvaluationState::QMIN,
                   &EvaluationState::QMAX, &EvaluationState::TEMPMIN, &EvaluationState::TEMPMAX,
                   &EvaluationState::TIMESCALE, &EvaluationState::QSCALE, &EvaluationState::TEMPSCALE})
        QCOMPARE(ev.*f, start.*f);
    QCOMPARE(ev.TIMEMIN, start.TIMEMIN);
    // Undo has to refresh the edits too, not just the state behind them.
    QCOMPARE(m().TimeminEdit->Value(), start.TIMEMIN);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line(), std::string("Nothing to undo"));

    // Ctrl+Shift+Z and Ctrl+Y both redo, and steps return in the order they were first made.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(line(), std::string("Redone: baseline"));
    expectIdle();
    QVERIFY(ev.A2 == a2Set && !ev.NOBASELINESET);
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(line(), std::string("Redone: lower limit"));
    QCOMPARE(ev.BIMIN, 20);
}

void TestWorkflowSequences::historyKeepsFiftySteps()
{
    // More steps than the history holds, so the oldest must be dropped. The size in bytes is
    // limited separately from the count.
    for (int i = 0; i < 60; ++i) click(m().Filterbutton);
    QCOMPARE(m().workflow.undoDepth(), Workflow::kHistorySteps);
    QVERIFY(m().workflow.historyBytes() <= Workflow::kHistoryBytes);
}

// Supplies `main` with an application object. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestWorkflowSequences)
#include "test_workflowsequences.moc"
