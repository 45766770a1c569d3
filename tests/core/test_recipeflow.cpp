// Evaluation by recipe: a recipe applied to an example gives the saved file, byte for byte,
// that the window's Save writes after a user took the same steps with the markers on the
// same rows; points map to rows as dropped markers do, and what does not fit is refused
// naming the point. On the four reaction runs the automatic peak lies where the hand puts
// it and gives the walk-through's activation energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "core/io/calibrationfile.h"
#include "core/io/measfile.h"
#include "core/io/recipe.h"
#include "core/io/report.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/recipeflow.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"
#include "quiethost.h"
#include "testutil.h"

namespace {

Run readExample(const std::string& name)
{
    Run run;
    EXPECT_EQ(readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run), ReadResult::Read) << name;
    return run;
}

Recipe recipeOf(const std::string& json)
{
    const RecipeRead read = parseRecipe(json);
    EXPECT_TRUE(read.recipe) << read.error << "\n" << json;
    return read.recipe.value_or(Recipe{});
}

// A recipe of version 1 with these members after its version.
Recipe recipeWith(const std::string& members)
{
    return recipeOf(R"({"format": "calorvex-recipe", "version": 1, )" + members + "}");
}

// A run as a load puts it into an evaluation of its own.
std::unique_ptr<Evaluation> loaded(const Run& run)
{
    auto ev = std::make_unique<Evaluation>();
    putRun(run, *ev, *ev);
    ev->TEMPUNIT = "[°C]";
    return ev;
}

struct ByRecipe {
    RecipeOutcome outcome;
    std::string saved;
};

ByRecipe evaluatedByRecipe(const Run& run, const Recipe& recipe, const ActiveCalibration* calibration = nullptr)
{
    const auto ev = loaded(run);
    ByRecipe r{evaluateRecipe(*ev, recipe, calibration), {}};
    r.saved = savedFileText(run.ident, run.info, *ev, *ev);
    return r;
}

// The same recipe taken by hand in the window: each marker put on the row the recipe gave
// by typing that row's time, the buttons in the recipe's order; then what Save writes.
std::string evaluatedByHand(const Run& run, const Recipe& recipe, const RecipeOutcome& done,
                            const ActiveCalibration* calibration = nullptr)
{
    resetState();
    ev.XAXISPOINTER = 1;  // the time view: a typed marker value is a time
    QuietHost host;
    Workflow wf(host, &ev);
    if (calibration) wf.setCalibration(*calibration);
    wf.runLoaded(run);
    const RecipeRows& rows = done.rows;
    const auto place = [&](int32_t row) {
        EXPECT_TRUE(wf.markerToValue(run.time[static_cast<std::size_t>(row - 1)])) << row;
        EXPECT_TRUE(wf.markerEnterKey()) << row;
    };
    for (int k = 0; k < recipe.filterPasses; ++k) wf.filterButton();
    if (recipe.range) {
        wf.lowerLimit();
        place(rows.BIMIN);
        wf.upperLimit();
        place(rows.BIMAX);
    }
    wf.baselineButton();
    switch (recipe.baseline.kind) {
    case RecipeBaselineKind::Straight: wf.chooseStraight(); break;
    case RecipeBaselineKind::Curved: wf.chooseCurved(); break;
    case RecipeBaselineKind::Sigmoidal: wf.chooseSigmoidal(); break;
    }
    place(rows.baseline1);
    place(rows.baseline2);
    wf.setBaseline();
    for (std::size_t i = 0; i < recipe.results.size(); ++i) {
        const RecipeResult& r = recipe.results[i];
        const RecipeRows::Marks& m = rows.results[i];
        switch (r.kind) {
        case RecipeResult::Kind::Area: wf.areaButton(); break;
        case RecipeResult::Kind::Onset: wf.onsetButton(); break;
        case RecipeResult::Kind::PeakAt:
        case RecipeResult::Kind::PeakBetween: wf.tmaxButton(); break;
        case RecipeResult::Kind::GlassTransition: wf.glassButton(); break;
        case RecipeResult::Kind::Split: wf.splitButton(); break;
        }
        if (r.kind == RecipeResult::Kind::PeakBetween) {
            place(done.steps[i].first);  // the row the eye finds the peak on
        } else if (r.kind == RecipeResult::Kind::Split && r.atValley) {
            EXPECT_TRUE(wf.markerEnterKey());  // the marker starts at the valley
        } else {
            place(m.first);
            if (r.kind != RecipeResult::Kind::PeakAt && r.kind != RecipeResult::Kind::Split) place(m.second);
        }
    }
    EXPECT_EQ(host.boxes, 0);
    return savedFileText(ev);
}

struct SameBytesCase {
    const char* file;
    const char* recipe;  // the members after "format" and "version"
    std::vector<int32_t> rows;  // baseline1, baseline2, then each result's first and second
};

// The README's evaluations of the examples, written as recipes.
const SameBytesCase kSameBytes[] = {
    // Indium, sampled each 0.5 s from 0 s: a marker at 324.9 s takes the row of 325 s.
    {"indium.dat",
     R"("axis": "time", "baseline": {"kind": "straight", "points": [324.9, 429.9]},
        "results": [{"kind": "area", "points": [330.4, 424.9]}, {"kind": "onset", "points": [346.4, 353.4]},
                    {"kind": "peak_temperature", "at": 353.9}])",
     {651, 861, 662, 851, 694, 708, 709, 0}},
    // The same narrowed to 290..450 s.
    {"indium.dat",
     R"("axis": "time", "range": [289.9, 449.9], "baseline": {"kind": "straight", "points": [324.9, 429.9]},
        "results": [{"kind": "area", "points": [330.4, 424.9]}])",
     {651, 861, 662, 851}},
    // The polymer's glass transition, bracketed on the reference temperature: a marker at
    // 80 °C itself would take the row after the one at 80 °C.
    {"polymer.dat",
     R"("axis": "temperature", "baseline": {"kind": "straight", "points": [49.95, 139.95]},
        "results": [{"kind": "glass_transition", "points": [79.95, 129.95], "stretches_percent": [20, 20]}])",
     {131, 1211, 491, 1091}},
    // Its melting under a sigmoidal baseline.
    {"polymer.dat",
     R"("axis": "temperature", "baseline": {"kind": "sigmoidal", "points": [145, 190]},
        "results": [{"kind": "area", "points": [145, 190]}, {"kind": "peak_temperature", "peak_between": [150, 180]}])",
     {}},
    // A curved baseline whose handles stay where the curve puts them.
    {"indium.dat",
     R"("axis": "time", "baseline": {"kind": "curved", "points": [324.9, 429.9]},
        "results": [{"kind": "area", "points": [330.4, 424.9]}])",
     {651, 861, 662, 851}},
    // Two peaks: one Filter pass, the area split at its valley.
    {"overlapping_peaks.dat",
     R"("axis": "temperature", "filter_passes": 1, "baseline": {"kind": "straight", "points": [126.7, 193.3]},
        "results": [{"kind": "area", "points": [126.7, 193.3]}, {"kind": "split", "at": "valley"}])",
     {}},
    // A reaction run: straight baseline from end to end, the peak found automatically.
    {"reaction_10Kmin.dat",
     R"("axis": "temperature", "baseline": {"kind": "straight", "points": ["first", "last"]},
        "results": [{"kind": "peak_temperature", "peak_between": ["first", "last"]}])",
     {1, 4199, 1, 4199}},
};

TEST(RecipeFlow, ARecipeSavesTheBytesTheHandSaves)
{
    for (const SameBytesCase& c : kSameBytes) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.recipe);
        const ::Run run = readExample(c.file);
        const Recipe recipe = recipeWith(c.recipe);
        const ByRecipe done = evaluatedByRecipe(run, recipe);
        ASSERT_TRUE(done.outcome) << done.outcome.refusal;
        ASSERT_EQ(done.outcome.steps.size(), recipe.results.size());
        if (!c.rows.empty()) {
            std::vector<int32_t> rows = {done.outcome.rows.baseline1, done.outcome.rows.baseline2};
            for (const RecipeRows::Marks& m : done.outcome.rows.results) {
                rows.push_back(m.first);
                rows.push_back(m.second);
            }
            EXPECT_EQ(rows, c.rows);
        }
        EXPECT_EQ(done.saved, evaluatedByHand(run, recipe, done.outcome));
    }
}

// With a calibration in force each result gains its calibrated group, spaced by the dT
// range the window shows after the difference: the same bytes again.
TEST(RecipeFlow, ACalibratedRecipeSavesTheBytesTheHandSaves)
{
    const auto point = [](const char* metal, double t, double h, double onset, double area) {
        return std::string("{\"standard\": \"") + metal + "\", \"reference_temperature_C\": " + std::to_string(t) +
               ", \"reference_enthalpy_J_per_g\": " + std::to_string(h) + ", \"onset_C\": " + std::to_string(onset) +
               ", \"area_per_mass\": " + std::to_string(area) + ", \"peak_temperature_C\": " + std::to_string(onset) +
               ", \"heating_rate_K_per_min\": 10, \"saved_evaluation\": \"\"}";
    };
    const CalibrationRead c = parseCalibration(
        R"({"format": "calorvex-calibration", "version": 1, "name": "lab", "date": "2026-12-17", "instrument": "",
            "signal_unit": "°C", "heating_rate_K_per_min": 10, "temperature_fit": "line", "sensitivity_fit": "line",
            "points": [)" +
        point("indium", 156.5985, 28.62, 157.67, -3.01) + ", " + point("tin", 231.928, 60.2, 233.22, -6.48) + ", " +
        point("zinc", 419.527, 107.5, 421.39, -12.29) + "]}");
    ASSERT_TRUE(c.calibration && c.fits) << c.error;
    const ActiveCalibration lab{*c.calibration, *c.fits, ""};
    const struct {
        const char* file;
        const char* recipe;
    } cases[] = {
        {"calibration/cal_unknown.dat",
         R"("axis": "time", "baseline": {"kind": "straight", "points": [299.9, 444.9]},
            "results": [{"kind": "area", "points": [299.9, 444.9]}, {"kind": "onset", "points": [349.9, 352.9]},
                        {"kind": "peak_temperature", "peak_between": [340, 380]}])"},
        {"polymer.dat", kSameBytes[2].recipe},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        const ::Run run = readExample(k.file);
        const Recipe recipe = recipeWith(k.recipe);
        const ByRecipe done = evaluatedByRecipe(run, recipe, &lab);
        ASSERT_TRUE(done.outcome) << done.outcome.refusal;
        EXPECT_NE(done.saved.find("calibrated with lab"), std::string::npos);
        EXPECT_EQ(done.saved, evaluatedByHand(run, recipe, done.outcome, &lab));

        // The report calibrates the saved file to the same J/g: from the area's sum over the
        // saved curve, not from its caption rounded to two decimals.
        const ScratchDir dir;
        std::vector<ReportRow> rows = reportSavedFile(dir.write("saved.da$", done.saved));
        calibrateReport(rows, lab.calibration, lab.fits);
        std::string fromReport, fromWindow;
        for (const ReportRow& r : rows)
            for (const ReportCaption& cap : r.captions) {
                if (r.resultKind == ResultKind::Area && cap.name == "area") fromReport = cap.calibratedValue;
                if (fromWindow.empty() && r.resultKind == ResultKind::Calibrated && cap.name == "calibrated value")
                    fromWindow = cap.value;
            }
        if (std::string(k.file) == "calibration/cal_unknown.dat") {
            ASSERT_FALSE(fromWindow.empty());
            EXPECT_EQ(fromReport, fromWindow);
        }
    }
}

// The README's figures come out of the recipes too.
TEST(RecipeFlow, TheExamplesGiveTheReadmesFigures)
{
    const ::Run indium = readExample("indium.dat");
    const ByRecipe a = evaluatedByRecipe(indium, recipeWith(kSameBytes[0].recipe));
    for (const char* caption : {"From \n154.25 [°C]\n", "int dT/m=\n-2.88", " Onset T=\n156.60 [°C]\n",
                                " T= \n156.63 [°C]\n"})
        EXPECT_NE(a.saved.find(caption), std::string::npos) << caption;
    const ::Run two = readExample("overlapping_peaks.dat");
    const ByRecipe s = evaluatedByRecipe(two, recipeWith(kSameBytes[5].recipe));
    ASSERT_TRUE(s.outcome) << s.outcome.refusal;
    // Both parts, the first up to the valley at 156.7 °C.
    EXPECT_NE(s.outcome.steps[1].message.find("to 156.67 [°C] int dT/m=-3.0"), std::string::npos)
        << s.outcome.steps[1].message;
    EXPECT_NE(s.outcome.steps[1].message.find("int dT/m=-2.00"), std::string::npos) << s.outcome.steps[1].message;
}

struct RefusalCase {
    const char* file;
    const char* recipe;
    const char* words;  // the refusal names this
};

TEST(RecipeFlow, APointThatDoesNotFitRefusesTheRunNamingIt)
{
    const RefusalCase cases[] = {
        {"indium.dat", R"("axis": "time", "baseline": {"kind": "straight", "points": [324.9, 700]},
                          "results": [])",
         "the point 700 s of the baseline lies outside the run"},
        {"indium.dat", R"("axis": "time", "baseline": {"kind": "straight", "points": [324.9, 429.9]},
                          "results": [{"kind": "area", "points": [330, 440]}])",
         "the point 440 s of result 1 (peak area) lies beyond the baseline's point 429.9"},
        {"indium.dat", R"("axis": "time", "baseline": {"kind": "straight", "points": [324.9, 429.9]},
                          "results": [{"kind": "peak_temperature", "at": 300}])",
         "of result 1 (peak temperature) lies beyond the baseline's point 324.9"},
        {"indium.dat", R"("axis": "time", "range": [300, 400], "baseline": {"kind": "straight", "points": [324.9, 429.9]},
                          "results": [])",
         "the point 429.9 s of the baseline lies outside the range"},
        {"indium.dat", R"("axis": "time", "range": [400, 300], "baseline": {"kind": "straight", "points": [324.9, 429.9]},
                          "results": [])",
         "the range ends (300) before it starts (400)"},
        // Heated and cooled: the temperature axis cannot place a marker.
        {"tin_heat_cool.dat", R"("axis": "temperature", "baseline": {"kind": "straight", "points": [200, 250]},
                                 "results": [])",
         "the point 200 °C of the baseline lies on the temperature axis, and the run's reference temperature does not rise"},
        // ... nor the ends of its temperature axis, which would reach into the cooling.
        {"tin_heat_cool.dat", R"("axis": "temperature", "baseline": {"kind": "straight", "points": ["first", "last"]},
                                 "results": [{"kind": "peak_temperature", "peak_between": ["first", "last"]}])",
         "the point first of the baseline lies on the temperature axis, and the run's reference temperature does not rise"},
        {"indium.dat", R"("axis": "time", "baseline": {"kind": "straight", "points": [324.9, 324.95]},
                          "results": [])",
         "the baseline: Both baseline points lie on one row"},
        {"indium.dat", R"("axis": "time", "baseline": {"kind": "straight", "points": [100, 500]},
                          "results": [{"kind": "glass_transition", "points": [110, 130]}])",
         "result 1 (glass transition): The bracket holds no step"},
        {"indium.dat", R"("axis": "time", "baseline": {"kind": "straight", "points": [100, 500]},
                          "results": [{"kind": "area", "points": [300, 400]}, {"kind": "split", "at": "valley"}])",
         "result 2 (split): the last area holds no valley"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.recipe);
        const ::Run run = readExample(c.file);
        const ByRecipe done =
            evaluatedByRecipe(run, recipeWith(c.recipe));
        EXPECT_NE(done.outcome.refusal.find(c.words), std::string::npos) << done.outcome.refusal;
    }
}

// A point takes GETMARKER's row, on a rising axis with ties (found by bisection) as on one
// that falls back now and then (searched row by row).
TEST(RecipeFlow, APointTakesTheRowADroppedMarkerTakes)
{
    const struct {
        std::vector<double> x;
        std::vector<std::pair<double, int32_t>> rows;  // point, row
    } cases[] = {
        {{10, 20, 20, 30, 40, 45, 50}, {{10, 2}, {15, 2}, {19.9, 2}, {20, 4}, {44, 6}, {45, 6}, {50, 6}}},
        {{10, 20, 15, 30, 25, 40, 45}, {{10, 2}, {15, 2}, {20, 4}, {25, 4}, {30, 6}, {44, 6}, {45, 6}}},
    };
    for (const auto& c : cases) {
        auto ev = std::make_unique<Evaluation>();
        ev->DATANUM1 = static_cast<int32_t>(c.x.size());
        for (std::size_t i = 0; i < c.x.size(); ++i) ev->T1[i + 1] = c.x[i];
        for (const auto& [point, row] : c.rows) {
            Recipe r = recipeWith(R"("axis": "time", "baseline": {"kind": "straight", "points": ["first", "last"]},
                                     "results": [{"kind": "peak_temperature", "at": 0}])");
            r.results[0].from = RecipePoint::at(point);
            const RecipeRows rows = recipeRows(*ev, r);
            EXPECT_EQ(rows.refusal, "");
            EXPECT_EQ(rows.results[0].first, row) << point;
            EXPECT_EQ(rowOfPoint(*ev, RecipeAxis::Time, RecipePoint::at(point)), row) << point;
        }
    }
}

// Save recipe's way back: the rows of an evaluation give points that give the same rows,
// on either axis, the ends included.
TEST(RecipeFlow, RowsGivePointsThatGiveTheRowsBack)
{
    const ::Run run = readExample("polymer.dat");
    const auto ev = loaded(run);
    for (const RecipeAxis axis : {RecipeAxis::Time, RecipeAxis::Temperature}) {
        Recipe skeleton = recipeOf(R"({"format": "calorvex-recipe", "version": 1, "axis": "time",
            "baseline": {"kind": "straight", "points": [0, 0]},
            "results": [{"kind": "area", "points": [0, 0]}, {"kind": "peak_temperature", "at": 0},
                        {"kind": "split", "at": 0}]})");
        skeleton.axis = axis;
        RecipeRows rows;
        rows.BIMIN = 1;
        rows.BIMAX = run.rows;
        rows.baseline1 = 1;
        rows.baseline2 = run.rows - 1;
        rows.results = {{2, 1500}, {777, 0}, {1000, 0}};
        const std::optional<Recipe> recipe = recipeOfRows(skeleton, *ev, rows);
        ASSERT_TRUE(recipe);
        // Through its text, as Save recipe writes it and Apply recipe reads it.
        const RecipeRows back = recipeRows(*ev, recipeOf(recipeJson(*recipe)));
        EXPECT_EQ(back.refusal, "");
        EXPECT_EQ(back, rows);
    }
}

// ---- The automatic peak on the reaction examples ----------------------------------------

constexpr const char* kReactionRecipe = R"({"format": "calorvex-recipe", "version": 1, "name": "reaction",
    "axis": "temperature", "baseline": {"kind": "straight", "points": ["first", "last"]},
    "results": [{"kind": "peak_temperature", "peak_between": ["first", "last"]}]})";

TEST(RecipeFlow, TheAutomaticPeakIsWhereTheHandPutsIt)
{
    // The hand-placed peaks of the README's kinetics walk-through (sample temperature, °C).
    const struct {
        const char* file;
        double peak;
    } runs[] = {{"reaction_02Kmin.dat", 110.909}, {"reaction_05Kmin.dat", 124.013},
                {"reaction_10Kmin.dat", 134.947}, {"reaction_20Kmin.dat", 146.705}};
    for (const auto& r : runs) {
        const ::Run run = readExample(r.file);
        const auto ev = loaded(run);
        const RecipeOutcome done = evaluateRecipe(*ev, recipeOf(kReactionRecipe));
        ASSERT_TRUE(done) << done.refusal;
        EXPECT_NEAR(ev->TEMP1[done.steps[0].first], r.peak, 0.3) << r.file;
    }
}

TEST(RecipeFlow, EvaluateThenKineticsGivesTheWalkThroughsActivationEnergy)
{
    ScratchDir dir;
    const std::string recipe = dir.write("reaction.json", kReactionRecipe);
    std::vector<std::string> args = {"calorvex", "evaluate", "--recipe", recipe, "-o", dir.path.string()};
    std::vector<std::string> saved = {"calorvex", "kinetics", "--json"};
    for (const char* name : {"reaction_02Kmin", "reaction_05Kmin", "reaction_10Kmin", "reaction_20Kmin"}) {
        args.push_back(std::string(EXAMPLES_DIR) + "/" + name + ".dat");
        saved.push_back(dir.file(std::string(name) + ".da$"));
    }
    const auto run = [](const std::vector<std::string>& a, std::string& output) {
        std::vector<const char*> argv;
        for (const auto& s : a) argv.push_back(s.c_str());
        std::ostringstream out, err;
        const int code = runCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        output = out.str();
        EXPECT_EQ(err.str(), "");
        return code;
    };
    std::string out;
    ASSERT_EQ(run(args, out), 0);
    ASSERT_EQ(run(saved, out), 0);
    // The walk-through's E by hand: 79.56 (Kissinger) and 79.79 kJ/mol (ASTM E698).
    const auto after = [&](std::size_t from) {
        const std::size_t at = out.find("\"E_kJ_per_mol\": ", from);
        return at == std::string::npos ? std::make_pair(0.0, at)
                                       : std::make_pair(std::strtod(out.c_str() + at + 16, nullptr), at + 16);
    };
    const auto kissinger = after(out.find("\"kissinger\""));
    const auto e698 = after(kissinger.second);
    EXPECT_NEAR(kissinger.first, 79.56, 0.01 * 79.56) << out;
    EXPECT_NEAR(e698.first, 79.79, 0.01 * 79.79) << out;
}

}  // namespace
