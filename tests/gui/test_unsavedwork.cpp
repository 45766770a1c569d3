// Results stored since the last save are never lost without a word: taking another
// measurement, drawing a saved evaluation, Quit and closing the window ask first, No
// keeps everything as it was, Yes goes on (Quit and closing then end with code 0).
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include "core/analysis/results.h"
#include "core/workflow/unsaved.h"
#include "testplatform.h"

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
};

enum class Action { TakeMeasurement, Draw, Quit, Close };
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
    QCOMPARE(G.MEASFILE, std::string("basic.dat"));

    if (before != Before::NothingStored) {
        // The peak temperature at row 2, stored as the Temp button's marker would store it.
        G.INDEX1 = 2;
        m.RESULTOUT(tmaxResult().message);
        m.REDRAW();
        QVERIFY(evaluationUnsaved());
    }
    if (before == Before::StoredAndSaved) {
        G.NOBASELINESET = false;  // the curve itself as its baseline
        w.platform.directoryAnswers.push_back(folder);
        QTest::mouseClick(m.Savebutton, Qt::LeftButton);
        QCOMPARE(m.resultlabel->text(), QString::fromStdString("File " + folder + "/basic.da$ saved"));
    }
    const int markers = G.MARKERSP;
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
        QCOMPARE(G.MEASFILE, goesOn ? taken : std::string("basic.dat"));
        // No keeps the evaluation with its ticks and leaves the list open for another
        // choice; a load or Draw leaves nothing unsaved.
        QCOMPARE(w.load->isVisible(), !goesOn);
        QCOMPARE(evaluationUnsaved(), !goesOn);
        if (!goesOn) QCOMPARE(G.MARKERSP, markers);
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

QTEST_MAIN(TestUnsavedWork)
#include "test_unsavedwork.moc"
