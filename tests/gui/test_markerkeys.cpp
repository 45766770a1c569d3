// Placing markers, handles and captions from the keyboard through real key presses on
// the chart of the main window: Left/Right step through the rows GETMARKER can reach,
// Enter ends the step as a release there, and the readout beside the marker names the
// row whose result is stored, in the time view and in temperature views whose rows run
// back now and then.
#include <QLabel>
#include <QtTest>

#include <cmath>
#include <memory>

#include "core/analysis/baseline.h"
#include "core/analysis/results.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// A run of 61 rows, one per second from 80 s, with a peak around 110 s on a baseline of
// 0.5. `wobble` lifts every fourth row (2, 6, 10, ...) by 0.7 °C, so that the next row
// falls back behind it in the temperature view; `cool` turns the reference temperature
// down after row 45. The baseline counts as set.
constexpr int32_t kRows = 61;

void putRun(bool wobble, bool cool)
{
    ev.DATANUM1 = kRows;
    ev.MASS1 = 2;
    ev.TEMPUNIT = "[°C]";
    for (int32_t r = 1; r <= kRows; ++r) {
        const double t = 79.0 + r;
        ev.T1[r] = t;
        ev.TEMP2[r] = 25 + t / 2 + (wobble && r % 4 == 2 ? 0.7 : 0);
        if (cool && r > 45) ev.TEMP2[r] = 25 + (79.0 + 90 - r) / 2;
        ev.TEMP1[r] = ev.TEMP2[r] - 1.5;
        ev.A1[r] = 0.5 + 3 * std::exp(-std::pow((t - 110) / 4, 2));
        ev.A2[r] = 0.5;
    }
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kRows;
    ev.NOBASELINESET = false;
    ev.MONOTONB = !cool;
}

// Whether GETMARKER can give row r in the current view: its x lies right of every x
// before it (or it is the last row GETMARKER gives).
bool reachable(int32_t r)
{
    if (r == ev.DATANUM1 - 1) return true;
    for (int32_t i = 1; i < r; ++i)
        if (!(rowX(ev, i) < rowX(ev, r))) return false;
    return true;
}

}  // namespace

class TestMarkerKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void evaluationPlacedByKeys_data();
    void evaluationPlacedByKeys();
    void readoutFollowsAMouseDrag();
    void limitPlacedByKeys();
    void keysMoveTheHandleAndRecomputeTheCurve_data();
    void keysMoveTheHandleAndRecomputeTheCurve();
    void keysMoveTheCaption();
    void keysWithoutAStepDoNothing();

private:
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    chart::TChart* chart() { return m().Chart1; }

    void setUp(bool wobble, bool cool, int view)
    {
        putRun(wobble, cool);
        if (ev.XAXISPOINTER != view) XXSET(ev);
        MINMAX(ev);
        m().REDRAW();
    }
    // Keys as typed: "R" Right, "L" Left, "r"/"l" Shift+Right/Left, digits repeat the
    // next key. Each step puts the marker on a reachable row, at that row's x, and the
    // readout names it.
    void type(const QString& keys, chart::ConstantLine* marker)
    {
        int repeat = 0;
        for (QChar c : keys) {
            if (c.isDigit()) {
                repeat = repeat * 10 + c.digitValue();
                continue;
            }
            const Qt::Key key = c.toLower() == 'r' ? Qt::Key_Right : Qt::Key_Left;
            const Qt::KeyboardModifiers mods = c.isLower() ? Qt::ShiftModifier : Qt::NoModifier;
            for (int n = 0; n < std::max(repeat, 1); ++n) {
                QTest::keyClick(chart(), key, mods);
                QVERIFY(m().markerReadoutBox->Active);
                const int32_t row = readoutRow(m().markerReadoutBox);
                QCOMPARE(marker->Position, rowXc(ev, row));   // standing on its row
                QVERIFY2(reachable(row), qPrintable(QString("row %1 cannot be reached").arg(row)));
                QCOMPARE(m().markerReadoutBox->x, marker->Position);
                QCOMPARE(m().markerReadoutBox->text, markerReadout(ev, row));
            }
            repeat = 0;
        }
    }
};

void TestMarkerKeys::init()
{
    w = std::make_unique<Windows>("/tmp");
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

void TestMarkerKeys::cleanup() { w.reset(); }

void TestMarkerKeys::evaluationPlacedByKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("view");     // 1 time, 2 temperature
    QTest::addColumn<bool>("wobble");
    QTest::addColumn<bool>("cool");
    QTest::addColumn<QString>("keys1");
    QTest::addColumn<QString>("keys2");
    for (const char* b : {"Areabutton", "onsetbutton", "Tmaxbutton"}) {
        QTest::addRow("%s, time", b) << b << 1 << false << false << "r5RL" << "r3R";
        QTest::addRow("%s, time, rows run back", b) << b << 1 << true << false << "2r3R" << "r7L";
        QTest::addRow("%s, temperature, rows run back", b)
            << b << 2 << true << false << "2r3R" << "r7L";
    }
    // Rows after the top of a cooling run can never be reached in the temperature view;
    // only the peak temperature is evaluated there (the others switch to time).
    QTest::newRow("Tmaxbutton, temperature, heat then cool")
        << "Tmaxbutton" << 2 << false << true << "4r9R" << "";
}

void TestMarkerKeys::evaluationPlacedByKeys()
{
    QFETCH(QString, button);
    QFETCH(int, view);
    QFETCH(bool, wobble);
    QFETCH(bool, cool);
    QFETCH(QString, keys1);
    QFETCH(QString, keys2);
    setUp(wobble, cool, view);
    const bool tmax = button == "Tmaxbutton";

    m().findChild<TColorButton*>(button)->click();
    QCOMPARE(ev.XAXISPOINTER, view);
    QVERIFY(m().marker1DataPointDragTool->Enabled);
    // The readout shows before the first key, naming the row marker 1 starts on.
    QVERIFY(m().markerReadoutBox->Active);
    QCOMPARE(readoutRow(m().markerReadoutBox), ev.INDEX1);
    // What the result is computed from: the state after the press.
    const auto pressed = std::make_unique<SharedState>(ev);

    type(keys1, m().marker1ConstantLine);
    const int32_t row1 = readoutRow(m().markerReadoutBox);
    QTest::keyClick(chart(), Qt::Key_Return);
    int32_t row2 = 0;
    if (!tmax) {
        QVERIFY(m().marker2DataPointDragTool->Enabled);
        // The readout shows from the moment marker 2 is shown, naming the row it stands on.
        QVERIFY(m().markerReadoutBox->Active);
        QCOMPARE(readoutRow(m().markerReadoutBox), ev.INDEX2);
        type(keys2, m().marker2ConstantLine);
        row2 = readoutRow(m().markerReadoutBox);
        QTest::keyClick(chart(), Qt::Key_Enter);
    }
    QVERIFY(!m().marker1ConstantLine->Active && !m().marker2ConstantLine->Active);
    QVERIFY(!m().markerReadoutBox->Active);
    QVERIFY(!ev.step.AREAPROCB() && !ev.step.ONSETPROCB() && !ev.step.TMAXPROCB());
    QCOMPARE(ev.TEXTSP, 1);
    QVERIFY(w->platform.messages.empty());
    const std::string message = m().resultlabel->text().toStdString();
    const auto byKeys = std::make_unique<SharedState>(ev);

    // The same evaluation over the rows the readout showed, computed directly.
    ev = *pressed;
    ev.INDEX1 = row1;
    ev.INDEX2 = row2;
    const EvalOutcome expected = button == "Areabutton"    ? areaResult(ev)
                                 : button == "onsetbutton" ? onsetResult(ev)
                                                           : tmaxResult(ev);
    QCOMPARE(expected.message, message);
    QVERIFY(ev.TEXTS == byKeys->TEXTS);
    QVERIFY(ev.MARKERS == byKeys->MARKERS);
    QCOMPARE(ev.MARKERSP, byKeys->MARKERSP);
    QVERIFY(ev.LINES == byKeys->LINES);
    QCOMPARE(ev.LINESP, byKeys->LINESP);
    ev = *byKeys;
}

void TestMarkerKeys::readoutFollowsAMouseDrag()
{
    setUp(true, false, 2);
    m().Areabutton->click();
    QVERIFY(m().markerReadoutBox->Active);
    QCOMPARE(readoutRow(m().markerReadoutBox), ev.INDEX1);
    const QPoint from = chartPx(chart(), m().marker1ConstantLine->Position, 0.5);
    QTest::mousePress(chart(), Qt::LeftButton, {}, from);
    for (int dx : {40, 90, 150}) {
        QTest::mouseMove(chart(), from + QPoint(dx, 0));
        QVERIFY(m().markerReadoutBox->Active);
        QCOMPARE(readoutRow(m().markerReadoutBox), GETMARKER(ev, m().marker1ConstantLine->Position));
    }
    const int32_t shown = readoutRow(m().markerReadoutBox);
    QTest::mouseRelease(chart(), Qt::LeftButton, {}, from + QPoint(150, 0));
    QCOMPARE(ev.INDEX1, shown);
    // Marker 2 is being placed now: the readout is its.
    QVERIFY(m().markerReadoutBox->Active);
    QCOMPARE(readoutRow(m().markerReadoutBox), ev.INDEX2);
}

void TestMarkerKeys::limitPlacedByKeys()
{
    setUp(false, false, 1);
    m().Lowerlimitbutton->click();
    type("r2R", m().marker1ConstantLine);
    const int32_t row = readoutRow(m().markerReadoutBox);
    QTest::keyClick(chart(), Qt::Key_Return);
    QCOMPARE(ev.BIMIN, row);
    QVERIFY(!ev.step.LOWERLIMITB());
    QVERIFY(!m().marker1ConstantLine->Active);
}

void TestMarkerKeys::keysMoveTheHandleAndRecomputeTheCurve_data()
{
    QTest::addColumn<int>("tabs");     // Tab presses before the move
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("handle");   // the handle that moves
    QTest::newRow("middle up") << 0 << int(Qt::Key_Up) << 1;
    QTest::newRow("middle down") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("right handle up") << 1 << int(Qt::Key_Up) << 2;
    QTest::newRow("left handle (Tab twice) down") << 2 << int(Qt::Key_Down) << 0;
    QTest::newRow("left handle sideways") << 2 << int(Qt::Key_Right) << 0;
    QTest::newRow("right handle sideways") << 1 << int(Qt::Key_Left) << 2;
}

void TestMarkerKeys::keysMoveTheHandleAndRecomputeTheCurve()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, handle);
    setUp(false, false, 1);
    m().BaselinebuttonClick();
    QTest::mouseClick(w->chooser->curvedBaselinebutton, Qt::LeftButton);
    dropMarkerOnRow(chart(), m().marker1ConstantLine, 10);
    dropMarkerOnRow(chart(), m().marker2ConstantLine, 50);
    auto* handles = m().curvedbaselinedraggLineSeries;
    QCOMPARE(handles->Count(), 3);
    QVERIFY(m().CurvedbaselineDataPointDragTool->Enabled);
    QCOMPARE(m().resultlabel->text().toStdString(), std::string(msg::kBendCurve));
    QCOMPARE(m().keyHandle(), 1);

    for (int i = 0; i < tabs; ++i) QTest::keyClick(chart(), Qt::Key_Tab);
    QCOMPARE(m().keyHandle(), handle);
    QCOMPARE(handles->points()[handle].color, 0x0000FFu);   // the picked handle is red
    QCOMPARE(handles->points()[(handle + 1) % 3].color, chart::kSeriesColor);

    // Where the key puts the handle: a row sideways or a pixel up or down.
    const int32_t rows[3] = {ev.X0DRAG, ev.X1DRAG, ev.X2DRAG};
    double px[3], py[3];
    for (int k = 0; k < 3; ++k) px[k] = handles->GetXValue(k), py[k] = handles->GetYValue(k);
    const double pixel = 1 / chart()->plotRect().height();
    if (key == Qt::Key_Up) py[handle] += pixel;
    if (key == Qt::Key_Down) py[handle] -= pixel;
    if (key == Qt::Key_Right) px[handle] = rowXc(ev, rows[handle] + 1);
    if (key == Qt::Key_Left) px[handle] = rowXc(ev, rows[handle] - 1);
    const auto before = std::make_unique<SharedState>(ev);

    QTest::keyClick(chart(), static_cast<Qt::Key>(key));
    const auto byKey = std::make_unique<SharedState>(ev);

    ev = *before;
    curvedBaselineDrag(ev, px[0], py[0], px[1], py[1], px[2], py[2]);
    QVERIFY(ev.BY == byKey->BY);
    QCOMPARE(ev.Y0DRAG, byKey->Y0DRAG);
    QCOMPARE(ev.Y1DRAG, byKey->Y1DRAG);
    QCOMPARE(ev.Y2DRAG, byKey->Y2DRAG);
    QVERIFY(!(before->BY == byKey->BY));
    ev = *byKey;
    // The curve on the chart is the new one, and the handles are back on their rows.
    QCOMPARE(m().CurvedbaselineLineSeries->GetYValue(30 - ev.BINDEX1), Q2_01(ev, ev.BY[30]));
    QCOMPARE(handles->GetXValue(handle), rowXc(ev, rows[handle]));
    QCOMPARE(handles->GetYValue(1), Q2_01(ev, ev.Y1DRAG));

    m().SetBaselinebuttonClick();
    for (int32_t r = ev.BINDEX1 + 1; r <= ev.BINDEX2; ++r) QCOMPARE(ev.A2[r], byKey->BY[r]);
}

void TestMarkerKeys::keysMoveTheCaption()
{
    setUp(true, false, 2);
    m().Tmaxbutton->click();
    type("3R", m().marker1ConstantLine);
    QTest::keyClick(chart(), Qt::Key_Return);
    m().TextoutbuttonClick();
    QVERIFY(m().TextDataPointDragTool->Enabled);
    const double y0 = ev.TEXTYPOS;
    const int32_t from = GETMARKER(ev, ev.TEXTXPOS);
    QTest::keyClick(chart(), Qt::Key_Right);
    QTest::keyClick(chart(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(chart(), Qt::Key_Up);
    QTest::keyClick(chart(), Qt::Key_Up);
    QTest::keyClick(chart(), Qt::Key_Down, Qt::ShiftModifier);
    const int32_t row = GETMARKER(ev, ev.TEXTXPOS);
    // Eleven reachable rows on: rows 3, 7, 11, ... fall back behind the lifted row before
    // them and are passed over, so more than eleven rows on.
    QVERIFY(row > from + 11);
    QVERIFY(reachable(row));
    const double h = chart()->plotRect().height();
    double y = y0;
    for (int px : {1, 1, -10}) y = y + px / h;
    QCOMPARE(ev.TEXTYPOS, y);
    QCOMPARE(m().Text1LineSeries->GetXValue(0), ev.TEXTXPOS);
    m().SetTextoutbuttonClick();
    QCOMPARE(ev.TEXTS[1].INDEX[1], row);
}

void TestMarkerKeys::keysWithoutAStepDoNothing()
{
    setUp(false, false, 1);
    const auto before = std::make_unique<SharedState>(ev);
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_Up})
        QTest::keyClick(chart(), k);
    QVERIFY(static_cast<const EvaluationState&>(ev) == *before);
    QVERIFY(!m().markerReadoutBox->Active);
}

QTEST_MAIN(TestMarkerKeys)
#include "test_markerkeys.moc"
