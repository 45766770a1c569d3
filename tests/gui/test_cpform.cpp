// The specific-heat window driven through its real widgets on a copy of the example
// triple: the roles chosen from the list, the masses from the headers, c_p plotted with the
// mean over a typed stretch, the CSV exported (an existing one replaced only on Yes), the
// refusals shown with their reasons, and the main window's Cp button opening it on the
// load window's folder. With CALORVEX_CP_SHOT set to a file name the window is saved there
// as a PNG.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/chartwidget.h"
#include "core/workflow/messages.h"
#include "gui/cpform.h"
#include "testplatform.h"

namespace {

// Selecting everything first makes the typed keys replace the shown value instead of being
// inserted into it. No Enter is sent, so a caller that needs one sends it itself.
void typeInto(TFloatSpinEdit* edit, const QString& text)
{
    edit->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(edit->findChild<QLineEdit*>(), text);
}

// Selects the folder's file `name` in the list and presses the role's button.
void take(TCpForm& f, const QString& name, TColorButton* role)
{
    // Exact matching keeps "sample.dat" from also finding a longer name. The check below guards
    // front() against an empty list; when it fails, it records the failure and returns from this
    // helper only.
    const auto items = f.FolderList->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    f.FolderList->setCurrentItem(items.front());
    QTest::mouseClick(role, Qt::LeftButton);
}

// Returns the whole file as one string; a file that cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A straight line in c_p, from 1.2 at 100 °C to 1.6 at 400 °C, that the measured mean is held
// against.
double rising(double celsius) { return 1.2 + 0.4 * (celsius - 100) / 300; }

}  // namespace

// The tests share one scratch folder but build their own platform and window, so recorded messages
// and queued answers start fresh. Qt runs the slots in the order they are declared, and files left
// behind stay for later tests: the export test's "out" folder is still there when the last test
// expects three entries in the list.
class CpFormTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::filesystem::path folder;

    void copyExamples()
    {
        for (const char* name : {"blank.dat", "sapphire.dat", "sample.dat"})
            std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / "cp" / name, folder / name,
                                       std::filesystem::copy_options::overwrite_existing);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // window lists the folder.
        std::ofstream(folder / "notes.txt") << "not a measurement\n";
    }

private slots:
    // Qt Test runs this once, before the first test, not before each one.
    void initTestCase()
    {
        folder = dir.path().toStdString();
        copyExamples();
    }

    void theTripleGivesCpAndItsMeanOverAStretch()
    {
        // Declared before the form, so it is destroyed after it.
        TestPlatform platform;
        TCpForm f(platform, folder.string());
        f.show();
        QCOMPARE(f.FolderList->count(), 3);  // the measurements, not the notes
        take(f, "blank.dat", f.Blankbutton);
        take(f, "sapphire.dat", f.Sapphirebutton);
        take(f, "sample.dat", f.Samplebutton);
        QCOMPARE(f.SampleLabel->text(), QString("Sample: sample.dat"));
        // The masses come from the headers.
        QCOMPARE(f.SapphireMassEdit->Value(), 25.0);
        QCOMPARE(f.SampleMassEdit->Value(), 15.0);
        QTest::mouseClick(f.Cpbutton, Qt::LeftButton);
        // The message argument can be evaluated even when the check passes, so messages[0] is read
        // only if there is an entry.
        QVERIFY2(platform.messages.empty(), platform.messages.empty() ? "" : platform.messages[0].c_str());
        QVERIFY(f.model.evaluated());
        // The casts are unchecked and rely on the chart's series order: 0 the c_p curve, 1 the
        // mean, 2 the line at the stretch's start.
        const auto* cp = static_cast<const chart::LineSeries*>(f.CpChart->seriesAt(0));
        QCOMPARE(cp->Count(), static_cast<int>(f.model.outcome.rows.size()));
        QVERIFY(f.MessageLabel->text().startsWith("c_p from 129.7 to 384.5"));

        typeInto(f.FromEdit, "200");
        typeInto(f.ToEdit, "300");
        // One Enter in the second field takes over both ends, as the next two checks show.
        QTest::keyClick(f.ToEdit, Qt::Key_Return);
        QCOMPARE(f.model.stretchFrom, 200.0);
        QCOMPARE(f.model.stretchTo, 300.0);
        // The literal is split before the C because C is a hex digit and would otherwise be read
        // as part of the escape.
        QVERIFY2(f.MeanLabel->text().contains(QString::fromUtf8(" J/(g K) from 200.0 to 300.0 \xc2\xb0" "C")),
                 qPrintable(f.MeanLabel->text()));
        // On a straight line the mean over 200..300 equals the value at the middle: rising(250) =
        // 1.2 + 0.4 · 150 / 300 = 1.4, so a mean between about 1.386 and 1.414 passes.
        QVERIFY(std::fabs(f.model.mean()->cp / rising(250) - 1) < 0.01);
        // The mean line and the stretch's ends stand where the model says.
        const auto* mean = static_cast<const chart::LineSeries*>(f.CpChart->seriesAt(1));
        QCOMPARE(mean->Count(), 2);
        const SeriesRange r = f.model.range();
        QCOMPARE(static_cast<const chart::ConstantLine*>(f.CpChart->seriesAt(2))->Position, r.xc(200));

        if (const char* shot = std::getenv("CALORVEX_CP_SHOT")) f.grab().save(shot);
    }

    void exportWritesTheCsvAndReplacesOnlyOnYes()
    {
        TestPlatform platform;
        TCpForm f(platform, folder.string());
        // Exporting before any evaluation must end in the message alone, without asking for a
        // folder.
        QTest::mouseClick(f.Exportbutton, Qt::LeftButton);
        QCOMPARE(f.MessageLabel->text(), QString(msg::kCpNothingToExport));
        QVERIFY(platform.directoryStarts.empty());
        take(f, "blank.dat", f.Blankbutton);
        take(f, "sapphire.dat", f.Sapphirebutton);
        take(f, "sample.dat", f.Samplebutton);
        QTest::mouseClick(f.Cpbutton, Qt::LeftButton);
        const std::filesystem::path out = folder / "out";
        std::filesystem::create_directories(out);
        // One folder answer for each of the three exports that follow: the new file, the refused
        // replacement and the accepted one.
        platform.directoryAnswers = {out.string(), out.string(), out.string()};
        QTest::mouseClick(f.Exportbutton, Qt::LeftButton);
        QCOMPARE(platform.directoryStarts.back(), folder.string());
        const std::filesystem::path csv = out / "sample_cp.csv";
        const std::string written = fileText(csv);
        QVERIFY(written.starts_with("temperature [C],c_p [J/(g K)],sample [C],sapphire [C],blank [C]\n"));
        // One header line plus one line per row, each ended by a newline.
        QCOMPARE(static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')),
                 f.model.outcome.rows.size() + 1);
        // Marker text in place of the export shows whether the file was left alone or written
        // again.
        std::ofstream(csv) << "kept\n";
        platform.questionAnswers = {false};  // No: the file stays
        QTest::mouseClick(f.Exportbutton, Qt::LeftButton);
        QCOMPARE(platform.questions.back(), msg::cpReplaceQuestion(csv.string()));
        QCOMPARE(fileText(csv), std::string("kept\n"));
        platform.questionAnswers = {true};
        QTest::mouseClick(f.Exportbutton, Qt::LeftButton);
        QCOMPARE(fileText(csv), written);
        QVERIFY(platform.messages.empty());
    }

    void refusalsGiveTheirReason_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("sapphire");
        QTest::addColumn<QString>("sapphireMass");
        QTest::addColumn<QString>("reason");
        // An empty blank name leaves that role unchosen.
        QTest::newRow("no role") << "" << "sapphire.dat" << "25" << msg::kCpChooseAll;
        QTest::newRow("a mass of 0") << "blank.dat" << "sapphire.dat" << "0"
                                     << "No c_p: the sapphire's mass is not known (0.00 mg is no mass): give it in mg; "
                                        "type it into the mass field and press Cp again";
        QTest::newRow("swapped") << "sapphire.dat" << "blank.dat" << "25"
                                 << "No c_p: the sapphire's signal is no larger than the blank's";
    }
    void refusalsGiveTheirReason()
    {
        QFETCH(QString, blank);
        QFETCH(QString, sapphire);
        QFETCH(QString, sapphireMass);
        QFETCH(QString, reason);
        TestPlatform platform;
        TCpForm f(platform, folder.string());
        if (!blank.isEmpty()) take(f, blank, f.Blankbutton);
        take(f, sapphire, f.Sapphirebutton);
        take(f, "sample.dat", f.Samplebutton);
        // Typed after the roles are taken, because taking the sapphire fills its mass from the
        // header and would replace the typed value.
        typeInto(f.SapphireMassEdit, sapphireMass);
        QTest::mouseClick(f.Cpbutton, Qt::LeftButton);
        QVERIFY(!f.model.evaluated());
        QVERIFY2(f.MessageLabel->text().startsWith(reason), qPrintable(f.MessageLabel->text()));
        QCOMPARE(platform.messages.size(), std::size_t{1});
        QCOMPARE(static_cast<const chart::LineSeries*>(f.CpChart->seriesAt(0))->Count(), 0);
        QVERIFY(f.MeanLabel->text().isEmpty());
    }

    void theMainWindowsButtonOpensItOnTheLoadFolder()
    {
        Windows w(folder.string());
        QTest::mouseClick(w.main->controls().Cpbutton, Qt::LeftButton);
        auto* f = w.main->findChild<TCpForm*>("CpForm");
        QVERIFY(f);
        QVERIFY(f->isVisible());
        QCOMPARE(f->model.folder(), folder.string());
        QCOMPARE(f->FolderList->count(), 3);
        // A second press shows the same window on the folder as it is now.
        std::filesystem::copy_file(folder / "sample.dat", folder / "sample2.dat");
        // Hidden first, so that being visible afterwards proves the second press showed it again.
        f->hide();
        QTest::mouseClick(w.main->controls().Cpbutton, Qt::LeftButton);
        QCOMPARE(w.main->findChildren<TCpForm*>().size(), qsizetype{1});
        QVERIFY(f->isVisible());
        QCOMPARE(f->FolderList->count(), 4);
        // Puts the shared folder back to its three measurements.
        std::filesystem::remove(folder / "sample2.dat");
    }
};

QTEST_MAIN(CpFormTest)
#include "test_cpform.moc"
