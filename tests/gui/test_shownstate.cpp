// What the main window shows is what the workflow holds, driven through real mouse and
// key events on the shown chart: keys during a drag, range edits under a fixed marker,
// markers on the plot's edge at small sizes, the curve preview after Esc or Ctrl+Z in a
// handle drag, the readout kept out of images; unsaved work that Quit asks about after
// undo, redo and Text Out; one key, one action; and the keys that reach far rows.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/model/state.h"
#include "core/workflow/unsaved.h"
#include "core/analysis/baseline.h"
#include "core/model/scale.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

constexpr int32_t kRows = kPeakRunRows;

// Pixel x where GETMARKER gives row r.
int pxOfRow(const chart::TChart* chart, int32_t r)
{
    return qRound(chart->xPx((rowXc(ev, r - 1) + rowXc(ev, r)) / 2));
}

}  // namespace

class TestShownState : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enterDuringADragTakesTheRowShown_data();
    void enterDuringADragTakesTheRowShown();
    void rangeEditsRedrawAFixedMarkerOnItsRow();
    void markerOnTheLeftEdgeIsDrawnAtEverySize_data();
    void markerOnTheLeftEdgeIsDrawnAtEverySize();
    void escOrUndoInAHandleDragLeavesNoPreview_data();
    void escOrUndoInAHandleDragLeavesNoPreview();
    void imagesAndPrintsHaveNoReadout();
    void quitAsksAfterUndoSaveRedo();
    void quitAsksAboutCaptionsPlacedAfterASave();
    void undoDuringAStepEndsOnlyThatStep();
    void filterLetsAPendingStepGoOn();
    void rowOneIsTakenByKeys();
    void keysStayOnRisingRowsOfACoolingRun();
    void messagesSayWhatToDo();
    void keysReachFarRows();
    void typedValueMovesTheMarker();
    void undoInTheTypedFieldEndsTheStep();
    void placedCaptionsStayWhenTextOutEndsEarly();
    void shiftAtAReleaseKeepsTheStepForKeys();
    void eicosaneEvaluatedByKeys();

private:
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    chart::TChart* chart() { return m().Chart1; }
    std::string line() { return m().resultlabel->text().toStdString(); }

    // The run in G shown on axis `view` (1 time, 2 temperature).
    void showRun(int view)
    {
        if (ev.XAXISPOINTER != view) XXSET(ev);
        MINMAX(ev);
        m().REDRAW();
    }
    void loadPeakRun()
    {
        putPeakRun();
        ev.FILENAME = "peak.dat";
        showRun(1);
        noteEvaluationSafe(ev);
    }
    void baselineSet()
    {
        ev.NOBASELINESET = false;   // the curve's own copy in A2 as its baseline
    }
    // Drags marker line `marker` from where it stands to where GETMARKER gives row r.
    void drop(chart::ConstantLine* marker, int32_t r) { dropMarkerOnRow(chart(), marker, r); }
    // The marker line drawn on the row the workflow holds for it.
    void expectOnRow(const chart::ConstantLine* line, int32_t r)
    {
        QVERIFY(line->Active);
        QCOMPARE(line->Position, rowXc(ev, r));
    }
    void storeTmaxAt(int32_t r)
    {
        m().Tmaxbutton->click();
        drop(m().marker1ConstantLine, r);
        QCOMPARE(ev.TEXTSP, 1);
    }
};

void TestShownState::init()
{
    w = std::make_unique<Windows>("/tmp");
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

void TestShownState::cleanup() { w.reset(); }

void TestShownState::enterDuringADragTakesTheRowShown_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("baseline point 1") << "baseline";
    QTest::newRow("area point 1") << "area";
}

// Enter while the mouse button is down takes the row under the marker; the moves and the
// release that follow leave it there.
void TestShownState::enterDuringADragTakesTheRowShown()
{
    QFETCH(QString, step);
    loadPeakRun();
    baselineSet();
    if (step == "baseline") {
        m().Baselinebutton->click();
        QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
    } else {
        m().Areabutton->click();
    }
    const int y = qRound(chart()->yPx(0.5));
    QTest::mousePress(chart(), Qt::LeftButton, {}, QPoint(qRound(chart()->xPx(m().marker1ConstantLine->Position)), y));
    QTest::mouseMove(chart(), QPoint(pxOfRow(chart(), 40), y));
    QTest::keyClick(chart(), Qt::Key_Return);
    QCOMPARE(ev.INDEX1, 40);
    QTest::mouseMove(chart(), QPoint(pxOfRow(chart(), 60), y));
    QTest::mouseRelease(chart(), Qt::LeftButton, {}, QPoint(pxOfRow(chart(), 60), y));
    QCOMPARE(ev.INDEX1, 40);
    expectOnRow(m().marker1ConstantLine, 40);
    QCOMPARE(m().marker1ConstantLine->Position, m().workflow.view.marker1.position);
    QVERIFY(m().marker2DataPointDragTool->Enabled);
}

// A range typed while marker 1 stands on its row redraws it there, or hides it while the
// row lies beyond the range.
void TestShownState::rangeEditsRedrawAFixedMarkerOnItsRow()
{
    loadPeakRun();
    baselineSet();
    m().Areabutton->click();
    drop(m().marker1ConstantLine, 80);
    QCOMPARE(ev.INDEX1, 80);
    const auto typeRange = [&](double lo, double hi) {
        typeWithRepaints(&m(), m().TimeminEdit, QString::number(lo));
        QTest::keyClick(m().TimeminEdit->findChild<QLineEdit*>(), Qt::Key_Return);
        typeWithRepaints(&m(), m().TimemaxEdit, QString::number(hi));
        QTest::keyClick(m().TimemaxEdit->findChild<QLineEdit*>(), Qt::Key_Return);
    };
    typeRange(50, 150);
    QCOMPARE(ev.TIMEMIN, 50.0);
    expectOnRow(m().marker1ConstantLine, 80);
    typeRange(120, 180);
    QVERIFY(!m().marker1ConstantLine->Active);
    typeRange(20, 200);
    expectOnRow(m().marker1ConstantLine, 80);
    // The area still starts where the marker stands.
    drop(m().marker2ConstantLine, 120);
    QCOMPARE(ev.TEXTSP, 1);
    QCOMPARE(ev.INDEX1, 80);
}

void TestShownState::markerOnTheLeftEdgeIsDrawnAtEverySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("zoom");
    QTest::newRow("961x736") << QSize(961, 736) << 0.0;
    QTest::newRow("560x380") << QSize(560, 380) << 0.0;
    QTest::newRow("chart at zoom 0.4") << QSize(1191, 804) << 0.4;
    QTest::newRow("chart at zoom 0.3") << QSize(1191, 804) << 0.3;
}

// Lower Limit puts marker 1 on row 1, on the plot's left edge: it is drawn inside the frame.
void TestShownState::markerOnTheLeftEdgeIsDrawnAtEverySize()
{
    QFETCH(QSize, size);
    QFETCH(double, zoom);
    m().resize(size);
    QTest::qWait(0);
    if (zoom > 0) chart()->setZoom(zoom);
    loadPeakRun();
    m().Lowerlimitbutton->click();
    QVERIFY(m().marker1ConstantLine->Active);
    QCOMPARE(m().marker1ConstantLine->Position, 0.0);
    const QImage image = chart()->grab().toImage();
    const QRectF plot = chart()->plotRect();
    const double dpr = image.devicePixelRatio();
    const int y = qRound(plot.center().y() * dpr);
    const QColor navy = m().marker1ConstantLine->color;
    bool seen = false;
    for (int x = qFloor(plot.left() * dpr); x <= qCeil((plot.left() + 4) * dpr); ++x)
        seen = seen || image.pixelColor(x, y) == navy;
    QVERIFY2(seen, "marker 1 is not drawn at the plot's left edge");
}

void TestShownState::escOrUndoInAHandleDragLeavesNoPreview_data()
{
    QTest::addColumn<bool>("undoKey");
    QTest::newRow("Esc") << false;
    QTest::newRow("Ctrl+Z") << true;
}

void TestShownState::escOrUndoInAHandleDragLeavesNoPreview()
{
    QFETCH(bool, undoKey);
    loadPeakRun();
    m().Baselinebutton->click();
    QTest::mouseClick(w->chooser->curvedBaselinebutton, Qt::LeftButton);
    drop(m().marker1ConstantLine, 60);
    drop(m().marker2ConstantLine, 140);
    QVERIFY(m().CurvedbaselineLineSeries->Active);
    auto* handles = m().curvedbaselinedraggLineSeries;
    const QPoint at = chartPx(chart(), handles->GetXValue(1), handles->GetYValue(1));
    QTest::mousePress(chart(), Qt::LeftButton, {}, at);
    QTest::mouseMove(chart(), at + QPoint(0, -20));
    if (undoKey)
        QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    else
        QTest::keyClick(&m(), Qt::Key_Escape);
    QVERIFY(!m().workflow.view.curveShown);
    QTest::mouseMove(chart(), at + QPoint(0, -40));
    QTest::mouseRelease(chart(), Qt::LeftButton, {}, at + QPoint(0, -40));
    QVERIFY(!m().CurvedbaselineLineSeries->Active);
    QVERIFY(!m().curvedbaselinedraggLineSeries->Active);
    QVERIFY(!m().CurvedbaselinedirectionLineSeries1->Active);
    QVERIFY(!m().SetBaselinebutton->isVisible());
}

// The readout is for the screen: the JPEG and the printed chart are the same with it as
// without it.
void TestShownState::imagesAndPrintsHaveNoReadout()
{
    loadPeakRun();
    baselineSet();
    m().Tmaxbutton->click();
    QTest::keyClick(chart(), Qt::Key_Right);
    QVERIFY(m().markerReadoutBox->Active);
    const auto printed = [&] {
        QImage page(900, 600, QImage::Format_RGB32);
        QPainter p(&page);
        chart()->Draw(p, page.rect());
        return page;
    };
    QTemporaryDir dir;
    const auto jpeg = [&](const char* name) {
        const std::string path = dir.filePath(name).toStdString();
        if (!chart()->SaveToFile(path)) return QByteArray();
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QImage withReadout = printed();
    const QByteArray jpegWith = jpeg("with.jpg");
    QVERIFY(!jpegWith.isEmpty());
    m().markerReadoutBox->Active = false;
    QVERIFY(printed() == withReadout);
    QCOMPARE(jpeg("without.jpg"), jpegWith);
    // The screen shows it.
    m().renderWorkflow();
    QVERIFY(m().markerReadoutBox->Active);
    QVERIFY(chart()->grab().toImage() != QImage());
}

// Store, Save, undo, Save, redo: the file lacks the result now in the window, so Quit asks.
void TestShownState::quitAsksAfterUndoSaveRedo()
{
    QTemporaryDir dir;
    loadPeakRun();
    baselineSet();
    storeTmaxAt(100);
    const auto save = [&] {
        w->platform.directoryAnswers.push_back(dir.path().toStdString());
        QTest::keyClick(&m(), Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(200);
        QVERIFY(line().rfind("File ", 0) == 0);
    };
    save();
    QVERIFY(!evaluationUnsaved(ev));
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ev.TEXTSP, 0);
    QVERIFY(evaluationUnsaved(ev));
    save();
    QVERIFY(!evaluationUnsaved(ev));
    QTest::keyClick(&m(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ev.TEXTSP, 1);
    QVERIFY(evaluationUnsaved(ev));
    m().Quit->click();
    QCOMPARE(w->platform.questions.size(), std::size_t(1));
    QVERIFY(!w->platform.exitCode);
    // Undo back to what the file holds: nothing to lose.
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!evaluationUnsaved(ev));
}

void TestShownState::quitAsksAboutCaptionsPlacedAfterASave()
{
    QTemporaryDir dir;
    loadPeakRun();
    baselineSet();
    storeTmaxAt(100);
    w->platform.directoryAnswers.push_back(dir.path().toStdString());
    m().Savebutton->click();
    QVERIFY(!evaluationUnsaved(ev));
    m().Textoutbutton->click();
    m().SetTextoutbutton->click();
    QVERIFY(evaluationUnsaved(ev));
    m().Quit->click();
    QCOMPARE(w->platform.questions.size(), std::size_t(1));
    QVERIFY(!w->platform.exitCode);
}

// Ctrl+Z during a step ends that step and says so; the difference its press applied stays
// until the next Ctrl+Z.
void TestShownState::undoDuringAStepEndsOnlyThatStep()
{
    loadPeakRun();
    baselineSet();
    m().Areabutton->click();
    QVERIFY(ev.BASELINEB && ev.step.AREAPROCB());
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!ev.step.AREAPROCB());
    QVERIFY(ev.BASELINEB);
    QCOMPARE(line(), std::string("Undone: peak area"));
    QVERIFY(!m().marker1ConstantLine->Active);
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!ev.BASELINEB);
    QCOMPARE(line(), std::string("Undone: difference"));
}

// Filter during a step smooths the curve and the step goes on; undoing the step's outcome
// keeps the filter.
void TestShownState::filterLetsAPendingStepGoOn()
{
    loadPeakRun();
    const X_VECTOR raw = ev.A1;
    m().Lowerlimitbutton->click();
    const std::string prompt = line();
    m().Filterbutton->click();
    QVERIFY(ev.step.LOWERLIMITB());
    QVERIFY(m().marker1ConstantLine->Active && m().marker1DataPointDragTool->Enabled);
    QCOMPARE(line(), prompt);
    const X_VECTOR filtered = ev.A1;
    QVERIFY(!(filtered == raw));
    drop(m().marker1ConstantLine, 30);
    QCOMPARE(ev.BIMIN, 30);
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ev.BIMIN, 1);
    QVERIFY(ev.A1 == filtered);
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(ev.A1 == raw);

    // Save during a result step writes the file and the step goes on.
    baselineSet();
    m().Areabutton->click();
    QTemporaryDir dir;
    w->platform.directoryAnswers.push_back(dir.path().toStdString());
    m().Savebutton->click();
    QVERIFY(ev.step.AREAPROCB() && m().marker1DataPointDragTool->Enabled);
    QTest::keyClick(chart(), Qt::Key_Return);
    QVERIFY(ev.step.INTEGRATIONINDEX2B());
}

// After a narrowed range row 1 lies on the plot's left edge; Lower Limit stands there, and
// Enter or Home then Enter takes it.
void TestShownState::rowOneIsTakenByKeys()
{
    loadPeakRun();
    m().Lowerlimitbutton->click();
    drop(m().marker1ConstantLine, 20);
    QCOMPARE(ev.BIMIN, 20);
    m().Lowerlimitbutton->click();
    QCOMPARE(readoutRow(m().markerReadoutBox), 1);
    QTest::keyClick(chart(), Qt::Key_Return);
    QCOMPARE(ev.BIMIN, 1);

    m().Lowerlimitbutton->click();
    QTest::keyClick(chart(), Qt::Key_Right);
    QTest::keyClick(chart(), Qt::Key_Right);
    QTest::keyClick(chart(), Qt::Key_Home);
    QCOMPARE(readoutRow(m().markerReadoutBox), 1);
    QTest::keyClick(chart(), Qt::Key_Return);
    QCOMPARE(ev.BIMIN, 1);
}

// On a temperature view of a run that heats, then cools, keys stop at the hottest row; a
// drop at the right edge takes the last row GETMARKER gives, and the readout names it.
void TestShownState::keysStayOnRisingRowsOfACoolingRun()
{
    putPeakRun();
    for (int32_t r = 151; r <= kRows; ++r) ev.TEMP2[r] = ev.TEMP2[150] - 0.5 * (r - 150);
    ev.MONOTONB = false;
    ev.NOBASELINESET = false;
    ev.BASELINEB = true;
    showRun(2);
    m().Tmaxbutton->click();
    QCOMPARE(ev.XAXISPOINTER, 2);
    QTest::keyClick(chart(), Qt::Key_End);
    QCOMPARE(readoutRow(m().markerReadoutBox), 150);
    QTest::keyClick(chart(), Qt::Key_Right);
    QCOMPARE(readoutRow(m().markerReadoutBox), 150);
    QTest::keyClick(chart(), Qt::Key_PageUp);
    QCOMPARE(readoutRow(m().markerReadoutBox), 150);
    // The mouse at the right edge.
    const int y = qRound(chart()->yPx(0.5));
    dragOnChart(chart(), QPoint(qRound(chart()->xPx(m().marker1ConstantLine->Position)), y),
                QPoint(qRound(chart()->plotRect().right()) + 30, y));
    QCOMPARE(ev.MARKERS[ev.MARKERSP], kRows - 1);
}

void TestShownState::messagesSayWhatToDo()
{
    loadPeakRun();
    // A drawn evaluation: the baseline subtracted, none selected.
    ev.BASELINEB = true;
    ev.NOBASELINESET = true;
    m().Baselinebutton->click();
    QCOMPARE(w->platform.messages, std::vector<std::string>{"Baseline was not selected"});
    QVERIFY(!w->chooser->isVisible());

    loadPeakRun();
    ev.BASELINEB = false;
    m().Baselinebutton->click();
    m().Lowerlimitbutton->click();   // refused while the kind is being chosen
    QVERIFY(line().find("Esc key cancels") != std::string::npos);
    QVERIFY(line().find("closing it") != std::string::npos);
    QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
    m().SetBaselinebutton->click();
    QCOMPARE(line(), std::string(msg::kSetNeedsPoint1));
    QTest::keyClick(chart(), Qt::Key_Return);
    m().SetBaselinebutton->click();
    QCOMPARE(line(), std::string(msg::kSetNeedsPoint2));
    QVERIFY(line().find("Enter") != std::string::npos);
    QTest::keyClick(&m(), Qt::Key_Escape);

    // Text Out refuses other steps naming only the Esc key.
    baselineSet();
    storeTmaxAt(100);
    m().Textoutbutton->click();
    m().Areabutton->click();
    QCOMPARE(line(), std::string(msg::kFinishTextOut));
    QCOMPARE(QString::fromStdString(line()).count("Esc"), 1);
}

// PageUp/PageDown, Ctrl+Left/Right, Home and End on a run of 20,000 rows.
void TestShownState::keysReachFarRows()
{
    ev.DATANUM1 = kCapacity;
    for (int32_t r = 1; r <= kCapacity; ++r) {
        ev.T1[r] = r;
        ev.TEMP2[r] = 30 + 0.01 * r;
        ev.TEMP1[r] = ev.TEMP2[r];
        ev.A1[r] = std::exp(-std::pow((r - 9000) / 300.0, 2));
    }
    ev.A2 = ev.A1;
    ev.MASS1 = 1;
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kCapacity;
    ev.NOBASELINESET = false;
    showRun(1);
    m().Tmaxbutton->click();
    const int32_t start = readoutRow(m().markerReadoutBox);
    QTest::keyClick(chart(), Qt::Key_PageUp);
    QCOMPARE(readoutRow(m().markerReadoutBox), start + 100);
    QTest::keyClick(chart(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(readoutRow(m().markerReadoutBox), start + 1100);
    QTest::keyClick(chart(), Qt::Key_PageDown);
    QCOMPARE(readoutRow(m().markerReadoutBox), start + 1000);
    QTest::keyClick(chart(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(readoutRow(m().markerReadoutBox), start);
    QTest::keyClick(chart(), Qt::Key_End);
    QCOMPARE(readoutRow(m().markerReadoutBox), kCapacity - 1);
    QTest::keyClick(chart(), Qt::Key_Home);
    QCOMPARE(readoutRow(m().markerReadoutBox), 1);
}

// A typed number opens the field prefilled with the readout's value; Enter moves the
// marker to the nearest reachable row and keeps the step; a second Enter takes it.
void TestShownState::typedValueMovesTheMarker()
{
    loadPeakRun();
    baselineSet();
    m().Tmaxbutton->click();
    QTest::keyClick(chart(), Qt::Key_5);
    QVERIFY(m().markerValueField->isVisible());
    QCOMPARE(m().markerValueField->text(), QString("5"));
    QTest::keyClicks(m().markerValueField, "7.6");
    QTest::keyClick(m().markerValueField, Qt::Key_Return);
    QVERIFY(!m().markerValueField->isVisible());
    QVERIFY(ev.step.TMAXPROCB());
    QCOMPARE(readoutRow(m().markerReadoutBox), 48);   // 57.6 s lies nearest row 48 (58 s)
    QTest::keyClick(chart(), Qt::Key_Return);
    QVERIFY(!ev.step.TMAXPROCB());
    QCOMPARE(ev.MARKERS[ev.MARKERSP], 48);
}

// The typed-value field does not keep Ctrl+Z for its own text: the key ends the step.
void TestShownState::undoInTheTypedFieldEndsTheStep()
{
    loadPeakRun();
    baselineSet();
    m().Lowerlimitbutton->click();
    QVERIFY(ev.step.LOWERLIMITB());
    QTest::keyClick(chart(), Qt::Key_3);
    QVERIFY(m().markerValueField->isVisible());
    QTest::keyClick(m().markerValueField, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!ev.step.LOWERLIMITB());
    QCOMPARE(line(), std::string("Undone: lower limit"));
}

// Text Out pressed again and ended by the Esc key before it reached every caption: the
// captions still placed are on the chart again, as the saved file and the image hold them.
void TestShownState::placedCaptionsStayWhenTextOutEndsEarly()
{
    loadPeakRun();
    baselineSet();
    storeTmaxAt(100);
    m().Textoutbutton->click();
    m().SetTextoutbutton->click();
    m().SetTextoutbutton->click();
    QCOMPARE(m().Text2LineSeries->Count(), 2);
    m().Textoutbutton->click();
    QCOMPARE(m().Text2LineSeries->Count(), 0);   // the pass shows one caption at a time
    QTest::keyClick(&m(), Qt::Key_Escape);
    QVERIFY(m().Textoutbutton->isVisible());
    QCOMPARE(m().Text2LineSeries->Count(), 2);
}

// Shift held at a drag's release keeps the step open: keys refine, Enter takes the row.
void TestShownState::shiftAtAReleaseKeepsTheStepForKeys()
{
    loadPeakRun();
    baselineSet();
    m().Tmaxbutton->click();
    const int y = qRound(chart()->yPx(0.5));
    const QPoint from(qRound(chart()->xPx(m().marker1ConstantLine->Position)), y);
    const QPoint to(pxOfRow(chart(), 90), y);
    QTest::mousePress(chart(), Qt::LeftButton, {}, from);
    QTest::mouseMove(chart(), to);
    QTest::mouseRelease(chart(), Qt::LeftButton, Qt::ShiftModifier, to);
    QVERIFY(ev.step.TMAXPROCB());
    QCOMPARE(readoutRow(m().markerReadoutBox), 90);
    QTest::keyClick(chart(), Qt::Key_Right);
    QTest::keyClick(chart(), Qt::Key_Return);
    QVERIFY(!ev.step.TMAXPROCB());
    QCOMPARE(ev.MARKERS[ev.MARKERSP], 91);
}

// The whole evaluation of the real eicosane run (19,000 rows) placed by keys alone: each
// marker by its typed time, Enter to move it there and Enter to drop it. The buttons are
// clicked. The README's keyboard section gives the count.
void TestShownState::eicosaneEvaluatedByKeys()
{
    const std::string path = REALDATA_DIR "/eicosane.dat";
    if (!QFile::exists(QString::fromStdString(path))) QSKIP("the real runs are not here");
    QVERIFY(m().LOADFILES("eicosane.dat", path));
    QCOMPARE(ev.DATANUM1, 19000);
    int keys = 0;
    const auto type = [&](const QString& value) {
        for (const QChar c : value) {
            QWidget* target = m().markerValueField->isVisible() ? static_cast<QWidget*>(m().markerValueField)
                                                                 : static_cast<QWidget*>(chart());
            QTest::keyClick(target, c.toLatin1());
            ++keys;
        }
        QTest::keyClick(m().markerValueField, Qt::Key_Return);
        QTest::keyClick(chart(), Qt::Key_Return);
        keys += 2;
    };
    // A straight baseline under the melting peak, 14,500 s to 15,200 s.
    m().Baselinebutton->click();
    QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
    type("14500");
    QCOMPARE(ev.INDEX1, 5666);   // 14,499.768 s, the row nearest 14,500 s
    type("15200");
    m().SetBaselinebutton->click();
    QVERIFY(!ev.NOBASELINESET);
    m().Areabutton->click();
    type("14500");
    type("15200");
    m().onsetbutton->click();
    type("14700");
    type("14800");
    m().Tmaxbutton->click();
    type("14845");
    QCOMPARE(ev.TEXTSP, 3);
    QVERIFY(w->platform.messages.empty());
    std::printf("[ keys ] the eicosane evaluation by keys: %d key presses\n", keys);
    QVERIFY(keys <= 60);
}

QTEST_MAIN(TestShownState)
#include "test_shownstate.moc"
