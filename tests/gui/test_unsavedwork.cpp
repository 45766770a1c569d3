// Results stored since the last save are never lost without a word: taking another
// measurement, drawing a saved evaluation, Quit and closing the window ask first, No
// keeps everything as it was, Yes goes on (Quit and closing then end with code 0).
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include "core/analysis/calibration.h"
#include "core/analysis/results.h"
#include "core/io/calibrationfile.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/unsaved.h"
#include "gui/calibrationform.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

const std::string kQuestion = "The evaluation of basic.dat is not saved. Discard it?";

void clickEntry(QListWidget* list, int index)
{
    const QRect r = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// The list's first entry taken through New or Draw: it is previewed on opening, so one
// click takes it. Returns its name.
std::string takeFirstEntry(Windows& w, TColorButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    const std::string name = w.load->ListBox->item(0)->text().toStdString();
    clickEntry(w.load->ListBox, 0);
    return name;
}

}  // namespace

class TestUnsavedWork : public QObject {
    Q_OBJECT
private slots:
    void askedBeforeResultsAreLost_data();
    void askedBeforeResultsAreLost();
    void askedBeforeACalibrationIsLost_data();
    void askedBeforeACalibrationIsLost();
};

enum class Action { TakeMeasurement, Draw, Quit, Close };
// What the calibration window holds at Quit.
enum class Draft { None, Loaded, Changed, ChangedUnnamed, ChangedAndSaved, NoFit };
enum class Before { NothingStored, Stored, StoredAndSaved };

void TestUnsavedWork::askedBeforeResultsAreLost_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("answer");     // Yes
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goesOn");     // the other curve is shown, or the program ends
    const struct {
        const char* name;
        Action action;
    } actions[] = {{"another measurement", Action::TakeMeasurement},
                   {"Draw", Action::Draw},
                   {"Quit", Action::Quit},
                   {"closing the window", Action::Close}};
    for (const auto& a : actions) {
        const QByteArray n(a.name);
        QTest::newRow(n + ", nothing stored") << a.action << Before::NothingStored << false << false << true;
        QTest::newRow(n + ", stored, No") << a.action << Before::Stored << false << true << false;
        QTest::newRow(n + ", stored, Yes") << a.action << Before::Stored << true << true << true;
        QTest::newRow(n + ", stored and saved") << a.action << Before::StoredAndSaved << false << false << true;
    }
}

void TestUnsavedWork::askedBeforeResultsAreLost()
{
    QFETCH(Action, action);
    QFETCH(Before, before);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, goesOn);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    namespace fs = std::filesystem;
    fs::copy_file(FIXTURES_DIR "/measfile/basic.dat", folder + "/basic.dat");
    fs::copy_file(FIXTURES_DIR "/saved/run07.da$", folder + "/run07.da$");
    Windows w(folder);
    auto& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    takeFirstEntry(w, m.Newbutton);
    QCOMPARE(ev.MEASFILE, std::string("basic.dat"));

    if (before != Before::NothingStored) {
        // The peak temperature at row 2, stored as the Temp button's marker would store it.
        ev.INDEX1 = 2;
        m.RESULTOUT(tmaxResult(ev).message);
        m.REDRAW();
        QVERIFY(evaluationUnsaved(ev));
    }
    if (before == Before::StoredAndSaved) {
        ev.NOBASELINESET = false;  // the curve itself as its baseline
        w.platform.directoryAnswers.push_back(folder);
        QTest::mouseClick(m.Savebutton, Qt::LeftButton);
        QCOMPARE(m.resultlabel->text(), QString::fromStdString("File " + folder + "/basic.da$ saved"));
    }
    const int markers = ev.MARKERSP;
    w.platform.questionAnswers.push_back(answer);

    bool closed = false;
    std::string taken;
    switch (action) {
    case Action::TakeMeasurement:
        taken = takeFirstEntry(w, m.Newbutton);
        break;
    case Action::Draw:
        taken = takeFirstEntry(w, m.drawbutton);  // basic.da$ where it was saved
        break;
    case Action::Quit:
        QTest::mouseClick(m.Quit, Qt::LeftButton);
        break;
    case Action::Close:
        closed = m.close();
        break;
    }

    QCOMPARE(w.platform.questions, asked ? std::vector<std::string>{kQuestion}
                                         : std::vector<std::string>{});
    switch (action) {
    case Action::TakeMeasurement:
    case Action::Draw: {
        QCOMPARE(ev.MEASFILE, goesOn ? taken : std::string("basic.dat"));
        // No keeps the evaluation with its ticks and leaves the list open for another
        // choice; a load or Draw leaves nothing unsaved.
        QCOMPARE(w.load->isVisible(), !goesOn);
        QCOMPARE(evaluationUnsaved(ev), !goesOn);
        if (!goesOn) QCOMPARE(ev.MARKERSP, markers);
        break;
    }
    case Action::Quit:
    case Action::Close:
        QCOMPARE(w.platform.exitCode, goesOn ? std::optional<int>(0) : std::nullopt);
        if (action == Action::Close) QCOMPARE(closed, goesOn);
        QCOMPARE(m.isVisible(), !(action == Action::Close && goesOn));
        break;
    }
}

// A calibration built in its window and not saved is asked about at Quit and on closing
// the window: No quits without it, Cancel stays, Yes saves it under its name as Save does
// and quits, or stays with the window shown where it cannot be saved (no name).
void TestUnsavedWork::askedBeforeACalibrationIsLost_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Draft>("draft");
    QTest::addColumn<Platform::Answer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("saved");   // the changed calibration is in its file
    using A = Platform::Answer;
    for (const Action action : {Action::Quit, Action::Close}) {
        const QByteArray n = action == Action::Quit ? "Quit, " : "close, ";
        QTest::newRow(n + "nothing built") << action << Draft::None << A::Cancel << false << true << false;
        QTest::newRow(n + "loaded, unchanged") << action << Draft::Loaded << A::Cancel << false << true << false;
        QTest::newRow(n + "changed, Cancel") << action << Draft::Changed << A::Cancel << true << false << false;
        QTest::newRow(n + "changed, No") << action << Draft::Changed << A::No << true << true << false;
        QTest::newRow(n + "changed, Yes") << action << Draft::Changed << A::Yes << true << true << true;
        QTest::newRow(n + "changed, Yes, no name") << action << Draft::ChangedUnnamed << A::Yes << true << false << false;
        QTest::newRow(n + "a fit its points cannot give, Yes") << action << Draft::NoFit << A::Yes << true << false << false;
        QTest::newRow(n + "changed and saved") << action << Draft::ChangedAndSaved << A::Cancel << false << true << true;
    }
}

void TestUnsavedWork::askedBeforeACalibrationIsLost()
{
    QFETCH(Action, action);
    QFETCH(Draft, draft);
    QFETCH(Platform::Answer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, quits);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
    Windows w(dir.path().toStdString());
    auto& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));

    // Two indium points at different rates, in the data folder as "lab".
    Calibration lab;
    lab.name = "lab";
    lab.date = "2020-03-05";
    lab.points = {{"indium", 156.5985, 28.62, 157.1, -2.862, 157.4, 10, "a.da$"},
                  {"indium", 156.5985, 28.62, 157.3, -2.870, 157.6, 10, "b.da$"}};
    std::string error;
    const std::string file = *calibrationPath("lab", error);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    QCOMPARE(writeCalibration(file, lab, *fitCalibration(lab).fits, false), std::string());

    TCalibrationForm& form = *m.calibrationForm;
    if (draft != Draft::None) QVERIFY(form.loadCalibration(file));
    if (draft == Draft::Changed || draft == Draft::ChangedUnnamed || draft == Draft::ChangedAndSaved) {
        form.pointsTable->setCurrentCell(1, 1);
        form.removeSelected();
        QCOMPARE(form.draft().points.size(), std::size_t{1});
    }
    if (draft == Draft::ChangedUnnamed) form.nameEdit->clear();
    if (draft == Draft::NoFit) {
        form.temperatureFitBox->setCurrentText("quadratic");  // three coefficients, two points
        QVERIFY(!form.fits());
    }
    if (draft == Draft::ChangedAndSaved) {
        w.platform.questionAnswers.push_back(true);  // replace lab.json
        QVERIFY(form.saveDraft());
    }
    QVERIFY(!form.isVisible());
    w.platform.saveAnswers.push_back(answer);
    w.platform.questionAnswers.push_back(true);  // Yes saves as Save does: lab.json is replaced

    bool closed = false;
    if (action == Action::Quit) QTest::mouseClick(m.Quit, Qt::LeftButton);
    else closed = m.close();

    QCOMPARE(w.platform.saveQuestions,
             asked ? std::vector<std::string>{msg::calibrationUnsavedQuestion(draft == Draft::ChangedUnnamed ? "" : "lab")}
                   : std::vector<std::string>{});
    QCOMPARE(w.platform.exitCode, quits ? std::optional<int>(0) : std::nullopt);
    if (action == Action::Close) QCOMPARE(closed, quits);
    if (draft == Draft::Changed)
        QCOMPARE(w.platform.questions, answer == Platform::Answer::Yes
                                           ? std::vector<std::string>{msg::calibrationReplaceQuestion(file)}
                                           : std::vector<std::string>{});
    const CalibrationRead read = readCalibration(file);
    QVERIFY(read.calibration.has_value());
    QCOMPARE(read.calibration->points.size(), saved ? std::size_t{1} : std::size_t{2});
    if (draft == Draft::NoFit) {
        QCOMPARE(w.platform.messages.size(), std::size_t{1});
        QVERIFY2(w.platform.messages[0].rfind("The calibration \"lab\" cannot be saved: ", 0) == 0,
                 w.platform.messages[0].c_str());
        QVERIFY(form.isVisible());
    }
    if (draft == Draft::ChangedUnnamed) {
        QCOMPARE(w.platform.messages, std::vector<std::string>{msg::kCalibrationNoName});
        QVERIFY(form.isVisible());
        QVERIFY(form.draftUnsaved());
    }
}

QTEST_MAIN(TestUnsavedWork)
#include "test_unsavedwork.moc"
