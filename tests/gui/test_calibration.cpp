// Calibration end to end: the example standards evaluated in the real window by keys and
// saved, built into a calibration by `calorvex calibrate` and by the calibration window,
// and the unknown's calibrated enthalpy and melting temperature read in the window and
// through the report; and a heat-flow run whose area reads in J/g throughout.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/commandline.h"
#include "core/io/calibrationfile.h"
#include "core/io/json.h"
#include "core/model/state.h"
#include "core/workflow/unsaved.h"
#include "gui/calibrationform.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

const QString kCalibrationExamples = EXAMPLES_DIR "/calibration";

// Times of each example run: the melting starts, peaks, and is back on the baseline by
// about 410 s; the baseline and the area span 300..445 s, the onset's tangent the edge.
struct Example {
    const char* file;
    const char* edgeFrom;
    const char* edgeTo;
};
const Example kIndium{"cal_indium.dat", "347", "353"};
const Example kTin{"cal_tin.dat", "350", "364"};
const Example kZinc{"cal_zinc.dat", "336", "363"};
const Example kUnknown{"cal_unknown.dat", "338", "359"};

int run(std::vector<std::string> args, std::string* output = nullptr)
{
    std::vector<const char*> argv{"calorvex"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = runCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    if (output) *output = out.str();
    if (code != 0) qWarning("%s", err.str().c_str());
    return code;
}

}  // namespace

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void standardsCalibrateTheUnknown();
    void heatFlowAreaReadsInJoulePerGram();
    void pointsTableScalesWithTheMainWindow_data();
    void pointsTableScalesWithTheMainWindow();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }
    chart::TChart* chart() { return m().Chart1; }
    std::string path(const std::string& name) const { return (dir->path() + "/").toStdString() + name; }

    // A marker placed by its typed time: the field, Enter to move it there, Enter to drop it.
    void type(const QString& value)
    {
        for (const QChar c : value) {
            QWidget* target = m().markerValueField->isVisible() ? static_cast<QWidget*>(m().markerValueField)
                                                                 : static_cast<QWidget*>(chart());
            QTest::keyClick(target, c.toLatin1());
        }
        QTest::keyClick(m().markerValueField, Qt::Key_Return);
        QTest::keyClick(chart(), Qt::Key_Return);
    }

    // Loads the run, sets a straight baseline under its peak, subtracts it and evaluates
    // the area and the onset; saves it into the scratch folder when asked.
    void evaluate(const std::string& file, const char* edgeFrom, const char* edgeTo, bool save)
    {
        QVERIFY(m().LOADFILES(QFileInfo(QString::fromStdString(file)).fileName().toStdString(), file));
        m().Baselinebutton->click();
        QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
        type("300");
        type("445");
        m().SetBaselinebutton->click();
        m().Diferencebutton->click();
        QVERIFY(ev.BASELINEB);
        m().Areabutton->click();
        type("300");
        type("445");
        m().onsetbutton->click();
        type(edgeFrom);
        type(edgeTo);
        QVERIFY(w->platform.messages.empty());
        if (!save) return;
        w->platform.directoryAnswers.push_back(dir->path().toStdString());
        m().Savebutton->click();
        QVERIFY(!evaluationUnsaved(ev));
    }
    void evaluate(const Example& e, bool save = true)
    {
        evaluate((kCalibrationExamples + "/" + e.file).toStdString(), e.edgeFrom, e.edgeTo, save);
    }
    std::string savedOf(const Example& e) const
    {
        std::string name = e.file;
        name.back() = '$';
        return path(name);
    }
};

void TestCalibration::init()
{
    dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", (dir->path() + "/data").toUtf8());
    w = std::make_unique<Windows>(dir->path().toStdString());
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

void TestCalibration::cleanup()
{
    w.reset();
    dir.reset();
}

// The model behind the examples: the unknown melts at 350 °C with 85 J/g.
void TestCalibration::standardsCalibrateTheUnknown()
{
    if (!QFile::exists(kCalibrationExamples + "/" + kIndium.file)) QSKIP("no calibration examples");
    for (const Example& e : {kIndium, kTin, kZinc}) {
        evaluate(e);
        QVERIFY(QFile::exists(QString::fromStdString(savedOf(e))));
    }

    // The command line builds it into the data folder under its name.
    std::string printed;
    QCOMPARE(run({"calibrate", "lab", savedOf(kIndium), savedOf(kTin), savedOf(kZinc)}, &printed), 0);
    QVERIFY2(printed.find("temperature correction (line)") != std::string::npos, printed.c_str());
    const std::string file = path("data/calorvex/calibrations/lab.json");
    const CalibrationRead built = readCalibration(file);
    QVERIFY2(built.calibration.has_value(), built.error.c_str());
    QCOMPARE(built.calibration->points.size(), std::size_t{3});
    QCOMPARE(built.calibration->points[1].standard, std::string("tin"));
    QVERIFY(std::fabs(built.calibration->heatingRate() - 10) < 0.05);

    // The window builds the same from the same files, each metal taken from its
    // identification line.
    TCalibrationForm& form = *m().calibrationForm;
    m().Calibrationbutton->click();
    QVERIFY(form.isVisible());
    form.addSavedEvaluations({savedOf(kIndium), savedOf(kTin), savedOf(kZinc)});
    QVERIFY(form.fits().has_value());
    QVERIFY(form.draft().points == built.calibration->points);
    QVERIFY(form.fits()->sensitivity.coefficients == built.fits->sensitivity.coefficients);
    form.nameEdit->setText("window");
    QVERIFY(form.saveDraft());
    QVERIFY(QFile::exists(QString::fromStdString(path("data/calorvex/calibrations/window.json"))));

    // Put in force: the memo names it, and the unknown's results carry their calibrated values.
    QVERIFY(form.loadCalibration(file));
    // CALORVEX_SCREENS=folder keeps pictures of the window and of the calibrated unknown,
    // and the standards' saved evaluations.
    const QString screens = qEnvironmentVariable("CALORVEX_SCREENS");
    if (!screens.isEmpty()) {
        form.grab().save(screens + "/calibration-window.png");
        for (const Example& e : {kIndium, kTin, kZinc}) {
            const QString saved = QString::fromStdString(savedOf(e));
            QFile::remove(screens + "/" + QFileInfo(saved).fileName());
            QFile::copy(saved, screens + "/" + QFileInfo(saved).fileName());
        }
    }
    form.usebutton->click();
    QVERIFY(m().Memo->toPlainText().contains("Calibration: lab of "));
    evaluate(kUnknown, false);
    QCOMPARE(ev.TEXTSP, 4);  // area, its calibrated group, onset, its calibrated group
    const TEXTSTYPE& enthalpy = ev.TEXTS[2];
    const TEXTSTYPE& melting = ev.TEXTS[4];
    QCOMPARE(enthalpy.HEAD[1], std::string("calibrated "));
    QCOMPARE(enthalpy.STR[1], std::string("calibrated with lab"));
    const double dH = std::stod(enthalpy.STR[2]);
    const double tm = std::stod(melting.STR[2]);
    qInfo("unknown: %.2f J/g (model -85), onset %.2f °C (model 350); area %s", dH, tm,
          ev.TEXTS[1].STR[3].c_str());
    QVERIFY2(std::fabs(dH + 85) < 0.85, enthalpy.STR[2].c_str());
    QVERIFY2(std::fabs(tm - 350) < 0.3, melting.STR[2].c_str());
    QCOMPARE(melting.STR[3], std::string());  // within the span and at the rate: no warning
    QVERIFY(m().resultlabel->text().contains(QString::fromStdString(" = " + melting.STR[2])));
    if (!screens.isEmpty()) {
        m().Textoutbutton->click();
        for (int k = 0; k < 20 && m().workflow.textOutRunning(); ++k) m().SetTextoutbutton->click();
        m().grab().save(screens + "/calibrated-unknown.png");
    }
    w->platform.directoryAnswers.push_back(dir->path().toStdString());
    m().Savebutton->click();

    // The report of the saved unknown with the calibration gives the same values.
    std::string json;
    QCOMPARE(run({"report", "--json", "--calibration", "lab", savedOf(kUnknown)}, &json), 0);
    std::string error;
    const auto rows = parseJson(json, error);
    QVERIFY2(rows.has_value(), error.c_str());
    const auto& list = *rows->array();
    QCOMPARE(list.size(), std::size_t{4});
    QCOMPARE(*list[0].member("kind")->string(), std::string("area"));
    QCOMPARE(*list[1].member("kind")->string(), std::string("calibrated"));
    const auto& area = (*list[0].member("captions")->array())[2];
    QCOMPARE(*area.member("calibrated_unit")->string(), std::string("J/g"));
    QVERIFY(std::fabs(*area.member("calibrated_value")->number() - dH) < 0.011);
    const auto& onset = (*list[2].member("captions")->array())[0];
    QVERIFY(std::fabs(*onset.member("calibrated_value")->number() - tm) < 0.011);
    QCOMPARE(*list[2].member("calibration")->string(), std::string("lab"));
    QCOMPARE(*list[2].member("calibration_warning")->string(), std::string());

    // None takes it out of force.
    form.nonebutton->click();
    QVERIFY(!m().workflow.calibration());
    QVERIFY(!m().Memo->toPlainText().contains("Calibration:"));
}

// An export whose signal is a heat flow in mW: imported, evaluated and saved, its area
// reads in J/g in the caption, the message line, the saved column line and the report.
void TestCalibration::heatFlowAreaReadsInJoulePerGram()
{
    {
        std::ofstream out(path("hf.csv"));
        out << "Sample mass: 5.0 mg\nTime (s);Temperature (°C);HeatFlow (mW)\n";
        for (int i = 0; i < 600; ++i) {
            const double t = i;
            const double peak = -2.0 * std::exp(-std::pow((t - 300) / 15, 2));
            out << t << ";" << 50 + t / 6 << ";" << -0.1 + peak << "\n";
        }
    }
    QCOMPARE(run({"import", "-o", dir->path().toStdString(), path("hf.csv")}), 0);
    QVERIFY(m().LOADFILES("hf.dat", path("hf.dat")));
    QCOMPARE(ev.DTUNIT, DtUnit::Milliwatt);
    QCOMPARE(ev.CHARTVIEW.dTTitle, std::string("dT  [mW]"));
    m().Baselinebutton->click();
    QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
    type("200");
    type("400");
    m().SetBaselinebutton->click();
    m().Diferencebutton->click();
    QCOMPARE(ev.CHARTVIEW.dTTitle, std::string("dT/m  [mW/mg]"));
    m().Areabutton->click();
    type("200");
    type("400");
    // -2 mW · 15 s · √π over 5 mg = -10.63 J/g.
    QCOMPARE(ev.TEXTS[1].STR[3], std::string("-10.63J/g"));
    QVERIFY(m().resultlabel->text().contains("int dT/m=-10.63J/g"));
    w->platform.directoryAnswers.push_back(dir->path().toStdString());
    m().Savebutton->click();
    std::ifstream saved(path("hf.da$"));
    std::string line;
    for (int i = 0; i < 8; ++i) std::getline(saved, line);
    QCOMPARE(line, std::string("time [s] dt [mW]    temp.sample [C]  temp.ref [C]"));
    std::string csv;
    QCOMPARE(run({"report", path("hf.da$")}, &csv), 0);
    QVERIFY2(csv.find(",area,-10.63J/g,-10.63,J/g,") != std::string::npos, csv.c_str());
}

void TestCalibration::pointsTableScalesWithTheMainWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("3000 x 2000") << QSize(3000, 2000);
    QTest::newRow("x0.67") << QSize(798, 539);
}

// The calibration window's table at any size of the main window: its rows as high as
// their font, its columns as wide as their headers and cells, a standard's choice box
// within its column.
void TestCalibration::pointsTableScalesWithTheMainWindow()
{
    QFETCH(QSize, size);
    Calibration lab;
    lab.name = "lab";
    lab.points = {{"indium", 156.5985, 28.62, 157.1, -2.862, 157.4, 10, "cal_indium.da$"},
                  {"tin", 231.928, 60.21, 233.2, -6.48, 233.5, 10, "cal_tin.da$"}};
    const std::string file = path("lab.json");
    QCOMPARE(writeCalibration(file, lab, *fitCalibration(lab).fits, false), std::string());
    TCalibrationForm& form = *m().calibrationForm;
    m().Calibrationbutton->click();
    QVERIFY(form.loadCalibration(file));
    m().resize(size);
    QTRY_COMPARE(m().size(), size);
    const double f = m().layoutFactor();
    QTRY_COMPARE(form.size(), QSize(qRound(TCalibrationForm::kDesign.width() * f), qRound(TCalibrationForm::kDesign.height() * f)));
    QCOMPARE(textCutByTable(*form.pointsTable), QString());
    for (int r = 0; r < form.pointsTable->rowCount(); ++r)
        QVERIFY(form.pointsTable->columnWidth(0) >= form.pointsTable->cellWidget(r, 0)->sizeHint().width());
}

QTEST_MAIN(TestCalibration)
#include "test_calibration.moc"
