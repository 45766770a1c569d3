// Every message fits the message line: the long ones of the sigmoidal baseline and of a
// calibrated glass transition, and a longer one still, at the design size and scaled down
// and up. The line stands between the memo and the chart, left of Set, Esc and Baseline;
// each shown line is within its width; the text is shown whole, or cut with "…" and then
// whole in the tooltip.
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>
#include <string>

#include "core/analysis/calibration.h"
#include "core/io/measfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "testplatform.h"

namespace {

enum class Message { SigmoidNoPeak, CalibratedTg, LongPath };

// A calibration of one indium point measured where it belongs, at 10 K/min: no
// correction, K = 10 mW/°C, and every polymer result outside its span, so warned about.
ActiveCalibration oneIndiumPoint()
{
    ActiveCalibration a;
    a.calibration.name = "one indium point";
    a.calibration.points = {{"indium", 156.5985, 28.62, 156.5985, -2.862, 156.5985, 10, ""}};
    a.fits = *fitCalibration(a.calibration).fits;
    return a;
}

}  // namespace

class TestMessageLine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { w.reset(); }
    void everyMessageFits_data();
    void everyMessageFits();

private:
    std::unique_ptr<Windows> w;
    TmainForm& m() { return *w->main; }

    void load(const char* name)
    {
        Run run;
        QCOMPARE(readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run), ReadResult::Read);
        m().workflow.runLoaded(run);
        G.FILENAME = name;
        m().render();
    }
    int32_t rowAtRef(double temp) const
    {
        int32_t best = 1;
        for (int32_t r = 1; r <= G.DATANUM1; ++r)
            if (std::fabs(G.TEMP2[r] - temp) < std::fabs(G.TEMP2[best] - temp)) best = r;
        return best;
    }
    void drop(chart::ConstantLine* marker, double refTemp)
    {
        dropMarkerOnRow(m().Chart1, marker, rowAtRef(refTemp));
    }
    void baseline(TColorButton* kind, double from, double to)
    {
        m().Baselinebutton->click();
        QTRY_VERIFY(w->chooser->isVisible());
        kind->click();
        drop(m().marker1ConstantLine, from);
        drop(m().marker2ConstantLine, to);
    }
};

void TestMessageLine::init()
{
    w = std::make_unique<Windows>("/tmp");
    m().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m()));
}

void TestMessageLine::everyMessageFits_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QSize>("size");
    const struct {
        const char* name;
        QSize size;
    } sizes[] = {{"design", {1191, 804}}, {"x0.67", {798, 539}}, {"x2.5", {2978, 2010}}};
    for (const auto& s : sizes) {
        const QByteArray n(s.name);
        QTest::newRow("sigmoid, no peak, " + n) << Message::SigmoidNoPeak << s.size;
        QTest::newRow("calibrated Tg, " + n) << Message::CalibratedTg << s.size;
        QTest::newRow("long path, " + n) << Message::LongPath << s.size;
    }
}

void TestMessageLine::everyMessageFits()
{
    QFETCH(Message, message);
    QFETCH(QSize, size);
    m().resize(size);
    QTRY_COMPARE(m().size(), size);
    load("polymer.dat");
    std::string expected;
    switch (message) {
    case Message::SigmoidNoPeak:
        // Across the glass step the curve lies as much above the straight line as below it.
        baseline(w->chooser->SigmoidalBaselinebutton, 80, 130);
        expected = msg::kSigmoidNoPeak;
        QVERIFY(m().SetBaselinebutton->isVisible());
        break;
    case Message::CalibratedTg:
        baseline(w->chooser->StraightBaselinebutton, 50, 140);
        m().SetBaselinebutton->click();
        m().takeCalibration(oneIndiumPoint());
        m().Glassbutton->click();
        drop(m().marker1ConstantLine, 80);
        drop(m().marker2ConstantLine, 130);
        QCOMPARE(G.TEXTSP, 2);
        expected = m().workflow.view.message;
        QVERIFY2(expected.find("warning: ") != std::string::npos, expected.c_str());
        break;
    case Message::LongPath:
        expected = msg::notSaved("/home/someone/measurements/" + std::string(300, 'x') + "/polymer.da$",
                                 "No space left on device");
        m().RESULTOUT(expected);
        break;
    }
    TMessageLine* line = m().resultlabel;
    QCOMPARE(line->text(), QString::fromStdString(expected));

    // Where it stands: inside the window, clear of its neighbours.
    const QRect at = line->geometry();
    QVERIFY(m().rect().contains(at));
    for (QWidget* other : {static_cast<QWidget*>(m().SetBaselinebutton), static_cast<QWidget*>(m().EscBaselinebutton),
                           static_cast<QWidget*>(m().Baselinebutton), static_cast<QWidget*>(m().Memo),
                           static_cast<QWidget*>(m().Chart1)})
        QVERIFY2(!at.intersects(other->geometry()), qPrintable(other->objectName()));

    // What it shows: lines within its width and height, the whole text or its tooltip.
    const QFontMetrics fm(line->font());
    const QStringList& lines = line->shownLines();
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.size() * fm.lineSpacing() <= line->height());
    // (a line's trailing blank is where it was broken, and takes no room)
    for (const QString& l : lines) QVERIFY2(fm.horizontalAdvance(l.trimmed()) <= line->width(), qPrintable(l));
    if (message == Message::LongPath) {
        QVERIFY(line->elided());
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        QCOMPARE(line->toolTip().toStdString(), expected);
    } else {
        // These two fit whole in two lines at every size.
        QVERIFY2(!line->elided(), qPrintable(lines.join('|')));
        QCOMPARE(lines.join("").toStdString(), expected);
        QCOMPARE(line->toolTip(), QString());
    }
    if (const char* shots = std::getenv("CALORVEX_MESSAGE_SHOTS"))
        m().grab().save(QString("%1/message-%2-%3.png").arg(shots).arg(int(message)).arg(size.width()));
}

QTEST_MAIN(TestMessageLine)
#include "test_messageline.moc"
