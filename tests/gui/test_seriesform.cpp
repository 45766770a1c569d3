// The series window driven through its real widgets: the four reaction runs evaluated in
// the main window by keys (straight baseline, Temp at the peak by a typed time) and saved,
// then added to a series several at once, overlaid, hidden and shown, one taken back into
// the main window (after the question about unsaved results), the table copied and
// exported, a file removed from disk while in the series; E within 3 % of 80 kJ/mol.
// With CALORVEX_SERIES_SHOT set to a file name the window is saved there as a PNG.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sstream>

#include "chart/chartwidget.h"
#include "cli/commandline.h"
#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "gui/seriesform.h"
#include "peakrow.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

const char* const kRuns[] = {"reaction_02Kmin.dat", "reaction_05Kmin.dat", "reaction_10Kmin.dat",
                             "reaction_20Kmin.dat"};

// The row a user takes Temp on (peakrow.h), for the file at `path`.
int32_t peakRow(const std::string& path)
{
    Run run;
    return readMeasurement(path, run) == ReadResult::Read ? smoothedPeakRow(run) : 0;
}

double numberAfter(const QString& text, const QString& key)
{
    const int at = text.indexOf(key);
    if (at < 0) return 0;
    return text.mid(at + key.size()).section(' ', 0, 0).toDouble();
}

}  // namespace

class SeriesFormTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Windows> w;

    std::string path(const char* name) const { return (std::filesystem::path(dir.path().toStdString()) / name).string(); }
    TSeriesForm& series() { return *w->main->SeriesForm; }

    // Loads, sets a straight baseline over the whole run by keys, takes Temp at the peak by
    // typing its time, and saves beside the measurement.
    void evaluate(const char* name)
    {
        TmainForm& m = *w->main;
        m.loadMeasurementNamed(name, path(name));
        QTest::mouseClick(m.Baselinebutton, Qt::LeftButton);
        QTest::mouseClick(w->chooser->StraightBaselinebutton, Qt::LeftButton);
        QTest::keyClick(m.Chart1, Qt::Key_Home);
        QTest::keyClick(m.Chart1, Qt::Key_Return);
        QTest::keyClick(m.Chart1, Qt::Key_End);
        QTest::keyClick(m.Chart1, Qt::Key_Return);
        QTest::mouseClick(m.SetBaselinebutton, Qt::LeftButton);
        QVERIFY(!ev.NOBASELINESET);

        const int32_t peak = peakRow(path(name));
        QVERIFY(peak > 0);
        QTest::mouseClick(m.Tmaxbutton, Qt::LeftButton);
        // The first digit typed on the chart opens the value field, the rest goes there.
        const QString time = QString::number(ev.T1[peak], 'f', 1);
        QTest::keyClicks(m.Chart1, time.left(1));
        QVERIFY(m.markerValueField->isVisible());
        QTest::keyClicks(m.markerValueField, time.mid(1));
        QTest::keyClick(m.markerValueField, Qt::Key_Return);
        QTest::keyClick(m.Chart1, Qt::Key_Return);
        QCOMPARE(ev.TEXTSP, 1);
        QCOMPARE(ev.MARKERS[1], peak);

        w->platform.directoryAnswers.push_back(dir.path().toStdString());
        QTest::mouseClick(m.Savebutton, Qt::LeftButton);
        QVERIFY(std::filesystem::exists(path(savedFileName(name).c_str())));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const char* name : kRuns)
            std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, path(name));
        std::ofstream(path("notes.txt")) << "not a measurement\n";
        w = std::make_unique<Windows>(dir.path().toStdString());
        w->main->show();
        for (const char* name : kRuns) {
            evaluate(name);
            if (QTest::currentTestFailed()) return;
        }
    }

    void opensScaledWithTheMainWindow()
    {
        QTest::mouseClick(w->main->Seriesbutton, Qt::LeftButton);
        QVERIFY(w->main->SeriesForm);
        QVERIFY(series().isVisible());
        const double f = w->main->layoutFactor();
        QCOMPARE(series().size(), QSize(qRound(TSeriesForm::kDesign.width() * f), qRound(TSeriesForm::kDesign.height() * f)));
        // The folder lists the measurements and their saved evaluations, not the notes.
        QCOMPARE(series().FolderList->count(), 8);
        QVERIFY(series().FolderList->findItems("notes.txt", Qt::MatchExactly).isEmpty());
        // Before any run is added, no fit is shown as a number: both say what is missing.
        QCOMPARE(series().KineticsLabel->text().toStdString(), std::string(msg::kSeriesNoRuns));
        QCOMPARE(series().ResultsTable->rowCount(), 1);
        QCOMPARE(series().ResultsTable->item(0, 2)->text().toStdString(), std::string(msg::kSeriesNoRuns));
    }

    void addsSeveralAtOnceAndFitsTheKinetics()
    {
        TSeriesForm& s = series();
        for (const char* name : kRuns) s.FolderList->findItems(name, Qt::MatchExactly).at(0)->setSelected(true);
        QTest::mouseClick(s.Addbutton, Qt::LeftButton);
        QCOMPARE(s.Legend->count(), 4);
        QCOMPARE(s.SeriesChart->seriesCount(), 4);
        QSet<QRgb> colours;
        for (int i = 0; i < 4; ++i) {
            auto* line = static_cast<chart::LineSeries*>(s.SeriesChart->seriesAt(i));
            QVERIFY(line->Active);
            QCOMPARE(line->Count(), 4200);
            QCOMPARE(s.Legend->item(i)->foreground().color(), line->color);
            colours.insert(line->color.rgb());
        }
        QCOMPARE(colours.size(), 4);
        const QString fits = s.KineticsLabel->text();
        QVERIFY2(fits.startsWith("Kissinger: E = "), qPrintable(fits));
        const double kissinger = numberAfter(fits, "Kissinger: E = ");
        const double e698 = numberAfter(fits, "ASTM E698: E = ");
        QVERIFY2(std::abs(kissinger - 80) < 0.03 * 80, qPrintable(fits));
        QVERIFY2(std::abs(e698 - 80) < 0.03 * 80, qPrintable(fits));
        // The fit plot: four points and the line.
        QCOMPARE(static_cast<chart::LineSeries*>(s.KineticsChart->seriesAt(0))->Count(), 4);
        QCOMPARE(static_cast<chart::LineSeries*>(s.KineticsChart->seriesAt(1))->Count(), 2);
        // The table lists each run's peak temperature and caption values, and E.
        QVERIFY(!s.ResultsTable->findItems("Kissinger E", Qt::MatchExactly).isEmpty());
        QCOMPARE(s.ResultsTable->findItems("peak temperature", Qt::MatchExactly).size(), 4 + 4 + 1);

        if (const char* shot = std::getenv("CALORVEX_SERIES_SHOT")) QVERIFY(s.grab().save(shot));

        // The same saved evaluations through `calorvex kinetics`.
        std::vector<std::string> paths;
        for (const char* name : kRuns) paths.push_back(path(name));
        std::vector<const char*> argv = {"calorvex", "kinetics"};
        for (const auto& p : paths) argv.push_back(p.c_str());
        std::ostringstream out, err;
        QCOMPARE(runCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0);
        const QString text = QString::fromStdString(out.str());
        QVERIFY2(std::abs(numberAfter(text, "against 1/Tp): E = ") - 80) < 0.03 * 80, qPrintable(text));
        QVERIFY2(std::abs(numberAfter(text.mid(text.indexOf("ASTM")), "against 1/Tp): E = ") - 80) < 0.03 * 80,
                 qPrintable(text));
    }

    // With the main window at any size the series window is its design at the main
    // window's factor: its charts' texts and margins zoomed by it, its table's rows as high
    // as their font and its columns as wide as their headers and cells.
    void scalesWithTheMainWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("3000 x 2000") << QSize(3000, 2000);
        QTest::newRow("x0.67") << QSize(798, 539);
        QTest::newRow("design") << QSize(1191, 804);
    }
    void scalesWithTheMainWindow()
    {
        QFETCH(QSize, size);
        TmainForm& m = *w->main;
        TSeriesForm& s = series();
        m.resize(size);
        QTRY_COMPARE(m.size(), size);
        const double f = m.layoutFactor();
        QTRY_COMPARE(s.size(), QSize(qRound(TSeriesForm::kDesign.width() * f), qRound(TSeriesForm::kDesign.height() * f)));
        if (const char* shots = std::getenv("CALORVEX_SERIES_SHOTS"))
            QVERIFY(s.grab().save(QString("%1/series-%2.png").arg(shots).arg(size.width())));
        QCOMPARE(s.SeriesChart->zoom(), f);
        QCOMPARE(s.KineticsChart->zoom(), f);
        QCOMPARE(s.ResultsTable->font().pixelSize(), qRound(12 * f));
        QCOMPARE(s.KineticsLabel->font().pixelSize(), qRound(12 * f));

        QVERIFY(s.ResultsTable->rowCount() > 20);
        QCOMPARE(textCutByTable(*s.ResultsTable), QString());
    }

    void aRunsTempResultCanBeChosen()
    {
        TSeriesForm& s = series();
        s.Legend->setCurrentRow(0);
        QVERIFY(s.PeakChoiceEdit->isEnabled());
        QCOMPARE(s.PeakChoiceEdit->text(), QString("last"));
        s.PeakChoiceEdit->setValue(2);
        QCOMPARE(s.model.kinetics.points.size(), std::size_t(3));
        QCOMPARE(s.model.kinetics.runs[0].problem, std::string("it holds 1 Temp result, not a result 2"));
        s.PeakChoiceEdit->setValue(1);
        QCOMPARE(s.model.kinetics.points.size(), std::size_t(4));
        s.PeakChoiceEdit->setValue(0);
        QCOMPARE(s.model.members[0].peakChoice, 0);
    }

    void hidingARunTakesItOutOfChartAndStatistics()
    {
        TSeriesForm& s = series();
        s.Legend->item(3)->setCheckState(Qt::Unchecked);
        QVERIFY(!s.SeriesChart->seriesAt(3)->Active);
        QCOMPARE(s.model.kinetics.points.size(), std::size_t(3));
        const auto stat = std::find_if(s.model.statistics.begin(), s.model.statistics.end(),
                                       [](const ReplicateStatistics& r) { return r.kind == "peak temperature"; });
        QVERIFY(stat != s.model.statistics.end());
        QCOMPARE(stat->count, 3);
        s.Legend->item(3)->setCheckState(Qt::Checked);
        QVERIFY(s.SeriesChart->seriesAt(3)->Active);
        QCOMPARE(s.model.kinetics.points.size(), std::size_t(4));
    }

    void rangeEditsZoomAsTheMainChartsDo()
    {
        TSeriesForm& s = series();
        const SeriesRange full = s.model.range();
        const auto type = [](TFloatSpinEdit* e, const QString& text) {
            e->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        };
        type(s.XminEdit, "100");
        QCOMPARE(s.model.range().xMin, 100.0);
        QCOMPARE(s.SeriesChart->Axes[1].Offset, -100 * s.SeriesChart->Axes[1].Scale);
        // A lower end above the upper one is refused; the edit shows the value in force.
        type(s.XminEdit, "900");
        QCOMPARE(s.model.range().xMin, 100.0);
        QCOMPARE(s.XminEdit->Value(), 100.0);
        QCOMPARE(s.MessageLabel->text(), QString("The lower end must lie below the upper end"));
        type(s.YmaxEdit, "0.2");
        QCOMPARE(s.model.range().yMax, 0.2);
        QTest::mouseClick(s.Fullbutton, Qt::LeftButton);
        QCOMPARE(s.model.range().xMin, full.xMin);
        QCOMPARE(s.model.range().yMax, full.yMax);
    }

    void aClickOnALegendEntryEvaluatesThatRunAfterTheQuestion()
    {
        TSeriesForm& s = series();
        // Unsaved results in the main window: a second Temp result on the run saved last.
        TmainForm& m = *w->main;
        QTest::mouseClick(m.Tmaxbutton, Qt::LeftButton);
        QTest::keyClick(m.Chart1, Qt::Key_Return);
        QCOMPARE(ev.TEXTSP, 2);
        const std::string before = ev.FILENAME;
        const QRect entry = s.Legend->visualItemRect(s.Legend->item(0));
        const QPoint onName = entry.center() + QPoint(entry.width() / 4, 0);
        const std::size_t asked = w->platform.questions.size();
        w->platform.questionAnswers.push_back(false);  // keep the results
        QTest::mouseClick(s.Legend->viewport(), Qt::LeftButton, {}, onName);
        QCOMPARE(w->platform.questions.size(), asked + 1);
        QCOMPARE(ev.FILENAME, before);
        w->platform.questionAnswers.push_back(true);  // lose them
        QTest::mouseClick(s.Legend->viewport(), Qt::LeftButton, {}, onName);
        QCOMPARE(ev.FILENAME, std::string(kRuns[0]));
        QCOMPARE(ev.FILENAME1, path(kRuns[0]));
        QCOMPARE(s.MessageLabel->text(), QString("Loaded in the main window for evaluation"));
        // A click on the check box hides the run and evaluates nothing.
        const QString loaded = QString::fromStdString(ev.FILENAME1);
        QStyleOptionViewItem option;
        option.initFrom(s.Legend);
        option.rect = s.Legend->visualItemRect(s.Legend->item(2));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = s.Legend->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, s.Legend);
        QTest::mouseClick(s.Legend->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(s.Legend->item(2)->checkState(), Qt::Unchecked);
        QVERIFY(!s.model.members[2].shown);
        QCOMPARE(QString::fromStdString(ev.FILENAME1), loaded);
        s.Legend->item(2)->setCheckState(Qt::Checked);
        // While its measurement is in the series, a saved evaluation is the same run: refused.
        QVERIFY(!s.model.add({path("reaction_10Kmin.da$")}).empty());
        QCOMPARE(s.model.members.size(), std::size_t(4));
        // Taken in its measurement's place, a saved evaluation is drawn, and the window says
        // Temp needs its measurement.
        s.model.remove(2);
        s.model.add({path("reaction_10Kmin.da$")});
        s.SHOWSERIES();
        const QRect saved = s.Legend->visualItemRect(s.Legend->item(3));
        QTest::mouseClick(s.Legend->viewport(), Qt::LeftButton, {}, saved.center() + QPoint(saved.width() / 4, 0));
        QCOMPARE(ev.DRAWFILE, path("reaction_10Kmin.da$"));
        QVERIFY(s.MessageLabel->text().startsWith("Drawn in the main window. A drawn evaluation takes no Temp"));
        s.Legend->setCurrentRow(3);
        QTest::mouseClick(s.Removebutton, Qt::LeftButton);
        QCOMPARE(s.Legend->count(), 3);
        s.model.add({path(kRuns[2])});  // the four runs again, for the tests after this one
        s.SHOWSERIES();
        QCOMPARE(s.Legend->count(), 4);
    }

    void copiesAndExportsTheTable()
    {
        TSeriesForm& s = series();
        QTest::mouseClick(s.Copybutton, Qt::LeftButton);
        const QString tsv = QApplication::clipboard()->text();
        QVERIFY(tsv.startsWith("run\tkind\tvalue\tunit\tcalibrated\tcount\tmean\tsd\trsd_percent\n"));
        QVERIFY(tsv.contains("kinetics\tKissinger E\t"));
        QTemporaryDir out;
        w->platform.directoryAnswers.push_back(out.path().toStdString());
        QTest::mouseClick(s.Exportbutton, Qt::LeftButton);
        std::ifstream csv(out.filePath("series_results.csv").toStdString(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(csv)), {});
        QCOMPARE(QString::fromStdString(text.substr(0, text.find('\r'))),
                 QString("run,kind,value,unit,calibrated,count,mean,sd,rsd_percent"));
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(s.model.tableCsv()));
    }

    void aFileRemovedFromDiskKeepsItsCurveAndIsNamed()
    {
        TSeriesForm& s = series();
        std::filesystem::remove(path(kRuns[1]));
        std::filesystem::remove(path("reaction_05Kmin.da$"));
        QTest::mouseClick(s.Axisbutton, Qt::LeftButton);  // time axis
        s.model.refresh();
        s.SHOWSERIES();
        QVERIFY2(s.MessageLabel->text().contains("reaction_05Kmin.dat: no longer on disk"),
                 qPrintable(s.MessageLabel->text()));
        QCOMPARE(s.Legend->count(), 4);
        QCOMPARE(static_cast<chart::LineSeries*>(s.SeriesChart->seriesAt(1))->Count(), 4200);
        QCOMPARE(s.model.kinetics.points.size(), std::size_t(3));
        QVERIFY(s.KineticsLabel->text().contains("1 run left out"));
        // Removing a run from the series.
        s.Legend->setCurrentRow(1);
        QTest::mouseClick(s.Removebutton, Qt::LeftButton);
        QCOMPARE(s.Legend->count(), 3);
        QCOMPARE(s.MessageLabel->text(), QString());
    }
};

QTEST_MAIN(SeriesFormTest)
#include "test_seriesform.moc"
