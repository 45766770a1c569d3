// The series window's Apply recipe: every run of the list evaluated by a recipe and saved
// beside it under the progress bar, the kinetics filled at once; one question about saved
// evaluations that exist (No keeps them and names those runs), Cancel part-way stops
// between two runs, a run the recipe does not fit is named with the reason, and each file
// holds the bytes `calorvex evaluate` writes.
// With CALORVEX_BATCH_SHOT set to a file name the window is saved there as a PNG during
// the batch and, with "-after" before its extension, after it.
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/commandline.h"
#include "core/io/savedfile.h"
#include "gui/seriesform.h"
#include "testplatform.h"

namespace {

const char* const kRuns[] = {"reaction_02Kmin.dat", "reaction_05Kmin.dat", "reaction_10Kmin.dat",
                             "reaction_20Kmin.dat"};

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class SeriesBatchTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Windows> w;

    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    TSeriesForm& series() { return *w->main->SeriesForm; }

    // The recipe at `recipe` applied to the series; `during` runs after each run evaluated.
    void runBatch(const std::string& recipe, const std::function<void(std::size_t)>& during = {})
    {
        TSeriesForm& s = series();
        const auto c = connect(&s, &TSeriesForm::batchStepped, this, [&](std::size_t done) {
            QVERIFY(s.BatchProgress->isVisible() && !s.MessageLabel->isVisible() && s.Cancelbutton->isVisible());
            QCOMPARE(s.BatchProgress->value(), static_cast<int>(done));
            if (during) during(done);
        });
        w->platform.fileAnswers.push_back({recipe});
        QTest::mouseClick(s.Recipebutton, Qt::LeftButton);
        QVERIFY(s.batch.total() > 0);
        QTRY_VERIFY(!s.BatchProgress->isVisible());
        disconnect(c);
        QVERIFY(s.MessageLabel->isVisible() && !s.Cancelbutton->isVisible());
        QVERIFY(s.Recipebutton->isEnabled());
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) std::filesystem::remove(e.path());
        for (const char* name : kRuns) std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, path(name));
        w = std::make_unique<Windows>(dir.path().toStdString());
        w->main->show();
        QTest::mouseClick(w->main->controls().Seriesbutton, Qt::LeftButton);
        QVERIFY(w->main->SeriesForm && series().isVisible());
        for (const char* name : kRuns) series().FolderList->findItems(name, Qt::MatchExactly).at(0)->setSelected(true);
        QTest::mouseClick(series().Addbutton, Qt::LeftButton);
        QCOMPARE(series().Legend->count(), 4);
    }

    // A saved evaluation of the 5 K/min run exists: the one question is answered No, and
    // Cancel after the second run leaves the last two unevaluated; then Yes replaces both
    // files that exist by then (asked once), and the kinetics fill.
    void cancelPartWayThenReplaceAll()
    {
        const std::string recipe = std::string(EXAMPLES_DIR) + "/recipes/reaction.json";
        std::ofstream(path("reaction_05Kmin.da$"), std::ios::binary) << "old";
        w->platform.questionAnswers.push_back(false);
        runBatch(recipe, [&](std::size_t done) {
            if (const char* shot = std::getenv("CALORVEX_BATCH_SHOT"); shot && done == 1)
                QVERIFY(series().grab().save(shot));
            if (done == 2) QTest::mouseClick(series().Cancelbutton, Qt::LeftButton);
        });
        TSeriesForm& s = series();
        QCOMPARE(w->platform.questions.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(w->platform.questions[0]).contains("reaction_05Kmin.da$ exists"));
        QVERIFY(s.batch.cancelled());
        QCOMPARE(s.batch.done(), std::size_t(2));
        QCOMPARE(s.batch.saved, std::vector<std::string>{path("reaction_02Kmin.da$")});
        QCOMPARE(bytesOf(path("reaction_05Kmin.da$")), std::string("old"));
        QVERIFY(!std::filesystem::exists(path("reaction_10Kmin.da$")));
        QVERIFY(!std::filesystem::exists(path("reaction_20Kmin.da$")));
        QVERIFY(s.MessageLabel->text().startsWith("1 of 4 runs evaluated"));
        QVERIFY(s.MessageLabel->text().contains("cancelled after 2"));
        QVERIFY(QString::fromStdString(w->platform.messages.back()).contains("reaction_05Kmin.dat: its saved evaluation exists and was kept"));

        w->platform.questionAnswers.push_back(true);
        runBatch(recipe);
        QCOMPARE(w->platform.questions.size(), std::size_t(2));
        QVERIFY(QString::fromStdString(w->platform.questions[1]).startsWith("2 saved evaluations exist"));
        QCOMPARE(s.batch.saved.size(), std::size_t(4));
        QVERIFY(s.batch.refused.empty());
        QVERIFY2(s.model.kineticsMissing().empty(), s.model.kineticsMissing().c_str());
        QCOMPARE(s.model.kinetics.points.size(), std::size_t(4));
        QVERIFY(s.KineticsLabel->text().startsWith("Kissinger: E = "));
        if (const char* shot = std::getenv("CALORVEX_BATCH_SHOT")) {
            QString after = QString(shot);
            after.insert(after.lastIndexOf('.'), "-after");
            QVERIFY(s.grab().save(after));
        }

        // The bytes `calorvex evaluate` writes for the same runs.
        QTemporaryDir out;
        std::vector<std::string> args = {"calorvex", "evaluate", "--recipe", recipe, "-o", out.path().toStdString()};
        for (const char* name : kRuns) args.push_back(path(name));
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        std::ostringstream cout, cerr;
        QCOMPARE(runCommand(static_cast<int>(argv.size()), argv.data(), cout, cerr), 0);
        for (const char* name : kRuns)
            QCOMPARE(bytesOf(path(savedFileName(name))),
                     bytesOf(out.filePath(QString::fromStdString(savedFileName(name))).toStdString()));
    }

    // A run the recipe does not fit is named with the reason; the others are saved.
    void aRunThatDoesNotFitIsNamed()
    {
        const std::string recipe = path("long.json");
        std::ofstream(recipe, std::ios::binary)
            << R"({"format": "calorvex-recipe", "version": 1, "name": "long", "axis": "time",
                  "baseline": {"kind": "straight", "points": [10, 800]},
                  "results": [{"kind": "area", "points": [10, 800]}]})";
        runBatch(recipe);
        TSeriesForm& s = series();
        QVERIFY(w->platform.questions.empty());
        QCOMPARE(s.batch.saved.size(), std::size_t(3));
        QCOMPARE(s.batch.refused.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(s.batch.refused[0]).startsWith("reaction_20Kmin.dat: the point 800 s of the baseline lies outside the run"),
                 s.batch.refused[0].c_str());
        QVERIFY(QString::fromStdString(w->platform.messages.back()).contains(QString::fromStdString(s.batch.refused[0])));
        QVERIFY(!std::filesystem::exists(path("reaction_20Kmin.da$")));
    }
};

QTEST_MAIN(SeriesBatchTest)
#include "test_seriesbatch.moc"
