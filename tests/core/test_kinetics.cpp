// Results across runs: the Kissinger and ASTM E698 fits on the ICTAC kinetics project's
// reaction 1 (exact peak temperatures for E = 80 kJ/mol, A = 1e10 1/min), the temperature
// integral's slope against a numerical integral, replicate statistics worked out by hand,
// heating rates of steady and heat-cool runs, and series of saved evaluations with the
// faults a user meets (no Temp, one rate, no measurement, a ramp that is not steady).
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/analysis/kinetics.h"
#include "core/io/measfile.h"
#include "core/io/report.h"
#include "core/io/savedfile.h"
#include "core/io/series.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "core/workflow/seriesmodel.h"
#include "core/workflow/statefiles.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

// ICTAC 2000 kinetics project, reaction 1: peak temperatures at 2, 5, 10 and 20 K/min.
const std::vector<KineticsPoint> kIctac = {
    {2, 383.922}, {5, 397.360}, {10, 408.140}, {20, 419.498}};

TEST(Kissinger, IctacPeaksGiveTheReactionsEnergyAndFactor)
{
    const KineticsFit f = kissinger(kIctac);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.E, 80.00, 0.01);
    EXPECT_NEAR(f.A / 1e10, 1.00, 0.01);
    EXPECT_NEAR(f.lnA, std::log(f.A), 1e-12);
    EXPECT_GT(f.r2, 0.99999);
    // Peaks rounded to 1 mK scatter about the line by far less than 0.01 kJ/mol.
    EXPECT_GT(f.seE, 0);
    EXPECT_LT(f.seE, 0.01);
    EXPECT_LT(f.seLnA, 0.01);
}

TEST(AstmE698, DoylesFirstEstimateAndTheIterationOnIctacPeaks)
{
    const KineticsFit f = astmE698(kIctac);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.uncorrectedE, 82.4, 0.05);
    EXPECT_NEAR(f.E, 80.0, 0.005 * 80);
    EXPECT_GT(f.iterations, 1);
    EXPECT_LT(f.iterations, 100);
    // E698's A follows its E: 0.3 % more E is e^(0.2 kJ/mol / RT) ≈ 7 % more A.
    EXPECT_NEAR(f.A / 1e10, 1.0, 0.1);
}

TEST(AstmE698, ScatterShowsInTheStandardErrors)
{
    std::vector<KineticsPoint> scattered = kIctac;
    scattered[1].peak += 0.5;
    scattered[2].peak -= 0.5;
    const KineticsFit k = kissinger(scattered), e = astmE698(scattered);
    ASSERT_TRUE(k.ok && e.ok);
    EXPECT_GT(k.seE, 0.5);
    EXPECT_GT(e.seE, 0.5);
    EXPECT_LT(k.r2, 0.9999);
    // Both methods see the same line up to the 2RT term: their E agree within 1 %.
    EXPECT_NEAR(e.E / k.E, 1, 0.01);
}

// p(x) = ∫_x^∞ e^−u / u² du by Simpson's rule on u = x / s, s in (0, 1]; its slope by a
// central difference.
double temperatureIntegral(double x)
{
    const int n = 20000;
    const auto f = [x](double s) {
        if (s <= 0) return 0.0;
        const double u = x / s;
        return std::exp(-u) / (u * u) * x / (s * s);
    };
    double sum = f(0) + f(1);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * f(static_cast<double>(i) / n);
    return sum / (3.0 * n);
}

TEST(AstmE698, TemperatureIntegralSlopeMatchesNumericalIntegration)
{
    for (const double x : {10.0, 20.0, 24.0, 40.0, 60.0}) {
        const double h = 1e-3;
        const double numeric =
            -(std::log10(temperatureIntegral(x + h)) - std::log10(temperatureIntegral(x - h))) / (2 * h);
        EXPECT_NEAR(temperatureIntegralSlope(x), numeric, 1e-5) << "x = " << x;
    }
    // Doyle's constant 0.4567 is the slope within the usual range of x = 20 to 60.
    EXPECT_GT(temperatureIntegralSlope(20), 0.4567);
    EXPECT_LT(temperatureIntegralSlope(60), 0.4567);
}

struct RateCase {
    const char* what;
    std::vector<double> rates;
    int distinct;
};

TEST(Kinetics, FewerThanThreeDistinctRatesAreRefused)
{
    const std::vector<RateCase> cases = {
        {"two runs at one rate", {10, 10}, 1},
        {"replicates at two rates", {5, 5, 10, 10}, 2},
        {"rates 1 % apart count as one", {5, 5.05, 10}, 2},
        {"three rates", {2, 5, 10}, 3},
        {"three rates with a replicate", {2, 5, 5, 10}, 3},
    };
    for (const RateCase& c : cases) {
        std::vector<KineticsPoint> points;
        for (std::size_t i = 0; i < c.rates.size(); ++i)
            points.push_back({c.rates[i], 380.0 + 10.0 * static_cast<double>(i)});
        EXPECT_EQ(distinctRates(points), c.distinct) << c.what;
        EXPECT_EQ(kissinger(points).ok, c.distinct >= 3) << c.what;
        EXPECT_EQ(astmE698(points).ok, c.distinct >= 3) << c.what;
    }
}

TEST(ReplicateStatistics, MeanSdAndRsdWorkedOutByHand)
{
    // Areas -2.84, -2.86, -2.89: mean -2.863333..., deviations 0.023333, 0.003333,
    // -0.026667; squares sum to 0.0012667; SD = sqrt(0.0012667 / 2) = 0.0251661.
    const std::vector<ReplicateValue> values = {
        {"area", "°Cs/mg", -2.84}, {"peak temperature", "°C", 156.30}, {"area", "°Cs/mg", -2.86},
        {"area", "°Cs/mg", -2.89}};
    const auto stats = replicateStatistics(values);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].kind, "area");
    EXPECT_EQ(stats[0].unit, "°Cs/mg");
    EXPECT_EQ(stats[0].count, 3);
    EXPECT_NEAR(stats[0].mean, -2.8633333333333333, 1e-15);
    EXPECT_NEAR(stats[0].sd, 0.025166114784235834, 1e-15);
    EXPECT_NEAR(stats[0].rsd, 100 * 0.025166114784235834 / 2.8633333333333333, 1e-12);
    // A single value has no spread.
    EXPECT_EQ(stats[1].count, 1);
    EXPECT_EQ(stats[1].mean, 156.30);
    EXPECT_TRUE(std::isnan(stats[1].sd));
    EXPECT_TRUE(std::isnan(stats[1].rsd));
}

TEST(HeatingRate, StationRunsSteadyAndHeatCool)
{
    struct Case {
        const char* file;
        bool steady;
        double rate;  // K/min, for a steady run
    };
    for (const Case& c : {Case{"indium.dat", true, 10}, Case{"zinc_20000.dat", true, 5},
                          Case{"tin_heat_cool.dat", false, 0}}) {
        ::Run run;
        ASSERT_EQ(readMeasurement(std::string(EXAMPLES_DIR) + "/" + c.file, run), ReadResult::Read) << c.file;
        const HeatingRate h = heatingRate(run.time, run.refTemp);
        EXPECT_EQ(h.steady, c.steady) << c.file << ": rms " << h.rms << " K of " << h.span << " K";
        if (c.steady) {
            EXPECT_NEAR(h.rate, c.rate, 0.01 * c.rate) << c.file;
        }
    }
}

// A saved evaluation of a steady ramp at `rate` K/min, one row a second from 50 °C, with a
// Temp result whose mark row carries the sample temperature `peakK` (in K), and optionally
// an area before it. `cool` turns the ramp round half way.
struct SavedRun {
    double rate = 10;
    double peakK = 400;
    const char* area = nullptr;  // the area caption, "-2.85°Cs/mg"
    bool temp = true;
    bool cool = false;
    int32_t peakRow = 250;  // where the Temp result's mark lies (beyond 600: outside the run)
};

std::string writeSaved(const ScratchDir& dir, const std::string& name, const SavedRun& s)
{
    resetState();
    ev.IDENT11 = "kinetics test " + name;
    ev.IDENT21 = "model run";
    ev.DATANUM1 = 600;
    for (int32_t r = 1; r <= ev.DATANUM1; ++r) {
        const double t = r;
        const double up = s.cool && r > 300 ? 600 - t : t;
        ev.T1[r] = t;
        ev.TEMP2[r] = 50 + s.rate / 60 * up;
        ev.TEMP1[r] = ev.TEMP2[r] - 0.1;
        ev.A1[r] = 0;
    }
    const int32_t peakRow = s.peakRow;
    ev.TEMP1[peakRow] = s.peakK - kKelvinOffset;
    if (s.area) {
        TEXTSTYPE& a = ev.TEXTS[++ev.TEXTSP];
        a.HEAD = {"", "From ", "to ", "int dT/m=", "t="};
        a.STR = {"", "100.00 [°C]", "120.00 [°C]", s.area, "20.00 s"};
        a.INDEX = {0, 100, 120, 110, 110};
        ev.MARKERS[++ev.MARKERSP] = 100;
        ev.MARKERS[++ev.MARKERSP] = 120;
    }
    if (s.temp) {
        TEXTSTYPE& t = ev.TEXTS[++ev.TEXTSP];
        t.HEAD = {"", " T= ", "t= ", "", ""};
        t.STR = {"", "999.99 [°C]", "250.00 s", "", ""};  // the caption is not read
        t.INDEX = {0, peakRow, peakRow, 0, 0};
        ev.MARKERS[++ev.MARKERSP] = peakRow;
    }
    const std::string path = dir.file(name);
    EXPECT_TRUE(writeSavedFile(ev, path));
    return path;
}

std::vector<SeriesRun> readAll(const std::vector<std::string>& paths)
{
    std::vector<SeriesRun> runs;
    for (const auto& p : paths) runs.push_back(readSeriesRun(p));
    return runs;
}

TEST(Series, SavedIctacRunsGiveTheKissingerFit)
{
    ScratchDir dir;
    std::vector<std::string> paths;
    for (const KineticsPoint& p : kIctac)
        paths.push_back(writeSaved(dir, "r" + std::to_string(static_cast<int>(p.rate)) + ".da$",
                                   {.rate = p.rate, .peakK = p.peak}));
    const KineticsSeries k = kineticsOfRuns(readAll(paths));
    ASSERT_EQ(k.refusal, "");
    ASSERT_EQ(k.points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(k.points[i].rate, kIctac[i].rate, 1e-9);
        // The sample temperature at the mark row, not the caption's "999.99".
        EXPECT_NEAR(k.points[i].peak, kIctac[i].peak, 1e-9);
    }
    EXPECT_NEAR(k.kissinger.E, 80.00, 0.01);
    EXPECT_NEAR(k.e698.E, 80.0, 0.4);
    EXPECT_FALSE(k.anyFileFault());
    const std::string text = kineticsText(k);
    EXPECT_NE(text.find("Kissinger (ln(\xce\xb2/Tp\xc2\xb2) against 1/Tp): E = 80.00 \xc2\xb1 "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Left out"), std::string::npos) << text;
}

TEST(Series, RunsThatCannotTakePartAreNamedAndLeftOut)
{
    struct Fault {
        const char* what;
        const char* problem;  // the start of the run's problem
        bool fileFault;
    };
    const std::vector<Fault> faults = {
        {"not a measurement", "neither a measurement", true},
        {"no Temp result", "no Temp result", false},
        {"heated and cooled", "its heating is not one steady ramp", false},
        {"a measurement never saved", "no saved evaluation beside it (never.da$)", false},
        {"a file removed from disk", "cannot be read: No such file or directory", true},
        {"a damaged saved file", "damaged at line", true},
        {"a peak below 0 K", "its Temp result 1 of 1 gives a sample temperature of -283.15 °C, below 0 K on row 250", false},
        {"a Temp row beyond the data", "its Temp result 1 of 1 lies on row 700, outside its 600 rows", false},
        {"a FIFO", "is a FIFO, not a regular file", true},
    };
    for (const Fault& f : faults) {
        ScratchDir dir;
        std::vector<std::string> paths;
        for (const KineticsPoint& p : kIctac)
            if (p.rate != 20)
                paths.push_back(writeSaved(dir, "r" + std::to_string(static_cast<int>(p.rate)) + ".da$",
                                           {.rate = p.rate, .peakK = p.peak}));
        const std::string what = f.what;
        std::string bad;
        if (what == "not a measurement") bad = dir.write("notes.txt", "shopping list\nmilk\n");
        if (what == "no Temp result") bad = writeSaved(dir, "bad.da$", {.rate = 20, .temp = false});
        if (what == "heated and cooled") bad = writeSaved(dir, "bad.da$", {.rate = 20, .peakK = 419.498, .cool = true});
        if (what == "a measurement never saved") bad = dir.write("never.dat", "DTA measure\n");
        if (what == "a file removed from disk") bad = dir.file("gone.da$");
        if (what == "a peak below 0 K") bad = writeSaved(dir, "bad.da$", {.rate = 20, .peakK = -10});
        if (what == "a Temp row beyond the data") bad = writeSaved(dir, "bad.da$", {.rate = 20, .peakRow = 700});
        if (what == "a FIFO" && ::mkfifo((bad = dir.file("fifo.da$")).c_str(), 0600) != 0) continue;
        if (what == "a damaged saved file") {
            bad = writeSaved(dir, "broken.da$", {.rate = 20, .peakK = 419.498});
            std::ofstream(bad, std::ios::binary | std::ios::in) << "DTA measure, Saved\nx\ny\n\nNumber of data\nmany\n";
        }
        std::vector<std::string> withBad = paths;
        withBad.insert(withBad.begin() + 1, bad);
        const KineticsSeries k = kineticsOfRuns(readAll(withBad));
        ASSERT_EQ(k.runs.size(), 4u) << f.what;
        EXPECT_EQ(k.runs[1].problem.rfind(f.problem, 0), 0u) << f.what << ": " << k.runs[1].problem;
        EXPECT_EQ(k.runs[1].fileFault, f.fileFault) << f.what;
        EXPECT_EQ(k.anyFileFault(), f.fileFault) << f.what;
        // The three good runs still give the fit; the text names the run left out.
        EXPECT_EQ(k.points.size(), 3u) << f.what;
        EXPECT_TRUE(k.kissinger.ok) << f.what;
        EXPECT_NEAR(k.kissinger.E, 80.0, 0.05) << f.what;
        const std::string text = kineticsText(k);
        EXPECT_NE(text.find("Left out:\n" + bad + ": " + k.runs[1].problem), std::string::npos) << text;
    }
}

TEST(Series, TwoRunsAtOneRateGiveAClearMessage)
{
    ScratchDir dir;
    const auto k = kineticsOfRuns(readAll({writeSaved(dir, "a.da$", {.rate = 10, .peakK = 408}),
                                           writeSaved(dir, "b.da$", {.rate = 10, .peakK = 408.2})}));
    EXPECT_FALSE(k.kissinger.ok);
    EXPECT_EQ(k.refusal,
              "The kinetics need runs at 3 distinct heating rates or more; the runs that take part give 1.");
    EXPECT_NE(kineticsText(k).find(k.refusal), std::string::npos);
    EXPECT_NE(kineticsJson(k).find("\"kissinger\": null"), std::string::npos);
}

TEST(Series, PeakRowComesFromTheMarkTableAfterTextOutMovedTheCaption)
{
    // The fixture's peak temperature has its mark on row 7; Text Out moved its caption to
    // row 12.
    const SeriesRun r = readSeriesRun(std::string(FIXTURES_DIR) + "/report/textout_moved.da$");
    ASSERT_EQ(r.peakRows, std::vector<int32_t>{7});
    EXPECT_EQ(r.peaks[0], 156.30000000000001);  // the sample temperature of row 7
    EXPECT_EQ(r.chosen, 0);
}

TEST(Series, MeasurementFindsItsSavedEvaluationBesideIt)
{
    ScratchDir dir;
    writeSaved(dir, "run5.da$", {.rate = 5, .peakK = 397.36});
    const std::string measurement = dir.write("run5.dat", "DTA measure\n");
    const SeriesRun r = readSeriesRun(measurement);
    EXPECT_EQ(r.problem, "");
    EXPECT_EQ(r.savedPath, dir.file("run5.da$"));
    EXPECT_NEAR(r.peaks.at(0) + kKelvinOffset, 397.36, 1e-9);
}

TEST(Series, AMeasurementAndItsSavedEvaluationAreOneRun)
{
    ScratchDir dir;
    std::vector<std::string> paths;
    for (const KineticsPoint& p : kIctac)
        paths.push_back(writeSaved(dir, "r" + std::to_string(static_cast<int>(p.rate)) + ".da$",
                                   {.rate = p.rate, .peakK = p.peak}));
    const std::string measurement = dir.write("r" + std::to_string(static_cast<int>(kIctac[0].rate)) + ".dat",
                                              "DTA measure\n");
    // The kinetics: the second of the two counts no more, and the fit is the four runs'.
    std::vector<std::string> twice = paths;
    twice.insert(twice.begin(), measurement);
    const KineticsSeries k = kineticsOfRuns(readAll(twice));
    ASSERT_EQ(k.points.size(), 4u);
    EXPECT_EQ(k.runs[1].problem, "the same run as " + measurement + ": a run counts once");
    EXPECT_FALSE(k.anyFileFault());
    EXPECT_NEAR(k.kissinger.E, 80.00, 0.01);
    // The series window refuses the second, whichever comes first.
    SeriesModel m;
    EXPECT_EQ(m.add({paths[0], measurement}),
              "r2.dat: the same run as r2.da$, which is in the series already");
    EXPECT_EQ(m.members.size(), 1u);
    SeriesModel n;
    EXPECT_NE(n.add({measurement, paths[0]}), "");
    EXPECT_EQ(n.members.size(), 1u);
}

TEST(Series, SeveralTempResultsTakeTheLastUnlessChosen)
{
    ScratchDir dir;
    const std::string path = writeSaved(dir, "two.da$", {.rate = 5, .peakK = 397.36});
    // A second Temp result before the last one: move the first group's mark to row 200.
    {
        ::Run run;
        ASSERT_FALSE(readSavedRun(path, run).damaged);
        resetState();
        activate(ev, run);
        ev.TEXTS[2] = ev.TEXTS[1];
        ev.TEXTS[1].INDEX = {0, 200, 200, 0, 0};
        ev.MARKERS[2] = ev.MARKERS[1];
        ev.MARKERS[1] = 200;
        ev.TEXTSP = 2;
        ev.MARKERSP = 2;
        ASSERT_TRUE(writeSavedFile(ev, path));
    }
    SeriesRun last = readSeriesRun(path);
    ASSERT_EQ(last.peakRows, (std::vector<int32_t>{200, 250}));
    EXPECT_EQ(last.chosen, 1);
    EXPECT_NEAR(last.peaks[1] + kKelvinOffset, 397.36, 1e-9);
    const SeriesRun first = readSeriesRun(path, 1);
    EXPECT_EQ(first.chosen, 0);
    ::Run run;
    readSavedRun(path, run);
    EXPECT_EQ(first.peaks[0], run.sampleTemp[199]);
    SeriesRun third = readSeriesRun(path, 3);
    EXPECT_EQ(third.chosen, -1);
    EXPECT_EQ(third.problem, "it holds 2 Temp results, not a result 3");
    chooseSeriesPeak(third, 0);
    EXPECT_EQ(third.problem, "");
}

TEST(Series, ThreeReplicatesGiveMeanAndSdOfTheirAreas)
{
    ScratchDir dir;
    std::vector<std::string> paths;
    for (const char* area : {"-2.84°Cs/mg", "-2.86°Cs/mg", "-2.89°Cs/mg"})
        paths.push_back(writeSaved(dir, "rep" + std::to_string(paths.size()) + ".da$",
                                   {.rate = 10, .peakK = 430, .area = area}));
    const auto stats = replicateStatistics(resultValues(reportPaths(paths)));
    const auto area = std::find_if(stats.begin(), stats.end(), [](const auto& s) { return s.kind == "area"; });
    ASSERT_NE(area, stats.end());
    EXPECT_EQ(area->count, 3);
    EXPECT_EQ(area->unit, "°Cs/mg");
    EXPECT_EQ(fixedText(area->mean, 4), "-2.8633");
    EXPECT_EQ(fixedText(area->sd, 4), "0.0252");
    EXPECT_EQ(fixedText(area->rsd, 3), "0.879");
    EXPECT_NE(statisticsCsv(stats).find("area,\xc2\xb0" "Cs/mg,3,-2.86333333333333"),
              std::string::npos)
        << statisticsCsv(stats);
}

TEST(SeriesModel, AddsRunsRefusesOthersAndKeepsColours)
{
    ScratchDir dir;
    const std::string a = writeSaved(dir, "a.da$", {.rate = 5, .peakK = 397.36, .area = "-2.84°Cs/mg"});
    const std::string b = writeSaved(dir, "b.da$", {.rate = 10, .peakK = 408.14, .area = "-2.86°Cs/mg"});
    const std::string junk = dir.write("junk.txt", "hello\n");
    const std::string measurement = std::string(EXAMPLES_DIR) + "/indium.dat";
    SeriesModel m;
    const std::string refused = m.add({a, junk, b, measurement, a});
    EXPECT_EQ(refused, "junk.txt: neither a measurement (\"DTA measure\") nor a saved evaluation (\"DTA measure, Saved\")");
    ASSERT_EQ(m.members.size(), 3u);
    EXPECT_EQ(m.members[2].name, "indium.dat");
    EXPECT_EQ(m.members[1].colour, 1);
    // A run that leaves frees its colour for the next; the others keep theirs.
    m.remove(1);
    EXPECT_EQ(m.members[1].colour, 2);
    m.add({b});
    EXPECT_EQ(m.members[2].colour, 1);
    EXPECT_EQ(seriesFiles(dir.path.string()), (std::vector<std::string>{"a.da$", "b.da$"}));

    // Axes: a measurement and saved evaluations mixed; the measurement hidden.
    EXPECT_EQ(m.yTitle(), "dT [\xc2\xb0" "C], dT/m [\xc2\xb0" "C/mg]");
    m.setShown(1, false);
    EXPECT_EQ(m.yTitle(), "dT/m [\xc2\xb0" "C/mg]");
    const SeriesRange r = m.range();
    EXPECT_EQ(r.xMin, 50 + 5.0 / 60);  // reference temperature of row 1 at 5 K/min
    EXPECT_EQ(r.xMax, 50 + 10.0 / 60 * 600);
    EXPECT_EQ(r.yMin, -1);  // the saved curves are level at 0: a range of 1 on both sides
    // Zoom: a range is taken only the right way round; the x zoom leaves with its axis.
    EXPECT_FALSE(m.setXRange(120, 80));
    EXPECT_TRUE(m.setXRange(80, 120));
    EXPECT_TRUE(m.setYRange(-0.5, 0.5));
    EXPECT_EQ(m.range().xMin, 80);
    EXPECT_EQ(m.range().yMax, 0.5);
    m.toggleAxis();
    EXPECT_EQ(m.range().xMax, 600);
    EXPECT_EQ(m.range().yMax, 0.5);
    m.clearZoom();
    EXPECT_EQ(m.range().yMin, -1);
}

TEST(SeriesModel, TableHoldsResultsStatisticsAndKinetics)
{
    ScratchDir dir;
    std::vector<std::string> paths;
    const char* areas[] = {"-2.84°Cs/mg", "-2.86°Cs/mg", "-2.89°Cs/mg"};
    for (int i = 0; i < 3; ++i)
        paths.push_back(writeSaved(dir, "r" + std::to_string(i) + ".da$",
                                   {.rate = kIctac[i].rate, .peakK = kIctac[i].peak, .area = areas[i]}));
    SeriesModel m;
    EXPECT_EQ(m.add(paths), "");
    const auto rows = m.tableRows();
    const auto has = [&](const std::vector<std::string>& want) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
            return std::equal(want.begin(), want.end(), row.begin());
        });
    };
    EXPECT_TRUE(has({"r0.da$", "area", "-2.84", "\xc2\xb0" "Cs/mg", ""}));
    EXPECT_TRUE(has({"shown runs", "area", "", "\xc2\xb0" "Cs/mg", "", "3", "-2.8633", "0.0252", "0.88"}));
    EXPECT_TRUE(has({"r2.da$", "peak temperature", "408.140", "K"}));
    EXPECT_TRUE(has({"kinetics", "Kissinger E"}));
    EXPECT_NE(m.tableTsv().find("shown runs\tarea\t\t\xc2\xb0" "Cs/mg\t\t3\t-2.8633\t0.0252\t0.88\n"), std::string::npos);
    EXPECT_NE(m.tableCsv().find("shown runs,area,,\xc2\xb0" "Cs/mg,,3,-2.8633,0.0252,0.88\r\n"), std::string::npos);
    // The fit plot's line passes through the Kissinger fit.
    const auto plot = m.kineticsPlot();
    ASSERT_TRUE(plot.fitted);
    EXPECT_EQ(plot.x.size(), 3u);
    EXPECT_NEAR(plot.lineY0, m.kinetics.kissinger.intercept + m.kinetics.kissinger.slope / 1000 * plot.lineX0, 1e-12);

    // A file removed from disk: named, its curve kept, left out of the kinetics.
    std::filesystem::remove(paths[1]);
    m.refresh();
    ASSERT_EQ(m.problems.size(), 1u);
    EXPECT_EQ(m.problems[0], "r1.da$: no longer on disk; its curve stays as it was read");
    EXPECT_EQ(m.members.size(), 3u);
    EXPECT_EQ(m.members[1].run.rows, 600);
    EXPECT_EQ(m.kinetics.points.size(), 2u);
    EXPECT_NE(m.kinetics.refusal, "");
    std::string said;
    EXPECT_TRUE(m.exportCsv(dir.path.string(), said));
    EXPECT_EQ(said, "Table written to " + dir.file("series_results.csv"));
    EXPECT_FALSE(m.exportCsv(dir.file("no/such/folder"), said));
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << said;
}

// A series without a fit shows no number for one: not before any run is added, not with
// every run hidden, not with too few rates; the kinetics row and the summary say why.
TEST(SeriesModel, NoFitShowsWhyAndNoNumber)
{
    ScratchDir dir;
    const std::string a = writeSaved(dir, "a.da$", {.rate = 5, .peakK = 397.36, .area = "-2.84°Cs/mg"});
    const std::string b = writeSaved(dir, "b.da$", {.rate = 10, .peakK = 408.14, .area = "-2.86°Cs/mg"});
    const std::vector<std::string> kineticsRow = {"kinetics", "refused", "", "", "", "", "", "", ""};
    const auto lastRow = [](const SeriesModel& m) { return m.tableRows().back(); };
    const auto withWhy = [&](const std::string& why) {
        auto row = kineticsRow;
        row[2] = why;
        return row;
    };

    SeriesModel m;
    EXPECT_EQ(m.tableRows().size(), 2u);
    EXPECT_EQ(lastRow(m), withWhy(msg::kSeriesNoRuns));
    EXPECT_EQ(m.kineticsSummary(), msg::kSeriesNoRuns);

    m.add({a, b});
    const std::string tooFew = m.kinetics.refusal;
    EXPECT_NE(tooFew, "");
    EXPECT_EQ(lastRow(m), withWhy(tooFew));
    EXPECT_EQ(m.kineticsSummary(), tooFew);

    m.setShown(0, false);
    m.setShown(1, false);
    EXPECT_EQ(lastRow(m), withWhy(msg::kSeriesNoneShown));
    EXPECT_EQ(m.kineticsSummary(), msg::kSeriesNoneShown);
    for (const auto& row : m.tableRows()) EXPECT_NE(row[1].rfind("Kissinger", 0), 0u) << row[1];

    m.remove(1);
    m.remove(0);
    EXPECT_EQ(m.tableRows().size(), 2u);
    EXPECT_EQ(m.kineticsSummary(), msg::kSeriesNoRuns);
}

}  // namespace
