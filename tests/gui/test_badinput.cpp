// Hostile and broken entries of a measurement folder through the real load path: the load
// window lists the folder, a listed entry is previewed and taken, LOADFILES reads it. Each
// case ends in what the user sees: not listed, loaded as an empty measurement, loaded,
// or refused with a message while the measurement before stays.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "core/model/state.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// The header of a station file with `count` on line 9 (cut after `keep` of its ten lines).
QByteArray header(const QByteArray& count, int keep = 10)
{
    const QByteArray lines[] = {"DTA measure",
                                "Test station",
                                "Run X",
                                "Start temperature = 30 C",
                                "End temperature = 40 C",
                                "Rate = 10 C/min",
                                "Measuring time = 60 s",
                                "Sample mass = 2.5 mg",
                                "Number of points = " + count,
                                "time dT Ts Tr x"};
    QByteArray text;
    for (int i = 0; i < keep; ++i) text += lines[i] + "\n";
    return text;
}

// Four good rows; `dT2` stands in place of the dT of row 2.
QByteArray rows(const QByteArray& dT2 = "0.2")
{
    return "1 0.1 31 31.5 0\n2 " + dT2 + " 32 32.5 0\n3 0.3 33 33.5 0\n4 0.4 34 34.5 0\n";
}

QByteArray measurement(const QByteArray& dT2 = "0.2") { return header("4") + rows(dT2); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    std::ofstream(path.toStdString(), std::ios::binary).write(bytes.constData(), bytes.size());
}

QStringList entries(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

void clickEntry(QListWidget* list, int index)
{
    const QRect r = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A socket file: it has a name in the folder, but nobody can open it.
bool makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    if (name.size() >= int(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

constexpr qsizetype kBig = qsizetype{50} << 20;  // 50 MB

}  // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entryThroughTheLoadPath_data();
    void entryThroughTheLoadPath();

private:
    // Puts the entry `bad.dat` of the given kind into the folder; false when impossible.
    bool makeEntry(const QString& kind, const QByteArray& bytes);
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Windows> w_;
    QString path(const char* name) const { return dir_->filePath(name); }
};

// A good measurement a.dat, loaded, so that a refusal can be seen to keep it.
void TestBadInput::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    writeFile(path("a.dat"), header("4").replace("Run X", "Run A") + rows());
    w_ = std::make_unique<Windows>(dir_->path().toStdString());
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    clickEntry(w_->load->ListBox, 0);
    QCOMPARE(ev.DATANUM1, 4);
    QCOMPARE(ev.MEASFILE, std::string("a.dat"));
}

void TestBadInput::cleanup()
{
    w_.reset();
    dir_.reset();
}

bool TestBadInput::makeEntry(const QString& kind, const QByteArray& bytes)
{
    const QString bad = path("bad.dat");
    const QByteArray badName = bad.toLocal8Bit();
    if (kind == "file") {
        writeFile(bad, bytes);
        return true;
    }
    if (kind == "big") {
        // `bytes`, then one line of 50 MB: "6 6 6 ...".
        writeFile(bad, bytes + QByteArray(" 6").repeated(kBig / 2) + "\n");
        return true;
    }
    if (kind == "sparse") {
        // `bytes`, then a hole up to 64 GiB: no disk space, but far more than memory.
        writeFile(bad, bytes);
        return ::truncate(badName.constData(), off_t{64} << 30) == 0;
    }
    if (kind == "no permission") {
        writeFile(bad, bytes);
        return ::chmod(badName.constData(), 0) == 0;
    }
    if (kind == "directory") return QDir(dir_->path()).mkdir("bad.dat");
    if (kind == "socket") return makeSocket(bad);
    if (kind == "fifo") return ::mkfifo(badName.constData(), 0644) == 0;
    if (kind == "symlink") {
        // `bytes` is the link's target; a target "other.dat" is made a good measurement.
        if (bytes == "other.dat") writeFile(path("other.dat"), measurement());
        if (bytes == "folder") QDir(dir_->path()).mkdir("folder");
        return ::symlink(bytes.constData(), badName.constData()) == 0;
    }
    if (kind == "loop") {
        const QByteArray other = path("other").toLocal8Bit();
        return ::symlink(other.constData(), badName.constData()) == 0 &&
               ::symlink(badName.constData(), other.constData()) == 0;
    }
    return false;
}

void TestBadInput::entryThroughTheLoadPath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("outcome");  // unlisted, empty, loaded, refused
    QTest::addColumn<int>("count");        // points when loaded
    QTest::addColumn<double>("dT2");       // dT of row 2 when loaded with 2 points or more
    QTest::addColumn<QString>("says");     // what the message of a refusal says after the file

    const double none = std::numeric_limits<double>::quiet_NaN();
    const auto row = [](const char* name, const char* kind, const QByteArray& bytes,
                        const char* outcome, double dT2, const QByteArray& says = {}) {
        const int count = QByteArray(name).startsWith("50 MB") ? 1 : 4;
        QTest::newRow(name) << QString(kind) << bytes << QString(outcome) << count << dT2
                            << QString(says.isEmpty() && QByteArray(outcome) == "refused"
                                           ? "is not between 0 and 20000"
                                           : says);
    };

    row("good file", "file", measurement(), "loaded", 0.2);
    row("empty file", "file", "", "unlisted", none);
    row("NUL bytes", "file", QByteArray(4096, '\0'), "unlisted", none);
    row("NUL bytes after the first line", "file", "DTA measure\n" + QByteArray(4096, '\0'),
        "refused", none, "line 9 could not be read");
    row("binary after the header", "file", header("4") + QByteArray("\x01\xff\x00\x80", 4),
        "refused", none, "line 11 could not be read");
    row("50 MB single line", "big", "", "unlisted", none);
    row("50 MB second line", "big", "DTA measure\n", "refused", none, "line 9 could not be read");
    row("50 MB row", "big", header("1") + "1 2 3 4 5", "loaded", none);
    row("64 GiB sparse file", "sparse", measurement(), "loaded", 0.2);
    row("first line without a break", "file", "DTA measure", "refused", none,
        "line 9 could not be read");
    // Without its count the file is refused at line 9; with it, at the first missing line.
    for (int keep = 1; keep <= 10; ++keep) {
        const QByteArray name = "header cut after line " + QByteArray::number(keep);
        const QByteArray line = QByteArray::number(std::max(9, keep + 1));
        row(name.constData(), "file", header("4", keep), "refused", none,
            "line " + line + " could not be read");
    }
    row("count 2147483648", "file", header("2147483648") + rows(), "refused", none);
    row("count 20001", "file", header("20001") + rows(), "refused", none);
    row("count 99999999999999999999", "file", header("99999999999999999999") + rows(),
        "refused", none);
    row("count -1", "file", header("-1") + rows(), "refused", none);
    row("count -2147483648", "file", header("-2147483648") + rows(), "refused", none);
    row("count -2147483649", "file", header("-2147483649") + rows(), "refused", none);
    row("count 20000, four rows", "file", header("20000") + rows(), "refused", none,
        "line 15 could not be read");
    row("count -0", "file", header("-0") + rows(), "empty", none);
    row("count +4", "file", header("+4") + rows(), "loaded", 0.2);
    row("1e400", "file", measurement("1e400"), "refused", none, "line 12 could not be read");
    row("-1e400", "file", measurement("-1e400"), "refused", none, "line 12 could not be read");
    row("nan", "file", measurement("nan"), "refused", none, "line 12 could not be read");
    row("NaN", "file", measurement("NaN"), "refused", none, "line 12 could not be read");
    row("inf", "file", measurement("inf"), "refused", none, "line 12 could not be read");
    row("-infinity", "file", measurement("-infinity"), "refused", none, "line 12 could not be read");
    row("0x1p3", "file", measurement("0x1p3"), "refused", none, "line 12 could not be read");
    row("+5", "file", measurement("+5"), "loaded", 5.0);
    row("1e300", "file", measurement("1e300"), "loaded", 1e300);
    // Five values are read across line ends: row 2 takes its fifth from row 3, and the file
    // ends before row 4: the line after the last is the one missing.
    row("a row of four numbers", "file",
        header("4") + "1 0.1 31 31.5 0\n2 0.2 32 32.5\n3 0.3 33 33.5 0\n4 0.4 34 34.5 0\n",
        "refused", none, "line 15 could not be read");
    row("decimal comma", "file", measurement("0,2"), "refused", none, "line 12 could not be read");
    row("unit after a number", "file", measurement("0.2 C"), "refused", none,
        "line 12 could not be read");
    row("blank after the count", "file", header("4 ") + rows(), "refused", none,
        "line 9 could not be read");
    row("CR-only line ends", "file", QByteArray(measurement()).replace('\n', '\r'), "unlisted",
        none);
    {
        QByteArray utf16("\xff\xfe", 2);
        for (char c : measurement()) utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        row("UTF-16 with byte order mark", "file", utf16, "unlisted", none);
        row("UTF-16 without byte order mark", "file", utf16.mid(2), "unlisted", none);
    }
    row("UTF-8 byte order mark", "file", "\xef\xbb\xbf" + measurement(), "unlisted", none);
    row("directory named like a measurement", "directory", "", "unlisted", none);
    row("socket (cannot be opened)", "socket", "", "unlisted", none);
    row("FIFO without a writer", "fifo", "", "unlisted", none);
    row("no read permission", "no permission", measurement(), "unlisted", none);
    // Opens, but every read fails: address 0 of the process is not mapped.
    row("read fails", "symlink", "/proc/self/mem", "unlisted", none);
    row("broken symbolic link", "symlink", "missing.dat", "unlisted", none);
    row("symbolic link to itself", "symlink", "bad.dat", "unlisted", none);
    row("symbolic link loop", "loop", "", "unlisted", none);
    row("symbolic link to a folder", "symlink", "folder", "unlisted", none);
    row("symbolic link to a measurement", "symlink", "other.dat", "loaded", 0.2);
}

void TestBadInput::entryThroughTheLoadPath()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);
    QFETCH(int, count);
    QFETCH(double, dT2);
    QFETCH(QString, says);
    if (kind == "no permission" && ::geteuid() == 0)
        QSKIP("root reads a file without read permission");
    QVERIFY(makeEntry(kind, bytes));

    TmainForm& main = *w_->main;
    QListWidget* list = w_->load->ListBox;
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QVERIFY(w_->load->isVisible());
    QStringList expected{"a.dat"};
    if (outcome != "unlisted") expected << "bad.dat";
    if (kind == "symlink" && bytes == "other.dat") expected << "other.dat";
    QCOMPARE(entries(list), expected);
    QCOMPARE(w_->load->Memo->toPlainText().split('\n').first(), QString("Run A"));

    if (outcome == "unlisted") {
        QCOMPARE(ev.DATANUM1, 4);
        QVERIFY(w_->platform.messages.empty());
        return;
    }

    clickEntry(list, 1);  // preview: lines 3 to 9 at most, whatever the file holds
    QCOMPARE(w_->load->selection.CLICKINDEX, 1);
    QVERIFY(w_->load->Memo->toPlainText().split('\n').size() <= 7);
    clickEntry(list, 1);  // take
    QVERIFY(!w_->load->isVisible());

    if (outcome == "refused") {
        QCOMPARE(w_->platform.messages.size(), size_t(1));
        const std::string& text = w_->platform.messages.front();
        QCOMPARE(QString::fromStdString(text),
                 "File " + path("bad.dat") + " cannot be loaded: " +
                     (says.startsWith("line") ? says : "its number of points " + says));
        QCOMPARE(ev.DATANUM1, 4);
        QCOMPARE(ev.MEASFILE, std::string("a.dat"));
        QCOMPARE(ev.FILENAME1, path("a.dat").toStdString());
        QCOMPARE(ev.IDENT11, std::string("Run A"));
        QCOMPARE(ev.A1[2], 0.2);
        return;
    }

    QVERIFY(w_->platform.messages.empty());
    QVERIFY(ev.FILELOADED);
    QCOMPARE(ev.MEASFILE, std::string("bad.dat"));
    QCOMPARE(main.Memo->toPlainText().split('\n').first(), QString("bad.dat"));
    QCOMPARE(main.resultlabel->text(), QString());
    if (outcome == "empty") {
        QCOMPARE(ev.DATANUM1, 0);
        return;
    }
    QCOMPARE(outcome, QString("loaded"));
    QCOMPARE(ev.DATANUM1, count);
    QCOMPARE(ev.T1[1], 1.0);
    if (!std::isnan(dT2)) QCOMPARE(ev.A1[2], dT2);
}

QTEST_MAIN(TestBadInput)
#include "test_badinput.moc"
