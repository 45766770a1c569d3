// Purity, crystallinity and the OIT driven through the main window's buttons, the method
// dialog (answered by the test platform) and marker drags on the examples: the figures
// the core finds, one undo step each, Save and Draw keeping the captions, the van 't Hoff
// window, and every refusal in a message box with nothing stored.
#include <QLabel>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <string>

#include "chart/chartwidget.h"
#include "core/analysis/calibration.h"
#include "core/analysis/crystallinity.h"
#include "core/io/measfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/calibrated.h"
#include "core/workflow/messages.h"
#include "gui/methoddialog.h"
#include "gui/vanthoffform.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

const std::string kMolarMass = "Molar mass (g/mol)";
const std::string kSwitch = "Gas switch (s)";
const std::string kReference = "\xce\x94H100 (J/g)";
const std::string kFraction = "Polymer mass fraction w";
const std::string kCold = "Cold crystallisation";

// The first row whose sample temperature reaches `temp`.
int32_t rowAtSample(double temp)
{
    int32_t r = 1;
    while (r < ev.DATANUM1 && ev.TEMP1[r] < temp) ++r;
    return r;
}

int32_t rowAtTime(double t)
{
    int32_t r = 1;
    while (r < ev.DATANUM1 && ev.T1[r] < t) ++r;
    return r;
}

// The caption texts of every group, for comparing an evaluation with its saved file.
std::vector<std::string> captionTexts()
{
    std::vector<std::string> out;
    for (int32_t g = 1; g <= ev.TEXTSP; ++g)
        for (int k = 1; k <= 4; ++k) out.push_back(ev.TEXTS[g].HEAD[k] + ev.TEXTS[g].STR[k]);
    return out;
}

}  // namespace

class TestMethodWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void purityOfTheMeltingExampleWithItsPlot();
    void puritySavedAndDrawnKeepsItsCaptions();
    void crystallinityOfAMeltingAgainstAPolymer_data();
    void crystallinityOfAMeltingAgainstAPolymer();
    void oitWithTheSwitchTypedOrMarked_data();
    void oitWithTheSwitchTypedOrMarked();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();

private:
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    TestPlatform& platform() { return w->platform; }
    QString line() { return m().controls().resultlabel->text(); }

    void load(const char* name)
    {
        Run run;
        QCOMPARE(readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run), ReadResult::Read);
        m().workflow.runLoaded(run);
        ev.FILENAME = name;
        m().render();
    }
    void drop(chart::ConstantLine* marker, int32_t row) { dropMarkerOnRow(m().controls().Chart1, marker, row); }
    // The marker being placed put on `row` by the arrow keys and taken by Enter: a drop is
    // only as exact as a pixel, and these runs have two or three rows to a pixel.
    void put(int32_t row)
    {
        Workflow& wf = m().workflow;
        const WorkflowView::Marker& mk = wf.markerBeingPlaced() == 2 ? wf.view.marker2 : wf.view.marker1;
        QVERIFY(wf.markerBeingPlaced() != 0);
        wf.markerKeyStep(row - wf.markerRow(mk));
        QCOMPARE(wf.markerRow(mk), row);
        wf.markerEnterKey();
        m().render();
    }
    // A straight baseline from row `from` to `to`, Set.
    void baseline(int32_t from, int32_t to)
    {
        m().controls().Baselinebutton->click();
        QTRY_VERIFY(w->chooser->isVisible());
        w->chooser->StraightBaselinebutton->click();
        put(from);
        put(to);
        m().controls().SetBaselinebutton->click();
    }
    void area(int32_t from, int32_t to)
    {
        m().controls().Areabutton->click();
        put(from);
        put(to);
    }
    // The purity example as the core's example test evaluates it: the baseline from 126 to
    // 137 °C and the area from 130 to 136 °C (sample temperatures).
    void meltingArea()
    {
        load("purity_melting.dat");
        baseline(rowAtSample(126), rowAtSample(137));
        area(rowAtSample(130), rowAtSample(136));
        QCOMPARE(ev.TEXTSP, 1);
    }
    void purity(const std::string& molarMass)
    {
        platform().methodAnswers.push_back({{kMolarMass, molarMass}});
        m().controls().Puritybutton->click();
    }
};

void TestMethodWindow::init()
{
    w = std::make_unique<Windows>("/tmp");
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

void TestMethodWindow::cleanup() { w.reset(); }

void TestMethodWindow::purityOfTheMeltingExampleWithItsPlot()
{
    meltingArea();
    const auto before = std::make_unique<SharedState>(ev);
    purity("179.2");
    QVERIFY2(platform().messages.empty(), platform().messages.empty() ? "" : platform().messages[0].c_str());
    // No calibration in force: R0 is asked, 0 by default, with its note.
    QCOMPARE(platform().methodQuestions.size(), size_t(1));
    const MethodQuestion& q = platform().methodQuestions[0];
    QCOMPARE(q.fields.size(), size_t(2));
    QCOMPARE(q.fields[1].value, std::string("0"));
    QVERIFY(!q.fields[1].note.empty());

    QCOMPARE(ev.TEXTSP, 2);
    const Result& r = ev.results.back();
    QCOMPARE(r.kind, ResultKind::Purity);
    QVERIFY2(std::fabs((100 - r.value) - 0.507) < 0.0005, qPrintable(QString::number(100 - r.value, 'f', 6)));
    QVERIFY2(std::fabs(r.temperatures[0] - 134.529) < 0.0005, qPrintable(QString::number(r.temperatures[0], 'f', 6)));
    QCOMPARE(ev.TEXTS[2].HEAD[1], std::string("purity="));
    QCOMPARE(ev.TEXTS[2].HEAD[2], std::string("T0="));
    QCOMPARE(ev.TEXTS[2].HEAD[3], std::string("c="));

    // The plot: the fitted rows are those the core fitted, the line starts at T0.
    QVERIFY(m().vantHoffForm && m().vantHoffForm->isVisible());
    const VantHoffPlot& plot = m().vantHoffForm->plot();
    const PurityOutcome& p = m().workflow.purity();
    size_t fitted = 0;
    for (const VantHoffPoint& v : p.points) fitted += v.fitted;
    QVERIFY(fitted >= 5);
    QCOMPARE(plot.fitX.size(), fitted);
    QCOMPARE(plot.lineY[0], p.t0);
    QVERIFY(plot.lineY[1] < plot.lineY[0]);  // T falls as 1/F grows
    QVERIFY(m().vantHoffForm->CaptionLabel->text().contains("T0 134.529"));
    auto* fittedSeries = static_cast<chart::LineSeries*>(m().vantHoffForm->VantHoffChart->seriesAt(1));
    QCOMPARE(static_cast<size_t>(fittedSeries->Count()), fitted);
    if (const char* shots = std::getenv("CALORVEX_METHOD_SHOTS")) {
        m().grab().save(QString(shots) + "/main.png");
        m().vantHoffForm->grab().save(QString(shots) + "/vanthoff.png");
    }

    // Text Out walks through the purity's three captions after the area's.
    m().controls().Textoutbutton->click();
    int placed = 0;
    while (m().workflow.textOutRunning() && placed < 10) {
        m().controls().SetTextoutbutton->click();
        ++placed;
    }
    QVERIFY(!m().workflow.textOutRunning());
    for (int k = 1; k <= 3; ++k) QVERIFY(ev.TEXTS[2].B[k]);
    // Undo back past the captions: the purity is one step, and the state is the one before.
    for (int k = 0; k < 20 && ev.TEXTSP == 2; ++k) QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line(), QString("Undone: purity"));
    QVERIFY(static_cast<EvaluationState&>(ev) == static_cast<const EvaluationState&>(*before));
    // The plot of the purity undone leaves with it.
    QVERIFY(!m().vantHoffForm->isVisible());
}

void TestMethodWindow::puritySavedAndDrawnKeepsItsCaptions()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    meltingArea();
    purity("179.2");
    QCOMPARE(ev.TEXTSP, 2);
    const std::vector<std::string> shown = captionTexts();
    platform().directoryAnswers.push_back(folder);
    m().controls().Savebutton->click();
    QVERIFY(platform().messages.empty());
    std::string saved;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".da$") saved = e.path().string();
    QVERIFY(!saved.empty());
    m().DRAWP(std::filesystem::path(saved).filename().string(), saved);
    QCOMPARE(ev.TEXTSP, 2);
    QCOMPARE(captionTexts(), shown);
    QCOMPARE(ev.results.back().kind, ResultKind::Purity);
}

// polymer.dat's melting over 145 to 190 °C (reference), against PE's ΔH100 and w 0.5:
// X = |ΔHm| / (w·ΔH100), ΔHm in J/g by the calibration in force (an indium point, K =
// 10 mW/°C) or the area as measured, which the caption then says.
void TestMethodWindow::crystallinityOfAMeltingAgainstAPolymer_data()
{
    QTest::addColumn<bool>("calibrated");
    QTest::newRow("not calibrated") << false;
    QTest::newRow("calibrated") << true;
}

void TestMethodWindow::crystallinityOfAMeltingAgainstAPolymer()
{
    QFETCH(bool, calibrated);
    ActiveCalibration a;
    a.calibration.name = "one indium point";
    a.calibration.points = {{"indium", 156.5985, 28.62, 156.5985, -2.862, 156.5985, 10, ""}};
    a.fits = *fitCalibration(a.calibration).fits;
    if (calibrated) m().workflow.setCalibration(a);
    load("polymer.dat");
    const auto rowAtRef = [](double t) {
        int32_t r = 1;
        while (r < ev.DATANUM1 && ev.TEMP2[r] < t) ++r;
        return r;
    };
    baseline(rowAtRef(145), rowAtRef(190));
    area(rowAtRef(145), rowAtRef(190));
    const int32_t groups = ev.TEXTSP;  // the area, and its calibrated group
    QCOMPARE(groups, calibrated ? 2 : 1);
    const AreaEnthalpy melting = areaEnthalpy(ev, ev.results.front(), calibrated ? &a.calibration : nullptr,
                                              calibrated ? &a.fits : nullptr);
    QCOMPARE(melting.calibrated, calibrated);
    platform().methodAnswers.push_back({{kReference, "PE"}, {kFraction, "0.5"}});
    m().controls().Crystallinitybutton->click();
    QVERIFY2(platform().messages.empty(), platform().messages.empty() ? "" : platform().messages[0].c_str());
    // One area: the melting is it, and no cold crystallisation is chosen.
    const MethodQuestion& q = platform().methodQuestions.at(0);
    QCOMPARE(q.fields[1].value, std::string("none"));
    if (const char* shots = std::getenv("CALORVEX_METHOD_SHOTS")) {
        TMethodDialog dialog(q, &m());
        dialog.adjustSize();
        dialog.grab().save(QString(shots) + "/crystallinity-dialog.png");
    }
    QCOMPARE(ev.TEXTSP, groups + 1);
    const Result& r = ev.results.back();
    QCOMPARE(r.kind, ResultKind::Crystallinity);
    QCOMPARE(r.notCalibrated, !calibrated);
    const double pe = findPolymer("PE")->enthalpy;
    QVERIFY2(std::fabs(r.value - 100 * std::fabs(melting.value) / (0.5 * pe)) < 1e-9, qPrintable(QString::number(r.value)));
    const TEXTSTYPE& group = ev.TEXTS[ev.TEXTSP];
    QCOMPARE(group.HEAD[1], std::string("crystallinity="));
    bool saysNotCalibrated = false;
    for (int k = 1; k <= 4; ++k) saysNotCalibrated |= group.STR[k].find("not calibrated") != std::string::npos;
    QCOMPARE(saysNotCalibrated, !calibrated);
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line(), QString("Undone: crystallinity"));
    QCOMPARE(ev.TEXTSP, groups);
}

// The example's switch at 300 s, typed or marked on its row, and the exotherm bracketed
// to the run's end: the induction time the core's example test finds (890 s in the
// model's header, 889 s on the noisy curve).
void TestMethodWindow::oitWithTheSwitchTypedOrMarked_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("typed") << true;
    QTest::newRow("marked") << false;
}

void TestMethodWindow::oitWithTheSwitchTypedOrMarked()
{
    QFETCH(bool, typed);
    load("oit_isothermal.dat");
    if (ev.XAXISPOINTER != 1) m().controls().Xaxisbutton->click();
    QCOMPARE(ev.XAXISPOINTER, 1);
    platform().methodAnswers.push_back({{kSwitch, typed ? "300" : ""}});
    m().controls().Oitbutton->click();
    if (!typed) {
        QCOMPARE(line().toStdString(), std::string(msg::kOitSwitchPrompt));
        put(rowAtTime(300));
    }
    QCOMPARE(line().toStdString(), std::string(msg::kLowerOitPrompt));
    QCOMPARE(m().workflow.view.marker1.row, rowAtTime(300));
    put(rowAtTime(300));  // marker 1 stays on the switch's row
    QCOMPARE(line().toStdString(), std::string(msg::kUpperOitPrompt));
    drop(m().controls().marker2ConstantLine, ev.DATANUM1);
    QVERIFY2(platform().messages.empty(), platform().messages.empty() ? "" : platform().messages[0].c_str());
    QCOMPARE(ev.TEXTSP, 1);
    const Result& r = ev.results.back();
    QCOMPARE(r.kind, ResultKind::OxidationInduction);
    QCOMPARE(r.time, 300.0);
    QVERIFY2(std::fabs(r.value - 889) < 2, qPrintable(QString::number(r.value)));
    QCOMPARE(ev.TEXTS[1].HEAD[1], std::string("OIT="));
    if (const char* shots = std::getenv("CALORVEX_METHOD_SHOTS"))
        m().grab().save(QString(shots) + "/oit-" + (typed ? "typed" : "marked") + ".png");
    QCOMPARE(ev.MARKERSP, 2);
    QCOMPARE(ev.LINESP, 2);
    QTest::keyClick(&m(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line(), QString("Undone: oxidation induction time"));
    QCOMPARE(ev.TEXTSP, 0);
    QCOMPARE(ev.MARKERSP, 0);
}

enum class Refused { MolarMassZero, NoAreaPurity, NoAreaCrystallinity, SwitchAfterExotherm, TemperatureAxis, SwitchNoNumber };

void TestMethodWindow::refusalsStoreNothing_data()
{
    QTest::addColumn<Refused>("why");
    QTest::addColumn<QString>("message");
    QTest::newRow("molar mass 0") << Refused::MolarMassZero << QString(msg::kPurityMolarMass);
    QTest::newRow("purity, no area") << Refused::NoAreaPurity << QString(msg::kPurityNoMelting);
    QTest::newRow("crystallinity, no area") << Refused::NoAreaCrystallinity << QString(msg::kCrystallinityNoMelting);
    QTest::newRow("switch after the exotherm") << Refused::SwitchAfterExotherm << QString(msg::kOitSwitchAfterExotherm);
    QTest::newRow("OIT on the temperature axis") << Refused::TemperatureAxis << QString(msg::kOitTimeAxis);
    QTest::newRow("switch not a number") << Refused::SwitchNoNumber << QString(msg::kOitNoSwitch);
}

void TestMethodWindow::refusalsStoreNothing()
{
    QFETCH(Refused, why);
    QFETCH(QString, message);
    const bool oit = why == Refused::SwitchAfterExotherm || why == Refused::TemperatureAxis || why == Refused::SwitchNoNumber;
    if (why == Refused::MolarMassZero) {
        meltingArea();
    } else if (oit) {
        load("oit_isothermal.dat");
        if ((ev.XAXISPOINTER == 1) == (why == Refused::TemperatureAxis)) m().controls().Xaxisbutton->click();
    } else {
        load("purity_melting.dat");
        baseline(rowAtSample(126), rowAtSample(137));
    }
    const auto before = std::make_unique<SharedState>(ev);
    const std::size_t undoBefore = m().workflow.undoDepth();
    switch (why) {
    case Refused::MolarMassZero: purity("0"); break;
    case Refused::NoAreaPurity: purity("179.2"); break;
    case Refused::NoAreaCrystallinity:
        platform().methodAnswers.push_back({{kReference, "PE"}});
        m().controls().Crystallinitybutton->click();
        break;
    case Refused::SwitchAfterExotherm:
        platform().methodAnswers.push_back({{kSwitch, "2000"}});
        m().controls().Oitbutton->click();
        drop(m().controls().marker1ConstantLine, rowAtTime(1000));
        drop(m().controls().marker2ConstantLine, ev.DATANUM1);
        break;
    case Refused::TemperatureAxis:
    case Refused::SwitchNoNumber:
        platform().methodAnswers.push_back({{kSwitch, "soon"}});
        m().controls().Oitbutton->click();
        break;
    }
    QCOMPARE(platform().messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(platform().messages[0]), message);
    // A refusal before the dialog asks nothing.
    const bool asked = why == Refused::MolarMassZero || why == Refused::SwitchAfterExotherm || why == Refused::SwitchNoNumber;
    QCOMPARE(platform().methodQuestions.size(), size_t(asked ? 1 : 0));
    QCOMPARE(ev.TEXTSP, before->TEXTSP);
    QCOMPARE(ev.MARKERSP, before->MARKERSP);
    QCOMPARE(ev.LINESP, before->LINESP);
    QCOMPARE(ev.results.size(), before->results.size());
    QCOMPARE(m().workflow.undoDepth(), undoBefore);
    QVERIFY(!m().workflow.resultPending());
    QVERIFY(!m().controls().marker1ConstantLine->Active && !m().controls().marker2ConstantLine->Active);
}

QTEST_MAIN(TestMethodWindow)
#include "test_methodwindow.moc"
