// Writes on a disk that refuses more bytes: the saved evaluation, the chart image and the
// parameter file at Quit, each in a child process whose files may not grow beyond a few
// bytes (RLIMIT_FSIZE), so every write fails with "file too large" as on a full disk or
// an exhausted quota. The user is told, the process lives on (Quit still ends with 0),
// and an earlier saved evaluation of the same name stays whole.
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/io/paramfile.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList folderEntries(const QString& dir)
{
    QStringList names;
    for (const auto& e : std::filesystem::directory_iterator(dir.toStdString()))
        names << QString::fromStdString(e.path().filename().string());
    names.sort();
    return names;
}

// A loaded run of 2,000 rows with a set baseline: its saved file is about 200 KB.
void loadedWithBaseline(TmainForm& main, const std::string& directory)
{
    Paths paths = main.paths();
    paths.LOADDIRECTORY = paths.IMAGEDIRECTORY = directory;
    main.setPaths(paths);
    ev.FILENAME = "run07.dat";
    ev.MEASFILE = "run07.dat";
    ev.IDENT11 = "Indium, run 7";
    ev.IDENT21 = "From 25 to 200C";
    ev.MASS1 = 2.5;
    ev.DATANUM1 = 2000;
    for (int i = 1; i <= ev.DATANUM1; ++i) {
        ev.T1[i] = 0.5 * i;
        ev.TEMP2[i] = 25 + i / 12.0;
        ev.TEMP1[i] = ev.TEMP2[i] - 0.1;
        ev.A2[i] = 0.01;
        ev.A1[i] = 0.01 + 2 * std::exp(-std::pow((i - 1000) / 80.0, 2));
    }
    ev.FILELOADED = true;
    ev.NOBASELINESET = false;
    ev.BIMIN = 1;
    ev.BIMAX = ev.DATANUM1;
}

struct ChildOutcome {
    bool exited = false;  // ended through _exit, not by a signal
    int code = -1;        // its exit code
    int signal = 0;       // the signal that ended it
    QByteArray report;    // what the child wrote back
};

// Runs `action` in a child process whose files may not grow beyond `limit` bytes. With
// `ignoreSignal` SIGXFSZ is ignored, as the program does at start-up, and a write beyond
// the limit fails with EFBIG; without it the kernel ends the process. The child reports
// what `action` returns and ends with the code `action` sets.
ChildOutcome underFileSizeLimit(rlim_t limit, bool ignoreSignal,
                                const std::function<QByteArray(int& code)>& action)
{
    ChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) return outcome;
    const pid_t pid = ::fork();
    if (pid < 0) return outcome;
    if (pid == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        rlimit size{};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &size);
        int code = 0;
        const QByteArray report = action(code);
        qsizetype written = 0;
        while (written < report.size()) {
            const ssize_t n = ::write(channel[1], report.constData() + written,
                                      size_t(report.size() - written));
            if (n <= 0) break;
            written += n;
        }
        ::_exit(code);
    }
    ::close(channel[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        outcome.report.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// The message line, then every message box, one per line.
QByteArray whatTheUserSaw(const Windows& w)
{
    QByteArray seen = w.main->resultlabel->text().toUtf8();
    for (const auto& m : w.platform.messages) seen += "\n" + QByteArray::fromStdString(m);
    return seen;
}

const char kEarlier[] = "DTA measure, Saved\nan earlier evaluation\n";

}  // namespace

class TestDiskFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();
    void saveEndedByTheLimitLeavesTheEarlierFileWhole();
    void imageOnAFullDisk_data();
    void imageOnAFullDisk();
    void parameterFileOnAFullDiskAtQuit_data();
    void parameterFileOnAFullDiskAtQuit();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Windows> w_;
    std::string folder() const { return dir_->path().toStdString(); }
};

void TestDiskFaults::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    w_ = std::make_unique<Windows>(folder());
    loadedWithBaseline(*w_->main, folder());
    w_->main->REDRAW();
}

void TestDiskFaults::cleanup()
{
    w_.reset();
    dir_.reset();
}

void TestDiskFaults::saveOnAFullDisk_data()
{
    QTest::addColumn<qlonglong>("limit");
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("no byte fits") << 0LL << true;
    QTest::newRow("4 KB fit") << 4096LL << true;
    QTest::newRow("all but the last byte fits, no earlier file") << -1LL << false;
}

void TestDiskFaults::saveOnAFullDisk()
{
    QFETCH(qlonglong, limit);
    QFETCH(bool, earlierFile);
    const std::string path = folder() + "/run07.da$";
    if (earlierFile) std::ofstream(path, std::ios::binary) << kEarlier;
    if (limit < 0) {
        // The exact size of the file to be written, less one byte.
        QTemporaryDir probe;
        w_->platform.directoryAnswers.push_back(probe.path().toStdString());
        QTest::mouseClick(w_->main->Savebutton, Qt::LeftButton);
        limit = qlonglong(readBytes(probe.path().toStdString() + "/run07.da$").size()) - 1;
        QVERIFY(limit > 100000);
    }
    w_->platform.directoryAnswers.push_back(folder());
    const ChildOutcome child = underFileSizeLimit(rlim_t(limit), true, [this](int&) {
        QTest::mouseClick(w_->main->Savebutton, Qt::LeftButton);
        return whatTheUserSaw(*w_);
    });
    QVERIFY2(child.exited, qPrintable(QString("ended by signal %1").arg(child.signal)));
    QCOMPARE(child.code, 0);
    QCOMPARE(child.report,
             QByteArray::fromStdString("File " + path + " could not be saved: file too large"));
    if (earlierFile) {
        QCOMPARE(readBytes(path), std::string(kEarlier));
        QCOMPARE(folderEntries(dir_->path()), QStringList{"run07.da$"});
    } else {
        QCOMPARE(folderEntries(dir_->path()), QStringList{});
    }
}

// Without SIGXFSZ ignored the kernel ends the process in the middle of the write: the
// earlier file is still whole, a temporary of the save's own pattern is left, and the next
// save removes it. The user's own run07.da$.tmp beside it is never touched.
void TestDiskFaults::saveEndedByTheLimitLeavesTheEarlierFileWhole()
{
    const std::string path = folder() + "/run07.da$";
    std::ofstream(path, std::ios::binary) << kEarlier;
    std::ofstream(path + ".tmp", std::ios::binary) << "the user's notes\n";
    w_->platform.directoryAnswers.push_back(folder());
    const ChildOutcome child = underFileSizeLimit(4096, false, [this](int&) {
        QTest::mouseClick(w_->main->Savebutton, Qt::LeftButton);
        return whatTheUserSaw(*w_);
    });
    QCOMPARE(child.signal, SIGXFSZ);
    QCOMPARE(readBytes(path), std::string(kEarlier));
    QStringList left = folderEntries(dir_->path());
    QVERIFY(left.removeOne("run07.da$") && left.removeOne("run07.da$.tmp"));
    QCOMPARE(left.size(), 1);
    QVERIFY2(QRegularExpression("^run07\\.da\\$\\.[a-z0-9]{8}\\.calorvex-tmp$")
                 .match(left[0]).hasMatch(),
             qPrintable(left[0]));

    w_->platform.directoryAnswers.push_back(folder());
    QTest::mouseClick(w_->main->Savebutton, Qt::LeftButton);
    QCOMPARE(w_->main->resultlabel->text(), QString::fromStdString("File " + path + " saved"));
    QCOMPARE(folderEntries(dir_->path()), (QStringList{"run07.da$", "run07.da$.tmp"}));
    QCOMPARE(readBytes(path + ".tmp"), std::string("the user's notes\n"));
    QVERIFY(readBytes(path).size() > 100000);
}

void TestDiskFaults::imageOnAFullDisk_data()
{
    QTest::addColumn<qlonglong>("limit");
    QTest::newRow("no byte fits") << 0LL;
    QTest::newRow("4 KB fit") << 4096LL;
}

void TestDiskFaults::imageOnAFullDisk()
{
    QFETCH(qlonglong, limit);
    const ChildOutcome child = underFileSizeLimit(rlim_t(limit), true, [this](int&) {
        QTest::mouseClick(w_->main->Image, Qt::LeftButton);
        return whatTheUserSaw(*w_) + "\nimage number " + QByteArray::number(w_->main->paths().IMAGENUM);
    });
    QVERIFY2(child.exited, qPrintable(QString("ended by signal %1").arg(child.signal)));
    QCOMPARE(child.code, 0);
    const QList<QByteArray> seen = child.report.split('\n');
    QCOMPARE(seen.size(), 3);  // the message line, one message box, the number
    QCOMPARE(seen[0], QByteArray("Load new file"));  // not "Image is saved"
    QVERIFY2(seen[1].startsWith("The image " + dir_->path().toUtf8() + "/") &&
                 seen[1].contains("_image.jpg could not be saved: "),
             seen[1].constData());
    QCOMPARE(seen[2], QByteArray("image number 1"));
    // no half-written image is left behind
    QCOMPARE(folderEntries(dir_->path()), QStringList{});
}

void TestDiskFaults::parameterFileOnAFullDiskAtQuit_data()
{
    QTest::addColumn<qlonglong>("limit");
    QTest::addColumn<bool>("byClose");
    QTest::newRow("Quit, no byte fits") << 0LL << false;
    QTest::newRow("Quit, 8 bytes fit") << 8LL << false;
    QTest::newRow("window closed, no byte fits") << 0LL << true;
}

void TestDiskFaults::parameterFileOnAFullDiskAtQuit()
{
    QFETCH(qlonglong, limit);
    QFETCH(bool, byClose);
    const std::string paramFile = folder() + "/etc/Calorvex.dat";
    w_->platform.paramFile = paramFile;
    std::filesystem::create_directories(folder() + "/etc");
    std::ofstream(paramFile) << "/earlier/dir\n";
    const ChildOutcome child = underFileSizeLimit(rlim_t(limit), true, [&](int& code) {
        // The writer itself reports the refusal; Quit ignores it and ends with 0.
        const int32_t written = SAVEPARAM(paramFile, w_->main->paths().LOADDIRECTORY);
        if (byClose)
            w_->main->close();
        else
            QTest::mouseClick(w_->main->Quit, Qt::LeftButton);
        code = w_->platform.exitCode.value_or(99);
        return QByteArray::number(written);
    });
    QVERIFY2(child.exited, qPrintable(QString("ended by signal %1").arg(child.signal)));
    QCOMPARE(child.code, 0);
    QCOMPARE(child.report, QByteArray::number(EFBIG));
    // The earlier file is left as it was, and no temporary stays beside it.
    QCOMPARE(readBytes(paramFile), std::string("/earlier/dir\n"));
    QVERIFY(!std::filesystem::exists(paramFile + ".tmp"));
    QCOMPARE(folderEntries(QString::fromStdString(folder() + "/etc")), QStringList{"Calorvex.dat"});
}

QTEST_MAIN(TestDiskFaults)
#include "test_diskfaults.moc"
