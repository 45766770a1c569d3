// Importing an instrument's export from the main window: dropped on the window or chosen
// with Import…, the dialog asks for what the export lacks (answered here through the test
// platform), the station file lands in the measurement folder as `calorvex import` writes
// it, and the run is shown; a refusal writes nothing and shows its message. The dialog's
// own fields, prefilled and read back.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/io/importer.h"
#include "core/workflow/messages.h"
#include "core/workflow/unsaved.h"
#include "gui/importdialog.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// A tab-separated export of 200 rows, 1 s apart, heating 6 °C/min from 30 °C with a peak
// of 2 mW at 100 s; `massLine` ("Sample mass: 3.2 mg") above the column names, or none.
std::string exportText(const std::string& massLine = {})
{
    std::string text = "Sample: Indium window run\n";
    if (!massLine.empty()) text += massLine + "\n";
    text += "Time (s)\tTemperature (\xc2\xb0" "C)\tHeat Flow (mW)\n";
    char row[80];
    for (int i = 0; i < 200; ++i) {
        std::snprintf(row, sizeof row, "%d\t%.2f\t%.4f\n", i, 30 + 0.1 * i,
                      0.01 + 2 * std::exp(-std::pow((i - 100) / 8.0, 2)));
        text += row;
    }
    return text;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> filesIn(const QTemporaryDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What `calorvex import -o DIR` with these options writes for the export: its bytes.
std::string importedByTheCommandLine(const std::string& exportPath, const ImportOptions& options)
{
    QTemporaryDir elsewhere;
    const ImportResult r = importExport(exportPath, elsewhere.path().toStdString(), false, options);
    if (r.exitCode != 0) return "refused: " + r.message;
    return readFile(elsewhere.path().toStdString() + "/" + stationFileName(exportPath, options));
}

// Drops local files on `target` as a file manager does: the drag enters, then drops.
// False when the window did not take the drag.
bool dropFiles(QWidget* target, const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace

class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void exportIsImportedIntoTheFolderAndShown_data();
    void exportIsImportedIntoTheFolderAndShown();
    void refusedOrCancelledImportWritesNothing_data();
    void refusedOrCancelledImportWritesNothing();
    void existingStationFileIsReplacedOnlyWhenTheUserAgrees();
    void dialogShowsItsFieldsPrefilledAndReturnsTheAnswers();
};

void TestImportWindow::exportIsImportedIntoTheFolderAndShown_data()
{
    QTest::addColumn<QString>("how");        // "chart", "memo" (dropped there) or "button"
    QTest::addColumn<bool>("massGiven");     // the export names its mass
    QTest::addColumn<bool>("inFolder");      // the export lies in the measurement folder
    QTest::newRow("dropped on the chart, mass asked") << "chart" << false << false;
    QTest::newRow("dropped on the memo, mass asked") << "memo" << false << false;
    QTest::newRow("chosen with Import, mass asked") << "button" << false << false;
    QTest::newRow("chosen with Import, nothing to ask") << "button" << true << false;
    QTest::newRow("chosen in the measurement folder") << "button" << false << true;
}

void TestImportWindow::exportIsImportedIntoTheFolderAndShown()
{
    QFETCH(QString, how);
    QFETCH(bool, massGiven);
    QFETCH(bool, inFolder);
    QTemporaryDir measures, source;
    const std::string exportPath = (inFolder ? measures : source).path().toStdString() + "/indium run.txt";
    writeFile(exportPath, exportText(massGiven ? "Sample mass: 3.2 mg" : ""));
    Windows w(measures.path().toStdString());
    TmainForm& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    w.platform.importAnswers.push_back({{"--mass", "4.5"}});

    if (how == "button") {
        w.platform.fileAnswers.push_back({exportPath});
        QTest::mouseClick(m.Importbutton, Qt::LeftButton);
        // The chooser opens on the measurement folder.
        QCOMPARE(w.platform.fileStarts, std::vector<std::string>{measures.path().toStdString()});
    } else {
        QVERIFY(dropFiles(how == "chart" ? static_cast<QWidget*>(m.Chart1) : m.Memo, {exportPath}));
    }
    QTRY_VERIFY(ev.FILELOADED);

    // Asked once, for the mass only, when the export gives none.
    QCOMPARE(w.platform.importQuestions.size(), massGiven ? std::size_t(0) : std::size_t(1));
    ImportOptions asCommandLine;
    if (!massGiven) {
        const ImportQuestion& q = w.platform.importQuestions.front();
        QCOMPARE(q.fields.size(), std::size_t(1));
        QCOMPARE(q.fields[0].option, std::string("--mass"));
        QVERIFY2(q.reason.find("no sample mass") != std::string::npos, q.reason.c_str());
        asCommandLine.mass = "4.5";
    }
    // The station file in the measurement folder, byte for byte the command line's.
    std::vector<std::string> expected{"indium run.dat"};
    if (inFolder) expected.push_back("indium run.txt");
    QCOMPARE(filesIn(measures), expected);
    const std::string station = measures.path().toStdString() + "/indium run.dat";
    QCOMPARE(readFile(station), importedByTheCommandLine(exportPath, asCommandLine));
    QVERIFY(w.platform.messages.empty());

    // And it is the run on screen, as if taken in the load window.
    QCOMPARE(ev.MEASFILE, std::string("indium run.dat"));
    QCOMPARE(ev.FILENAME1, station);
    QCOMPARE(ev.DATANUM1, 200);
    QCOMPARE(ev.MASS1, massGiven ? 3.2 : 4.5);
    QCOMPARE(ev.A1[101], 2.01);
    QVERIFY(m.time_q0LineSeries->Count() > 0);
    QCOMPARE(m.Memo->toPlainText().split('\n').first(), QString("indium run.dat"));
    QVERIFY2(m.resultlabel->text().contains("200 rows"), qPrintable(m.resultlabel->text()));
    // The load window lists it, and still no export.
    QTest::mouseClick(m.Newbutton, Qt::LeftButton);
    QTRY_VERIFY(w.load->isVisible());
    QCOMPARE(w.load->ListBox->count(), 1);
    QCOMPARE(w.load->ListBox->item(0)->text(), QString("indium run.dat"));
}

void TestImportWindow::refusedOrCancelledImportWritesNothing_data()
{
    QTest::addColumn<QString>("exportBytes");
    QTest::addColumn<int>("dialogAnswers");   // answers queued; the next dialog is cancelled
    QTest::addColumn<bool>("unsavedKept");    // unsaved results, and the user keeps them
    QTest::addColumn<int>("dropped");         // files dropped at once
    QTest::addColumn<bool>("refusalShown");   // the importer's refusal is the one message
    QTest::addColumn<int>("dialogs");         // import dialogs shown
    const QString noMass = QString::fromStdString(exportText());
    QTest::newRow("no data rows") << "Run of the day\nno numbers here\n" << 0 << false << 1 << true << 0;
    QTest::newRow("binary file") << QString("PK\x03\x04\x14\x00\x06\x00") << 0 << false << 1 << true << 0;
    QTest::newRow("dialog cancelled") << noMass << 0 << false << 1 << false << 1;
    QTest::newRow("unsaved results kept") << noMass << 1 << true << 1 << false << 0;
    QTest::newRow("two files dropped") << noMass << 1 << false << 2 << false << 0;
}

void TestImportWindow::refusedOrCancelledImportWritesNothing()
{
    QFETCH(QString, exportBytes);
    QFETCH(int, dialogAnswers);
    QFETCH(bool, unsavedKept);
    QFETCH(int, dropped);
    QFETCH(bool, refusalShown);
    QFETCH(int, dialogs);
    QTemporaryDir measures, source;
    std::vector<std::string> paths;
    for (int k = 0; k < dropped; ++k) {
        paths.push_back(source.path().toStdString() + "/export" + std::to_string(k) + ".txt");
        writeFile(paths.back(), exportBytes.toStdString());
    }
    Windows w(measures.path().toStdString());
    TmainForm& m = *w.main;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    if (unsavedKept) {
        // A result not saved: the import asks before anything else, and No keeps it.
        putPeakRun();
        ev.SAVEDDIGEST = digestOfSave(ev) + 1;
        QVERIFY(evaluationUnsaved(ev));
    }
    for (int k = 0; k < dialogAnswers; ++k) w.platform.importAnswers.push_back({{"--mass", "4.5"}});
    const QString lineBefore = m.resultlabel->text();

    QVERIFY(dropFiles(m.Chart1, paths));
    QTRY_VERIFY(!w.platform.messages.empty() || !w.platform.importQuestions.empty() ||
                !w.platform.questions.empty());

    QCOMPARE(filesIn(measures), std::vector<std::string>{});
    QCOMPARE(ev.FILELOADED, unsavedKept);
    QCOMPARE(m.resultlabel->text(), lineBefore);
    QCOMPARE(w.platform.questions.size(), std::size_t(unsavedKept ? 1 : 0));
    QCOMPARE(w.platform.importQuestions.size(), std::size_t(dialogs));
    if (refusalShown)
        QCOMPARE(w.platform.messages, std::vector<std::string>{readExport(paths.front(), {}).message});
    else if (dropped > 1)
        QCOMPARE(w.platform.messages, std::vector<std::string>{msg::kOneExportAtATime});
    else
        QCOMPARE(w.platform.messages, std::vector<std::string>{});
    // The export itself stays as it was.
    QCOMPARE(readFile(paths.front()), exportBytes.toStdString());
}

void TestImportWindow::existingStationFileIsReplacedOnlyWhenTheUserAgrees()
{
    QTemporaryDir measures, source;
    const std::string exportPath = source.path().toStdString() + "/run.txt";
    writeFile(exportPath, exportText("Sample mass: 3.2 mg"));
    const std::string station = measures.path().toStdString() + "/run.dat";
    writeFile(station, "an earlier run\n");
    Windows w(measures.path().toStdString());
    w.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
    for (const bool replace : {false, true}) {
        w.platform.questionAnswers.push_back(replace);
        w.platform.fileAnswers.push_back({exportPath});
        QTest::mouseClick(w.main->Importbutton, Qt::LeftButton);
        QCOMPARE(w.platform.questions.back(), msg::replaceImported("run.dat"));
        QCOMPARE(readFile(station) == "an earlier run\n", !replace);
        QCOMPARE(ev.FILELOADED, replace);
    }
    QCOMPARE(readFile(station), importedByTheCommandLine(exportPath, {}));
}

void TestImportWindow::dialogShowsItsFieldsPrefilledAndReturnsTheAnswers()
{
    ImportQuestion q;
    q.exportName = "run.txt";
    q.reason = "run.txt: the export gives no sample mass; give it with --mass MG";
    q.fields = {{"--mass", "Sample mass [mg]", "3.2", {}},
                {"--signal-unit", "Signal unit", "", {"mW", "W", "uV"}}};
    TImportDialog dialog(q);
    QCOMPARE(dialog.windowTitle(), QString("Import run.txt"));
    QCOMPARE(dialog.findChild<QLabel*>("importReason")->text(), QString::fromStdString(q.reason));
    auto* mass = dialog.findChild<QLineEdit*>("importField--mass");
    auto* unit = dialog.findChild<QComboBox*>("importField--signal-unit");
    QVERIFY(mass && unit);
    QCOMPARE(mass->text(), QString("3.2"));
    QCOMPARE(unit->count(), 3);
    QCOMPARE(unit->currentText(), QString(""));
    mass->setText(" 4.25 ");
    unit->setCurrentIndex(1);
    dialog.takeAnswers(q);
    QCOMPARE(q.fields[0].value, std::string("4.25"));
    QCOMPARE(q.fields[1].value, std::string("W"));
}

QTEST_MAIN(TestImportWindow)
#include "test_importwindow.moc"
