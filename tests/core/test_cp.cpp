// Specific heat by the sapphire ratio method: the sapphire polynomial against the
// tabulated values, the programme's holds and ramps, model triples of a single ramp and of
// a stepped programme, the refusals, and the real stepped runs where they are present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/analysis/cp.h"
#include "core/io/cpfile.h"
#include "core/io/importer.h"
#include "core/io/json.h"
#include "core/io/measfile.h"
#include "core/model/run.h"
#include "cptriple.h"
#include "testutil.h"

namespace {

using cptriple::Programme;

// The two c_p columns check the polynomial independently: cp catches any change of a coefficient,
// molar ties it to tabulated data. At 298.15 K, 0.7751 × 101.9613 = 79.030 against the tabulated
// 79.015, a ratio of 1.0002.
struct SapphirePoint {
    double kelvin;
    double cp;     // J/(g K), the polynomial to four decimals
    double molar;  // J/(mol K), tabulated
};

TEST(SapphireCp, PolynomialGivesTheTabulatedValues)
{
    // Turns the polynomial's value per gram into one per mole, the unit of the tabulated column.
    constexpr double kMolarMass = 101.9613;  // g/mol, Al2O3
    for (const SapphirePoint& p : {SapphirePoint{298.15, 0.7751, 79.015}, SapphirePoint{400, 0.9422, 96.086},
                                   SapphirePoint{600, 1.1039, 112.545}, SapphirePoint{800, 1.1783, 120.135},
                                   SapphirePoint{1000, 1.2235, 124.771}}) {
        SCOPED_TRACE(p.kelvin);
        const auto c = sapphireCp(p.kelvin);
        // Stops here when the optional is empty, because the next lines dereference it.
        ASSERT_TRUE(c);
        EXPECT_NEAR(*c, p.cp, 1e-4);
        // Compared as a ratio, so that the 0.05 % allowed weighs the same at 79 as at 125 J/(mol
        // K).
        EXPECT_NEAR(*c * kMolarMass / p.molar, 1, 5e-4);
    }
}

TEST(SapphireCp, RefusedOutsideItsRangeAndMeanedOverASpan)
{
    // Both ends belong to the range: 100 and 1200 K are accepted, 0.01 K beyond either is refused.
    EXPECT_TRUE(sapphireCp(100));
    EXPECT_TRUE(sapphireCp(1200));
    EXPECT_FALSE(sapphireCp(99.99));
    EXPECT_FALSE(sapphireCp(1200.01));
    // A comparison with NaN is false, so a check that only asks "below 100 or above 1200" would
    // let NaN through.
    EXPECT_FALSE(sapphireCp(std::nan("")));
    // One end outside is enough for a refusal: 350 K is within the range, 1250 K is not.
    EXPECT_FALSE(sapphireMeanCp(350, 1250));
    // The mean over a span lies between its ends' values and, the curve bending down, above
    // their mean's value... and is the value itself for a span of nothing.
    const double a = *sapphireCp(400), b = *sapphireCp(500), mean = *sapphireMeanCp(500, 400);
    // The mean was asked for with the higher end first, so these bounds also cover a span given
    // backwards.
    EXPECT_GT(mean, a);
    EXPECT_LT(mean, b);
    EXPECT_GT(mean, (a + b) / 2);
    // An integral divided by the width would be 0/0 for an empty span. NaN equals nothing, so the
    // exact comparison would catch it.
    EXPECT_EQ(*sapphireMeanCp(600, 600), *sapphireCp(600));
}

// The programme is a start temperature followed by pieces of seconds and K/min: {1200, 10} heats
// for 20 minutes by 200 degrees. The kinds are the segments expected, in order of time.
struct ProgrammeCase {
    const char* name;
    Programme programme;
    std::vector<ProgrammeSegment::Kind> kinds;
};

TEST(TemperatureProgramme, HoldsAndRampsAreFoundAtTheirCorners)
{
    using K = ProgrammeSegment::Kind;
    const ProgrammeCase cases[] = {
        {"hold, ramp, hold", cptriple::ramp(100, 400), {K::Hold, K::Heating, K::Hold}},
        {"four steps", cptriple::stepped(100, 4, 25), {K::Hold, K::Heating, K::Hold, K::Heating, K::Hold, K::Heating,
                                                       K::Hold, K::Heating, K::Hold}},
        {"heat and cool", {100, {{200, 0}, {600, 10}, {200, 0}, {600, -10}, {200, 0}}},
         {K::Hold, K::Heating, K::Hold, K::Cooling, K::Hold}},
        {"ramp alone", {100, {{1200, 10}}}, {K::Heating}},
    };
    for (const ProgrammeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the time and temperature columns are used here, so a run with a mass of 0 will do.
        const ::Run r = cptriple::simulate(c.programme, 0, cptriple::sapphire, {});
        const TemperatureProgramme p = temperatureProgramme(r.time, r.fifth);
        std::vector<K> kinds;
        for (const ProgrammeSegment& s : p.segments) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds);
        // The rate is per second, hence the factor of 60 to reach K/min. The case that also cools
        // at -10 K/min must still report +10.
        EXPECT_NEAR(p.rate * 60, 10, 0.05);
        // Each segment starts within half a second of the programme's corner.
        double corner = 0;
        // The size comparison keeps pieces[i] within its bounds when the segments found differ in
        // number. The loop is then skipped, and the comparison of the kinds above has already
        // reported the failure.
        for (std::size_t i = 0; i < p.segments.size() && p.segments.size() == c.programme.pieces.size(); ++i) {
            // A segment's first is a row index, so the time column turns it into seconds.
            EXPECT_NEAR(r.time[p.segments[i].first], corner, 0.5) << "segment " << i;
            // Adds the piece's duration to give the next corner: "heat and cool" has its corners
            // at 0, 200, 800, 1000 and 1600 s.
            corner += c.programme.pieces[i].first;
        }
    }
}

TEST(SpecificHeat, ARampOfTheModelGivesTheSamplesCpWithinOnePercent)
{
    // The second case has sapphire on both sides but 18 mg against 25 mg. The signals then stand
    // at about 18/25 = 0.72, and the ratio of the masses, 25/18, has to bring the result back to
    // sapphire's own c_p.
    struct Case {
        const char* name;
        cptriple::Cp cp;
        double mass;
        double within;
    };
    const Programme p = cptriple::ramp(100, 400);
    for (const Case& c : {Case{"rising sample", cptriple::rising, 15, 0.01},
                          Case{"a second sapphire as the sample", cptriple::sapphire, 18, 0.02}}) {
        SCOPED_TRACE(c.name);
        const cptriple::Triple t = cptriple::triple(p, c.cp, c.mass);
        const CpOutcome out = specificHeat(t.blank, t.sapphire, t.sample, 25, c.mass);
        // A refused outcome has empty tables, so the test must stop before it reads front() and
        // back(). The refusal text is printed as the reason.
        ASSERT_TRUE(out.ok()) << out.refusal;
        EXPECT_FALSE(out.stepped);
        EXPECT_EQ(out.ramps, 1u);
        EXPECT_NEAR(out.rate, 10, 0.05);
        // The table covers the ramp but its first tenth and last twentieth.
        ASSERT_FALSE(out.rows.empty());
        // The ramp spans 300 degrees: 100 + 300/10 = 130 at the start and 400 - 300/20 = 385 at
        // the end.
        EXPECT_NEAR(out.rows.front().temperature, 130, 2);
        EXPECT_NEAR(out.rows.back().temperature, 385, 2);
        // Keeps the largest relative deviation over the table, so that one bad row fails the case
        // and a good average cannot hide it.
        double worst = 0;
        for (const CpRow& r : out.rows) worst = std::max(worst, std::fabs(r.cp / c.cp(r.temperature) - 1));
        EXPECT_LT(worst, c.within);
        const auto mean = meanCp(out, 200, 300);
        ASSERT_TRUE(mean);
        // 250 is the middle of the stretch from 200 to 300. For the linear sample the mean equals
        // the value there, 1.2 + 0.4 × 150/300 = 1.4, and may be off by 0.014. The sapphire curve
        // bends, so its mean only comes close to the middle value, within its 2 %.
        EXPECT_NEAR(mean->cp, c.cp(250), c.within * c.cp(250));
    }
}

TEST(SpecificHeat, DriftAndOffsetsAreReferredToTheHolds)
{
    // Without the correction the drift of 4e-5 °C/s alone moves the sample's signal by a
    // tenth of its size over the ramp: the rows' signals sit on their holds' line.
    const cptriple::Triple t = cptriple::triple(cptriple::ramp(100, 400), cptriple::rising, 15, 0);
    const CpOutcome out = specificHeat(t.blank, t.sapphire, t.sample, 25, 15);
    ASSERT_TRUE(out.ok()) << out.refusal;
    for (const CpRow& r : out.rows) {
        // The blank's crucibles are alike: nothing but the drift and offset, taken out.
        EXPECT_NEAR(r.blank, 0, 1e-3);
        // The expected signal is minus the heat flow over the conductance, negative because
        // heating draws heat into the sample. At 250 °C the heat flow is 0.015 g × 1.4 J/(g K) ×
        // 1/6 K/s = 0.0035 W.
        EXPECT_NEAR(r.sample / (-15e-3 * cptriple::rising(r.temperature) * (10.0 / 60) / cptriple::kConductance), 1, 0.01);
    }
}

TEST(SpecificHeat, AStepOfAStepwiseProgrammeGivesItsMeanCpWithinOnePercent)
{
    // Five steps of 40 degrees lead from 100 to 300 °C.
    const cptriple::Triple t = cptriple::triple(cptriple::stepped(100, 5, 40));
    const CpOutcome out = specificHeat(t.blank, t.sapphire, t.sample, 25, 15);
    ASSERT_TRUE(out.ok()) << out.refusal;
    EXPECT_TRUE(out.stepped);
    EXPECT_EQ(out.ramps, 5u);
    // There is one hold more than ramps, because each step needs a level before it and one after
    // it, and neighbouring steps share the hold between them.
    EXPECT_EQ(out.holds, 6u);
    // The loop below indexes the steps, and with an empty table it would pass without checking
    // anything.
    ASSERT_EQ(out.steps.size(), 5u);
    for (std::size_t i = 0; i < out.steps.size(); ++i) {
        const CpStep& s = out.steps[i];
        SCOPED_TRACE(i);
        // Step 2, for instance, runs from 180 to 220. Its middle is 200, where the model's c_p is
        // 1.2 + 0.4 × 100/300 = 1.333.
        EXPECT_NEAR(s.from, 100 + 40.0 * static_cast<double>(i), 0.05);
        EXPECT_NEAR(s.to, 140 + 40.0 * static_cast<double>(i), 0.05);
        // c_p rises linearly, so its mean over a step is its value at the step's middle.
        EXPECT_NEAR(s.cp / cptriple::rising(s.temperature), 1, 0.01);
    }
}

TEST(SpecificHeat, StepsAreWrittenWithTheirAreasAndHolds)
{
    const cptriple::Triple t = cptriple::triple(cptriple::stepped(100, 3, 40));
    const CpOutcome out = specificHeat(t.blank, t.sapphire, t.sample, 25, 15);
    ASSERT_TRUE(out.ok()) << out.refusal;
    const std::string csv = cpCsv(out, DtUnit::Celsius);
    // The signal columns are in C s because a step gives an area over time. The table of a single
    // ramp gives the signal itself, in C.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "temperature [C],c_p [J/(g K)],sample [C s],sapphire [C s],blank [C s],from [C],to [C]");
    // The header and three steps make four lines, and the last one ends in a newline too.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
    std::string error;
    const auto json = parseJson(cpJson({"b.dat", "z.dat", "s.dat", 25, 15, "s_cp.csv", out}), error);
    ASSERT_TRUE(json) << error;
    const JsonValue::Array* steps = json->member("steps")->array();
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 3u);
    // Every number reads back to the bit.
    EXPECT_EQ(*(*steps)[1].member("cp")->number(), out.steps[1].cp);
    // Exact equality is meant: a number written with too few digits would read back slightly
    // different and fail.
    EXPECT_EQ(*(*steps)[2].member("to")->number(), out.steps[2].to);
    // get_if gives null unless the value is a JSON boolean, so "stepped" written as 1 or as a
    // string fails at the next line.
    const bool* stepped = std::get_if<bool>(&json->member("stepped")->v);
    ASSERT_TRUE(stepped);
    EXPECT_TRUE(*stepped);
    // A stretch holding no step has no mean; one holding two has theirs.
    EXPECT_FALSE(meanCp(out, 300, 400));
    // The limits are given backwards. The steps run 100 to 140, 140 to 180 and 180 to 220, so 170
    // cuts through the second, which still counts because its middle, 160, lies inside.
    const auto two = meanCp(out, 170, 100);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->count, 2u);
    // The mean of steps is plain, not weighted by their widths or areas.
    EXPECT_EQ(two->cp, (out.steps[0].cp + out.steps[1].cp) / 2);
}

// The reason is a part of the message, so a case can leave out the wording around it.
struct RefusalCase {
    const char* name;
    cptriple::Triple runs;
    double sapphireMass, sampleMass;
    const char* reason;
};

TEST(SpecificHeat, BadInputIsRefusedWithTheReason)
{
    using cptriple::simulate;
    const Programme p = cptriple::ramp(100, 400);
    // The accepted triple from which many cases are built by exchanging one run or one mass, so
    // that the refusal can be put down to that change.
    const cptriple::Triple good = cptriple::triple(p);
    // Takes the runs by value and builds a new triple, so the good one stays as it was for the
    // later cases.
    const auto with = [&](::Run blank, ::Run sapphire, ::Run sample) { return cptriple::Triple{blank, sapphire, sample}; };
    ::Run mw = good.sample;
    // Only the unit changes and the numbers stay, so the refusal must come from the unit alone.
    mw.dtUnit = DtUnit::Milliwatt;
    // The ramp below 100 K starts at -190 °C = 83 K and ends at 173 K, so being partly outside the
    // polynomial's range is enough. The degree sign is written apart from the C after it because C
    // is a hex digit and would be read into the escape \xb0.
    const RefusalCase cases[] = {
        {"a mass of 0", good, 0, 15, "the sapphire's mass is not known (0.00 mg is no mass)"},
        {"no sample mass", good, 25, -1, "the sample's mass is not known"},
        {"another unit", with(good.blank, good.sapphire, mw), 25, 15, "the signals are in different units"},
        {"another rate", with(simulate(cptriple::ramp(100, 400, 10.5), 0, cptriple::sapphire, {}, "b.dat"), good.sapphire,
                              good.sample),
         25, 15, "the rate differs: 10.50 K/min in the blank run b.dat, 10.00 K/min in the sample run sample.dat"},
        {"another start", with(good.blank, simulate(cptriple::ramp(110, 400), 25, cptriple::sapphire, {}, "z.dat"),
                               good.sample),
         25, 15, "the start differs: 110.3 \xc2\xb0" "C in the sapphire run z.dat, 100.3 \xc2\xb0" "C in the sample run sample.dat, more than 1 % apart"},
        {"another end", with(good.blank, simulate(cptriple::ramp(100, 410), 25, cptriple::sapphire, {}), good.sample), 25,
         15, "the end differs"},
        {"steps against a ramp", with(good.blank, simulate(cptriple::stepped(100, 4, 40), 25, cptriple::sapphire, {}),
                                      good.sample),
         25, 15, "the sapphire run has 4 ramps, the sample run sample.dat 1"},
        {"the sapphire as the blank", with(good.sapphire, good.sapphire, good.sample), 25, 15,
         "the sapphire's signal is no larger than the blank's"},
        {"blank and sapphire swapped", with(good.sapphire, good.blank, good.sample), 25, 15,
         "the sapphire's signal is no larger than the blank's"},
        {"below 100 K", cptriple::triple(cptriple::ramp(-190, -100), cptriple::sapphire), 25, 15,
         "outside the sapphire polynomial's 100 to 1200 K"},
        {"no hold after", cptriple::triple({100, {{300, 0}, {1800, 10}}}), 25, 15,
         "has no isothermal hold after its last ramp"},
        {"no hold before", cptriple::triple({100, {{1800, 10}, {300, 0}}}), 25, 15,
         "has no isothermal hold before its first ramp"},
        {"a cooling", cptriple::triple({400, {{300, 0}, {1800, -10}, {300, 0}}}), 25, 15, "cools from"},
        {"a hold alone", cptriple::triple({100, {{600, 0}}}), 25, 15, "holds one temperature"},
        {"too few rows", with(good.blank, good.sapphire, simulate({100, {{40, 0}}}, 15, cptriple::rising, {})), 25, 15,
         "too few for a hold, a ramp and a hold"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cptriple::Triple& t = c.runs;
        const CpOutcome out = specificHeat(t.blank, t.sapphire, t.sample, c.sapphireMass, c.sampleMass);
        EXPECT_FALSE(out.ok());
        // A refusal leaves both tables empty, so no partial result can be taken for a complete
        // one.
        EXPECT_TRUE(out.rows.empty());
        EXPECT_TRUE(out.steps.empty());
        EXPECT_NE(out.refusal.find(c.reason), std::string::npos) << out.refusal;
    }
    // A missing mass is also reported as the role it belongs to, so a caller need not search the
    // text. With both masses given and the triple accepted, the field is empty.
    EXPECT_EQ(specificHeat(good.blank, good.sapphire, good.sample, 0, 15).missingMass, CpRole::Sapphire);
    EXPECT_EQ(specificHeat(good.blank, good.sapphire, good.sample, 25, 0).missingMass, CpRole::Sample);
    EXPECT_FALSE(specificHeat(good.blank, good.sapphire, good.sample, 25, 15).missingMass);
}

// The real stepped runs (sample and sapphire, four ramps between five holds) have no blank
// and state no sapphire mass: they try the alignment of the steps and the refusals.
TEST(SpecificHeat, RealSteppedRunsAreAlignedStepByStep)
{
    const std::string dir = std::string(REALDATA_DIR) + "/instruments/";
    // GTEST_SKIP returns from the test at once and reports it as skipped, so a machine without the
    // data does not show a failure.
    if (!std::filesystem::exists(dir + "pky_cp_sample_setaram.txt")) GTEST_SKIP() << "no real data in " << dir;
    ScratchDir scratch;
    ::Run runs[2];
    const char* names[] = {"pky_cp_sample_setaram.txt", "pky_cp_sapphire_setaram.txt"};
    for (int i = 0; i < 2; ++i) {
        ImportOptions o;
        o.every = 2;
        o.mass = "30";
        const ImportResult r = importExport(dir + names[i], scratch.path.string(), false, o);
        ASSERT_EQ(r.exitCode, 0) << r.message;
        // The run is read back from the file the importer wrote, so what is evaluated has gone
        // through the import and the measurement format as well.
        ASSERT_EQ(readMeasurement(scratch.file(stationFileName(names[i])), runs[i]), ReadResult::Read);
        // The programme is taken from refTemp here, where the model runs above use their fifth
        // column.
        const TemperatureProgramme p = temperatureProgramme(runs[i].time, runs[i].refTemp);
        std::size_t ramps = 0, holds = 0;
        // The conditional picks one of the two counters to increment. Whatever is not a hold
        // counts as a ramp, a cooling included.
        for (const ProgrammeSegment& s : p.segments) (s.kind == ProgrammeSegment::Kind::Hold ? holds : ramps) += 1;
        EXPECT_EQ(ramps, 4u) << names[i];
        EXPECT_EQ(holds, 5u) << names[i];
    }
    const ::Run& sample = runs[0];
    const ::Run& sapphire = runs[1];
    // The sapphire's header gives 0 mg.
    EXPECT_EQ(specificHeat(sapphire, sapphire, sample, 0, sample.mass).missingMass, CpRole::Sapphire);
    // With the sapphire as its own blank the difference of their areas is zero, which the ratio
    // method would have to divide by. The refusal names the first step where this happens.
    const CpOutcome same = specificHeat(sapphire, sapphire, sample, 30, sample.mass);
    EXPECT_NE(same.refusal.find("no larger than the blank's over step 1"), std::string::npos) << same.refusal;
    // A blank that is the sapphire's holds' levels alone: the steps line up on the holds.
    ::Run flat = sapphire;
    // Only the signal is cleared. The times and temperatures stay the sapphire's, so the blank's
    // programme still matches and its area is zero in each step.
    for (double& v : flat.dT) v = 0;
    const CpOutcome out = specificHeat(flat, sapphire, sample, 30, sample.mass);
    ASSERT_TRUE(out.ok()) << out.refusal;
    ASSERT_EQ(out.steps.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.steps[i].to - out.steps[i].from, 100, 5) << i;
        // The sapphire's 30 mg is assumed here, so the size of c_p means nothing and only its
        // being finite is checked.
        EXPECT_TRUE(std::isfinite(out.steps[i].cp)) << i;
        if (i > 0) {
            // So close an agreement needs both values to come from the same hold: the level that
            // ends one step starts the next.
            EXPECT_NEAR(out.steps[i].from, out.steps[i - 1].to, 1e-9);
        }
    }
}

}  // namespace

namespace {

// The example triple gives what its headers state: c_p within 1 % of 1.2 + 0.4 (T − 100)/300.
TEST(SpecificHeat, TheExampleTripleGivesWhatItsHeadersState)
{
    const std::string dir = std::string(EXAMPLES_DIR) + "/cp/";
    const CpRunRead blank = readCpRun(dir + "blank.dat"), sapphire = readCpRun(dir + "sapphire.dat"),
                    sample = readCpRun(dir + "sample.dat");
    // The three error texts are joined, so one assertion covers all the reads and prints whichever
    // message there is.
    ASSERT_EQ(blank.error + sapphire.error + sample.error, "");
    // A blank run holds no sample; its mass is not passed to the evaluation below.
    EXPECT_EQ(blank.headerMass, 0);
    // Ties the file to the model: the formula in its header is the one cptriple::rising computes,
    // which the rows are compared with below.
    EXPECT_NE(sample.run.ident.find("within 1 % of 1.2 + 0.4 (T - 100 C)/300 K"), std::string::npos);
    const CpOutcome out = specificHeat(blank.run, sapphire.run, sample.run, sapphire.headerMass, sample.headerMass);
    ASSERT_TRUE(out.ok()) << out.refusal;
    // ASSERT stops at the first row that is off, where EXPECT would print a failure for each bad
    // row of the table.
    for (const CpRow& r : out.rows) ASSERT_NEAR(r.cp / cptriple::rising(r.temperature), 1, 0.01) << r.temperature;
    // The CSV holds a line per row, read back to the digits written.
    const std::string csv = cpCsv(out, sample.run.dtUnit);
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), out.rows.size() + 1);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "temperature [C],c_p [J/(g K)],sample [C],sapphire [C],blank [C]");
    // The given directory replaces the sample's own, and the ending .dat gives way to _cp.csv.
    EXPECT_EQ(cpCsvPath(dir + "sample.dat", "/tmp/x"), "/tmp/x/sample_cp.csv");
}

}  // namespace
