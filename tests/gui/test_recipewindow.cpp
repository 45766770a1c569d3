// Save recipe and Apply recipe in the main window: a recipe saved from a hand evaluation and
// applied by `calorvex evaluate` writes the bytes the window's Save wrote; applied to another
// run it is one undo step whose Undo gives back the run as loaded, and the unsaved question
// follows what Save would write; a recipe that cannot be used changes nothing.
// With CALORVEX_RECIPE_SHOT set to a file name the main window is saved there as a PNG
// after the recipe was applied.
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "cli/commandline.h"
#include "core/io/measfile.h"
#include "core/io/recipe.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/workflow/messages.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/unsaved.h"
#include "peakrow.h"
#include "testplatform.h"

namespace {

constexpr double kHome = -std::numeric_limits<double>::infinity();
constexpr double kEnd = std::numeric_limits<double>::infinity();
constexpr double kPeak = std::numeric_limits<double>::quiet_NaN();  // the run's peak, as the eye finds it

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `calorvex evaluate` in this process; its exit code, standard error in `err`.
int evaluate(const std::vector<std::string>& args, std::string& err)
{
    std::vector<const char*> argv = {"calorvex", "evaluate"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, e;
    const int code = runCommand(static_cast<int>(argv.size()), argv.data(), out, e);
    err = e.str();
    return code;
}

// What the window's evaluation leaves that undo must give back: the state and the curve.
struct Snapshot {
    EvaluationState state;
    std::vector<double> a1, a2;
    explicit Snapshot(const SharedState& s)
        : state(s), a1(s.A1.begin(), s.A1.begin() + s.DATANUM1 + 1), a2(s.A2.begin(), s.A2.begin() + s.DATANUM1 + 1)
    {
    }
    bool operator==(const Snapshot&) const = default;
};

}  // namespace

class RecipeWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Windows> w;

    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    TmainForm& m() { return *w->main; }

    void load(const std::string& file)
    {
        const std::string name = std::filesystem::path(file).filename().string();
        if (!std::filesystem::exists(path(name))) std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + file, path(name));
        QVERIFY(m().loadMeasurementNamed(name, path(name)));
    }

    // The marker being placed to x (a time, or a reference temperature on the temperature
    // axis) as typed on the chart, Home or End; Enter drops it there.
    void place(double x)
    {
        if (x == kHome || x == kEnd) {
            QTest::keyClick(m().controls().Chart1, x == kHome ? Qt::Key_Home : Qt::Key_End);
        } else {
            const QString text = QString::number(x, 'f', 3);
            QTest::keyClicks(m().controls().Chart1, text.left(1));
            QVERIFY(m().controls().markerValueField->isVisible());
            QTest::keyClicks(m().controls().markerValueField, text.mid(1));
            QTest::keyClick(m().controls().markerValueField, Qt::Key_Return);
        }
        QTest::keyClick(m().controls().Chart1, Qt::Key_Return);
    }

    void click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Save recipe given `to`, a name or a path; the message line names the file written.
    void saveRecipe(const std::string& to, const std::string& written)
    {
        w->platform.textAnswers.push_back(to);
        click(m().controls().SaveRecipebutton);
        QCOMPARE(QString::fromStdString(m().workflow.view.message), QString::fromStdString(msg::recipeSaved(written)));
    }

    void applyRecipe(const std::string& from)
    {
        w->platform.fileAnswers.push_back({from});
        click(m().controls().ApplyRecipebutton);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        w = std::make_unique<Windows>(dir.path().toStdString());
        m().show();
    }

    // The README's hand evaluations of the three examples, taken by keys in the window.
    void aSavedRecipeEvaluatesToTheBytesOfSave_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("temperatureAxis");
        QTest::addColumn<int>("filters");
        // Baseline's points, then per result its button's object name and its points.
        QTest::addColumn<QList<double>>("baseline");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<QList<double>>>("points");
        QTest::newRow("indium: area, onset, peak on the time axis")
            << "indium.dat" << false << 0 << QList<double>{325, 430} << QStringList{"Areabutton", "onsetbutton", "Tmaxbutton"}
            << QList<QList<double>>{{330.5, 425}, {346.5, 353.5}, {354}};
        QTest::newRow("polymer: glass transition on the temperature axis")
            << "polymer.dat" << true << 0 << QList<double>{50, 140} << QStringList{"Glassbutton"}
            << QList<QList<double>>{{80, 130}};
        QTest::newRow("reaction: filtered, end to end, peak on the temperature axis")
            << "reaction_10Kmin.dat" << true << 2 << QList<double>{kHome, kEnd} << QStringList{"Tmaxbutton"}
            << QList<QList<double>>{{kPeak}};
    }

    void aSavedRecipeEvaluatesToTheBytesOfSave()
    {
        QFETCH(QString, file);
        QFETCH(bool, temperatureAxis);
        QFETCH(int, filters);
        QFETCH(QList<double>, baseline);
        QFETCH(QStringList, buttons);
        QFETCH(QList<QList<double>>, points);
        const std::string name = file.toStdString();
        load(name);
        if (temperatureAxis) click(m().controls().Xaxisbutton);
        QCOMPARE(m().workflow.state().XAXISPOINTER, temperatureAxis ? 2 : 1);
        for (int k = 0; k < filters; ++k) click(m().controls().Filterbutton);
        click(m().controls().Baselinebutton);
        click(w->chooser->StraightBaselinebutton);
        for (double x : baseline) place(x);
        click(m().controls().SetBaselinebutton);
        for (int i = 0; i < buttons.size(); ++i) {
            click(m().findChild<QWidget*>(buttons[i]));
            for (double x : points[i]) {
                if (std::isnan(x)) {
                    Run run;
                    QVERIFY(readMeasurement(path(name), run) == ReadResult::Read);
                    const std::size_t row = static_cast<std::size_t>(smoothedPeakRow(run) - 1);
                    x = temperatureAxis ? run.refTemp[row] : run.time[row];
                }
                place(x);
            }
        }
        QCOMPARE(ev.results.size(), std::size_t(buttons.size()));
        QVERIFY2(w->platform.messages.empty(), w->platform.messages.empty() ? "" : w->platform.messages.back().c_str());

        w->platform.directoryAnswers.push_back(dir.path().toStdString());
        click(m().controls().Savebutton);
        const std::string saved = bytesOf(path(savedFileName(name)));
        QVERIFY(!saved.empty());
        const std::string recipe = path(name + ".json");
        saveRecipe(recipe, recipe);
        const RecipeRead read = readRecipe(recipe);
        QVERIFY2(read.recipe, read.error.c_str());
        QCOMPARE(read.recipe->axis, temperatureAxis ? RecipeAxis::Temperature : RecipeAxis::Time);
        QCOMPARE(read.recipe->filterPasses, filters);
        QCOMPARE(read.recipe->results.size(), std::size_t(buttons.size()));

        QTemporaryDir out;
        std::string err;
        QCOMPARE(evaluate({"--recipe", recipe, "-o", out.path().toStdString(), path(name)}, err), 0);
        QCOMPARE(QString::fromStdString(err), QString());
        QCOMPARE(bytesOf(out.filePath(QString::fromStdString(savedFileName(name))).toStdString()), saved);
    }

    // Saved from one reaction run, applied to another: one step, as a hand evaluation
    // leaves it (the message line, Text Out, the bytes `calorvex evaluate` writes);
    // Undo gives back the run as loaded, and the unsaved question follows the digest.
    void applyIsOneStepThatUndoGivesBack()
    {
        load("reaction_10Kmin.dat");
        click(m().controls().Xaxisbutton);
        click(m().controls().Baselinebutton);
        click(w->chooser->StraightBaselinebutton);
        place(kHome);
        place(kEnd);
        click(m().controls().SetBaselinebutton);
        click(m().controls().Areabutton);
        place(kHome);
        place(kEnd);
        click(m().controls().Tmaxbutton);
        place(134);
        const std::string recipe = path("reaction.json");
        saveRecipe(recipe, recipe);

        load("reaction_20Kmin.dat");
        const Snapshot loaded(ev);
        QVERIFY(!evaluationUnsaved(ev));
        applyRecipe(recipe);
        QVERIFY2(w->platform.messages.empty(), w->platform.messages.empty() ? "" : w->platform.messages.back().c_str());
        QCOMPARE(ev.results.size(), std::size_t(2));
        QCOMPARE(m().workflow.undoDepth(), std::size_t(1));
        QVERIFY(evaluationUnsaved(ev));
        QVERIFY(m().controls().resultlabel->text().contains("T="));  // the last result's line, as by hand
        QVERIFY(ev.BASELINEB && !ev.NOBASELINESET);
        if (const char* shot = std::getenv("CALORVEX_RECIPE_SHOT")) QVERIFY(m().grab().save(shot));

        // What Save writes is what `calorvex evaluate` writes for the same run.
        QTemporaryDir out;
        std::string err;
        QCOMPARE(evaluate({"--recipe", recipe, "-o", out.path().toStdString(), path("reaction_20Kmin.dat")}, err), 0);
        QCOMPARE(QString::fromStdString(savedFileText(ev)),
                 QString::fromStdString(bytesOf(out.filePath("reaction_20Kmin.da$").toStdString())));

        // Text Out places the recipe's captions as after a hand evaluation.
        click(m().controls().Textoutbutton);
        QVERIFY(m().controls().SetTextoutbutton->isVisible());
        click(m().controls().SetTextoutbutton);
        QVERIFY(ev.TEXTS[1].B[1]);
        QCOMPARE(m().workflow.undoDepth(), std::size_t(2));
        m().escapeKeyPressed();  // Text Out ends; the caption placed stays a step
        QVERIFY(!m().controls().SetTextoutbutton->isVisible());

        // Undo takes the caption back into Text Out, Undo again ends it, and the third
        // gives back the run as loaded.
        for (int k = 0; k < 3; ++k) m().undoKeyPressed();
        QCOMPARE(m().workflow.undoDepth(), std::size_t(0));
        QVERIFY(Snapshot(ev) == loaded);
        QVERIFY(!evaluationUnsaved(ev));
        m().redoKeyPressed();
        QVERIFY(evaluationUnsaved(ev));
        w->platform.directoryAnswers.push_back(dir.path().toStdString());
        click(m().controls().Savebutton);
        QVERIFY(!evaluationUnsaved(ev));
        m().undoKeyPressed();
        QVERIFY(Snapshot(ev) == loaded);
        QVERIFY(evaluationUnsaved(ev));  // the saved file holds the recipe's results
        const std::size_t asked = w->platform.questions.size();
        QVERIFY(!m().CONFIRMDISCARD());
        QCOMPARE(w->platform.questions.size(), asked + 1);
    }

    // A recipe that cannot be used on the run on screen is refused in a message box that
    // names why, and nothing changes: no step, nothing unsaved.
    void aRefusedRecipeChangesNothing_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<bool>("evaluatedFirst");
        QTest::addColumn<QString>("words");
        const QString head = R"({"format": "calorvex-recipe", "version": 1, "name": "r", "axis": "time", )";
        QTest::newRow("a point beyond the run")
            << head + R"("baseline": {"kind": "straight", "points": [325, 900]}, "results": []})" << false
            << "does not fit this run: the point 900 s of the baseline lies outside the run";
        QTest::newRow("a result that stores nothing")
            << head + R"("baseline": {"kind": "straight", "points": [100, 500]}, "results": [{"kind": "area", "points": [300, 400]}, {"kind": "split", "at": "valley"}]})"
            << false << "result 2 (split): the last area holds no valley";
        QTest::newRow("damaged")
            << head + R"("baseline": )" << false << "cannot be used";
        QTest::newRow("a calibration not kept")
            << head + R"("baseline": {"kind": "straight", "points": [325, 430]}, "results": [], "calibration": "/nonexistent/lab.json"})"
            << false << "cannot be used";
        QTest::newRow("a run already evaluated")
            << head + R"("baseline": {"kind": "straight", "points": [325, 430]}, "results": []})" << true
            << msg::kRecipeNeedsLoadedRun;
    }

    void aRefusedRecipeChangesNothing()
    {
        QFETCH(QString, recipe);
        QFETCH(bool, evaluatedFirst);
        QFETCH(QString, words);
        load("indium.dat");
        if (evaluatedFirst) {
            click(m().controls().Baselinebutton);
            click(w->chooser->StraightBaselinebutton);
            place(325);
            place(430);
            click(m().controls().SetBaselinebutton);
        }
        const std::string file = path("refused.json");
        std::ofstream(file, std::ios::binary) << recipe.toStdString();
        const Snapshot before(ev);
        const std::size_t steps = m().workflow.undoDepth();
        const bool unsaved = evaluationUnsaved(ev);
        applyRecipe(file);
        QCOMPARE(w->platform.messages.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(w->platform.messages[0]).contains(words), w->platform.messages[0].c_str());
        QVERIFY(Snapshot(ev) == before);
        QCOMPARE(m().workflow.undoDepth(), steps);
        QCOMPARE(evaluationUnsaved(ev), unsaved);
    }

    // Save recipe by a name keeps it in the data folder, where `calorvex evaluate` finds it
    // by that name, and asks before replacing one; what no recipe can hold is refused.
    void saveRecipeByNameAndItsRefusals()
    {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        load("indium.dat");
        click(m().controls().SaveRecipebutton);
        QCOMPARE(QString::fromStdString(w->platform.messages.back()), QString(msg::kRecipeNoBaseline));
        QVERIFY(w->platform.textQuestions.empty());
        click(m().controls().Baselinebutton);
        click(w->chooser->StraightBaselinebutton);
        place(325);
        place(430);
        click(m().controls().SetBaselinebutton);
        click(m().controls().Areabutton);
        place(330.5);
        place(425);
        const std::string kept = data.path().toStdString() + "/calorvex/recipes/indium area.json";
        saveRecipe("indium area", kept);
        QVERIFY(std::filesystem::exists(kept));
        QCOMPARE(readRecipe(kept).recipe->name, std::string("indium area"));
        std::string err;
        QTemporaryDir out;
        QCOMPARE(evaluate({"--recipe", "indium area", "-o", out.path().toStdString(), path("indium.dat")}, err), 0);
        // Asked before it is replaced; No keeps the file.
        std::ofstream(kept, std::ios::binary) << "kept";
        w->platform.textAnswers.push_back("indium area");
        w->platform.questionAnswers.push_back(false);
        click(m().controls().SaveRecipebutton);
        QCOMPARE(w->platform.questions.size(), std::size_t(1));
        QCOMPARE(bytesOf(kept), std::string("kept"));
        // The Filter after the baseline cannot be written down.
        click(m().controls().Filterbutton);
        click(m().controls().SaveRecipebutton);
        QCOMPARE(QString::fromStdString(w->platform.messages.back()), QString(msg::kRecipeFilterAfterBaseline));
        // A drawn evaluation keeps no steps.
        m().drawSavedNamed("indium.da$", out.filePath("indium.da$").toStdString());
        click(m().controls().SaveRecipebutton);
        QCOMPARE(QString::fromStdString(w->platform.messages.back()), QString(msg::kRecipeDrawn));
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(RecipeWindowTest)
#include "test_recipewindow.moc"
