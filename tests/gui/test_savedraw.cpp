// Save and Draw through the real buttons: the guards of Save, the written file and its
// message, a failed save that keeps the earlier file, and a drawn file with its state.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/io/savedfile.h"
#include "core/workflow/statefiles.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int entries(const QTemporaryDir& dir)
{
    return int(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}));
}

// A loaded heating run of 300 rows with one peak and an accepted straight baseline
// (before the difference), taken from measurement run07.dat.
void loadedWithBaseline(TmainForm& main, const std::string& loadDirectory)
{
    main.setLoadDirectory(loadDirectory);
    ev.FILENAME = "run07.dat";
    ev.MEASFILE = "run07.dat";
    ev.IDENT11 = "Indium, run 7";
    ev.IDENT21 = "25 -> 200 °C, 10 K/min";
    ev.MASS1 = 2.5;
    ev.DATANUM1 = 300;
    for (int i = 1; i <= ev.DATANUM1; ++i) {
        ev.T1[i] = 0.5 * i;
        ev.TEMP2[i] = 25 + i / 12.0;
        ev.TEMP1[i] = ev.TEMP2[i] - 0.1;
        ev.A2[i] = 0.01 + 0.0001 * i;
        ev.A1[i] = ev.A2[i] + 2 * std::exp(-std::pow((i - 150) / 20.0, 2));
    }
    ev.FILELOADED = true;
    ev.NOBASELINESET = false;
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
    ev.MARKERSP = 1;
    ev.MARKERS[1] = 150;
    ev.TEXTSP = 1;
    ev.TEXTS[1].HEAD = {"", " T= ", "t= ", "", ""};
    ev.TEXTS[1].STR = {"", "37.40 [°C]", "75.00 s", "", ""};
    ev.TEXTS[1].INDEX = {0, 150, 150, 0, 0};
    ev.TEXTS[1].Y = {0, 0.8, 0, 0, 0};
    ev.TEXTS[1].B = {false, true, false, false, false};
}

// The file's size is held below the saved file's length: the write stops with "file too
// large", as it does on a full disk or an exhausted quota.
struct FileSizeLimit {
    rlimit before{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before); }
};

}  // namespace

class TestSaveDraw : public QObject {
    Q_OBJECT
private slots:
    void saveWithoutALoadDoesNothing();
    void saveBeforeABaselineSaysSoAndWritesNothing();
    void cancelledDirectoryWritesNothing();
    void saveWritesTheCorrectedCurveBesideNothingElse();
    void failedSaveKeepsTheEarlierFileAndSaysSo();
    void drawnFileIsTheCurrentCurveWithoutBaseline();
    void damagedFileDrawsWhatCameBeforeTheDamage();
    void saveBesideOtherFiles_data();
    void saveBesideOtherFiles();
    void rangesAreThoseOfAFreshStart_data();
    void rangesAreThoseOfAFreshStart();
};

void TestSaveDraw::saveWithoutALoadDoesNothing()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    w.platform.directoryAnswers.push_back(dir.path().toStdString());
    QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);
    QVERIFY(w.platform.messages.empty());
    QCOMPARE(w.platform.directoryStarts.size(), size_t(1));  // the start-up dialog only
    QCOMPARE(entries(dir), 0);
    QCOMPARE(w.main->resultlabel->text(), QString("Load new file"));
}

void TestSaveDraw::saveBeforeABaselineSaysSoAndWritesNothing()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    loadedWithBaseline(*w.main, dir.path().toStdString());
    ev.NOBASELINESET = true;
    const double a1 = ev.A1[150];
    w.platform.directoryAnswers.push_back(dir.path().toStdString());
    QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);
    QCOMPARE(w.platform.messages, std::vector<std::string>{"Baseline was not selected"});
    QCOMPARE(w.platform.directoryStarts.size(), size_t(1));
    QCOMPARE(entries(dir), 0);
    QCOMPARE(ev.A1[150], a1);
    QVERIFY(!ev.BASELINEB);
}

void TestSaveDraw::cancelledDirectoryWritesNothing()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    loadedWithBaseline(*w.main, dir.path().toStdString());
    w.platform.directoryAnswers.push_back(std::nullopt);
    QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);
    QCOMPARE(w.platform.directoryStarts.back(), dir.path().toStdString());
    QCOMPARE(entries(dir), 0);
    QVERIFY(ev.BASELINEB);  // the difference stays done
    QVERIFY(w.main->paths().SAVEDIRECTORY.empty());
}

void TestSaveDraw::saveWritesTheCorrectedCurveBesideNothingElse()
{
    QTemporaryDir measures, target;
    Windows w(measures.path().toStdString());
    loadedWithBaseline(*w.main, measures.path().toStdString());
    const double peak = (ev.A1[150] - ev.A2[150]) / ev.MASS1;
    Paths paths = w.main->paths();
    paths.SAVEDIRECTORY = "/last/save/";
    w.main->setPaths(paths);
    for (int n = 0; n < 2; ++n) {
        w.platform.directoryAnswers.push_back(target.path().toStdString());
        QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);
        // The dialog starts in the measurement directory, not the last save directory.
        QCOMPARE(w.platform.directoryStarts.back(), measures.path().toStdString());
        const std::string path = target.path().toStdString() + "/run07.da$";
        QCOMPARE(w.main->resultlabel->text(), QString::fromStdString("File " + path + " saved"));
        QCOMPARE(ev.A1[150], peak);
        QCOMPARE(readBytes(path), savedFileText(ev));
        QCOMPARE(entries(target), 1);  // no temporary file is left
    }
    QCOMPARE(entries(measures), 0);
}

void TestSaveDraw::failedSaveKeepsTheEarlierFileAndSaysSo()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    loadedWithBaseline(*w.main, dir.path().toStdString());
    const std::string path = dir.path().toStdString() + "/run07.da$";
    std::ofstream(path, std::ios::binary) << "earlier evaluation\n";
    w.platform.directoryAnswers.push_back(dir.path().toStdString());
    {
        FileSizeLimit full(4096);
        QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);
    }
    QCOMPARE(w.main->resultlabel->text(),
             QString::fromStdString("File " + path + " could not be saved: file too large"));
    QCOMPARE(readBytes(path), std::string("earlier evaluation\n"));
    QCOMPARE(entries(dir), 1);
}

void TestSaveDraw::drawnFileIsTheCurrentCurveWithoutBaseline()
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    Windows w(folder);
    loadedWithBaseline(*w.main, folder);
    w.platform.directoryAnswers.push_back(folder);
    QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);
    const auto saved = std::make_unique<SharedState>(ev);
    std::ofstream(folder + "/run08.dat", std::ios::binary) << "DTA measure\n";

    // A fresh program draws it through the load window in draw mode.
    Windows again(folder);
    again.main->setLoadDirectory(folder);
    ev.MASS1 = 3;
    QTest::mouseClick(again.main->drawbutton, Qt::LeftButton);
    QCOMPARE(again.load->ListBox->count(), 1);
    QCOMPARE(again.load->ListBox->item(0)->text(), QString("run07.da$"));
    // The preview shows lines 3 to 9: info text, count, column header and the first row.
    const QStringList lines = QString::fromStdString(readBytes(folder + "/run07.da$")).split('\n');
    QCOMPARE(again.load->Memo->toPlainText(), lines.mid(2, 7).join('\n'));
    QCOMPARE(lines[5], QString("300"));
    const QRect entry = again.load->ListBox->visualItemRect(again.load->ListBox->item(0));
    QTest::mouseClick(again.load->ListBox->viewport(), Qt::LeftButton, {}, entry.center());

    QCOMPARE(ev.DRAWFILE, folder + "/run07.da$");
    QCOMPARE(ev.FILENAME1, ev.DRAWFILE);
    QCOMPARE(again.main->resultlabel->text(), QString::fromStdString(ev.DRAWFILE));
    QCOMPARE(again.main->Memo->toPlainText(),
             QString::fromStdString("run07.da$\n" + saved->IDENT11 + "\n" + saved->IDENT21));
    QCOMPARE(ev.DATANUM1, saved->DATANUM1);
    for (int i = 1; i <= ev.DATANUM1; ++i) {
        QCOMPARE(std::bit_cast<uint64_t>(ev.A1[i]), std::bit_cast<uint64_t>(saved->A1[i]));
        QCOMPARE(std::bit_cast<uint64_t>(ev.TEMP1[i]), std::bit_cast<uint64_t>(saved->TEMP1[i]));
        QCOMPARE(ev.A2[i], 0.0);
    }
    QCOMPARE(ev.MARKERSP, 1);
    QCOMPARE(ev.TEXTSP, 1);
    QCOMPARE(ev.TEXTS[1].STR[1], std::string("37.40 [°C]"));
    QVERIFY(ev.TEXTS[1].B[1] && !ev.TEXTS[1].B[2]);
    QCOMPARE(ev.MASS1, 3.0);  // a drawn file carries no mass
    QVERIFY(ev.FILELOADED);
    QVERIFY(ev.BASELINEB);
    QVERIFY(ev.NOBASELINESET);
    QCOMPARE(ev.BIMIN, 1);
    QCOMPARE(ev.BIMAX, 300);
    QCOMPARE(again.main->Chart1->Axes[4].title, std::string("dT/m  [°C/mg]"));
    QVERIFY(ev.QMAX > saved->A1[150]);  // the ranges follow the drawn curve

    // With no baseline of its own, Save refuses and writes nothing.
    const auto before = readBytes(folder + "/run07.da$");
    again.platform.directoryAnswers.push_back(folder);
    QTest::mouseClick(again.main->Savebutton, Qt::LeftButton);
    QCOMPARE(again.platform.messages, std::vector<std::string>{"Baseline was not selected"});
    QCOMPARE(again.platform.directoryStarts.size(), size_t(1));
    QCOMPARE(readBytes(folder + "/run07.da$"), before);
}

void TestSaveDraw::damagedFileDrawsWhatCameBeforeTheDamage()
{
    QTemporaryDir dir;
    Windows w(dir.path().toStdString());
    std::string golden = readBytes(std::string(FIXTURES_DIR) + "/saved/run07.da$");
    golden.resize(golden.find("Number of markers\n5\n1\n") + 22);  // cut after the first mark
    const std::string path = dir.path().toStdString() + "/cut.da$";
    std::ofstream(path, std::ios::binary) << golden;
    ev.TEXTSP = 7;  // left over from an earlier curve
    w.main->DRAWP("cut.da$", path);
    QCOMPARE(ev.DATANUM1, 2);
    QCOMPARE(ev.MARKERSP, 5);
    QCOMPARE(ev.MARKERS[1], 1);
    QCOMPARE(ev.MARKERS[2], 0);
    QCOMPARE(ev.LINESP, 0);
    QCOMPARE(ev.TEXTSP, 0);
    QVERIFY(ev.FILELOADED && ev.BASELINEB);
    QVERIFY(w.platform.messages.empty());
    // the message line says from where on the file could not be read (the second mark)
    QCOMPARE(w.main->resultlabel->text(),
             QString::fromStdString("File " + path + " is damaged from line 15 on: the values "
                                                      "from there on read as 0"));
}

// Save into a folder that holds other files of similar names, or an earlier evaluation the
// user protected: what is replaced, what is refused, what stays, and the permissions.
void TestSaveDraw::saveBesideOtherFiles_data()
{
    QTest::addColumn<QString>("before");      // what lies in the folder before Save
    QTest::addColumn<QString>("reason");      // after "could not be saved: ", "" when saved
    QTest::addColumn<QStringList>("after");   // the folder's entries after Save
    QTest::addColumn<int>("mode");            // permissions of run07.da$ after Save, -1: umask

    const QString leftover = "run07.da$.k3j9x2qa.calorvex-tmp";
    const QString otherLeftover = "run08.da$.k3j9x2qa.calorvex-tmp";
    QTest::newRow("empty folder") << "" << "" << QStringList{"run07.da$"} << -1;
    QTest::newRow("earlier evaluation, rw-r-----")
        << "run07.da$ 0640" << "" << QStringList{"run07.da$"} << 0640;
    QTest::newRow("write-protected earlier evaluation")
        << "run07.da$ 0444" << "the file is write-protected" << QStringList{"run07.da$"} << 0444;
    QTest::newRow("the user's own run07.da$.tmp")
        << "run07.da$.tmp 0644" << "" << QStringList{"run07.da$", "run07.da$.tmp"} << -1;
    QTest::newRow("a leftover of a killed save")
        << leftover + " 0600" << "" << QStringList{"run07.da$"} << -1;
    QTest::newRow("a leftover of another file's save")
        << otherLeftover + " 0600" << "" << QStringList{"run07.da$", otherLeftover} << -1;
    QTest::newRow("a folder named like a leftover")
        << leftover + " dir" << "" << QStringList{"run07.da$", leftover} << -1;
}

void TestSaveDraw::saveBesideOtherFiles()
{
    QFETCH(QString, before);
    QFETCH(QString, reason);
    QFETCH(QStringList, after);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/run07.da$";
    std::string beforeName;
    if (!before.isEmpty()) {
        const QStringList parts = before.split(' ');
        beforeName = folder + "/" + parts[0].toStdString();
        if (parts[1] == "dir") {
            QVERIFY(std::filesystem::create_directory(beforeName));
        } else {
            std::ofstream(beforeName, std::ios::binary) << "the user's own bytes\n";
            QCOMPARE(::chmod(beforeName.c_str(), mode_t(parts[1].toInt(nullptr, 8))), 0);
        }
    }
    Windows w(folder);
    loadedWithBaseline(*w.main, folder);
    w.platform.directoryAnswers.push_back(folder);
    QTest::mouseClick(w.main->Savebutton, Qt::LeftButton);

    if (reason.isEmpty()) {
        QCOMPARE(w.main->resultlabel->text(), QString::fromStdString("File " + path + " saved"));
        QCOMPARE(readBytes(path), savedFileText(ev));
    } else {
        QCOMPARE(w.main->resultlabel->text(),
                 QString::fromStdString("File " + path + " could not be saved: ") + reason);
        QCOMPARE(readBytes(path), std::string("the user's own bytes\n"));
    }
    if (!beforeName.empty() && beforeName != path && std::filesystem::is_regular_file(beforeName))
        QCOMPARE(readBytes(beforeName), std::string("the user's own bytes\n"));
    QStringList names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names << QString::fromStdString(e.path().filename().string());
    names.sort();
    QCOMPARE(names, after);
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    if (mode < 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = int(0666 & ~mask);
    }
    QCOMPARE(int(info.st_mode & 07777), mode);
}

// Loading or drawing after a curve whose ranges lie far away shows the ranges that the
// same file gives in a program just started: no bound stays clamped by the curve before.
void TestSaveDraw::rangesAreThoseOfAFreshStart_data()
{
    QTest::addColumn<QString>("before");  // taken first
    QTest::addColumn<QString>("file");    // taken second: its ranges are compared
    QTest::newRow("load low, then load high") << "low.dat" << "high.dat";
    QTest::newRow("load high, then load low") << "high.dat" << "low.dat";
    QTest::newRow("draw low, then draw high") << "low.da$" << "high.da$";
    QTest::newRow("draw high, then draw low") << "high.da$" << "low.da$";
    QTest::newRow("load low, then draw high") << "low.dat" << "high.da$";
    QTest::newRow("load high, then draw low") << "high.dat" << "low.da$";
}

namespace {

// Takes `name` of the fixture folder through the load window: New for a measurement,
// Draw for a saved evaluation, then a click to preview and one to take.
void take(Windows& w, const QString& name)
{
    TmainForm& main = *w.main;
    QTest::mouseClick(name.endsWith('$') ? main.drawbutton : main.Newbutton, Qt::LeftButton);
    QListWidget* list = w.load->ListBox;
    int index = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name) index = i;
    QVERIFY2(index >= 0, qPrintable(name));
    const QRect r = list->visualItemRect(list->item(index));
    if (index != 0) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(!w.load->isVisible());
    QCOMPARE(ev.MEASFILE, name.toStdString());
}

QList<double> ranges() { return {ev.TIMEMIN, ev.TIMEMAX, ev.TEMPMIN, ev.TEMPMAX, ev.QMIN, ev.QMAX}; }

}  // namespace

void TestSaveDraw::rangesAreThoseOfAFreshStart()
{
    QFETCH(QString, before);
    QFETCH(QString, file);
    const std::string folder = std::string(FIXTURES_DIR) + "/ranges";
    QList<double> fresh;
    {
        Windows w(folder);
        take(w, file);
        fresh = ranges();
    }
    Windows w(folder);
    take(w, before);
    take(w, file);
    QCOMPARE(ranges(), fresh);
    // The time and temperature ranges are the data's own: the first and last time, the
    // lowest and highest of both temperatures.
    QCOMPARE(ev.TIMEMIN, ev.T1[1]);
    QCOMPARE(ev.TIMEMAX, ev.T1[ev.DATANUM1]);
    QCOMPARE(ev.TEMPMIN, std::min(ev.TEMP1[1], ev.TEMP2[1]));
    QCOMPARE(ev.TEMPMAX, std::max(ev.TEMP1[ev.DATANUM1], ev.TEMP2[ev.DATANUM1]));
    QCOMPARE(w.main->TimeminEdit->Value(), ev.TIMEMIN);
    QCOMPARE(w.main->TempmaxEdit->Value(), ev.TEMPMAX);
    QCOMPARE(w.main->QminEdit->Value(), ev.QMIN);
    // every row but the two on the time bounds is drawn in the time view
    QCOMPARE(w.main->time_q0LineSeries->Count(), ev.DATANUM1 - 2);
    // the mass used is shown after a load, not after Draw, whose file holds no mass
    const QStringList memo = w.main->Memo->toPlainText().split('\n');
    QCOMPARE(memo.size(), file.endsWith('$') ? 3 : 4);
}

QTEST_MAIN(TestSaveDraw)
#include "test_savedraw.moc"
