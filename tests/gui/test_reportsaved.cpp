// The report on a saved evaluation that the real window made: an area, an onset and a
// peak temperature evaluated with the marker drags, every caption dragged elsewhere by
// Text Out, saved with Save. The report's mark rows are those the markers were dropped on,
// not the rows the captions were moved to, and its values are the captions' numbers.
#include <QtTest>

#include <filesystem>

#include "core/io/report.h"
#include "core/model/state.h"
#include "core/workflow/ranges.h"
#include "testplatform.h"
#include "evalstate.h"

namespace {

// A run of 61 rows, one per second from 80 s, with one triangular peak (as the evaluation
// flow tests use), so that every evaluation finds its rows.
constexpr int32_t kRows = 61;
int32_t rowAt(double t) { return static_cast<int32_t>(t) - 79; }

void putRun()
{
    ev.DATANUM1 = kRows;
    ev.MASS1 = 2;
    ev.TEMPUNIT = "[°C]";
    ev.FILENAME = "textout.dat";
    for (int32_t r = 1; r <= kRows; ++r) {
        const double t = 79.0 + r;
        const double peak = t <= 100.5 || t >= 120.5 ? 0 : t <= 110.5 ? 0.5 * (t - 100.5) : 5 - 0.5 * (t - 110.5);
        ev.T1[r] = t;
        ev.TEMP2[r] = 25 + t / 2;
        ev.TEMP1[r] = ev.TEMP2[r] - 1.5;
        ev.A1[r] = 0.5 + 2 * peak;
        ev.A2[r] = 0.5;
    }
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kRows;
    ev.NOBASELINESET = false;
}

}  // namespace

class TestReportSaved : public QObject {
    Q_OBJECT
private slots:
    void markRowsSurviveTextOut();
};

void TestReportSaved::markRowsSurviveTextOut()
{
    Windows w("/tmp");
    TmainForm& m = *w.main;
    putRun();
    MINMAX(ev);
    m.REDRAW();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    auto drop = [&](chart::ConstantLine* marker, double t) { dropMarkerOnRow(m.Chart1, marker, rowAt(t)); };

    m.Areabutton->click();
    drop(m.marker1ConstantLine, 100);
    drop(m.marker2ConstantLine, 121);
    m.onsetbutton->click();
    drop(m.marker1ConstantLine, 102);
    drop(m.marker2ConstantLine, 111);
    m.Tmaxbutton->click();
    drop(m.marker1ConstantLine, 110);
    QCOMPARE(ev.TEXTSP, 3);
    QCOMPARE(ev.MARKERSP, 5);

    // Text Out: each caption is dragged to a row of its own far from the marks and set.
    m.Textoutbutton->click();
    int32_t target = 2;
    int captions = 0;
    while (!m.SetTextoutbutton->isHidden() && captions < 20) {
        auto* single = m.Text1LineSeries;
        dragOnChart(m.Chart1, chartPx(m.Chart1, single->GetXValue(0), single->GetYValue(0)),
                    chartPx(m.Chart1, rowXc(ev, target), 0.2 + 0.05 * captions));
        m.SetTextoutbutton->click();
        target += 2;
        ++captions;
    }
    QCOMPARE(captions, 8);

    const auto dir = std::filesystem::temp_directory_path() / "calorvex_report_textout";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    w.platform.directoryAnswers.push_back(dir.string());
    m.Savebutton->click();
    const std::string saved = (dir / "textout.da$").string();
    QVERIFY(std::filesystem::exists(saved));

    const auto rows = reportSavedFile(saved);
    std::filesystem::remove_all(dir);
    QCOMPARE(rows.size(), std::size_t(3));
    const char* kinds[] = {"area", "onset", "peak temperature"};
    const std::vector<std::vector<int32_t>> marks = {
        {rowAt(100), rowAt(121)}, {rowAt(102), rowAt(111)}, {rowAt(110)}};
    for (int g = 0; g < 3; ++g) {
        const ReportRow& r = rows[g];
        const TEXTSTYPE& t = ev.TEXTS[g + 1];
        QCOMPARE(r.status, std::string("ok"));
        QCOMPARE(r.kind, std::string(kinds[g]));
        QCOMPARE(r.marks, marks[g]);
        QCOMPARE(r.captions.size(), std::size_t(g == 0 ? 4 : 2));
        for (std::size_t k = 0; k < r.captions.size(); ++k) {
            // The caption stands at a row the Text Out drag chose, not at a mark.
            QVERIFY(std::find(r.marks.begin(), r.marks.end(), t.INDEX[k + 1]) == r.marks.end());
            QVERIFY(r.captions[k].placed);
            QCOMPARE(r.captions[k].text, t.STR[k + 1]);
            QCOMPARE(r.captions[k].value, t.STR[k + 1].substr(0, r.captions[k].value.size()));
            QVERIFY(!r.captions[k].value.empty());
        }
    }
    QCOMPARE(rows[0].captions[2].unit, std::string("°Cs/mg"));
    QCOMPARE(rows[2].captions[0].unit, std::string("°C"));
    QCOMPARE(rows[2].captions[1].unit, std::string("s"));
}

QTEST_MAIN(TestReportSaved)
#include "test_reportsaved.moc"
