// The calibration file: written, read back, refused when damaged, foreign or newer, and
// the point a saved evaluation of a standard gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/analysis/results.h"
#include "core/io/calibrationfile.h"
#include "core/io/savedfile.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/seriesmodel.h"
#include "core/workflow/statefiles.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

// Two standards are the fewest a straight line can be fitted through, so taking one away is enough
// to have the file refused. The line passes through both: the temperature correction comes to
// 156.5985 - 158.1249 = -1.5264 K at indium and 419.527 - 422.1051 = -2.5781 K at zinc.
Calibration twoStandards()
{
    Calibration c;
    // The dash outside ASCII here and the quotes and the tab in the instrument text have to
    // survive JSON writing and reading, so the round trip covers text as well as numbers.
    c.name = "cell 2 — Dec";
    c.date = "2026-12-17";
    c.instrument = "heat-flux cell, \"alumina\" pans\tN2";
    c.temperatureFit = TemperatureFitKind::Line;
    // The values go by position: standard, reference temperature and enthalpy, onset, area per
    // mass, peak temperature, heating rate, saved evaluation. A field inserted in the middle of
    // the point type would shift them. Areas are negative although the reference enthalpies are
    // positive.
    c.points = {{"indium", 156.5985, 28.62, 158.1249, -10.652, 160.3, 10.02, "/data/in.da$"},
                {"zinc", 419.527, 107.5, 422.1051, -49.747, 425.1, 9.98, "/data/zn.da$"}};
    return c;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so a comparison means something only after a write that was checked.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CalibrationFile, ReadsBackWhatWasWrittenToTheBit)
{
    const Calibration c = twoStandards();
    const auto fits = *fitCalibration(c).fits;
    const CalibrationRead read = parseCalibration(calibrationJson(c, fits));
    ASSERT_TRUE(read.calibration) << read.error;
    // Exact equality asks for numbers written with enough digits to give the same double again; up
    // to 17 significant digits can be needed.
    EXPECT_EQ(*read.calibration, c);
    EXPECT_EQ(read.fits->temperature.coefficients, fits.temperature.coefficients);
    EXPECT_EQ(read.fits->sensitivity.coefficients, fits.sensitivity.coefficients);
}

TEST(CalibrationFile, KeepsTheThermalLagAndReadsAFileWrittenWithoutIt)
{
    Calibration c = twoStandards();
    c.lagR0 = 0.0713;
    // Tin differs from the indium a file without a lag reads as, so a reader that dropped this
    // name would fail the comparison below.
    c.lagStandard = "tin";
    const CalibrationRead read = parseCalibration(calibrationJson(c, *fitCalibration(c).fits));
    ASSERT_TRUE(read.calibration) << read.error;
    EXPECT_EQ(*read.calibration, c);

    // A file as written before calibrations held a lag: no lag measured, indium named.
    const std::string before = R"({
  "format": "calorvex-calibration",
  "version": 1,
  "name": "cell 1",
  "date": "2026-12-17",
  "instrument": "",
  "signal_unit": "°C",
  "heating_rate_K_per_min": 10,
  "temperature_fit": "automatic",
  "sensitivity_fit": "automatic",
  "points": [
    {"standard": "indium", "reference_temperature_C": 156.5985, "reference_enthalpy_J_per_g": 28.62, "onset_C": 157.67, "area_per_mass": -3.003, "peak_temperature_C": 158.4, "heating_rate_K_per_min": 10, "saved_evaluation": "/data/in.da$"}
  ],
  "temperature_correction": {"form": "T = T_measured + c0", "coefficients": [-1.0715], "residuals_K": [0]},
  "sensitivity": {"unit": "mW/°C", "form": "K = c0 + c1*T + c2*T^2, T the ITS-90 temperature in °C", "coefficients": [9.530469530469531], "residuals": [0]}
}
)";
    // The coefficients in the text belong to its one point: -1.0715 is 156.5985 - 157.67, and
    // 9.530469530469531 is 28.62 / 3.003. Change the point and both must change with it.
    const CalibrationRead old = parseCalibration(before);
    ASSERT_TRUE(old.calibration) << old.error;
    EXPECT_FALSE(old.calibration->lagR0);
    EXPECT_EQ(old.calibration->lagStandard, "indium");
    ASSERT_EQ(old.calibration->points.size(), 1u);
    // The area keeps its sign through the conversion: -3.003 * 9.5304695 = -28.62 J/g. The
    // tolerance allows for the rounding of that product.
    EXPECT_NEAR(old.fits->enthalpyOf(-3.003, 158.4), -28.62, 1e-9);
}

// The text is a std::string because the cases build it at run time from a valid file. The message
// needs to hold the last field only as a part, so the wording around it may change.
struct BadFile {
    const char* name;
    std::string text;
    const char* says;
};

// gtest finds this by the type's namespace and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedWithTheReason)
{
    const CalibrationRead read = parseCalibration(GetParam().text);
    EXPECT_FALSE(read.calibration);
    EXPECT_NE(read.error.find(GetParam().says), std::string::npos) << read.error;
}

// Starting from what the writer produces leaves each case derived from it with a single fault, so
// the refusal cannot come from some other part of the file.
std::string good()
{
    const Calibration c = twoStandards();
    return calibrationJson(c, *fitCalibration(c).fits);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The first occurrence alone is changed, so NoOnset spoils just the indium point. If the
    // writer's layout changes and the text is not found, replace throws std::out_of_range instead
    // of letting an unaltered file pass as a damaged one.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Cut ends the text after 200 bytes, inside the document. OnePointLeftForALine removes everything
// from the comma before the zinc point up to the bracket that closes the list; the difference of
// the two finds is the length to remove. The lag cases insert their key before the points. The
// lambda turns the names into test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile{"Empty", "", "not a JSON document (line 1: the document ends early)"},
        BadFile{"Cut", good().substr(0, 200), "not a JSON document"},
        BadFile{"TextAfter", good() + "x", "text after the document"},
        BadFile{"Foreign", R"({"name": "a", "points": []})", "not a calibration of this program"},
        BadFile{"AnArray", "[1, 2]", "not a calibration of this program"},
        BadFile{"Newer", replaced(good(), "\"version\": 1", "\"version\": 2"),
                "of version 2, newer than this program reads (1)"},
        BadFile{"NoVersion", replaced(good(), "\"version\": 1", "\"versio\": 1"), "has no version"},
        BadFile{"NoOnset", replaced(good(), "\"onset_C\"", "\"onset\""), "lacks the number \"onset_C\""},
        BadFile{"UnknownFit", replaced(good(), "\"temperature_fit\": \"line\"", "\"temperature_fit\": \"cubic\""),
                "unknown temperature fit"},
        BadFile{"OnePointLeftForALine",
                replaced(good(), good().substr(good().find(",\n    {\"standard\": \"zinc\""),
                                               good().find("\n  ],") - good().find(",\n    {\"standard\": \"zinc\"")),
                         ""),
                "as a line needs 2 standards; 1 given"},
        BadFile{"LagWithoutR0",
                replaced(good(), "\"points\": [", "\"thermal_lag\": {\"standard\": \"indium\"},\n  \"points\": ["),
                "lacks the number \"R0_K_per_signal_unit\""},
        BadFile{"LagNoObject", replaced(good(), "\"points\": [", "\"thermal_lag\": 0.07,\n  \"points\": ["),
                "\"thermal_lag\" is no object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for one test and puts back what it was.
struct EnvVar {
    std::string name;
    // Empty means the variable was not set at all, which differs from being set to an empty text.
    std::optional<std::string> before;
    EnvVar(const char* n, const char* value) : name(n)
    {
        // The value is copied before setenv runs, because the pointer from getenv may not outlive
        // a change to the environment.
        if (const char* v = std::getenv(n)) before = v;
        ::setenv(n, value, 1);
    }
    // Running in the destructor puts the value back also when a failed ASSERT or an exception
    // leaves the test early.
    ~EnvVar()
    {
        if (before) ::setenv(name.c_str(), before->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

TEST(CalibrationFile, NamesStayInTheDataFolder)
{
    // The two guards hold the values from before the test, so the direct setenv and unsetenv calls
    // further down are undone as well.
    EnvVar home("HOME", "/home/lab");
    EnvVar xdg("XDG_DATA_HOME", "/srv/data");
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    std::string error;
    EXPECT_EQ(*calibrationPath("lab 2026", error), "/srv/data/calorvex/calibrations/lab 2026.json");
    // An argument ending in .json is taken as a path and comes back unchanged, even with a slash
    // or a parent folder in it, while a bare name gets the folder and the ending added.
    EXPECT_EQ(*calibrationPath("../elsewhere/x.json", error), "../elsewhere/x.json");
    // In turn: nothing at all, a way out of the folder, a subfolder, a hidden file and a control
    // character.
    for (const char* bad : {"", "../up", "a/b", ".hidden", "tab\there"}) {
        // Clearing first makes sure the message checked was set by this call and not by the one
        // before.
        error.clear();
        EXPECT_FALSE(calibrationPath(bad, error)) << bad;
        EXPECT_NE(error.find("is no calibration name"), std::string::npos);
    }
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // The XDG rules have a relative path ignored, so the folder falls back to the one below HOME.
    EXPECT_EQ(calibrationFolder(), "/home/lab/.local/share/calorvex/calibrations");
    // Without either, a name has no folder (it went below the current one), a path still does.
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(calibrationFolder(), "");
    error.clear();
    EXPECT_FALSE(calibrationPath("lab", error));
    EXPECT_NE(error.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << error;
    EXPECT_EQ(*calibrationPath("lab.json", error), "lab.json");
}

TEST(CalibrationFile, AnExistingFileIsReplacedOnlyWhenAskedTo)
{
    ScratchDir dir;
    const std::string path = dir.file("sub/cal.json");
    const Calibration c = twoStandards();
    const auto fits = *fitCalibration(c).fits;
    ASSERT_EQ(writeCalibration(path, c, fits, false), "");
    const std::string first = readBytes(path);
    Calibration other = c;
    other.name = "other";
    EXPECT_NE(writeCalibration(path, other, fits, false).find("--force"), std::string::npos);
    // Comparing bytes shows that the refused write did not truncate or touch the file before it
    // gave up.
    EXPECT_EQ(readBytes(path), first);
    EXPECT_EQ(writeCalibration(path, other, fits, true), "");
    EXPECT_EQ(readCalibration(path).calibration->name, "other");
    EXPECT_EQ(readCalibration(dir.file("none.json")).error, "no such file");
}

// ---- A point from a saved evaluation ----------------------------------------------------

// A run at 10 K/min with a negative peak; its area from row 40 to 60 and onset from 40 to 50.
void standardRun(const char* ident, bool withOnset, bool withArea)
{
    // The evaluation state is shared by the tests here. Without the reset, an onset or area from
    // the run before would still be there when withOnset or withArea is false.
    resetState();
    ev.TEMPUNIT = "[°C]";
    ev.IDENT11 = ident;
    ev.DATANUM1 = 100;
    // Rows count from 1 and the last one is DATANUM1, here 100.
    for (int32_t r = 1; r <= 100; ++r) {
        ev.T1[r] = r;
        // A sixth of a degree per row, with a row each second, is 10 K/min.
        ev.TEMP2[r] = 150 + r / 6.0;
        ev.TEMP1[r] = ev.TEMP2[r] - 0.1;
        // The signal is a triangle over rows 46 to 54: -1, -2, -3, -4, -5, -4, -3, -2, -1, and
        // zero elsewhere. The lowest value is at row 50.
        ev.A1[r] = r > 45 && r < 55 ? -(5.0 - std::abs(r - 50.0)) : 0;
    }
    if (withArea) {
        // Both limits lie on the flat zero signal outside the peak, so the baseline between them
        // takes nothing from the area of -25.
        ev.INDEX1 = 40, ev.INDEX2 = 60;
        areaResult(ev);
    }
    if (withOnset) {
        // The onset uses the same two index fields as the area, so they are set again just before
        // the call. Row 46 is the first row of the peak and row 52 lies past its lowest point.
        ev.INDEX1 = 46, ev.INDEX2 = 52;
        onsetResult(ev);
    }
}

TEST(CalibrationPoint, IsTakenFromTheSavedCaptionsAndRows)
{
    ScratchDir dir;
    standardRun("Indium 5.00 mg, run 3", true, true);
    ASSERT_TRUE(writeSavedFile(ev, dir.file("in.da$")));
    // With no standard passed in, the metal has to be found in the identity line, whatever its
    // capitals.
    const auto read = calibrationPointFromSaved(dir.file("in.da$"), std::nullopt);
    ASSERT_TRUE(read.point) << read.error;
    EXPECT_EQ(read.point->standard, "indium");
    EXPECT_EQ(read.point->referenceEnthalpy, 28.62);
    EXPECT_EQ(read.point->areaPerMass, -25.0);  // 1+2+3+4+5+4+3+2+1, negative
    EXPECT_NEAR(read.point->heatingRate, 10.0, 1e-9);
    // Row 50 of TEMP1, which runs 0.1 below TEMP2: 150 + 8.3333 - 0.1 = 158.2333.
    EXPECT_NEAR(read.point->peakTemperature, 150 + 50 / 6.0 - 0.1, 1e-9);
    EXPECT_EQ(read.point->source, dir.file("in.da$"));
    // --standard names the metal of a line that names none.
    standardRun("Sample 3", true, true);
    ASSERT_TRUE(writeSavedFile(ev, dir.file("s3.da$")));
    EXPECT_EQ(calibrationPointFromSaved(dir.file("s3.da$"), findStandard("tin")).point->standard, "tin");
}

TEST(CalibrationPoint, IsRefusedWithoutAStandardAnOnsetOrAnArea)
{
    ScratchDir dir;
    // Onset and area are both present here, so the refusal can only be about the unnamed metal.
    standardRun("Sample 3", true, true);
    ASSERT_TRUE(writeSavedFile(ev, dir.file("s3.da$")));
    EXPECT_NE(calibrationPointFromSaved(dir.file("s3.da$"), std::nullopt).error.find("--standard"),
              std::string::npos);
    standardRun("Zinc 9 mg", false, true);
    ASSERT_TRUE(writeSavedFile(ev, dir.file("zn.da$")));
    EXPECT_EQ(calibrationPointFromSaved(dir.file("zn.da$"), std::nullopt).error,
              dir.file("zn.da$") + ": holds no onset; evaluate Onset/Melt and Area on the zinc peak and save again");
    standardRun("Zinc 9 mg", true, false);
    // This overwrites the zinc file above, now with an onset and no area.
    ASSERT_TRUE(writeSavedFile(ev, dir.file("zn.da$")));
    EXPECT_NE(calibrationPointFromSaved(dir.file("zn.da$"), std::nullopt).error.find("holds no area"),
              std::string::npos);
    EXPECT_NE(calibrationPointFromSaved(dir.file("none.da$"), std::nullopt).error.find("cannot be read"),
              std::string::npos);
}

// The series window's results gain their calibrated values while a calibration is in
// force, and lose them when none is.
TEST(CalibrationPoint, SeriesResultsShowTheirCalibratedValues)
{
    ScratchDir dir;
    standardRun("Indium 5.00 mg, run 3", true, true);
    ASSERT_TRUE(writeSavedFile(ev, dir.file("in.da$")));
    SeriesModel series;
    ASSERT_EQ(series.add({dir.file("in.da$")}), "");
    // The rows are searched anew at each call, so every check sees the results as they stand after
    // the latest setCalibration. The row is returned as a copy.
    const auto area = [&] {
        for (const SeriesResultRow& r : series.results)
            if (r.kind == "area") return r;
        return SeriesResultRow{};
    };
    EXPECT_EQ(area().calibrated, "");
    ActiveCalibration a;
    a.calibration.name = "In";
    // The run is calibrated with itself: the sensitivity becomes 28.62 / 25 = 1.1448, which turns
    // the area of -25 back into -28.62 J/g.
    a.calibration.points = {*calibrationPointFromSaved(dir.file("in.da$"), std::nullopt).point};
    a.fits = *fitCalibration(a.calibration).fits;
    series.setCalibration(a);
    // The standard itself: its own enthalpy, with its sign, and the warning of a peak that
    // lies off the one temperature a single standard calibrates.
    EXPECT_EQ(area().calibrated, "-28.62 J/g (157.3 °C outside the calibrated 156.6–156.6 °C)");
    series.setCalibration(std::nullopt);
    EXPECT_EQ(area().calibrated, "");
}

}  // namespace
