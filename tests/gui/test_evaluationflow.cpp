// The peak evaluation driven through the real buttons and marker drags of the main
// window: area, onset and peak temperature with their message lines word for word, the
// refusals, the ticks and tangent dots, and the Text Out workflow that places captions.
#include <QLabel>
#include <QtTest>

#include <cmath>

#include "core/analysis/baseline.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/ranges.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// A run of 61 rows, one per second from 80 s to 140 s, with a triangular peak of
// 5 °C/mg that rises by 0.5 per second from 100.5 s to 110.5 s and falls back by 120.5 s.
// The stored dT is baseline 0.5 plus twice the peak; with a mass of 2 mg the difference
// gives the peak back exactly.
constexpr int32_t kRows = 61;
// Rows count from 1, so row 1 is 80 s and row 61 is 140 s.
double timeOfRow(int32_t r) { return 79.0 + r; }
// Inverse of timeOfRow for whole seconds: 111 s gives row 32. The cast cuts off a fraction, so
// 100.5 s would give row 21, the row of 100 s. A time outside 80 to 140 s gives a row outside the
// run.
int32_t rowAt(double t) { return static_cast<int32_t>(t) - 79; }
double peak(double t)
{
    // The corners lie half a second off the rows, so no row samples the tip or a foot. The rows of
    // 101 to 110 s read 0.25, 0.75 ... 4.75, and those of 111 to 120 s read the same values
    // backwards.
    if (t <= 100.5 || t >= 120.5) return 0;
    return t <= 110.5 ? 0.5 * (t - 100.5) : 5 - 0.5 * (t - 110.5);
}

// Writes the run straight into the global ev, without a measurement file. It sets only the fields
// named here, and init() must call it before anything reads the rows.
void putRun()
{
    ev.DATANUM1 = kRows;
    ev.MASS1 = 2;
    ev.TEMPUNIT = "[°C]";
    for (int32_t r = 1; r <= kRows; ++r) {
        const double t = timeOfRow(r);
        ev.T1[r] = t;
        ev.TEMP2[r] = 25 + t / 2;
        // The constant offset of 1.5 tells the two temperatures apart in the messages: at 101 s
        // TEMP2 is 75.5 and TEMP1 is 74.0, so a caption shows which of them it was taken from.
        ev.TEMP1[r] = ev.TEMP2[r] - 1.5;
        ev.A1[r] = 0.5 + 2 * peak(t);
        ev.A2[r] = 0.5;
    }
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kRows;
    // The evaluation buttons refuse to work while this flag is true, so the tests start from a run
    // whose baseline counts as set.
    ev.NOBASELINESET = false;
}

const std::string kTablesFull =
    "The result tables are full: no further result can be stored for this measurement";
const std::string kNoTangent =
    "The marked stretch holds too few points for a tangent: place the markers further apart";

}  // namespace

class TestEvaluationFlow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void twoMarkerEvaluations_data();
    void twoMarkerEvaluations();
    void peakTemperatureWithOneMarker();
    void markerOneStartsTwoRowsRightOfMarkerTwo_data();
    void markerOneStartsTwoRowsRightOfMarkerTwo();
    void temperatureViewOnANonMonotonicRun_data();
    void temperatureViewOnANonMonotonicRun();
    void onsetOnAdjacentRowsIsAbandoned();
    void fullTablesAreRefused_data();
    void fullTablesAreRefused();
    void aLaterEvaluationReplacesThePendingOne();
    void evaluationsNeedABaseline_data();
    void evaluationsNeedABaseline();
    void tangentIsDrawnAs499Dots_data();
    void tangentIsDrawnAs499Dots();
    void textOutPlacesDismissesAndRevisits();
    void textOutWithoutResultsDoesNothing();
    void redrawKeepsTheCaptionBeingPlaced();

private:
    // Built anew by init() and dropped by cleanup(). m() dereferences it without a check, so the
    // helpers below work only between those two calls.
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    QString line() { return m().resultlabel->text(); }

    QPoint px(double xc, double yc) { return chartPx(m().Chart1, xc, yc); }
    void drag(QPoint from, QPoint to) { dragOnChart(m().Chart1, from, to); }
    void dragMarker(chart::ConstantLine* marker, int32_t r)
    {
        dropMarkerOnRow(m().Chart1, marker, r);
    }
    // Runs one whole evaluation: the click arms it, and each marker release takes it a step
    // further. The peak temperature is finished by marker 1 alone, so t2 is ignored for Tmaxbutton
    // and may be any number. Both times are whole seconds of the run.
    void evaluate(TColorButton* button, double t1, double t2)
    {
        button->click();
        dragMarker(m().marker1ConstantLine, rowAt(t1));
        if (button != m().Tmaxbutton) dragMarker(m().marker2ConstantLine, rowAt(t2));
    }
};

void TestEvaluationFlow::init()
{
    w = std::make_unique<Windows>("/tmp");
    putRun();
    // The order matters: the rows have to be in ev before the limits are taken and the chart is
    // drawn, and the window has to be exposed before a test drags anything, because drags go by
    // the chart's pixels. If the exposure check fails, Qt Test skips the test function.
    MINMAX(ev);
    m().REDRAW();
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

void TestEvaluationFlow::cleanup() { w.reset(); }

void TestEvaluationFlow::twoMarkerEvaluations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<QString>("firstPrompt");
    QTest::addColumn<QString>("secondPrompt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("dots");

    const QString area = "Set lower integration point by dragging the line";
    const QString areaUp = "Set upper integration point by dragging the line";
    const QString onset = "Set lower fitting point by dragging the line";
    const QString onsetUp = "Set upper fitting point by dragging the line";
    // 2 x (0.25 + 0.75 + ... + 4.75) over the rows of 100..120 s.
    const QString areaLine = "From 75.00 [°C] to 85.50 [°C] int dT/m=50.00°Cs/mg t=21.00 s ";
    // Rows of 102..109 s lie on the rising edge, which meets zero at 100.5 s; the onset row
    // is the one of 101 s with the sample temperature 25 + 50.5 - 1.5.
    const QString onsetLine = " Onset T=74.00 [°C] t= 100.50 s   ";
    // The two temperatures are TEMP2 at the markers, 25 + 100/2 = 75.00 and 25 + 121/2 = 85.50,
    // and 121 - 100 gives the 21.00 s. The whole peak lies between them; each of its flanks adds
    // 25. The next row swaps the markers and expects the same line, so the result must not depend
    // on which marker is left.
    QTest::newRow("area") << "Areabutton" << 100.0 << 121.0 << area << areaUp << areaLine << 0;
    QTest::newRow("area, marker 2 left") << "Areabutton" << 121.0 << 100.0 << area << areaUp
                                         << areaLine << 0;
    QTest::newRow("onset") << "onsetbutton" << 102.0 << 111.0 << onset << onsetUp << onsetLine
                           << 499;
    QTest::newRow("onset, marker 2 left") << "onsetbutton" << 111.0 << 102.0 << onset << onsetUp
                                          << " Onset T=74.00 [°C] t= 100.50 s   " << 499;
}

// Follows the evaluation step by step: the click arms marker 1, its release arms marker 2, and the
// second release stores the result and clears every step.
void TestEvaluationFlow::twoMarkerEvaluations()
{
    QFETCH(QString, button);
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(QString, firstPrompt);
    QFETCH(QString, secondPrompt);
    QFETCH(QString, message);
    QFETCH(int, dots);

    auto* b = m().findChild<TColorButton*>(button);
    QVERIFY(b);
    b->click();
    QCOMPARE(m().resultlabel->text(), firstPrompt);
    QVERIFY(m().marker1ConstantLine->Active);
    // The difference to the baseline is formed by the click itself, before any marker is moved.
    QVERIFY(ev.BASELINEB);
    dragMarker(m().marker1ConstantLine, rowAt(t1));
    QCOMPARE(m().resultlabel->text(), secondPrompt);
    QVERIFY(m().marker2ConstantLine->Active);
    dragMarker(m().marker2ConstantLine, rowAt(t2));

    QCOMPARE(m().resultlabel->text(), message);
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!m().marker2ConstantLine->Active);
    QVERIFY(!ev.step.AREAPROCB() && !ev.step.ONSETPROCB() && !ev.step.INTEGRATIONINDEX2B());
    QCOMPARE(ev.TEXTSP, 1);
    // Two ticks on the curve at the ordered rows, drawn at once; no caption shown yet.
    QCOMPARE(m().markersLineSeries->Count(), 2);
    const int32_t lo = rowAt(std::min(t1, t2)), hi = rowAt(std::max(t1, t2));
    // The expected rows are sorted, as the markers may have been dropped in either order. Tick 0
    // is checked by its x and tick 1 by its height, so both rows take part in the check.
    QCOMPARE(m().markersLineSeries->GetXValue(0), rowXc(ev, lo));
    QCOMPARE(m().markersLineSeries->GetYValue(1), Q2_01(ev, ev.A1[hi]));
    QCOMPARE(m().onsetLineSeries->Count(), dots);
    QCOMPARE(m().Text2LineSeries->Count(), 0);
    QVERIFY(w->platform.messages.empty());
}

void TestEvaluationFlow::peakTemperatureWithOneMarker()
{
    m().Tmaxbutton->click();
    QCOMPARE(line(), "Set T_max by dragging the line");
    // The result belongs to the row the marker is dropped on, here 111 - 79 = 32. The row before
    // it is just as high (4.75), so the height alone would not single out this row.
    dragMarker(m().marker1ConstantLine, rowAt(111));
    // Row 32, sample temperature 25 + 55.5 - 1.5.
    QCOMPARE(line(), "32 T= 79.00 [°C] t= 111.00 s   ");
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!ev.step.TMAXPROCB());
    QCOMPARE(m().markersLineSeries->Count(), 1);
    QCOMPARE(ev.TEXTS[1].STR[1], std::string("79.00 [°C]"));
}

void TestEvaluationFlow::markerOneStartsTwoRowsRightOfMarkerTwo_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index2");
    QTest::addColumn<int>("start");
    for (const char* b : {"Areabutton", "onsetbutton", "Tmaxbutton"}) {
        // Marker 1 starts at INDEX2 + 2, held to the last row: 20 gives 22, while 60 would give 62
        // and is cut to 61.
        QTest::addRow("%s, inside", b) << b << 20 << 22;
        QTest::addRow("%s, next to the end", b) << b << kRows - 1 << kRows;
    }
}

void TestEvaluationFlow::markerOneStartsTwoRowsRightOfMarkerTwo()
{
    QFETCH(QString, button);
    QFETCH(int, index2);
    QFETCH(int, start);
    m().DIFFERENCEP();
    // Set by hand in place of an earlier drag of marker 2; the click then derives the start of
    // marker 1 from it.
    ev.INDEX2 = index2;
    m().findChild<TColorButton*>(button)->click();
    QCOMPARE(ev.INDEX1, start);
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, start));
    QVERIFY(m().marker1DataPointDragTool->Enabled);
    QVERIFY(ev.step.INTEGRATIONINDEX1B());
    QVERIFY(!ev.UPALLOWED);
}

void TestEvaluationFlow::temperatureViewOnANonMonotonicRun_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("monotonic");
    QTest::addColumn<int>("view");
    QTest::newRow("area, monotonic") << "Areabutton" << true << 2;
    QTest::newRow("area") << "Areabutton" << false << 1;
    QTest::newRow("onset") << "onsetbutton" << false << 1;
    QTest::newRow("temp stays") << "Tmaxbutton" << false << 2;
}

void TestEvaluationFlow::temperatureViewOnANonMonotonicRun()
{
    QFETCH(QString, button);
    QFETCH(bool, monotonic);
    QFETCH(int, view);
    // Switches the chart to the temperature axis, which is view 2, as the comparison below
    // confirms; view 1 is the time axis.
    XXSET(ev);
    m().render();
    QCOMPARE(ev.XAXISPOINTER, 2);
    // The temperatures of this run rise steadily, so the flag is forced here to stand for a run
    // that turns back. Area and onset then fall back to the time axis, while the peak temperature
    // keeps the view.
    ev.MONOTONB = monotonic;
    m().findChild<TColorButton*>(button)->click();
    QCOMPARE(ev.XAXISPOINTER, view);
    // rowXc is evaluated after the click, so the marker must have been placed by the axis now in
    // force and not by the one before the switch.
    QCOMPARE(m().marker1ConstantLine->Position, rowXc(ev, ev.INDEX1));
}

void TestEvaluationFlow::onsetOnAdjacentRowsIsAbandoned()
{
    evaluate(m().onsetbutton, 102, 103);
    QCOMPARE(w->platform.messages, std::vector<std::string>{kNoTangent});
    QCOMPARE(line(), "");
    // Nothing of the abandoned onset may stay in the tables: no caption group, no tick and no
    // tangent segment.
    QCOMPARE(ev.TEXTSP, 0);
    QCOMPARE(ev.MARKERSP, 0);
    QCOMPARE(ev.LINESP, 0);
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!m().marker2ConstantLine->Active);
    QVERIFY(!ev.step.ONSETPROCB() && !ev.step.INTEGRATIONINDEX2B());
    QCOMPARE(m().markersLineSeries->Count(), 0);
    // The next evaluation runs as usual.
    evaluate(m().onsetbutton, 102, 111);
    QCOMPARE(line(), " Onset T=74.00 [°C] t= 100.50 s   ");
}

void TestEvaluationFlow::fullTablesAreRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("textsp");
    QTest::addColumn<int>("markersp");
    QTest::addColumn<int>("linesp");
    QTest::newRow("area, 50 groups") << "Areabutton" << 50 << 0 << 0;
    // An area stores two ticks, so it is refused although one place is left: 49 + 2 = 51 is more
    // than 50. A peak temperature stores one tick and is refused only at 50, as in the last row.
    QTest::newRow("area, 49 ticks") << "Areabutton" << 3 << 49 << 0;
    QTest::newRow("onset, 50 segments") << "onsetbutton" << 3 << 3 << 50;
    QTest::newRow("onset, 50 groups") << "onsetbutton" << 50 << 3 << 3;
    QTest::newRow("temp, 50 ticks") << "Tmaxbutton" << 3 << 50 << 0;
}

void TestEvaluationFlow::fullTablesAreRefused()
{
    QFETCH(QString, button);
    QFETCH(int, textsp);
    QFETCH(int, markersp);
    QFETCH(int, linesp);
    // Only the counters are raised; the table entries behind them are not filled, which is enough
    // because the refusal comes before anything is stored.
    ev.TEXTSP = textsp;
    ev.MARKERSP = markersp;
    ev.LINESP = linesp;
    m().findChild<TColorButton*>(button)->click();
    QCOMPARE(w->platform.messages, std::vector<std::string>{kTablesFull});
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!ev.step.AREAPROCB() && !ev.step.ONSETPROCB() && !ev.step.TMAXPROCB() && !ev.step.INTEGRATIONINDEX1B());
    QVERIFY(!ev.BASELINEB);  // refused before the difference
}

void TestEvaluationFlow::aLaterEvaluationReplacesThePendingOne()
{
    // Area armed, then Onset/Melt: only the onset is pending, and the release stores the
    // onset alone, over the rows placed for it.
    m().Areabutton->click();
    // Leaves the area waiting for its second marker. The onset must begin again with marker 1, or
    // its stretch would start at 90 s, on the flat part before the peak.
    dragMarker(m().marker1ConstantLine, rowAt(90));
    m().onsetbutton->click();
    QVERIFY(!ev.step.AREAPROCB() && ev.step.ONSETPROCB() && ev.step.INTEGRATIONINDEX1B() && !ev.step.INTEGRATIONINDEX2B());
    QVERIFY(m().marker1ConstantLine->Active && !m().marker2ConstantLine->Active);
    QCOMPARE(line(), "Set lower fitting point by dragging the line");
    dragMarker(m().marker1ConstantLine, rowAt(102));
    QCOMPARE(line(), "Set upper fitting point by dragging the line");
    dragMarker(m().marker2ConstantLine, rowAt(111));
    // One group, one segment and two ticks are exactly what a single onset stores; an area
    // finished along with it would add a second group and two more ticks.
    QCOMPARE(ev.TEXTSP, 1);
    QCOMPARE(ev.TEXTS[1].HEAD[1], std::string(" Onset T="));
    QCOMPARE(ev.LINESP, 1);
    QCOMPARE(ev.MARKERSP, 2);
    QVERIFY(w->platform.messages.empty());
    QVERIFY(!ev.step.AREAPROCB() && !ev.step.ONSETPROCB());
    QVERIFY(!m().marker1ConstantLine->Active && !m().marker2ConstantLine->Active);
}

void TestEvaluationFlow::evaluationsNeedABaseline_data()
{
    QTest::addColumn<QString>("button");
    for (const char* b : {"Areabutton", "onsetbutton", "Tmaxbutton", "Textoutbutton"})
        QTest::newRow(b) << b;
}

void TestEvaluationFlow::evaluationsNeedABaseline()
{
    QFETCH(QString, button);
    ev.NOBASELINESET = true;
    // Text Out does nothing when there are no results, so one group is pretended here to let its
    // click get as far as the baseline check.
    ev.TEXTSP = 1;
    m().findChild<TColorButton*>(button)->click();
    QCOMPARE(w->platform.messages, std::vector<std::string>{"Baseline was not selected"});
    QVERIFY(!m().marker1ConstantLine->Active);
    QVERIFY(!m().Textoutbutton->isHidden());
    // Without a loaded run the buttons say nothing at all.
    ev.FILELOADED = false;
    m().findChild<TColorButton*>(button)->click();
    // The messages add up over both clicks, so a count of one means that the second click added
    // none.
    QCOMPARE(w->platform.messages.size(), size_t(1));
}

void TestEvaluationFlow::tangentIsDrawnAs499Dots_data()
{
    QTest::addColumn<bool>("temperatureView");
    QTest::newRow("time") << false;
    QTest::newRow("temperature") << true;
}

void TestEvaluationFlow::tangentIsDrawnAs499Dots()
{
    QFETCH(bool, temperatureView);
    evaluate(m().onsetbutton, 102, 111);
    if (temperatureView) XXSET(ev);
    m().REDRAW();
    const LINESTYPE& L = ev.LINES[1];
    const auto* dots = m().onsetLineSeries;
    QCOMPARE(dots->Count(), 499);
    // Dots at 1/500 steps from the onset point; neither end point is drawn.
    const double x0 = temperatureView ? L.TEMP0 : L.T0, x1 = temperatureView ? L.TEMP1 : L.T1;
    // A segment keeps its ends both as times and as temperatures; the ends and the conversion to
    // chart units must be taken from the same axis.
    const auto xc = [&](double x) { return temperatureView ? TEMP2_01(ev, x) : TIME2_01(ev, x); };
    // The dots stand at k/500 of the way for k = 1 to 499, so index 0 is k = 1 and index 498 is k
    // = 499.
    QCOMPARE(dots->GetXValue(0), xc(x0 + (x1 - x0) / 500));
    QCOMPARE(dots->GetYValue(0), Q2_01(ev, L.A0 + (L.A1 - L.A0) / 500));
    QVERIFY(std::fabs(dots->GetXValue(498) - xc(x0 + (x1 - x0) * 499 / 500)) < 1e-12);
    QVERIFY(std::fabs(dots->GetYValue(498) - Q2_01(ev, L.A0 + (L.A1 - L.A0) * 499 / 500)) < 1e-12);
    QVERIFY(dots->GetXValue(498) < xc(std::max(x0, x1)));
    // A second onset adds another 499.
    evaluate(m().onsetbutton, 103, 111);
    QCOMPARE(m().onsetLineSeries->Count(), 998);
}

void TestEvaluationFlow::textOutPlacesDismissesAndRevisits()
{
    evaluate(m().Areabutton, 100, 121);
    evaluate(m().onsetbutton, 102, 111);
    // Text1LineSeries holds the one caption being placed, Text2LineSeries those already set.
    auto* single = m().Text1LineSeries;
    auto* placed = m().Text2LineSeries;

    m().Textoutbutton->click();
    QCOMPARE(line(), "Dragg text and press \"set\" or \"Esc\"");
    QVERIFY(m().Textoutbutton->isHidden());
    QVERIFY(!m().SetTextoutbutton->isHidden() && !m().EscTextoutbutton->isHidden());
    QVERIFY(m().TextDataPointDragTool->Enabled);
    QVERIFY(single->Active);
    // The "From " caption alone, red, at its row on the baseline.
    QCOMPARE(single->Count(), 1);
    QCOMPARE(single->points()[0].label, std::string("75.00 [°C]"));
    QCOMPARE(single->points()[0].color, uint32_t(0x0000FF));
    QCOMPARE(single->GetXValue(0), rowXc(ev, rowAt(100)));
    QCOMPARE(single->GetYValue(0), Q2_01(ev, 0));

    // Drag it up and to the right, then set it: it snaps to the row right of the drop.
    const QPoint to = px(rowXc(ev, rowAt(95)), 0.8);
    drag(px(single->GetXValue(0), single->GetYValue(0)), to);
    // The drop falls on a whole pixel, so the expected position is calculated back from that
    // pixel; the 0.8 asked for would differ from it by the rounding.
    const double xc = m().Chart1->xc(to.x()), yc = m().Chart1->yc(to.y());
    QCOMPARE(ev.TEXTXPOS, xc);
    QCOMPARE(ev.TEXTYPOS, yc);
    m().SetTextoutbutton->click();
    QCOMPARE(ev.TEXTS[1].INDEX[1], GETMARKER(ev, xc));
    // The height is stored as a signal value and not as a chart position; a redraw converts it
    // back with Q2_01, as checked further down.
    QCOMPARE(ev.TEXTS[1].Y[1], T01_Q(ev, yc));
    QVERIFY(ev.TEXTS[1].B[1]);
    QCOMPARE(placed->Count(), 1);
    QCOMPARE(placed->points()[0].label, std::string("75.00 [°C]"));

    // Captions 2 to 4 of the area group are dismissed.
    for (int k = 2; k <= 4; ++k) {
        // The label is read before the press, because Esc moves straight on to the next caption.
        QCOMPARE(single->points()[0].label, ev.TEXTS[1].STR[k]);
        m().EscTextoutbutton->click();
        QVERIFY(!ev.TEXTS[1].B[k]);
    }
    // The onset group has two captions; the first is set where it is shown.
    QCOMPARE(ev.TEXTSPINDEX, 2);
    QCOMPARE(single->points()[0].label, std::string("74.00 [°C]"));
    // Taken before the click, since Set brings up the next caption in the same series and the
    // position would be lost.
    const double shownX = single->GetXValue(0), shownY = single->GetYValue(0);
    m().SetTextoutbutton->click();
    QCOMPARE(ev.TEXTS[2].INDEX[1], GETMARKER(ev, shownX));
    QCOMPARE(ev.TEXTS[2].Y[1], T01_Q(ev, shownY));
    m().EscTextoutbutton->click();

    // Six presses for a four- and a two-caption group end the workflow.
    QVERIFY(!m().Textoutbutton->isHidden());
    QVERIFY(m().SetTextoutbutton->isHidden() && m().EscTextoutbutton->isHidden());
    QVERIFY(!m().TextDataPointDragTool->Enabled);
    QVERIFY(!single->Active);
    QCOMPARE(line(), "");
    // Two captions remain: the first of the area group and the first of the onset group. The other
    // four were dismissed.
    QCOMPARE(placed->Count(), 2);
    m().REDRAW();
    QCOMPARE(placed->Count(), 2);
    QCOMPARE(placed->GetXValue(0), rowXc(ev, ev.TEXTS[1].INDEX[1]));
    QCOMPARE(placed->GetYValue(0), Q2_01(ev, ev.TEXTS[1].Y[1]));

    // A second run visits every caption again, each at its stored place; dismissing the
    // placed "From " caption hides it from then on.
    m().Textoutbutton->click();
    // Starting again takes the set captions off the chart, since each of them is to be placed or
    // dismissed anew.
    QCOMPARE(placed->Count(), 0);
    QCOMPARE(single->GetXValue(0), rowXc(ev, ev.TEXTS[1].INDEX[1]));
    QCOMPARE(single->GetYValue(0), Q2_01(ev, ev.TEXTS[1].Y[1]));
    int presses = 0;
    // The limit of 10 ends the loop should the workflow never finish; the count after it then
    // fails instead of the test hanging.
    while (!m().EscTextoutbutton->isHidden() && presses < 10) {
        // Dismisses all four captions of the area group and sets both of the onset group, so
        // exactly the two onset captions are left afterwards.
        if (ev.TEXTSPINDEX == 2) m().SetTextoutbutton->click(); else m().EscTextoutbutton->click();
        ++presses;
    }
    QCOMPARE(presses, 6);
    m().REDRAW();
    QCOMPARE(placed->Count(), 2);
    QCOMPARE(placed->points()[0].label, std::string("74.00 [°C]"));
    QCOMPARE(placed->points()[1].label, ev.TEXTS[2].STR[2]);
}

// The run is loaded and its baseline set, so the empty result table alone stops the click, and it
// does so without a message.
void TestEvaluationFlow::textOutWithoutResultsDoesNothing()
{
    m().Textoutbutton->click();
    QVERIFY(!m().Textoutbutton->isHidden());
    QVERIFY(m().SetTextoutbutton->isHidden());
    QVERIFY(w->platform.messages.empty());
}

void TestEvaluationFlow::redrawKeepsTheCaptionBeingPlaced()
{
    // The 0 is never used, as the peak temperature needs one marker only.
    evaluate(m().Tmaxbutton, 111, 0);
    m().Textoutbutton->click();
    const QPoint to = px(0.3, 0.7);
    drag(px(m().Text1LineSeries->GetXValue(0), m().Text1LineSeries->GetYValue(0)), to);
    // The caption has been dragged but not set, so its new place is known only to TEXTXPOS and
    // TEXTYPOS. A redraw that took the row and height stored in the table would make it jump back.
    m().REDRAW();
    QCOMPARE(m().Text1LineSeries->Count(), 1);
    QCOMPARE(m().Text1LineSeries->GetXValue(0), ev.TEXTXPOS);
    QCOMPARE(m().Text1LineSeries->GetYValue(0), ev.TEXTYPOS);
}

QTEST_MAIN(TestEvaluationFlow)
#include "test_evaluationflow.moc"
