// The load window driven through its real widgets: listing per mode, preview and take,
// the pattern edit, the directory chooser, the New and Draw buttons and their colours,
// a refused file, and real runs shown in both views.
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/io/measfile.h"
#include "core/model/state.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// Newbutton turns red while the window is open in New mode and aqua once it has closed. drawbutton
// does the same, except that it turns silver when clicked to close a window that was opened in New
// mode.
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// A station file with `rows` rows rising from 30 °C; `ident` is its line 3.
std::string stationFile(const std::string& ident, int count, int rows)
{
    std::string text = "DTA measure\nTest station\n" + ident +
                       "\nStart temperature = 30 C\nEnd temperature = 40 C\nRate = 10 C/min\n"
                       "Measuring time = 60 s\nSample mass = 2.5 mg\nNumber of points = " +
                       std::to_string(count) + "\ntime dT Ts Tr x\n";
    // dT cycles through 0.1, 0.2 and 0 while both temperatures rise by one per row. Row 4
    // therefore has time 4, dT 0.1, Ts 34 and Tr 34.5, and the range checks of the tests are
    // worked out from these values.
    for (int k = 1; k <= rows; ++k)
        text += std::to_string(k) + " " + std::to_string(0.1 * (k % 3)) + " " +
                std::to_string(30 + k) + " " + std::to_string(30.5 + k) + " 0\n";
    return text;
}

// A station file like stationFile() whose line 8 is `massLine`.
std::string stationFileWithMass(const std::string& massLine, int count)
{
    // `count` serves as both the header's number and the real number of rows, so the two agree
    // here. The search below finds its text because stationFile() writes that mass line into each
    // file it builds.
    std::string text = stationFile("Run M", count, count);
    const std::string line8 = "Sample mass = 2.5 mg";
    return text.replace(text.find(line8), line8.size(), massLine);
}

// Turns the mouse wheel over the list by `notches` steps down (negative: up).
void wheelOver(QListWidget* list, int notches)
{
    // A list's scroll area handles the wheel on its viewport, so the event goes there and not to
    // the list widget itself.
    QWidget* viewport = list->viewport();
    const QPointF at = QRectF(viewport->rect()).center();
    for (int i = 0; i < std::abs(notches); ++i) {
        // Qt counts 120 units for one notch of a wheel, and a negative y scrolls down. With
        // `notches` at 0 the loop sends nothing.
        const QPoint step(0, notches > 0 ? -120 : 120);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), step, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers before it returns, so the event may live on the stack and the
        // scroll bar can be read right after the call.
        QApplication::sendEvent(viewport, &wheel);
    }
}

void writeFile(const QString& path, const std::string& bytes)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the next line of a test opens the window. Binary mode keeps the line ends as written.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

QStringList entries(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

QStringList lines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    // Splitting an empty string would give a list with one empty string. The check makes a cleared
    // memo come out as no lines, which patternAppliesOnEnterOnly() relies on.
    return text.isEmpty() ? QStringList{} : text.split('\n');
}

void clickEntry(QListWidget* list, int index)
{
    // The rectangle is in viewport coordinates and follows the scroll position. The entry must be
    // in view, since a click at a point outside the viewport does not reach it.
    const QRect r = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// The colour of an entry's text: the painted pixel farthest from the cream background.
QColor textColour(QListWidget* list, int index)
{
    list->doItemsLayout();  // a list refilled just now is laid out on the next event
    // grab() paints the viewport anew, so the colours follow the state at this moment without
    // waiting for a paint event. Widget coordinates index the image directly below, which presumes
    // one image pixel per widget unit.
    const QImage image = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(list->item(index));
    const QColor cream(0xFF, 0xFB, 0xF0);
    // Starting from cream means that an entry with no text painted returns cream, which
    // colourName() then reports as a hex name.
    QColor best = cream;
    int bestDistance = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the channel differences. Against cream, pure red gives 0
            // + 251 + 240 = 491 and black gives 255 + 251 + 240 = 746. The smoothed edge pixels of
            // a letter are blends with the background and lie nearer, so the full text colour
            // wins.
            const int d = std::abs(c.red() - cream.red()) + std::abs(c.green() - cream.green()) +
                          std::abs(c.blue() - cream.blue());
            if (d > bestDistance) bestDistance = d, best = c;
        }
    return best;
}

// Red, green or black as a word, from the strongest channel of the darkest text pixel.
QString colourName(const QColor& c)
{
    // The limits leave room for shades: a dark green such as 0, 128, 0 still counts as green. A
    // colour that fits none of the three comes back as its hex name, so a failed comparison shows
    // what was painted.
    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return "red";
    if (c.green() > 90 && c.red() < 60 && c.blue() < 60) return "green";
    if (c.red() < 60 && c.green() < 60 && c.blue() < 60) return "black";
    return c.name();
}

}  // namespace

// Qt Test runs the private slots in this order. A slot ending in _data fills the table for the
// test of the same name, and init() and cleanup() run around each row of it, so the rows start
// from a fresh directory and fresh windows.
class TestLoadForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsPerMode_data();
    void listsPerMode();
    void firstClickPreviewsSecondTakes();
    void takenMeasurementIsLoaded();
    void entriesAreDrawnByState_data();
    void entriesAreDrawnByState();
    void patternAppliesOnEnterOnly();
    void directoryChooser();
    void buttonsCloseWhateverTheMode();
    void exitHidesAndKeepsDrawColour();
    void doubleClickPreviewsThenTakes();
    void nameThatIsNoUtf8Loads();
    void drawModeTakesSavedFile();
    void refusedCountKeepsTheMeasurement();
    void emptyMeasurementKeepsTheRanges();
    void previewKeepsEmptyAndCutsRunawayLines();
    void twoClicksTakeTheEntryUnderThePointer_data();
    void twoClicksTakeTheEntryUnderThePointer();
    void patternsListWhatTheyName_data();
    void patternsListWhatTheyName();
    void massUsedIsShownAfterEveryLoad_data();
    void massUsedIsShownAfterEveryLoad();
    void realRunsShowInBothViews_data();
    void realRunsShowInBothViews();

private:
    // Members are destroyed in reverse order, so the windows go before the directory they work in.
    // cleanup() keeps the same order.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Windows> w_;
    QString path(const char* name) const { return dir_->filePath(name); }
};

// Two measurement files, a saved evaluation, a file of another kind and a subdirectory.
void TestLoadForm::init()
{
    // The files are written before the windows are built on their directory. A test that needs
    // further files adds them before it opens the load window, because opening it reads the
    // directory.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    writeFile(path("a.dat"), stationFile("Run A", 4, 4));
    writeFile(path("b.dat"), stationFile("Run B", 6, 6));
    // The first line, "DTA measure, Saved", differs from the "DTA measure" of a measurement. This
    // file is expected in Draw mode and stays out of the New listing although the default pattern
    // *.* fits its name.
    writeFile(path("b.da$"), "DTA measure, Saved\nRun B\nFrom 30 to 40C\n\nNumber of data\n0\n");
    writeFile(path("readme.txt"), "notes\n");
    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    w_ = std::make_unique<Windows>(dir_->path().toStdString());
}

void TestLoadForm::cleanup()
{
    // The windows are released first, while the directory still exists. Resetting `dir_` deletes
    // the directory with its files.
    w_.reset();
    dir_.reset();
}

void TestLoadForm::listsPerMode_data()
{
    QTest::addColumn<bool>("draw");
    QTest::addColumn<QStringList>("expected");
    // readme.txt and the subdirectory fit *.* as well but are expected in neither mode, so a
    // matching name alone does not put an entry in the list.
    QTest::newRow("New") << false << QStringList{"a.dat", "b.dat"};
    QTest::newRow("Draw") << true << QStringList{"b.da$"};
}

void TestLoadForm::listsPerMode()
{
    QFETCH(bool, draw);
    QFETCH(QStringList, expected);
    TmainForm& main = *w_->main;
    TColorButton* button = draw ? main.drawbutton : main.Newbutton;
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(w_->load->isVisible());
    QCOMPARE(button->color(), kRed);
    QCOMPARE(entries(w_->load->ListBox), expected);
    // entry 0 is previewed: lines 3 to 9 of its file
    QCOMPARE(lines(w_->load->Memo).size(), 7);
    QCOMPARE(lines(w_->load->Memo).first(), draw ? QString("From 30 to 40C") : QString("Run A"));
    // Opening counts as a first click on entry 0. Nothing has been taken yet, hence -1 and a
    // cleared MEASSET.
    QCOMPARE(w_->load->selection.CLICKINDEX, 0);
    QCOMPARE(w_->load->selection.MEASINDEX, -1);
    QVERIFY(!w_->load->selection.MEASSET);
}

void TestLoadForm::firstClickPreviewsSecondTakes()
{
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QListWidget* list = w_->load->ListBox;
    // Entry 1 is used because opening has already previewed entry 0, where a single click would
    // take the file at once.
    clickEntry(list, 1);
    QVERIFY(w_->load->isVisible());
    QCOMPARE(w_->load->selection.CLICKINDEX, 1);
    QCOMPARE(lines(w_->load->Memo),
             (QStringList{"Run B", "Start temperature = 30 C", "End temperature = 40 C",
                          "Rate = 10 C/min", "Measuring time = 60 s", "Sample mass = 2.5 mg",
                          "Number of points = 6"}));
    QCOMPARE(colourName(textColour(list, 1)), QString("red"));
    QCOMPARE(colourName(textColour(list, 0)), QString("black"));

    // The second click on the previewed entry takes it, and that also closes the window and resets
    // the button colour.
    clickEntry(list, 1);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(main.Newbutton->color(), kAqua);
    QCOMPARE(ev.DATANUM1, 6);
    // FILENAME and MEASFILE hold the bare name, while FILENAME1 holds the full path.
    QCOMPARE(ev.FILENAME, std::string("b.dat"));
    QCOMPARE(ev.MEASFILE, std::string("b.dat"));
    QCOMPARE(ev.FILENAME1, path("b.dat").toStdString());
}

void TestLoadForm::takenMeasurementIsLoaded()
{
    TmainForm& main = *w_->main;
    // These two values are set to something a load has to undo. Without them the checks for false
    // and 0 further down could pass on untouched defaults.
    ev.CURVEVALID = true;
    ev.TEXTSP = 2;
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    clickEntry(w_->load->ListBox, 0);  // entry 0 is previewed already: one click takes it
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(ev.DATANUM1, 4);
    QCOMPARE(ev.MASS1, 2.5);
    QVERIFY(ev.A2 == ev.A1);
    QVERIFY(!ev.CURVEVALID);
    QCOMPARE(ev.TEXTSP, 0);
    // The span covers the whole measurement, from row 1 to row DATANUM1, since rows are counted
    // from 1.
    QCOMPARE(ev.BIMIN, 1);
    QCOMPARE(ev.BIMAX, 4);
    QVERIFY(ev.FILELOADED);
    QCOMPARE(lines(main.Memo),
             (QStringList{"a.dat", "Run A",
                          "From 30 to 40C Rate = 10 C/min, Measuring time = 60 s, "
                          "Sample mass = 2.5 mg",
                          "Sample mass used: 2.5 mg"}));
    // The degree sign is written as its two UTF-8 bytes. The literal is split before "C]" because
    // C is a hex digit and would otherwise be read as part of the \xB0 escape.
    QCOMPARE(main.Chart1->Axes[4].title, std::string("dT  [\xC2\xB0"
                                                     "C]"));
    QCOMPARE(main.Chart1->Axes[3].title, std::string("T  [\xC2\xB0"
                                                     "C]"));
    QCOMPARE(main.Chart1->Axes[5].title, main.Chart1->Axes[3].title);
    // the ranges come from the data, applied through the edits (dT widened by 20 %)
    QCOMPARE(ev.TIMEMIN, 1.0);
    QCOMPARE(ev.TIMEMAX, 4.0);
    // The range spans both temperature columns: Ts runs from 31 to 34 and Tr from 31.5 to 34.5,
    // which gives 31 to 34.5.
    QCOMPARE(ev.TEMPMIN, 31.0);
    QCOMPARE(ev.TEMPMAX, 34.5);
    QCOMPARE(main.TimemaxEdit->Value(), 4.0);
    // dT runs from 0 to 0.2 in the four rows. A tenth of that span, 0.02, is added at either end,
    // giving -0.02 to 0.22. The tolerance absorbs the rounding of this sum.
    QVERIFY(std::abs(ev.QMIN - -0.02) < 1e-12 && std::abs(ev.QMAX - 0.22) < 1e-12);
    QVERIFY(ev.MONOTONB);
    QCOMPARE(main.resultlabel->text(), QString());
    // rows 1 and 4 lie on the time bounds and stay out of the time view
    QCOMPARE(main.time_q0LineSeries->Count(), 2);
}

void TestLoadForm::entriesAreDrawnByState_data()
{
    QTest::addColumn<int>("clickIndex");
    QTest::addColumn<bool>("measSet");
    QTest::addColumn<int>("measIndex");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("first clicked") << 0 << false << -1 << QStringList{"red", "black"};
    QTest::newRow("second clicked") << 1 << false << -1 << QStringList{"black", "red"};
    // Here the clicked and the taken entry are the same one, so the row settles which colour goes
    // first.
    QTest::newRow("taken wins over red") << 1 << true << 1 << QStringList{"black", "green"};
    QTest::newRow("taken, other clicked") << 0 << true << 1 << QStringList{"red", "green"};
    QTest::newRow("not set: no green") << 0 << false << 1 << QStringList{"red", "black"};
}

void TestLoadForm::entriesAreDrawnByState()
{
    QFETCH(int, clickIndex);
    QFETCH(bool, measSet);
    QFETCH(int, measIndex);
    QFETCH(QStringList, colours);
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    QListWidget* list = w_->load->ListBox;
    list->setCurrentRow(1);  // the selection is never highlighted
    // The state is written straight into the fields instead of being reached by clicks, which also
    // allows combinations such as a set MEASINDEX with MEASSET false. The entries are painted from
    // it when textColour() grabs the list.
    w_->load->selection.CLICKINDEX = clickIndex;
    w_->load->selection.MEASSET = measSet;
    w_->load->selection.MEASINDEX = measIndex;
    QStringList got;
    for (int i = 0; i < list->count(); ++i) got << colourName(textColour(list, i));
    QCOMPARE(got, colours);
}

void TestLoadForm::patternAppliesOnEnterOnly()
{
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    QLineEdit* pattern = w_->load->extentionEdit;
    QCOMPARE(pattern->text(), QString("*.*"));
    // With the old text selected, the typed characters replace *.* instead of being added to it.
    pattern->selectAll();
    QTest::keyClicks(pattern, "b*");
    // Typing alone leaves the list as it was. Only the Enter key below refills it.
    QCOMPARE(entries(w_->load->ListBox), (QStringList{"a.dat", "b.dat"}));
    // Key_Return is the main Enter key and Key_Enter the one on the number pad. Both are used in
    // this test and both have to apply the pattern.
    QTest::keyClick(pattern, Qt::Key_Return);
    QCOMPARE(entries(w_->load->ListBox), QStringList{"b.dat"});
    QCOMPARE(lines(w_->load->Memo).first(), QString("Run B"));
    // a pattern cannot reach outside the listed directory
    QVERIFY(QDir(dir_->path()).mkpath("sub/deeper"));
    writeFile(path("sub/c.dat"), stationFile("Run C", 1, 1));
    pattern->setText("../*");
    QTest::keyClick(pattern, Qt::Key_Enter);
    QVERIFY(entries(w_->load->ListBox).isEmpty());
    pattern->setText("sub/*");
    QTest::keyClick(pattern, Qt::Key_Enter);
    QVERIFY(entries(w_->load->ListBox).isEmpty());
    // With no entry left to preview, the memo is emptied too and does not keep the text of the
    // last file.
    QVERIFY(lines(w_->load->Memo).isEmpty());
}

void TestLoadForm::directoryChooser()
{
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    const QString other = path("sub");
    writeFile(other + "/c.dat", stationFile("Run C", 1, 1));
    // An answer without a value stands for a cancelled dialog. The chooser must have started in
    // the current directory, and the list must stay as it is.
    w_->platform.directoryAnswers = {std::nullopt};
    QTest::mouseClick(w_->load->selectmeasdirectorybutton, Qt::LeftButton);
    QCOMPARE(w_->platform.directoryStarts.back(), dir_->path().toStdString());
    QCOMPARE(entries(w_->load->ListBox), (QStringList{"a.dat", "b.dat"}));

    // The answer ends in a slash, but LOADDIRECTORY is expected without it, so the path is tidied
    // before it is stored.
    w_->platform.directoryAnswers = {(other + "/").toStdString()};
    QTest::mouseClick(w_->load->selectmeasdirectorybutton, Qt::LeftButton);
    QCOMPARE(w_->main->paths().LOADDIRECTORY, other.toStdString());
    QCOMPARE(entries(w_->load->ListBox), QStringList{"c.dat"});
    QCOMPARE(lines(w_->load->Memo).first(), QString("Run C"));
}

void TestLoadForm::buttonsCloseWhateverTheMode()
{
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.drawbutton, Qt::LeftButton);
    QVERIFY(w_->load->isVisible());
    // While the window is open, a click on either button closes it, whichever mode it was opened
    // in. The clicked button alone changes colour, so drawbutton stays red here and Newbutton
    // stays red in the second half.
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(main.Newbutton->color(), kAqua);
    QCOMPARE(main.drawbutton->color(), kRed);

    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QTest::mouseClick(main.drawbutton, Qt::LeftButton);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(main.drawbutton->color(), kSilver);
    QCOMPARE(main.Newbutton->color(), kRed);
}

void TestLoadForm::exitHidesAndKeepsDrawColour()
{
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.drawbutton, Qt::LeftButton);
    // Exit puts Newbutton back to aqua but leaves drawbutton red, even though Draw opened the
    // window.
    QTest::mouseClick(w_->load->exitbutton, Qt::LeftButton);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(main.Newbutton->color(), kAqua);
    QCOMPARE(main.drawbutton->color(), kRed);
    // closing the window from its frame is the same as Exit
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QCOMPARE(main.Newbutton->color(), kRed);
    w_->load->close();
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(main.Newbutton->color(), kAqua);
}

void TestLoadForm::doubleClickPreviewsThenTakes()
{
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    QListWidget* list = w_->load->ListBox;
    const QRect r = list->visualItemRect(list->item(1));
    // what the window system delivers for a double click
    QWidget* viewport = list->viewport();
    // Entry 1 is not previewed on opening, so this first click may only preview it. The press,
    // double click and release that follow must take it, so that a quick double click ends like
    // two slow clicks.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
    QVERIFY(w_->load->isVisible());
    QTest::mousePress(viewport, Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, r.center());
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(ev.MEASFILE, std::string("b.dat"));
    QCOMPARE(ev.DATANUM1, 6);
}

void TestLoadForm::nameThatIsNoUtf8Loads()
{
    const std::string name = "0caf\xE9.dat";  // Latin-1, sorts first
    // The stream is opened directly because writeFile() goes through QString, which would turn the
    // byte E9 into something else. The file system has to accept names that are not valid UTF-8.
    std::ofstream(dir_->path().toStdString() + "/" + name, std::ios::binary)
        << stationFile("Run Latin", 3, 3);
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    QCOMPARE(lines(w_->load->Memo).first(), QString("Run Latin"));
    clickEntry(w_->load->ListBox, 0);
    QCOMPARE(ev.DATANUM1, 3);
    // The stored names are compared byte for byte, so the name must not have been rebuilt from the
    // text shown in the list, where the byte cannot survive.
    QCOMPARE(ev.MEASFILE, name);
    QCOMPARE(ev.FILENAME1, dir_->path().toStdString() + "/" + name);
}

void TestLoadForm::drawModeTakesSavedFile()
{
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.drawbutton, Qt::LeftButton);
    // Entry 0 is previewed on opening in Draw mode as well, so one click takes it. DRAWFILE gets
    // the full path, the other two the bare name.
    clickEntry(w_->load->ListBox, 0);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(main.drawbutton->color(), kAqua);
    QCOMPARE(ev.DRAWFILE, path("b.da$").toStdString());
    QCOMPARE(ev.MEASFILE, std::string("b.da$"));
    QCOMPARE(ev.FILENAME, std::string("b.da$"));
}

void TestLoadForm::refusedCountKeepsTheMeasurement()
{
    TmainForm& main = *w_->main;
    // A good measurement is loaded first, so that the refused load has something it must leave
    // alone.
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    clickEntry(w_->load->ListBox, 0);
    QCOMPARE(ev.DATANUM1, 4);
    const double timeMax = ev.TIMEMAX;

    // 20001 is one above the limit of 20000 that the message has to name. The file holds just two
    // rows, so it is the count in the header that is refused, not the amount of data.
    writeFile(path("c.dat"), stationFile("Too long", 20001, 2));
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QCOMPARE(entries(w_->load->ListBox), (QStringList{"a.dat", "b.dat", "c.dat"}));
    clickEntry(w_->load->ListBox, 2);
    // The first click on c.dat previews it without complaint. The second tries to take it, and the
    // window closes although the load is refused.
    clickEntry(w_->load->ListBox, 2);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(w_->platform.messages.size(), size_t(1));
    const std::string& text = w_->platform.messages.front();
    QVERIFY2(text.find(path("c.dat").toStdString()) != std::string::npos, text.c_str());
    QVERIFY2(text.find("20000") != std::string::npos, text.c_str());
    // Names, ident, ranges and memo must still belong to a.dat. A load that stored the new name
    // before checking the count would fail here.
    QCOMPARE(ev.DATANUM1, 4);
    QCOMPARE(ev.MEASFILE, std::string("a.dat"));
    QCOMPARE(ev.FILENAME, std::string("a.dat"));
    QCOMPARE(ev.FILENAME1, path("a.dat").toStdString());
    QCOMPARE(ev.IDENT11, std::string("Run A"));
    QCOMPARE(ev.TIMEMAX, timeMax);
    QCOMPARE(lines(main.Memo).first(), QString("a.dat"));
}

void TestLoadForm::emptyMeasurementKeepsTheRanges()
{
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    clickEntry(w_->load->ListBox, 0);
    const double ranges[] = {ev.TIMEMIN, ev.TIMEMAX, ev.QMIN, ev.QMAX, ev.TEMPMIN, ev.TEMPMAX};

    // The header says 0 points although two rows follow, so the count decides and the rows are not
    // read as data.
    writeFile(path("c.dat"), stationFile("Nothing", 0, 2));
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    clickEntry(w_->load->ListBox, 2);
    clickEntry(w_->load->ListBox, 2);
    QCOMPARE(ev.DATANUM1, 0);
    QCOMPARE(lines(main.Memo).mid(0, 2), (QStringList{"c.dat", "Nothing"}));
    const double after[] = {ev.TIMEMIN, ev.TIMEMAX, ev.QMIN, ev.QMAX, ev.TEMPMIN, ev.TEMPMAX};
    // The values are compared exactly because they must be left untouched, not worked out again to
    // nearly the same number.
    QVERIFY(std::equal(std::begin(ranges), std::end(ranges), std::begin(after)));
    // The ranges stay but the old curve does not. An empty measurement is a successful load, hence
    // no message either.
    QCOMPARE(main.time_q0LineSeries->Count(), 0);
    QVERIFY(w_->platform.messages.empty());
}

void TestLoadForm::previewKeepsEmptyAndCutsRunawayLines()
{
    // An empty line 3 keeps its place in the preview, and a header line of megabytes is
    // shown by its first 4096 characters (its full text is still what the file holds).
    writeFile(path("a.dat"), stationFile("", 4, 4));
    writeFile(path("b.dat"), stationFile(std::string(3'000'000, 'x'), 4, 4));
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QStringList shown = lines(w_->load->Memo);
    QCOMPARE(shown.size(), 7);
    QCOMPARE(shown[0], QString());
    QCOMPARE(shown[1], QString("Start temperature = 30 C"));
    // This is the first click on entry 1, so it previews the long line. The second click below
    // takes the file.
    clickEntry(w_->load->ListBox, 1);
    shown = lines(w_->load->Memo);
    QCOMPARE(shown[0], QString(4096, 'x'));
    clickEntry(w_->load->ListBox, 1);
    // The cut applies to display alone: the ident keeps its three million characters while the
    // main window's memo shows 4096 of them.
    QCOMPARE(ev.IDENT11.size(), size_t(3'000'000));
    QCOMPARE(lines(main.Memo)[1], QString(4096, 'x'));
}

// A list of 40 measurements, scrolled with the wheel: the first of two clicks at one place
// previews the entry under the pointer, the second takes that same entry, on every opening
// of the window. No horizontal scroll bar is offered where every name fits.
void TestLoadForm::twoClicksTakeTheEntryUnderThePointer_data()
{
    QTest::addColumn<int>("notches");  // wheel steps down after the window opened
    QTest::addColumn<int>("target");   // entry clicked twice
    // Twenty steps have to reach the end of the list, which the test checks itself. The targets
    // must be in view after the scrolling, so these numbers depend on the height of the list and
    // of its rows.
    QTest::newRow("scrolled to the end, last entry") << 20 << 39;
    QTest::newRow("scrolled to the end, an entry near the top") << 20 << 26;
    QTest::newRow("scrolled part way, an entry in the middle") << 3 << 15;
    QTest::newRow("not scrolled, the second entry") << 0 << 1;
}

void TestLoadForm::twoClicksTakeTheEntryUnderThePointer()
{
    QFETCH(int, notches);
    QFETCH(int, target);
    // With a.dat and b.dat this makes 40 entries. The two-digit numbers keep name order and number
    // order alike, so "Run 0" is entry 2 and entry 15 is "Run 13".
    for (int i = 0; i < 38; ++i)
        writeFile(path(qPrintable(QString("run%1.dat").arg(i, 2, 10, QChar('0')))),
                  stationFile("Run " + std::to_string(i), 2, 2));
    TmainForm& main = *w_->main;
    QListWidget* list = w_->load->ListBox;
    // From the second opening on, the target is the entry taken last time. Its first click must
    // still only preview, and the list must again start at the top.
    for (int opening = 1; opening <= 3; ++opening) {
        QTest::mouseClick(main.Newbutton, Qt::LeftButton);
        // Positions are read from the list below, so the window has to be on screen with its final
        // layout first.
        QVERIFY(QTest::qWaitForWindowExposed(w_->load.get()));
        QCOMPARE(list->count(), 40);
        QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(QString::number(opening)));
        QCOMPARE(list->verticalScrollBar()->value(), 0);  // every opening starts at the top
        wheelOver(list, notches);
        if (notches >= 20)
            QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        const QString name = list->item(target)->text();
        // The point is worked out once, before the first click, and used for both. If the preview
        // moved the list, the second click would land on another entry and the checks after it
        // would fail.
        const QPoint at = list->visualItemRect(list->item(target)).center();
        QVERIFY2(list->viewport()->rect().contains(at), qPrintable(name));
        QCOMPARE(list->indexAt(at).row(), target);

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(w_->load->isVisible());
        QCOMPARE(w_->load->selection.CLICKINDEX, target);
        QCOMPARE(lines(w_->load->Memo).first(),
                 target < 2 ? QString(target == 0 ? "Run A" : "Run B")
                            : QString("Run %1").arg(target - 2));
        QCOMPARE(list->indexAt(at).row(), target);  // nothing moved under the pointer
        QVERIFY(!list->horizontalScrollBar()->isVisible());

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!w_->load->isVisible());
        QCOMPARE(ev.MEASFILE, name.toStdString());
        QCOMPARE(w_->load->selection.MEASINDEX, target);
    }
}

// The pattern filters the names without regard to case, and a pattern ending in ".*" also
// takes the names that have no extension at all.
void TestLoadForm::patternsListWhatTheyName_data()
{
    QTest::addColumn<QString>("pattern");  // typed and applied with Enter; "*.*" is the default
    QTest::addColumn<QStringList>("expected");
    // Upper case sorts before lower case, which puts RUN09.DAT ahead of a.dat. Matching ignores
    // case, but the order does not.
    const QStringList every{"RUN09.DAT", "a.dat", "b.dat", "run07", "run10.txt"};
    QTest::newRow("the default *.* on the first New") << "*.*" << every;
    QTest::newRow("*") << "*" << every;
    QTest::newRow("run*.* takes run07") << "run*.*" << QStringList{"RUN09.DAT", "run07", "run10.txt"};
    QTest::newRow("run07.*") << "run07.*" << QStringList{"run07"};
    QTest::newRow("*.dat takes RUN09.DAT") << "*.dat" << QStringList{"RUN09.DAT", "a.dat", "b.dat"};
    QTest::newRow("*.DAT takes a.dat") << "*.DAT" << QStringList{"RUN09.DAT", "a.dat", "b.dat"};
    // Each ? stands for exactly one character, so run07 fits with its five characters and
    // RUN09.DAT is too long.
    QTest::newRow("Run?? takes run07 only") << "Run??" << QStringList{"run07"};
    QTest::newRow("*.txt") << "*.txt" << QStringList{"run10.txt"};
    // This pattern does not end in ".*", so the dot is required and run07 drops out. b.da$ fits
    // the pattern but is a saved evaluation and so is not listed.
    QTest::newRow("*.d* keeps names with a dot") << "*.d*" << QStringList{"RUN09.DAT", "a.dat", "b.dat"};
    QTest::newRow("[AB].* takes a.dat") << "[AB].*" << QStringList{"a.dat", "b.dat"};
}

void TestLoadForm::patternsListWhatTheyName()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    writeFile(path("run07"), stationFile("Run 7", 2, 2));
    writeFile(path("RUN09.DAT"), stationFile("Run 9", 2, 2));
    writeFile(path("run10.txt"), stationFile("Run 10", 2, 2));
    // This name has no extension and fits both * and *.*, yet no row expects it, because its
    // content is not a measurement.
    writeFile(path("notes"), "no measurement\n");
    QTest::mouseClick(w_->main->Newbutton, Qt::LeftButton);
    QLineEdit* edit = w_->load->extentionEdit;
    // In the default row nothing is typed, so the listing made by opening the window is tested as
    // it comes.
    if (pattern != edit->text()) {
        edit->selectAll();
        QTest::keyClicks(edit, pattern);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(entries(w_->load->ListBox), expected);
}

// After every load the memo's fourth line gives the mass the results are divided by; where
// it is not what the header says, the message line warns.
void TestLoadForm::massUsedIsShownAfterEveryLoad_data()
{
    QTest::addColumn<QString>("massLine");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("used");
    QTest::addColumn<QString>("warning");
    QTest::newRow("as the station writes it") << "Sample mass = 5.21 mg" << 2 << 5.21 << "";
    QTest::newRow("with an exponent") << "Sample mass = 5.21E0 mg" << 2 << 5.21 << "";
    QTest::newRow("empty measurement") << "Sample mass = 5.21 mg" << 0 << 5.21 << "";
    QTest::newRow("decimal comma")
        << "Sample mass = 5,21 mg" << 2 << 1.0
        << "The sample mass in the header (\"5,21\") could not be read: 1 mg is used";
    // The expected 0.21 is what ".21" reads as, that is 5.21 without its first digit. In the next
    // row 5.2 is 5.21 without its last digit. The warning quotes the header's full number beside
    // the mass in use.
    QTest::newRow("no blank after =")
        << "Sample mass =5.21 mg" << 2 << 0.21
        << "The header gives the sample mass as \"5.21\", but 0.21 mg is used";
    QTest::newRow("no blank before mg")
        << "Sample mass = 5.21mg" << 2 << 5.2
        << "The header gives the sample mass as \"5.21\", but 5.2 mg is used";
    QTest::newRow("two blanks before mg")
        << "Sample mass = 5.21  mg" << 2 << 1.0
        << "The sample mass in the header (\"5.21\") could not be read: 1 mg is used";
    // Where no number can be quoted from the line, the warning leaves out the part in brackets.
    // The mass falls back to 1 mg as in the other unreadable cases.
    QTest::newRow("no unit")
        << "Sample mass = 5.21" << 2 << 1.0
        << "The sample mass in the header could not be read: 1 mg is used";
    QTest::newRow("no mass at all, empty measurement")
        << "Weight unknown" << 0 << 1.0
        << "The sample mass in the header could not be read: 1 mg is used";
}

void TestLoadForm::massUsedIsShownAfterEveryLoad()
{
    QFETCH(QString, massLine);
    QFETCH(int, count);
    QFETCH(double, used);
    QFETCH(QString, warning);
    writeFile(path("a.dat"), stationFileWithMass(massLine.toStdString(), count));
    TmainForm& main = *w_->main;
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    // a.dat is entry 0 and already previewed, so a single click loads it.
    clickEntry(w_->load->ListBox, 0);
    QVERIFY(!w_->load->isVisible());
    QCOMPARE(ev.DATANUM1, count);
    QCOMPARE(ev.MASS1, used);
    const QStringList memo = lines(main.Memo);
    QCOMPARE(memo.size(), 4);
    // The mass line comes last in the joined header line, so whatever the header says must appear
    // unaltered at its end.
    QVERIFY2(memo[2].endsWith(massLine), qPrintable(memo[2]));  // the header line unchanged
    // QString::number() writes up to six significant digits and no trailing zeros, so 1.0 is
    // expected as "1 mg" and 5.21 as "5.21 mg".
    QCOMPARE(memo[3], "Sample mass used: " + QString::number(used) + " mg");
    // The warning goes to the label and not to a message box. An empty text is expected where the
    // header's mass and the used mass agree.
    QCOMPARE(main.resultlabel->text(), warning);
    QVERIFY(w_->platform.messages.empty());
}

void TestLoadForm::realRunsShowInBothViews_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("monoton");
    QTest::newRow("eicosane") << "eicosane.dat" << 19000 << false;
    QTest::newRow("steel") << "steel.dat" << 13002 << false;
}

void TestLoadForm::realRunsShowInBothViews()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(bool, monoton);
    const QString realDir = REALDATA_DIR;
    // REALDATA_DIR has to be defined by the build. Where the file is missing the row is skipped,
    // not failed.
    if (!QFile::exists(realDir + "/" + file)) QSKIP("no real data");
    TmainForm& main = *w_->main;
    w_->platform.directoryAnswers = {QDir(realDir).absolutePath().toStdString()};
    QTest::mouseClick(main.Newbutton, Qt::LeftButton);
    QTest::mouseClick(w_->load->selectmeasdirectorybutton, Qt::LeftButton);
    // The entry is looked up by name because the directory may hold other measurements as well.
    const int index = entries(w_->load->ListBox).indexOf(file);
    QVERIFY(index >= 0);
    clickEntry(w_->load->ListBox, index);
    // Entry 0 is previewed as soon as the new directory is listed, so the click above has already
    // taken it. Any other entry needs this second click.
    if (index != 0) clickEntry(w_->load->ListBox, index);
    QCOMPARE(ev.DATANUM1, rows);
    QCOMPARE(ev.MONOTONB, monoton);
    // The ranges are the data's even far from the previous ones (time from 11,280 s),
    // below 0 °C too.
    double timeMin = 1e300, timeMax = -1e300, tempMin = 1e300, tempMax = -1e300;
    // Row data start at index 1 and end at DATANUM1, inclusive.
    for (int32_t k = 1; k <= ev.DATANUM1; ++k) {
        timeMin = std::min(timeMin, ev.T1[k]);
        timeMax = std::max(timeMax, ev.T1[k]);
        tempMin = std::min({tempMin, ev.TEMP1[k], ev.TEMP2[k]});
        tempMax = std::max({tempMax, ev.TEMP1[k], ev.TEMP2[k]});
    }
    QCOMPARE(ev.TIMEMIN, timeMin);
    QCOMPARE(ev.TIMEMAX, timeMax);
    QCOMPARE(ev.TEMPMIN, tempMin);
    QCOMPARE(ev.TEMPMAX, tempMax);

    // The time view holds every row strictly inside the time range; the temperature view
    // every row strictly inside the temperature range, the sub-zero rows among them.
    int inTime = 0, inTemp = 0, belowZero = 0, belowZeroShown = 0;
    for (int32_t k = 1; k <= ev.DATANUM1; ++k) {
        inTime += ev.TIMEMIN < ev.T1[k] && ev.T1[k] < ev.TIMEMAX;
        // The limits come from both temperature columns, but TEMP2 alone decides whether a row is
        // in the temperature view.
        const bool shown = ev.TEMPMIN < ev.TEMP2[k] && ev.TEMP2[k] < ev.TEMPMAX;
        inTemp += shown;
        belowZero += ev.TEMP2[k] < 0;
        belowZeroShown += ev.TEMP2[k] < 0 && shown;
    }
    // Both bounds are excluded, so the rows lying on them are missing from the view. At most two
    // may be: with 19000 rows at least 18998 must remain.
    QVERIFY(inTime > rows - 3);
    QVERIFY(inTemp > rows - 3);
    QVERIFY(belowZeroShown >= belowZero - 2);
    QCOMPARE(main.time_q0LineSeries->Count(), inTime);
    QCOMPARE(main.temp_q0LineSeries->Count(), inTemp);
    QVERIFY(main.time_q0LineSeries->Active);
    // The views switch by making one set of series active and the other inactive. The points of
    // both were filled by the load, as the counts above show before this click.
    QTest::mouseClick(main.Xaxisbutton, Qt::LeftButton);
    QCOMPARE(ev.XAXISPOINTER, 2);
    QVERIFY(main.temp_q0LineSeries->Active);
    QVERIFY(!main.time_q0LineSeries->Active);
}

// The macro supplies main() with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLoadForm)
#include "test_loadform.moc"
