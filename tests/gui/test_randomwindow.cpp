// The real main window under seeded random input: button presses, chart presses, drags
// and releases (Shift or not), keys on the chart, Esc, undo and redo, typed ranges,
// resizes and Text Out; and the Series, Calibration and fraction-reached windows beside
// it: runs added, removed, hidden and taken for evaluation, standards added from the run
// on screen, calibrations used, saved and dropped, Quit answered with Cancel. After every
// event what the windows show must be what the core holds: marker lines on their rows' x,
// the curve preview only while the view has it, Set and Esc as the view says, the readout
// beside the marker being placed, never a readout in an exported image; the series' legend,
// curves, table and kinetics as its model; the calibration's points and buttons as its
// draft; the fraction reached as the last area.
//
// CALORVEX_RANDOM_SEEDS (default "1,2,3") and CALORVEX_RANDOM_SECONDS (time per seed,
// default 40, 15 in the sanitizer build) set the run; scripts/random-window.sh runs it longer. A failure names the
// seed and the events that led to it, so that the run can be repeated.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>
#include <functional>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/calibration.h"
#include "core/io/calibrationfile.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/ranges.h"
#include "core/workflow/unsaved.h"
#include "gui/calibrationform.h"
#include "gui/partialform.h"
#include "gui/seriesform.h"
#include "testplatform.h"
#include "evalstate.h"

#ifndef CALORVEX_RANDOM_DEFAULT_SECONDS
// A build that defines this macro itself keeps its own value. It is the time for one seed when the
// environment names no usable one.
#define CALORVEX_RANDOM_DEFAULT_SECONDS 40
#endif

namespace {

// The list is split at commas and trimmed, and empty entries are dropped, so "4, 5," gives the
// seeds 4 and 5. An entry that is no number becomes seed 0, which is what toUInt() returns for it.
std::vector<unsigned> seedsFromEnvironment()
{
    std::vector<unsigned> seeds;
    const QByteArray text = qgetenv("CALORVEX_RANDOM_SEEDS");
    for (const QByteArray& s : (text.isEmpty() ? QByteArray("1,2,3") : text).split(','))
        if (!s.trimmed().isEmpty()) seeds.push_back(s.trimmed().toUInt());
    return seeds;
}

// A fraction such as "0.5" is taken as it stands. An unset variable, text that is no number, 0 and
// negative values all fall back to the default.
double secondsFromEnvironment()
{
    bool ok = false;
    const double s = qEnvironmentVariable("CALORVEX_RANDOM_SECONDS").toDouble(&ok);
    return ok && s > 0 ? s : CALORVEX_RANDOM_DEFAULT_SECONDS;
}

// The straight line from the first row's dT to the last's stands as the baseline set, so
// that results, and areas that are not 0, can be stored from the start.
void putBaseline()
{
    // Rows count from 1. Row 1 gets weight 0 and so A1[1], row n gets weight (n - 1) / (n - 1) and
    // so A1[n]. For the run of putRun() the ends are 0.002 and 0.8, so row r gets about 0.002 * r,
    // which is the slope under the peak, and only the peak is left above it. The max() keeps a run
    // of a single row from dividing by 0.
    const int32_t n = ev.DATANUM1;
    for (int32_t r = 1; r <= n; ++r) ev.A2[r] = ev.A1[1] + (ev.A1[n] - ev.A1[1]) * (r - 1) / std::max(1, n - 1);
    ev.NOBASELINESET = false;
}

// The run the window evaluates: 400 rows, heating then cooling in its last quarter, with
// a peak on a sloping baseline.
void putRun()
{
    constexpr int32_t n = 400;
    ev.DATANUM1 = n;
    ev.MASS1 = 2;
    ev.TEMPUNIT = "[°C]";
    for (int32_t r = 1; r <= n; ++r) {
        // The times run from 11 in row 1 to 410 in row 400.
        ev.T1[r] = 10.0 + r;
        // The two branches meet at row 300 with 180 degrees, and row 400 is back at 150.
        // Temperatures above 150 therefore occur twice: 165 stands in row 270 on the way up and in
        // row 350 on the way down. On the temperature axis an x alone does not name the row there.
        ev.TEMP2[r] = r <= 300 ? 30 + 0.5 * r : 180 - 0.3 * (r - 300);
        ev.TEMP1[r] = ev.TEMP2[r] - 1;
        // The peak has height 1 at row 150, which is 105 degrees in TEMP2, and falls to 1/e of
        // that 12 rows to either side.
        ev.A1[r] = 0.002 * r + std::exp(-std::pow((r - 150) / 12.0, 2));
    }
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = n;
    ev.FILENAME = "random.dat";
    // This comes last because it reads DATANUM1 and the finished A1.
    putBaseline();
}

}  // namespace

// One object serves all seeds, so what a seed leaves in these members would reach the next one.
// shownEqualsHeld() therefore builds new windows and clears the trail, the counters and the flag
// before its first event. The helpers draw all their choices from the one generator, which makes
// the order of their pick() calls part of what a seed means.
class TestRandomWindow : public QObject {
    Q_OBJECT
private slots:
    void shownEqualsHeld_data();
    void shownEqualsHeld();

private:
    std::unique_ptr<Windows> w;
    std::mt19937 rng;
    // note() holds this to 40 entries, the oldest going first.
    std::vector<std::string> trail;   // the last events, for the failure message
    long events = 0;
    long stored = 0;      // results stored, a sign that the steps are gone through
    std::string calibrationFile;  // the one Load may take
    long runsAdded = 0, standardsAdded = 0, fractionsShown = 0, calibrated = 0;  // the same for the other windows
    // QFAIL only returns from the function it stands in, so a helper that fails has to set this as
    // well. The event loop and check() look at it to stop; otherwise the run would go on after a
    // failure.
    bool failed = false;

    TmainForm& m() { return *w->main; }
    chart::TChart* chart() { return m().Chart1; }
    // The result lies in 0 to n - 1, and n must be at least 1, so callers with a list that may be
    // empty test its count first. An added or dropped call shifts all later choices, and a seed
    // noted before such a change no longer leads to the same events.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // The count is of notes, not of calls to randomEvent(): a drag with a key and an undo in
    // between adds three, while a button that is not visible adds none.
    void note(const std::string& e)
    {
        trail.push_back(e);
        if (trail.size() > 40) trail.erase(trail.begin());
        ++events;
    }
    // In x the point may lie up to 20 pixels left of the plot and 19 right of it, so that presses
    // and drags beyond the edges occur too. In y it stays between the plot's top and bottom. The
    // qMax() keeps pick() valid when a small window leaves the plot no height; the added 40 does
    // the same for the width.
    QPoint randomChartPoint()
    {
        const QRectF plot = chart()->plotRect();
        return QPoint(qRound(plot.left() - 20 + pick(qRound(plot.width()) + 40)),
                      qRound(plot.top() + pick(qMax(1, qRound(plot.height())))));
    }
    // A marker that is not shown still has a Position, so this gives a point for it as well,
    // possibly outside the chart.
    QPoint markerPoint(const chart::ConstantLine* line)
    {
        return QPoint(qRound(chart()->xPx(line->Position)), qRound(chart()->plotRect().center().y()));
    }
    // A button the user could not see is neither pressed nor noted, so the trail holds no click
    // that had no chance to act. A visible but disabled button is noted, although click() does
    // nothing on it.
    void clickIfShown(QPushButton* b, const char* name)
    {
        if (!b->isVisible()) return;
        note(std::string("click ") + name);
        b->click();
    }

    void randomEvent();
    void seriesEvent();
    void calibrationEvent();
    void otherWindowEvent();
    void check();
    void checkOtherWindows(const std::function<void(bool, const std::string&)>& expect);
};

void TestRandomWindow::shownEqualsHeld_data()
{
    // With a row for each seed a failure is reported under its seed, and the seeds after it still
    // run.
    QTest::addColumn<unsigned>("seed");
    for (unsigned s : seedsFromEnvironment()) QTest::addRow("seed %u", s) << s;
}

void TestRandomWindow::shownEqualsHeld()
{
    QFETCH(unsigned, seed);
    QTemporaryDir dir;
    // What the series window lists: runs at four rates, and a file of another kind.
    for (const char* name : {"reaction_02Kmin.dat", "reaction_05Kmin.dat", "reaction_10Kmin.dat",
                             "reaction_20Kmin.dat", "indium.dat"})
        std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, dir.filePath(name).toStdString());
    // This is set before the windows are built, so that whatever they look up under the user's
    // data folder is found in this seed's temporary folder, which starts empty.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    w = std::make_unique<Windows>(dir.path().toStdString());
    {
        Calibration lab;
        lab.name = "lab";
        lab.points = {{"indium", 156.5985, 28.62, 157.1, -2.862, 157.4, 10, "a.da$"},
                      {"indium", 156.5985, 28.62, 157.3, -2.870, 157.6, 10, "b.da$"}};
        calibrationFile = dir.filePath("lab.json").toStdString();
        // The fits are dereferenced without a test, so the points above must be enough for
        // fitCalibration() to give some. The empty string is the answer of a write that succeeded.
        QCOMPARE(writeCalibration(calibrationFile, lab, *fitCalibration(lab).fits, false), std::string());
    }
    // The window has to be on screen before the first event, since clickIfShown() and several
    // comparisons in check() go by isVisible(), which is false for the children of a hidden
    // window.
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
    putRun();
    // putRun() writes straight into the state, past the window, so the ranges and the chart are
    // brought up to date here before anything is compared.
    MINMAX(ev);
    m().REDRAW();
    rng.seed(seed);
    trail.clear();
    events = 0;
    stored = 0;
    runsAdded = standardsAdded = fractionsShown = calibrated = 0;
    failed = false;
    const auto start = std::chrono::steady_clock::now();
    const double budget = secondsFromEnvironment();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < budget) {
        // The clock is read once in 20 events, so a seed overruns its time by one batch at most.
        // How far a seed gets depends on the machine's speed, but the events come in the same
        // order, and processEvents() always runs after the same number of them.
        for (int k = 0; k < 20 && !failed; ++k) {
            const int32_t results = ev.TEXTSP;
            // The series window may not exist yet, which counts as no runs. Sizes are compared
            // before and after the event, so an event that adds three runs counts as one addition.
            const std::size_t runs = m().SeriesForm ? m().SeriesForm->model.members.size() : 0;
            const std::size_t standards = m().calibrationForm->draft().points.size();
            randomEvent();
            if (ev.TEXTSP > results) ++stored;
            if (m().SeriesForm && m().SeriesForm->model.members.size() > runs) ++runsAdded;
            if (m().calibrationForm->draft().points.size() > standards) ++standardsAdded;
            // This and the next counter go up for each event that ends in the state, not for each
            // time the state is entered: one calibration used and left in force for 50 events
            // counts 50.
            if (m().workflow.calibration()) ++calibrated;
            if (m().partialForm && m().partialForm->isVisible() && m().partialForm->alphaLineSeries->Count() > 0)
                ++fractionsShown;
            // The comparison comes right after the event and not after processEvents() below, so
            // the windows must already agree with the core when the event's handlers have
            // returned.
            check();
        }
        if (failed) break;
        QCoreApplication::processEvents();
    }
    // The numbers are printed and not tested. They show whether the random steps got as far as
    // results, runs, standards and fractions.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ random ] seed %u: %ld events in %.1f s (%.0f per second), %ld results stored, "
                "%ld additions to the series, %ld times points came into the calibration window, %ld events with a calibration in force, "
                "%ld with a fraction reached shown\n",
                seed, events, seconds, events / seconds, stored, runsAdded, standardsAdded, calibrated, fractionsShown);
    // The windows are a member and the temporary folder is a local, so without this they would
    // outlive the folder they work in.
    w.reset();
}

void TestRandomWindow::randomEvent()
{
    // Repeated labels are weights: drags and chart keys have three chances in 26 each, undo has
    // two and redo one. The value without a label is 19, which alone reaches the default branch,
    // the export.
    switch (pick(26)) {
    case 20: case 21:
        seriesEvent();
        break;
    case 22: case 23:
        calibrationEvent();
        break;
    case 24: case 25:
        otherWindowEvent();
        break;
    case 0: {
        // The table is built anew on each call because its pointers belong to the windows of the
        // present seed.
        const struct { QPushButton* b; const char* name; } buttons[] = {
            {m().Lowerlimitbutton, "Lower Limit"}, {m().Upperlimitbutton, "Upper Limit"},
            {m().Baselinebutton, "Baseline"}, {m().SetBaselinebutton, "Set"},
            {m().EscBaselinebutton, "Esc"}, {m().Filterbutton, "Filter"},
            {m().Diferencebutton, "Difference"}, {m().Areabutton, "Area"},
            {m().onsetbutton, "Onset"}, {m().Tmaxbutton, "Temp"}, {m().Textoutbutton, "Text Out"},
            {m().SetTextoutbutton, "Set caption"}, {m().EscTextoutbutton, "Esc caption"},
            {m().Xaxisbutton, "Time/Temp"}, {m().Savebutton, "Save"}, {m().Yaxisbutton, "Y axis"},
            {m().Glassbutton, "Tg"}, {m().Splitbutton, "Split"}};
        const auto& b = buttons[pick(std::size(buttons))];
        clickIfShown(b.b, b.name);
        break;
    }
    case 1:
        if (w->chooser->isVisible()) {
            const int kind = pick(3);
            note(kind == 2 ? "SigmoidalBaseline" : kind == 1 ? "CurvedBaseline" : "StraightBaseline");
            QTest::mouseClick(kind == 2   ? w->chooser->SigmoidalBaselinebutton
                              : kind == 1 ? w->chooser->curvedBaselinebutton
                                          : w->chooser->StraightBaselinebutton,
                              Qt::LeftButton);
        } else {
            clickIfShown(m().Baselinebutton, "Baseline");
        }
        break;
    case 2: case 3: case 4: {
        // A drag of a marker, a handle or anything, possibly with keys in between.
        const chart::ConstantLine* line = pick(2) ? m().marker1ConstantLine : m().marker2ConstantLine;
        // Two presses in three aim at a marker's line, the others anywhere on the chart. The
        // handles of the curve preview, if there are three, then take over half of the time; the
        // count is tested because k indexes them from 0 to 2.
        QPoint from = pick(3) ? markerPoint(line) : randomChartPoint();
        auto* handles = m().curvedbaselinedraggLineSeries;
        if (handles->Active && handles->Count() == 3 && pick(2)) {
            const int k = pick(3);
            from = chartPx(chart(), handles->GetXValue(k), handles->GetYValue(k));
        }
        const QPoint to = randomChartPoint();
        const bool shift = pick(4) == 0;
        note("drag from " + std::to_string(from.x()) + "," + std::to_string(from.y()) + " to " +
             std::to_string(to.x()) + (shift ? " with Shift" : ""));
        QTest::mousePress(chart(), Qt::LeftButton, {}, from);
        // The first move goes half way, so that a key or an undo below arrives while the drag is
        // under way. Even if it ends the step, the second move and the release still follow, as
        // they would from a hand still holding the button.
        QTest::mouseMove(chart(), (from + to) / 2);
        if (pick(6) == 0) {
            const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Right};
            const Qt::Key k = keys[pick(3)];
            note(k == Qt::Key_Escape ? "  Esc during the drag" : "  key during the drag");
            if (k == Qt::Key_Escape) QTest::keyClick(&m(), k);
            else QTest::keyClick(chart(), k);
        }
        if (pick(8) == 0) {
            note("  Ctrl+Z during the drag");
            QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
        }
        QTest::mouseMove(chart(), to);
        // Shift counts at the release only; the press is made without it.
        QTest::mouseRelease(chart(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::KeyboardModifiers{}, to);
        break;
    }
    case 5: case 6: case 7: {
        const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char* name; } keys[] = {
            {Qt::Key_Left, {}, "Left"}, {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"}, {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
            {Qt::Key_PageUp, {}, "PageUp"}, {Qt::Key_PageDown, {}, "PageDown"},
            {Qt::Key_Home, {}, "Home"}, {Qt::Key_End, {}, "End"}, {Qt::Key_Return, {}, "Enter"},
            {Qt::Key_Up, {}, "Up"}, {Qt::Key_Tab, {}, "Tab"}};
        const auto& k = keys[pick(std::size(keys))];
        note(k.name);
        // A range typed earlier may have left the focus in its edit.
        chart()->setFocus();
        QTest::keyClick(chart(), k.key, k.mods);
        break;
    }
    case 8:
        note("typed value");
        chart()->setFocus();
        QTest::keyClick(chart(), Qt::Key_1);
        // The digit goes to the chart first. The value and Enter follow only if that brought up
        // the field, because in some states there is no marker to take a value.
        if (m().markerValueField->isVisible()) {
            QTest::keyClicks(m().markerValueField, QString::number(pick(300)));
            QTest::keyClick(m().markerValueField, Qt::Key_Return);
        }
        break;
    case 9:
        note("Esc key");
        QTest::keyClick(&m(), Qt::Key_Escape);
        break;
    case 10: case 11:
        note("Ctrl+Z");
        QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
        break;
    case 12:
        note("Ctrl+Y");
        QTest::keyClick(&m(), Qt::Key_Y, Qt::ControlModifier);
        break;
    case 13: case 14: {
        // A typed time or temperature bound.
        TFloatSpinEdit* edits[] = {m().TimeminEdit, m().TimemaxEdit, m().TempminEdit, m().TempmaxEdit};
        // Times are drawn from 20 to 419 and temperatures from 30 to 189, so both can pass the end
        // of the run. Nothing keeps a minimum below its maximum: 300 may be typed as the minimum
        // while 100 is the maximum, and ranges in the wrong order are tried as well.
        const int k = pick(4);
        const double value = k < 2 ? 20 + pick(400) : 30 + pick(160);
        note("range edit " + std::to_string(k) + " = " + std::to_string(value));
        typeWithRepaints(&m(), edits[k], QString::number(value));
        auto* lineEdit = edits[k]->findChild<QLineEdit*>();
        if (k < 2) {
            QTest::keyClick(lineEdit, Qt::Key_Return);
        } else {
            QTest::keyPress(lineEdit, Qt::Key_Return);
            QTest::keyRelease(lineEdit, Qt::Key_Return);
        }
        break;
    }
    // A new size moves the markers' pixels but not their held positions, which are values on the
    // axis, so check() must find them unchanged even in the middle of a step.
    case 15: {
        const QSize sizes[] = {{1191, 804}, {961, 736}, {560, 380}, {800, 560}, {1400, 900}};
        const QSize s = sizes[pick(std::size(sizes))];
        note("resize " + std::to_string(s.width()) + "x" + std::to_string(s.height()));
        m().resize(s);
        break;
    }
    case 16:
        clickIfShown(pick(2) ? m().SetTextoutbutton : m().Textoutbutton, "Text Out or Set caption");
        break;
    case 17: {
        note("click on the chart");
        const QPoint p = randomChartPoint();
        QTest::mouseClick(chart(), Qt::LeftButton, {}, p);
        break;
    }
    case 18:
        if (w->chooser->isVisible() && pick(2)) {
            note("close chooser");
            w->chooser->close();
        } else {
            clickIfShown(m().SetBaselinebutton, "Set");
        }
        break;
    default: {
        // The exported image and print never show the readout.
        note("export");
        // The chart is drawn once as it stands and once with the readout switched off, and the two
        // must not differ in a pixel. The images start with undefined content, so the comparison
        // relies on Draw() painting the whole rectangle.
        QImage a(516, 272, QImage::Format_RGB32), b(516, 272, QImage::Format_RGB32);
        {
            QPainter p(&a);
            chart()->Draw(p, a.rect());
        }
        const bool shown = m().markerReadoutBox->Active;
        m().markerReadoutBox->Active = false;
        {
            QPainter p(&b);
            chart()->Draw(p, b.rect());
        }
        // The box is restored before the comparison, since QFAIL leaves the function and check()
        // compares this flag with the core.
        m().markerReadoutBox->Active = shown;
        if (a != b) {
            failed = true;
            QFAIL("the readout is drawn into an exported image");
        }
        break;
    }
    }
}

void TestRandomWindow::seriesEvent()
{
    // The button is pressed while the window is missing or hidden, and one time in eight while it
    // is open, so that a second press is tried too.
    if (!m().SeriesForm || !m().SeriesForm->isVisible() || pick(8) == 0) {
        clickIfShown(m().Seriesbutton, "Series");
        return;
    }
    TSeriesForm& s = *m().SeriesForm;
    // An empty list gives -1, because pick(0) is not allowed. As a current row -1 means none, so
    // Remove is also pressed with nothing chosen.
    const auto row = [&](QListWidget* list) { return list->count() ? pick(list->count()) : -1; };
    switch (pick(10)) {
    case 0: case 1: {
        note("series: select and Add");
        s.FolderList->clearSelection();
        // One to three rows are drawn, and the same row may come up twice, so fewer may end up
        // selected.
        for (int k = pick(3); k >= 0; --k)
            if (const int r = row(s.FolderList); r >= 0) s.FolderList->item(r)->setSelected(true);
        s.Addbutton->click();
        break;
    }
    case 2:
        note("series: Remove");
        s.Legend->setCurrentRow(row(s.Legend));
        s.Removebutton->click();
        break;
    case 3:
        if (const int r = row(s.Legend); r >= 0) {
            note("series: check box of legend entry " + std::to_string(r));
            QListWidgetItem* item = s.Legend->item(r);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        break;
    case 4:
        if (const int r = row(s.Legend); r >= 0 && pick(3) == 0) {
            // A click on the name: the run is taken into the main window (after the
            // question about unsaved results, answered No or Yes).
            note("series: click on legend entry " + std::to_string(r));
            // The answer is queued before the click because the question is asked while the click
            // is handled. It is asked only in some states, so an answer left over is cleared
            // afterwards; otherwise it would go to a later, unrelated question.
            w->platform.questionAnswers.push_back(pick(2) == 0);
            const QRect entry = s.Legend->visualItemRect(s.Legend->item(r));
            const std::string before = ev.FILENAME1;
            // The point lies three quarters of the way across the entry, on the name's side and
            // away from the check box at its left: in an entry 200 wide it is at about 150.
            QTest::mouseClick(s.Legend->viewport(), Qt::LeftButton, {}, entry.center() + QPoint(entry.width() / 4, 0));
            w->platform.questionAnswers.clear();
            // As at the start, a run taken has a baseline, so that the evaluation steps
            // go on storing results.
            if (ev.FILENAME1 != before && ev.FILELOADED && !ev.BASELINEB) putBaseline();
        }
        break;
    case 5:
        clickIfShown(s.Axisbutton, "series: Time/Temp");
        break;
    case 6: {
        note("series: typed range");
        TFloatSpinEdit* edits[] = {s.XminEdit, s.XmaxEdit, s.YminEdit, s.YmaxEdit};
        // The numbers run from -100 to 299, again with no regard to the order of minimum and
        // maximum. Selecting the old text first makes the typed number replace it.
        TFloatSpinEdit* e = edits[pick(4)];
        e->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(e, QString::number(pick(400) - 100));
        QTest::keyClick(e, Qt::Key_Return);
        break;
    }
    case 7:
        clickIfShown(s.Fullbutton, "series: Full");
        break;
    case 8:
        if (const int r = row(s.Legend); r >= 0) {
            note("series: Temp result of entry " + std::to_string(r));
            // The entry is made current before the value is set, so that the value goes to this
            // entry and not to the one chosen earlier.
            s.Legend->setCurrentRow(r);
            s.PeakChoiceEdit->setValue(pick(3));
        }
        break;
    default:
        clickIfShown(s.Copybutton, "series: Copy");
        break;
    }
}

void TestRandomWindow::calibrationEvent()
{
    // This window is used without a null test here and in check(), so it must exist as long as the
    // main window does. SeriesForm and partialForm, in contrast, may still be null.
    TCalibrationForm& c = *m().calibrationForm;
    if (!c.isVisible() || pick(8) == 0) {
        if (c.isVisible()) {
            note("calibration: Close");
            c.closebutton->click();
        } else {
            clickIfShown(m().Calibrationbutton, "Calibration");
        }
        return;
    }
    switch (pick(8)) {
    case 0: case 1:
        clickIfShown(c.addShownbutton, "calibration: Add shown run");
        break;
    case 2:
        note("calibration: Remove");
        c.pointsTable->setCurrentCell(c.pointsTable->rowCount() ? pick(c.pointsTable->rowCount()) : -1, 1);
        c.removebutton->click();
        break;
    case 3: {
        note("calibration: a fit chosen");
        QComboBox* box = pick(2) ? c.temperatureFitBox : c.sensitivityFitBox;
        box->setCurrentIndex(pick(box->count()));
        break;
    }
    case 4:
        clickIfShown(c.usebutton, "calibration: Use");
        break;
    case 5:
        clickIfShown(c.nonebutton, "calibration: None");
        break;
    case 6:
        note("calibration: named and saved");
        // One time in three the name is empty. Otherwise it is random0, random1 or random2, so few
        // names that a save soon meets an earlier file and its question.
        c.nameEdit->setText(pick(3) ? QString("random%1").arg(pick(3)) : QString());
        w->platform.questionAnswers.push_back(pick(2) == 0);  // replace an earlier one?
        c.savebutton->click();
        w->platform.questionAnswers.clear();
        break;
    default:
        // A calibration of two indium points, or the chooser cancelled.
        note("calibration: Load");
        if (pick(2)) w->platform.fileAnswers.push_back({calibrationFile});
        c.loadbutton->click();
        w->platform.fileAnswers.clear();
        break;
    }
}

void TestRandomWindow::otherWindowEvent()
{
    // The pointer may be null until the window is first opened, hence the tests before each use
    // below.
    TpartialForm* p = m().partialForm;
    switch (pick(6)) {
    case 0: case 1: case 2:
        clickIfShown(m().Partialbutton, "\u03b1(T)");
        break;
    case 3:
        if (p && p->isVisible()) {
            note("\u03b1(T): Save CSV, cancelled");
            p->SaveCsvbutton->click();
        }
        break;
    case 4:
        if (p && p->isVisible()) {
            note("\u03b1(T): closed");
            p->close();
        }
        break;
    default: {
        // Quit, its questions answered so that it stays: No to losing the evaluation,
        // Cancel to losing the calibration.
        note("Quit, answered to stay");
        // Both this and the cleared exit code have to come before the click. With nothing unsaved
        // Quit may set an exit code, and the test goes on regardless; a code left from such a Quit
        // would look like a wrong one here.
        const bool unsaved = evaluationUnsaved(ev) || m().calibrationForm->draftUnsaved();
        w->platform.exitCode.reset();
        m().Quit->click();
        w->platform.questionAnswers.clear();
        w->platform.saveAnswers.clear();
        if (unsaved && w->platform.exitCode) {
            failed = true;
            QFAIL("Quit ended the program although work was unsaved and the answer was to stay");
        }
        break;
    }
    }
}

// The caller's `expect` is passed in, so that these comparisons share its message and a mismatch
// found earlier in the main window is the one reported.
void TestRandomWindow::checkOtherWindows(const std::function<void(bool, const std::string&)>& expect)
{
    if (const TSeriesForm* s = m().SeriesForm) {
        const SeriesModel& model = s->model;
        expect(s->Legend->count() == static_cast<int>(model.members.size()), "the legend otherwise than the series");
        // Only the numbers are compared, not which curve belongs to which run. Any active series
        // in the chart counts, so the chart may hold no active curve besides those of the runs.
        int shown = 0, drawn = 0;
        for (const SeriesMember& member : model.members) shown += member.shown ? 1 : 0;
        for (int i = 0; i < s->SeriesChart->seriesCount(); ++i) drawn += s->SeriesChart->seriesAt(i)->Active ? 1 : 0;
        expect(drawn == shown, "the series' curves otherwise than its shown runs");
        // The model's rows include one that rowCount() leaves out, as it does with a header: four
        // rows of the model go with three in the table.
        expect(s->ResultsTable->rowCount() + 1 == static_cast<int>(model.tableRows().size()),
               "the series' table otherwise than its rows");
        expect(s->KineticsLabel->text().toStdString() == model.kineticsSummary(),
               "the kinetics otherwise than the series'");
    }
    const TCalibrationForm& c = *m().calibrationForm;
    expect(c.pointsTable->rowCount() == static_cast<int>(c.draft().points.size()), "the calibration's points otherwise than its draft");
    expect(c.savebutton->isEnabled() == c.fits().has_value(), "Save otherwise than the calibration's fits");
    expect(c.usebutton->isEnabled() == c.fits().has_value(), "Use otherwise than the calibration's fits");
    // The comparison works in both directions, so the memo may not contain this text in any other
    // line while no calibration is in force.
    expect(m().Memo->toPlainText().contains("Calibration: ") == m().workflow.calibration().has_value(),
           "the memo otherwise than the calibration in force");
    if (const TpartialForm* p = m().partialForm; p && p->isVisible())
        expect(p->alphaLineSeries->Count() == static_cast<int>(m().workflow.lastAreaPartial().size()),
               "the fraction reached otherwise than the last area");
}

// Reads the core's view and the widgets and changes neither, so it can follow any event, even one
// that ended in the middle of a step.
void TestRandomWindow::check()
{
    if (failed) return;
    const WorkflowView& v = m().workflow.view;
    std::ostringstream why;
    // Only the first mismatch is kept, but the comparisons after it are still made, so each must
    // be valid to evaluate whatever the earlier ones found.
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok && why.str().empty()) why << what;
    };
    const chart::ConstantLine* lines[2] = {m().marker1ConstantLine, m().marker2ConstantLine};
    const chart::DragTool* tools[2] = {m().marker1DataPointDragTool, m().marker2DataPointDragTool};
    const WorkflowView::Marker* held[2] = {&v.marker1, &v.marker2};
    for (int k = 0; k < 2; ++k) {
        const std::string n = "marker " + std::to_string(k + 1);
        // A marker can be held and yet lie outside the plotted range; its line must then be off.
        expect(lines[k]->Active == (held[k]->shown && !held[k]->offPlot), n + " shown otherwise than held");
        expect(tools[k]->Enabled == held[k]->toolEnabled, n + "'s drag tool otherwise than held");
        if (lines[k]->Active) {
            // The doubles are compared exactly. The line must be given the held value itself, not
            // one worked back from pixels.
            expect(lines[k]->Position == held[k]->position, n + " drawn off its held position");
            if (held[k]->row > 0)
                expect(held[k]->position == rowXc(ev, held[k]->row), n + " not on its row's x");
        }
    }
    expect(m().CurvedbaselineLineSeries->Active == v.curveShown, "the curve preview otherwise than held");
    expect(m().curvedbaselinedraggLineSeries->Active == v.curveShown, "the handles otherwise than held");
    expect(m().CurvedbaselineDataPointDragTool->Enabled == v.handleToolEnabled, "the handle tool otherwise than held");
    expect(m().SetBaselinebutton->isVisible() == v.baselineSetEscShown, "Set/Esc otherwise than held");
    expect(m().Baselinebutton->isVisible() == !v.baselineSetEscShown, "Baseline otherwise than held");
    expect(m().SetTextoutbutton->isVisible() == v.textOutSetEscShown, "Text Out's Set/Esc otherwise than held");
    expect(w->chooser->isVisible() == v.chooserShown, "the chooser otherwise than held");
    // The answer is 0 for no marker, 1 or 2. With 0 the reference below falls on marker 1, which
    // does no harm because `readout` is then false.
    const int placing = m().workflow.markerBeingPlaced();
    const WorkflowView::Marker& p = placing == 2 ? v.marker2 : v.marker1;
    const bool readout = placing != 0 && p.shown;
    expect(m().markerReadoutBox->Active == readout, "the readout otherwise than held");
    if (readout)
        expect(m().markerReadoutBox->text == markerReadout(ev, m().workflow.markerRow(p)),
               "the readout names another row than the marker gives");
    expect(m().resultlabel->text().toStdString() == v.message, "the message line otherwise than held");
    checkOtherWindows(expect);
    if (why.str().empty()) return;
    // The flag is set first, since QFAIL returns to the event loop, which learns of the failure
    // only from it.
    failed = true;
    std::string steps;
    // The steps end with the latest note: after event 57 they are the events 18 to 57. If the last
    // step found its button hidden, it left no note, and the final line belongs to an earlier one.
    for (const auto& e : trail) steps += "\n  " + e;
    QFAIL(qPrintable(QString::fromStdString(why.str() + " after event " + std::to_string(events) + ":" + steps)));
}

QTEST_MAIN(TestRandomWindow)
#include "test_randomwindow.moc"
