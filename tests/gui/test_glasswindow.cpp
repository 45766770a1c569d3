// The Tg tool, the sigmoidal baseline, the split and the fraction reached, driven through
// the main window's buttons, the chooser, marker drags and keys on the polymer and the
// overlapping-peaks examples: what the window shows is what the workflow decided, and
// their long messages fit the message line.
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/analysis/calibration.h"
#include "core/io/measfile.h"
#include "core/model/run.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/calibrated.h"
#include "core/workflow/messages.h"
#include "gui/partialform.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

enum class Message { SigmoidNoPeak, CalibratedTg, LongPath };

// A calibration of one indium point measured where it belongs, at 10 K/min: no
// correction, K = 10 mW/°C, and every polymer result outside its span, so warned about.
ActiveCalibration oneIndiumPoint()
{
    ActiveCalibration a;
    a.calibration.name = "one indium point";
    a.calibration.points = {{"indium", 156.5985, 28.62, 156.5985, -2.862, 156.5985, 10, ""}};
    a.fits = *fitCalibration(a.calibration).fits;
    return a;
}

}  // namespace

class TestGlassWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tgThroughItsButtonStoresCaptionsAndLines();
    void aCalibrationAddsTheStepsHeatCapacityAndTheTemperaturesOnIts90();
    void upAndDownChangeTheStretches();
    void tgOnALevelStretchIsRefusedByAMessageBox();
    void sigmoidalBaselineFromTheChooser();
    void splitAtTheValleyByTheEnterKey();
    void fractionReachedWindowAndItsCsv();
    void fractionReachedFollowsTheEvaluation();
    void everyMessageFitsTheMessageLine_data();
    void everyMessageFitsTheMessageLine();

private:
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    QString line() { return m().resultlabel->text(); }

    // Loads an example as a load takes it, and shows it.
    void load(const char* name)
    {
        Run run;
        QCOMPARE(readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run), ReadResult::Read);
        m().workflow.runLoaded(run);
        ev.FILENAME = name;   // as the load window names it
        m().render();
    }
    // The row whose reference temperature is nearest `temp`.
    static int32_t rowAtRef(double temp)
    {
        int32_t best = 1;
        for (int32_t r = 1; r <= ev.DATANUM1; ++r)
            if (std::fabs(ev.TEMP2[r] - temp) < std::fabs(ev.TEMP2[best] - temp)) best = r;
        return best;
    }
    void dropMarker(chart::ConstantLine* marker, double refTemp)
    {
        dropMarkerOnRow(m().Chart1, marker, rowAtRef(refTemp));
    }
    // The polymer's melting: a sigmoidal baseline and the area over 145 to 190 °C.
    void areaOverTheMelting()
    {
        baseline(w->chooser->SigmoidalBaselinebutton, 145, 190);
        m().Areabutton->click();
        dropMarker(m().marker1ConstantLine, 145);
        dropMarker(m().marker2ConstantLine, 190);
    }
    // A baseline of `kind` through the chooser from `from` to `to` °C (reference), and Set.
    void baseline(TColorButton* kind, double from, double to, bool set = true)
    {
        m().Baselinebutton->click();
        QTRY_VERIFY(w->chooser->isVisible());
        kind->click();
        dropMarker(m().marker1ConstantLine, from);
        dropMarker(m().marker2ConstantLine, to);
        if (set) m().SetBaselinebutton->click();
    }
};

void TestGlassWindow::init()
{
    w = std::make_unique<Windows>("/tmp");
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

// Destroying the old windows here matters: the assignment in init() would otherwise free them only
// after the new set had been built, and two sets would exist side by side.
void TestGlassWindow::cleanup() { w.reset(); }

void TestGlassWindow::tgThroughItsButtonStoresCaptionsAndLines()
{
    load("polymer.dat");
    baseline(w->chooser->StraightBaselinebutton, 50, 140);
    QVERIFY(!ev.NOBASELINESET);
    m().Glassbutton->click();
    QCOMPARE(line().toStdString(), std::string(msg::kLowerGlassPrompt));
    QVERIFY(m().marker1ConstantLine->Active);
    dropMarker(m().marker1ConstantLine, 80);
    QCOMPARE(line().toStdString(), std::string(msg::kUpperGlassPrompt));
    dropMarker(m().marker2ConstantLine, 130);
    QVERIFY(w->platform.messages.empty());
    QCOMPARE(ev.TEXTSP, 1);
    QCOMPARE(ev.TEXTS[1].HEAD[1], std::string("Tg onset="));
    // The model's 105 °C, late by the cell's lag.
    QVERIFY(std::fabs(std::stod(ev.TEXTS[1].STR[2]) - 105.85) < 0.1);
    QVERIFY(line().startsWith("Tg onset="));
    QVERIFY(line().endsWith("°C/mg "));
    QVERIFY2(std::fabs(std::stod(ev.TEXTS[1].STR[4]) + 0.0050) < 0.0002, qPrintable(line()));
    // The tangent, L1 and L2, each drawn as 499 dots, and the bracket's two ticks.
    QCOMPARE(ev.LINESP, 3);
    QCOMPARE(m().onsetLineSeries->Count(), 3 * 499);
    QCOMPARE(m().markersLineSeries->Count(), 2);
    QVERIFY(!m().marker1ConstantLine->Active && !m().marker2ConstantLine->Active);

    // Text Out walks through the group's four captions.
    m().Textoutbutton->click();
    for (int k = 0; k < 4; ++k) m().SetTextoutbutton->click();
    QVERIFY(!m().SetTextoutbutton->isVisible());
    QVERIFY(!m().workflow.textOutRunning());
    QCOMPARE(m().Text2LineSeries->Count(), 4);
    if (const char* shots = std::getenv("CALORVEX_GLASS_SHOTS")) m().grab().save(QString(shots) + "/tg.png");

    // Back through the captions placed (each undo puts Text Out back where it stood) to
    // the glass transition itself.
    for (int k = 0; k < 12 && ev.TEXTSP > 0; ++k) QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line(), QString("Undone: glass transition"));
    QCOMPARE(ev.TEXTSP, 0);
    QCOMPARE(m().onsetLineSeries->Count(), 0);
}

// A calibration in force: the line gives each temperature on ITS-90 after the measured
// one, and Text Out walks through the Tg group, its Δcp group and its ITS-90 group.
void TestGlassWindow::aCalibrationAddsTheStepsHeatCapacityAndTheTemperaturesOnIts90()
{
    ActiveCalibration a;
    a.calibration.name = "lab";
    // Indium read 0.5 °C high at 10 K/min: T = T measured - 0.5.
    a.calibration.points = {{"indium", 156.5985, 28.62, 157.0985, -2.862, 157.5, 10, ""}};
    a.fits = *fitCalibration(a.calibration).fits;
    m().workflow.setCalibration(a);
    load("polymer.dat");
    baseline(w->chooser->StraightBaselinebutton, 50, 140);
    m().Glassbutton->click();
    dropMarker(m().marker1ConstantLine, 80);
    dropMarker(m().marker2ConstantLine, 130);
    QVERIFY(w->platform.messages.empty());
    QCOMPARE(ev.TEXTSP, 3);
    const TEXTSTYPE& tg = ev.TEXTS[1];
    const TEXTSTYPE& its90 = ev.TEXTS[3];
    for (int k = 1; k <= 3; ++k) {
        QVERIFY2(std::fabs(std::stod(its90.STR[k]) - (std::stod(tg.STR[k]) - 0.5)) < 0.0051,
                 its90.STR[k].c_str());
        QVERIFY2(line().contains(QString::fromStdString(tg.HEAD[k] + tg.STR[k] + " = " + its90.STR[k])),
                 qPrintable(line()));
    }
    QVERIFY2(line().contains(" J/(g·K)"), qPrintable(line()));
    // One standard spans no range: the Δcp group warns that 105 °C lies outside it.
    QVERIFY(!ev.TEXTS[2].STR[3].empty());

    m().Textoutbutton->click();
    for (int k = 0; k < 4 + 3 + 3; ++k) m().SetTextoutbutton->click();
    QVERIFY(!m().workflow.textOutRunning());
    QCOMPARE(m().Text2LineSeries->Count(), 10);
}

void TestGlassWindow::upAndDownChangeTheStretches()
{
    load("polymer.dat");
    baseline(w->chooser->StraightBaselinebutton, 50, 140);
    m().Glassbutton->click();
    QTest::keyClick(m().Chart1, Qt::Key_Up);
    QTest::keyClick(m().Chart1, Qt::Key_Up);
    QCOMPARE(ev.GLASSBEFORE, 22);
    dropMarker(m().marker1ConstantLine, 80);
    QTest::keyClick(m().Chart1, Qt::Key_Down);
    QCOMPARE(ev.GLASSAFTER, 19);
    QCOMPARE(line().toStdString(), msg::glassStretches(22, 19));
    dropMarker(m().marker2ConstantLine, 130);
    QCOMPARE(ev.TEXTSP, 1);
}

void TestGlassWindow::tgOnALevelStretchIsRefusedByAMessageBox()
{
    load("polymer.dat");
    baseline(w->chooser->StraightBaselinebutton, 50, 190);
    m().Glassbutton->click();
    dropMarker(m().marker1ConstantLine, 55);
    dropMarker(m().marker2ConstantLine, 90);
    QCOMPARE(w->platform.messages, std::vector<std::string>{msg::kGlassNoStep});
    QCOMPARE(ev.TEXTSP, 0);
    QCOMPARE(ev.LINESP, 0);
    QVERIFY(!m().marker1ConstantLine->Active);
}

void TestGlassWindow::sigmoidalBaselineFromTheChooser()
{
    load("polymer.dat");
    QVERIFY(w->chooser->SigmoidalBaselinebutton->isVisibleTo(w->chooser.get()));
    m().Baselinebutton->click();
    QTRY_VERIFY(w->chooser->isVisible());
    if (const char* shots = std::getenv("CALORVEX_GLASS_SHOTS"))
        w->chooser->grab().save(QString(shots) + "/chooser.png");
    w->chooser->SigmoidalBaselinebutton->click();
    QVERIFY(!w->chooser->isVisible());
    QVERIFY(ev.step.SIGMOIDBASELINEB());
    dropMarker(m().marker1ConstantLine, 145);
    dropMarker(m().marker2ConstantLine, 190);
    QCOMPARE(line().toStdString(), std::string(msg::kPressSet));
    m().SetBaselinebutton->click();
    QVERIFY(!ev.NOBASELINESET);
    m().Areabutton->click();
    dropMarker(m().marker1ConstantLine, 145);
    dropMarker(m().marker2ConstantLine, 190);
    // The model's -4.0 °C·s/mg, within 1 %.
    QVERIFY(std::fabs(std::stod(ev.TEXTS[1].STR[3]) + 4.0) < 0.04);
}

void TestGlassWindow::splitAtTheValleyByTheEnterKey()
{
    load("overlapping_peaks.dat");
    m().Filterbutton->click();
    baseline(w->chooser->StraightBaselinebutton, 126.7, 193.3);
    m().Splitbutton->click();
    QCOMPARE(line().toStdString(), std::string(msg::kNoAreaToSplit));
    m().Areabutton->click();
    dropMarker(m().marker1ConstantLine, 126.7);
    dropMarker(m().marker2ConstantLine, 193.3);
    QCOMPARE(ev.TEXTSP, 1);
    m().Splitbutton->click();
    QCOMPARE(line().toStdString(), std::string(msg::kSplitPrompt));
    QVERIFY(m().marker1ConstantLine->Active);
    QTest::keyClick(m().Chart1, Qt::Key_Return);
    QCOMPARE(ev.TEXTSP, 3);
    QCOMPARE(ev.MARKERSP, 6);
    QVERIFY(std::fabs(std::stod(ev.TEXTS[2].STR[3]) + 3.0) < 0.09);
    QVERIFY(std::fabs(std::stod(ev.TEXTS[3].STR[3]) + 2.0) < 0.06);
    QVERIFY(line().contains("| From "));
}

void TestGlassWindow::fractionReachedWindowAndItsCsv()
{
    load("polymer.dat");
    m().Partialbutton->click();
    QCOMPARE(line().toStdString(), std::string(msg::kNoPartialArea));
    areaOverTheMelting();
    m().Partialbutton->click();
    QVERIFY(m().partialForm);
    QTRY_VERIFY(m().partialForm->isVisible());
    QCOMPARE(m().partialForm->alphaLineSeries->Count(), ev.AREAROW2 - ev.AREAROW1 + 1);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "calorvex_glasswindow";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    w->platform.directoryAnswers.push_back(dir.string());
    m().partialForm->SaveCsvbutton->click();
    const std::filesystem::path csv = dir / "polymer_alpha.csv";
    QVERIFY2(std::filesystem::exists(csv), qPrintable(line()));
    QCOMPARE(line().toStdString(), msg::partialSaved(csv.string()));
    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    QCOMPARE(header, std::string("temperature,time,alpha\r"));

    // The window and the evaluated chart, for a look.
    if (const char* shots = std::getenv("CALORVEX_GLASS_SHOTS")) {
        m().grab().save(QString(shots) + "/main.png");
        m().partialForm->grab().save(QString(shots) + "/partial.png");
    }
    std::filesystem::remove_all(dir);
}

// The window of the fraction reached shows the last area as it stands: undo takes it away,
// redo and a new area bring it back, a new load leaves none; Save CSV only with an area.
void TestGlassWindow::fractionReachedFollowsTheEvaluation()
{
    load("polymer.dat");
    areaOverTheMelting();
    m().Partialbutton->click();
    QTRY_VERIFY(m().partialForm && m().partialForm->isVisible());
    TpartialForm& form = *m().partialForm;
    const auto showsArea = [&](int32_t first, int32_t last) {
        return form.alphaLineSeries->Count() == last - first + 1 && form.SaveCsvbutton->isEnabled() &&
               form.infolabel->text().toStdString() == msg::partialTitle("polymer.dat", first, last);
    };
    const auto showsNone = [&] {
        return form.alphaLineSeries->Count() == 0 && !form.SaveCsvbutton->isEnabled() &&
               form.infolabel->text() == QString(msg::kNoPartialArea);
    };
    const int32_t first = ev.AREAROW1, last = ev.AREAROW2;
    QVERIFY(showsArea(first, last));

    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ev.AREAROW1, 0);
    QVERIFY(showsNone());
    QTest::keyClick(&m(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(showsArea(first, last));

    // A narrower area over the same peak: the window takes its rows.
    m().Areabutton->click();
    dropMarker(m().marker1ConstantLine, 150);
    dropMarker(m().marker2ConstantLine, 185);
    QVERIFY(ev.AREAROW2 - ev.AREAROW1 < last - first);
    QVERIFY(showsArea(ev.AREAROW1, ev.AREAROW2));

    load("polymer.dat");
    QVERIFY(showsNone());
}

// Every message fits the message line, at the design size and scaled down and up: the
// sigmoidal baseline's and a calibrated Tg's, and a longer one still. The line stands
// between the memo and the chart, left of Set, Esc and Baseline; each shown line is within
// its width; the text is shown whole, or cut with "…" and then whole in the tooltip.
void TestGlassWindow::everyMessageFitsTheMessageLine_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QSize>("size");
    const struct {
        const char* name;
        QSize size;
    } sizes[] = {{"design", {1191, 804}}, {"x0.67", {798, 539}}, {"x2.5", {2978, 2010}}};
    for (const auto& s : sizes) {
        const QByteArray n(s.name);
        QTest::newRow("sigmoid, no peak, " + n) << Message::SigmoidNoPeak << s.size;
        QTest::newRow("calibrated Tg, " + n) << Message::CalibratedTg << s.size;
        QTest::newRow("long path, " + n) << Message::LongPath << s.size;
    }
}

void TestGlassWindow::everyMessageFitsTheMessageLine()
{
    QFETCH(Message, message);
    QFETCH(QSize, size);
    m().resize(size);
    QTRY_COMPARE(m().size(), size);
    load("polymer.dat");
    std::string expected;
    switch (message) {
    case Message::SigmoidNoPeak:
        // Across the glass step the curve lies as much above the straight line as below it.
        baseline(w->chooser->SigmoidalBaselinebutton, 80, 130, false);
        expected = msg::kSigmoidNoPeak;
        QVERIFY(m().SetBaselinebutton->isVisible());
        break;
    case Message::CalibratedTg:
        baseline(w->chooser->StraightBaselinebutton, 50, 140);
        m().takeCalibration(oneIndiumPoint());
        m().Glassbutton->click();
        dropMarker(m().marker1ConstantLine, 80);
        dropMarker(m().marker2ConstantLine, 130);
        QCOMPARE(ev.TEXTSP, 3);  // the Tg group, its Δcp and its temperatures on ITS-90
        expected = m().workflow.view.message;
        QVERIFY2(expected.find("warning: ") != std::string::npos, expected.c_str());
        break;
    case Message::LongPath:
        expected = msg::notSaved("/home/someone/measurements/" + std::string(300, 'x') + "/polymer.da$",
                                 "No space left on device");
        m().RESULTOUT(expected);
        break;
    }
    TMessageLine* line = m().resultlabel;
    QCOMPARE(line->text(), QString::fromStdString(expected));

    // Where it stands: inside the window, clear of its neighbours.
    const QRect at = line->geometry();
    QVERIFY(m().rect().contains(at));
    for (QWidget* other : {static_cast<QWidget*>(m().SetBaselinebutton), static_cast<QWidget*>(m().EscBaselinebutton),
                           static_cast<QWidget*>(m().Baselinebutton), static_cast<QWidget*>(m().Memo),
                           static_cast<QWidget*>(m().Chart1)})
        QVERIFY2(!at.intersects(other->geometry()), qPrintable(other->objectName()));

    // What it shows: lines within its width and height, the whole text or its tooltip.
    const QFontMetrics fm(line->font());
    const QStringList& lines = line->shownLines();
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.size() * fm.lineSpacing() <= line->height());
    // (a line's trailing blank is where it was broken, and takes no room)
    for (const QString& l : lines) QVERIFY2(fm.horizontalAdvance(l.trimmed()) <= line->width(), qPrintable(l));
    if (message == Message::LongPath) {
        QVERIFY(line->elided());
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        QCOMPARE(line->toolTip().toStdString(), expected);
    } else {
        // These two fit whole in two lines at every size.
        QVERIFY2(!line->elided(), qPrintable(lines.join('|')));
        QCOMPARE(lines.join("").toStdString(), expected);
        QCOMPARE(line->toolTip(), QString());
    }
    if (const char* shots = std::getenv("CALORVEX_MESSAGE_SHOTS"))
        m().grab().save(QString("%1/message-%2-%3.png").arg(shots).arg(int(message)).arg(size.width()));
}

QTEST_MAIN(TestGlassWindow)
#include "test_glasswindow.moc"
