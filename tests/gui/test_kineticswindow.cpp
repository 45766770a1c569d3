// The isoconversional methods end to end through the real windows: the four flat-start
// reaction runs (E = 80 kJ/mol) each filtered, given a straight baseline and an Area over
// the whole run by keys, Temp at the peak by a typed time, saved; then added to the
// series window, where the method is chosen by keys and E(α) read from its plot, its
// table and its CSV, and from `calorvex kinetics` on the same files.
// With CALORVEX_ISO_SHOT set to a file name the series window is saved there as a PNG;
// with CALORVEX_ISO_SAVED set to a folder the four saved evaluations are copied there.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/chartwidget.h"
#include "cli/commandline.h"
#include "core/io/json.h"
#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "gui/seriesform.h"
#include "peakrow.h"
#include "testplatform.h"

namespace {

const char* const kRuns[] = {"flat_02Kmin.dat", "flat_05Kmin.dat", "flat_10Kmin.dat", "flat_20Kmin.dat"};

}  // namespace

class KineticsWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Windows> w;

    std::string path(const std::string& name) const
    {
        return (std::filesystem::path(dir.path().toStdString()) / name).string();
    }
    TmainForm& m() { return *w->main; }
    TSeriesForm& series() { return *m().SeriesForm; }

    // Marker to the first or the last row by its key, Enter to drop it there.
    void keyAndEnter(Qt::Key key)
    {
        QTest::keyClick(m().controls().Chart1, key);
        QTest::keyClick(m().controls().Chart1, Qt::Key_Return);
    }

    // Filter three times (the straight baseline's end rows are single rows of a noisy
    // curve), a straight baseline and the Area from the first row to the last, Temp on the
    // peak by its typed time, Save beside the measurement.
    void evaluate(const std::string& name)
    {
        Run run;
        QVERIFY(readMeasurement(path(name), run) == ReadResult::Read);
        QVERIFY(m().loadMeasurementNamed(name, path(name)));
        for (int i = 0; i < 3; ++i) QTest::mouseClick(m().controls().Filterbutton, Qt::LeftButton);
        QTest::mouseClick(m().controls().Baselinebutton, Qt::LeftButton);
        QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
        keyAndEnter(Qt::Key_Home);
        keyAndEnter(Qt::Key_End);
        QTest::mouseClick(m().controls().SetBaselinebutton, Qt::LeftButton);
        QTest::mouseClick(m().controls().Areabutton, Qt::LeftButton);
        keyAndEnter(Qt::Key_Home);
        keyAndEnter(Qt::Key_End);

        const int32_t peak = smoothedPeakRow(run);
        QVERIFY(peak > 0);
        QTest::mouseClick(m().controls().Tmaxbutton, Qt::LeftButton);
        const QString time = QString::number(run.time[static_cast<std::size_t>(peak - 1)], 'f', 1);
        QTest::keyClicks(m().controls().Chart1, time.left(1));
        QVERIFY(m().controls().markerValueField->isVisible());
        QTest::keyClicks(m().controls().markerValueField, time.mid(1));
        QTest::keyClick(m().controls().markerValueField, Qt::Key_Return);
        QTest::keyClick(m().controls().Chart1, Qt::Key_Return);

        w->platform.directoryAnswers.push_back(dir.path().toStdString());
        QTest::mouseClick(m().controls().Savebutton, Qt::LeftButton);
        QVERIFY(std::filesystem::exists(path(savedFileName(name))));
        if (const char* keep = std::getenv("CALORVEX_ISO_SAVED"))
            std::filesystem::copy_file(path(savedFileName(name)), std::filesystem::path(keep) / savedFileName(name),
                                       std::filesystem::copy_options::overwrite_existing);
        QVERIFY2(w->platform.messages.empty(), w->platform.messages.empty() ? "" : w->platform.messages.back().c_str());
    }

    // The model's E(α) of the method shown, and the table's, agree and lie within 3 % of
    // 80 kJ/mol over α = 0.2 .. 0.8 on all four runs.
    void checkEOfAlpha(IsoMethod method)
    {
        TSeriesForm& s = series();
        QCOMPARE(s.model.isoMethod, method);
        QCOMPARE(s.IsoMethodBox->currentText(), QString(isoMethodName(method)));
        QVERIFY2(s.model.iso.refusal.empty(), s.model.iso.refusal.c_str());
        QCOMPARE(s.model.iso.results.size(), std::size_t(1));
        int checked = 0;
        for (const IsoPoint& p : s.model.iso.results[0].points) {
            QVERIFY(p.ok);
            QCOMPARE(p.runs, 4);
            if (p.alpha < 0.2 - 1e-9 || p.alpha > 0.8 + 1e-9) continue;
            QVERIFY2(std::abs(p.E - 80) < 0.03 * 80, qPrintable(QString("%1 at %2: %3").arg(isoMethodName(method)).arg(p.alpha).arg(p.E)));
            ++checked;
            const QString kind = QString("%1 E at \xce\xb1 = %2").arg(isoMethodName(method)).arg(p.alpha, 0, 'f', 2);
            const auto items = s.ResultsTable->findItems(kind, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            QCOMPARE(s.ResultsTable->item(items[0]->row(), 2)->text().toDouble(), std::round(p.E * 1000) / 1000);
        }
        QCOMPARE(checked, 13);
        // The plot: the points joined, and one error bar per point.
        const auto* points = static_cast<chart::LineSeries*>(s.IsoChart->seriesAt(0));
        QCOMPARE(points->Count(), 19);
        const auto* bar = static_cast<chart::LineSeries*>(s.IsoChart->seriesAt(10));
        QVERIFY(bar->Active);
        QCOMPARE(bar->Count(), 2);
        QVERIFY(s.IsoLabel->text().startsWith(QString(isoMethodName(method)) + ": E from "));
        QVERIFY(!s.IsoLabel->text().contains("more than one step"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const char* name : kRuns)
            std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/kinetics/" + name, path(name));
        w = std::make_unique<Windows>(dir.path().toStdString());
        m().show();
        for (const char* name : kRuns) {
            evaluate(name);
            if (QTest::currentTestFailed()) return;
        }
        QTest::mouseClick(m().controls().Seriesbutton, Qt::LeftButton);
        QVERIFY(m().SeriesForm && series().isVisible());
        for (const char* name : kRuns) series().FolderList->findItems(name, Qt::MatchExactly).at(0)->setSelected(true);
        QTest::mouseClick(series().Addbutton, Qt::LeftButton);
        QCOMPARE(series().Legend->count(), 4);
    }

    void friedmanByDefault() { checkEOfAlpha(IsoMethod::Friedman); }

    void vyazovkinChosenByKeys()
    {
        TSeriesForm& s = series();
        s.IsoMethodBox->setFocus();
        QTest::keyClick(s.IsoMethodBox, Qt::Key_End);
        checkEOfAlpha(IsoMethod::Vyazovkin);
        if (const char* shot = std::getenv("CALORVEX_ISO_SHOT")) QVERIFY(s.grab().save(shot));
        // Up goes back one method at a time; the table follows.
        QTest::keyClick(s.IsoMethodBox, Qt::Key_Up);
        QCOMPARE(s.model.isoMethod, IsoMethod::OfwE1641);
        QVERIFY(!s.ResultsTable->findItems("OFW (ASTM E1641) E at \xce\xb1 = 0.50", Qt::MatchExactly).isEmpty());
        QTest::keyClick(s.IsoMethodBox, Qt::Key_End);
    }

    // The exported CSV holds E(α) as the table shows it; the command line gives the same
    // numbers from the files the window saved.
    void theCsvAndTheCommandLineAgree()
    {
        TSeriesForm& s = series();
        QTemporaryDir out;
        w->platform.directoryAnswers.push_back(out.path().toStdString());
        QTest::mouseClick(s.Exportbutton, Qt::LeftButton);
        std::ifstream csv(out.filePath("series_results.csv").toStdString(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(csv)), {});
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(s.model.tableCsv()));
        QVERIFY(text.find("kinetics,Vyazovkin E at \xce\xb1 = 0.50,") != std::string::npos);

        std::vector<std::string> paths;
        for (const char* name : kRuns) paths.push_back(path(name));
        std::vector<const char*> argv = {"calorvex", "kinetics", "--method", "vyazovkin", "--json"};
        for (const auto& p : paths) argv.push_back(p.c_str());
        std::ostringstream cout, cerr;
        QCOMPARE(runCommand(static_cast<int>(argv.size()), argv.data(), cout, cerr), 0);
        QCOMPARE(QString::fromStdString(cerr.str()), QString());
        std::string error;
        const auto json = parseJson(cout.str(), error);
        QVERIFY2(json, error.c_str());
        const JsonValue* methods = json->member("isoconversional") ? json->member("isoconversional")->member("methods") : nullptr;
        QVERIFY(methods && methods->array() && methods->array()->size() == 1);
        const JsonValue* points = methods->array()->at(0).member("points");
        QVERIFY(points && points->array());
        QCOMPARE(points->array()->size(), std::size_t(19));
        for (std::size_t i = 0; i < points->array()->size(); ++i) {
            const JsonValue* e = points->array()->at(i).member("E_kJ_per_mol");
            QVERIFY(e && e->number());
            QCOMPARE(*e->number(), s.model.iso.results[0].points[i].E);
        }
    }
};

QTEST_MAIN(KineticsWindowTest)
#include "test_kineticswindow.moc"
