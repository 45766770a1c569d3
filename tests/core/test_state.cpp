// The shared state's initial values and the small services of the application core.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include "core/analysis/results.h"
#include "core/io/imagename.h"
#include "core/io/paramfile.h"
#include "core/model/numbers.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/unsaved.h"
#include "testutil.h"
#include "evalstate.h"

TEST(SharedState, StartsFromTheInitialValuesAndResets)
{
    ev.DATANUM1 = 17;
    ev.A1[20000] = 3;
    ev.NOBASELINESET = false;
    ev.TEXTS[50].STR[4] = "x";
    resetState();
    EXPECT_EQ(ev.DATANUM1, 0);
    EXPECT_EQ(ev.A1[20000], 0);
    EXPECT_TRUE(ev.NOBASELINESET);
    EXPECT_TRUE(ev.MONOTONB);
    EXPECT_EQ(ev.TEXTS[50].STR[4], "");
    EXPECT_EQ(Paths{}.BS, "/");
    EXPECT_EQ(Paths{}.PARAMSAVEFILE, "etc/Calorvex.dat");
    EXPECT_EQ(ev.A1.size(), 20001u);
}

TEST(Numconv, FixedNotationWithTwoDecimals)
{
    EXPECT_EQ(NUMCONV(3.14159, 2), "3.14");
    EXPECT_EQ(NUMCONV(2, 2), "2.00");
    EXPECT_EQ(NUMCONV(-0.5, 2), "-0.50");
    // 1e20 is exactly representable as a double, so the digits are exact, and the notation must
    // not switch to an exponent however large the value.
    EXPECT_EQ(NUMCONV(1e20, 2), "100000000000000000000.00");
    // A value below half of the last decimal rounds to zero instead of appearing as 1e-07.
    EXPECT_EQ(NUMCONV(1e-7, 2), "0.00");
    EXPECT_EQ(NUMCONV(156.6, 2), "156.60");
}

TEST(SaveParam, WritesTheDirectoryAsOneLine)
{
    ScratchDir dir;
    const std::string path = dir.file("cfg/sub/Calorvex.dat");
    EXPECT_EQ(SAVEPARAM(path, "/home/lab/DTA/measures"), 0);
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "/home/lab/DTA/measures\n");
}

TEST(SaveParam, ReportsAnUnwritablePlace)
{
    ScratchDir dir;
    const std::string blocker = dir.write("file", "x");
    // A folder cannot be made below a regular file.
    EXPECT_NE(SAVEPARAM(blocker + "/Calorvex.dat", Paths{}.LOADDIRECTORY), 0);
}

TEST(ReadParam, GivesTheFirstLineOfTheFileWritten)
{
    ScratchDir dir;
    const std::string path = dir.file("Calorvex.dat");
    ASSERT_EQ(SAVEPARAM(path, "/home/lab/DTA/runs 2"), 0);
    EXPECT_EQ(READPARAM(path), std::optional<std::string>("/home/lab/DTA/runs 2"));
    EXPECT_EQ(READPARAM(dir.write("crlf", "/lab/x\r\nmore\n")), std::optional<std::string>("/lab/x"));
    EXPECT_EQ(READPARAM(dir.write("noend", "/lab/y")), std::optional<std::string>("/lab/y"));
    EXPECT_EQ(READPARAM(dir.write("empty", "")), std::nullopt);
    EXPECT_EQ(READPARAM(dir.write("blank", "\n/lab/z\n")), std::nullopt);
    EXPECT_EQ(READPARAM(dir.file("missing")), std::nullopt);
    EXPECT_EQ(READPARAM(dir.path.string()), std::nullopt);  // a folder is no parameter file
}

// Folders that exist in the scratch folder: "last", "home/DTA/measures", "home".
struct StartCase {
    const char* name;
    // nullopt means that no choice was remembered, which is a different case from a remembered
    // folder that no longer exists.
    std::optional<std::string> last;  // relative to the scratch folder
    bool mainPathExists;
    const char* expected;             // relative to the scratch folder
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show the case by name
// in its messages.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartDirectory : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDirectory, LastChoiceThenMeasuresThenHome)
{
    const StartCase& c = GetParam();
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "last");
    std::filesystem::create_directories(dir.path / "home");
    if (c.mainPathExists) std::filesystem::create_directories(dir.path / "home/DTA/measures");
    // A regular file at a path that exists: a check for mere existence would accept it as the last
    // choice, so lastIsAFile needs a real folder test.
    dir.write("home/file", "x");
    std::optional<std::string> last;
    if (c.last) last = dir.file(*c.last);
    EXPECT_EQ(startDirectory(last, dir.file("home/DTA/measures"), dir.file("home")), dir.file(c.expected));
}

// For example, "gone" is not created, so with the measures folder present the result is
// home/DTA/measures, and without it home. GoogleTest builds test names from the last argument, so
// the case names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartDirectory,
    ::testing::Values(StartCase{"lastExists", "last", true, "last"},
                      StartCase{"lastExistsNoMeasures", "last", false, "last"},
                      StartCase{"lastGoneMeasuresExist", "gone", true, "home/DTA/measures"},
                      StartCase{"lastIsAFile", "home/file", true, "home/DTA/measures"},
                      StartCase{"noLastMeasuresExist", std::nullopt, true, "home/DTA/measures"},
                      StartCase{"noLastNoMeasures", std::nullopt, false, "home"},
                      StartCase{"lastGoneNoMeasures", "gone", false, "home"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartDialogTitle, NamesTheExamplesOnlyOnAFirstRunWhereTheyExist)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "examples");
    const std::string examples = dir.file("examples");
    EXPECT_EQ(startDialogTitle(false, examples), "Select directory (examples: " + examples + ")");
    EXPECT_EQ(startDialogTitle(true, examples), "Select directory");
    EXPECT_EQ(startDialogTitle(false, dir.file("none")), "Select directory");
    EXPECT_EQ(startDialogTitle(false, ""), "Select directory");
}

TEST(Scale, ForwardMapsClampAndPassNaN)
{
    resetState();
    ev.TIMESCALE = 1.0 / 100;
    ev.TIMEOFFSET = 0;
    EXPECT_EQ(TIME2_01(ev, 50), 0.5);
    EXPECT_EQ(TIME2_01(ev, -1), 0);
    EXPECT_EQ(TIME2_01(ev, 101), 1);
    EXPECT_EQ(TIME2_01(ev, 0), 0);
    EXPECT_EQ(TIME2_01(ev, 100), 1);
    EXPECT_TRUE(std::isnan(TIME2_01(ev, NAN)));
    // The inverse does not clamp.
    EXPECT_DOUBLE_EQ(T01_TIME(ev, 1.5), 150);
    EXPECT_DOUBLE_EQ(T01_TIME(ev, -0.5), -50);
    ev.QSCALE = 1.0 / 20;
    ev.QOFFSET = 0.5;
    EXPECT_EQ(Q2_01(ev, -10), 0);
    EXPECT_EQ(Q2_01(ev, 30), 1);
    EXPECT_DOUBLE_EQ(T01_Q(ev, Q2_01(ev, 30)), 10);  // the inverse of a clamped value is the bound
    ev.TEMPSCALE = 1.0 / 1000;
    ev.TEMPOFFSET = 0;
    EXPECT_EQ(TEMP2_01(ev, -5), 0);
    EXPECT_DOUBLE_EQ(T01_TEMP(ev, 0.25), 250);
}

TEST(Scale, RangeUsableOnlyWhenMaximumExceedsMinimum)
{
    EXPECT_TRUE(rangeUsable(0, 100));
    EXPECT_FALSE(rangeUsable(5, 5));
    EXPECT_FALSE(rangeUsable(600, -600));
    EXPECT_FALSE(rangeUsable(0, INFINITY));
    EXPECT_FALSE(rangeUsable(NAN, 1));
}

struct YPointerCase {
    int pointer;
    bool tempAllowed;
    int expected;
};

class GetYAxisPointer : public ::testing::TestWithParam<YPointerCase> {};

TEST_P(GetYAxisPointer, MovesOffAnAxisThatMayNotBeShown)
{
    resetState();
    ev.YAXIS[1] = true;
    ev.YAXIS[2] = GetParam().tempAllowed;
    ev.YAXISPOINTER = GetParam().pointer;
    GETYAXISPOINTER(ev);
    EXPECT_EQ(ev.YAXISPOINTER, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetYAxisPointer,
                         ::testing::Values(YPointerCase{2, false, 1}, YPointerCase{2, true, 2},
                                           YPointerCase{1, false, 1}, YPointerCase{1, true, 1},
                                           YPointerCase{3, true, 1}, YPointerCase{7, false, 1}));

TEST(ImageName, DateTimeAndNumberWithoutLeadingZeros)
{
    // Month, day, hour and minute are written unpadded, so 14:07 becomes 14_7; the image number
    // follows the time.
    EXPECT_EQ(imageFileName("/m", "/", {2020, 3, 5, 14, 7}, 3), "/m/2020_3_5:14_7_3_image.jpg");
    EXPECT_EQ(imageFileName("d", "/", {2026, 12, 15, 0, 0}, 12), "d/2026_12_15:0_0_12_image.jpg");
}

// A typed text and the number it gives; nullopt where the text is refused.
struct TypedCase {
    const char* text;
    std::optional<double> value;
};

class TypedNumber : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumber, CommaAndPointAreDecimalSeparatorsAndOnlyWholeNumbersCount)
{
    const auto got = parseTypedNumber(GetParam().text);
    // A fatal check, because the comparison below dereferences both optionals and may only run
    // when both hold a value or neither does.
    ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << "\"" << GetParam().text << "\"";
    if (got) {
        // Compared exactly, not within a tolerance: 0.09999999999999999 must not come back as 0.1.
        // The sign of zero is not tested, since -0.0 equals 0.0.
        EXPECT_EQ(*got, *GetParam().value) << "\"" << GetParam().text << "\"";
    }
}

// One comma or one point is a decimal separator, so "1,5e3" is 1500, but a second separator of
// either kind refuses the text. "1e999" is well formed yet exceeds the range of a double, and is
// refused rather than read as infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumber,
    ::testing::Values(
        // numbers, with either separator
        TypedCase{"-2,75", -2.75}, TypedCase{"-2.75", -2.75}, TypedCase{"156,6", 156.6},
        TypedCase{"0.09999999999999999", 0.09999999999999999}, TypedCase{"  12 ", 12.0},
        TypedCase{"+3", 3.0}, TypedCase{",5", 0.5}, TypedCase{"5.", 5.0}, TypedCase{"5,", 5.0},
        TypedCase{"1,5e3", 1500.0}, TypedCase{"2E-2", 0.02}, TypedCase{"-0", 0.0},
        // prefixes of numbers
        TypedCase{"", std::nullopt}, TypedCase{"-", std::nullopt}, TypedCase{",", std::nullopt},
        TypedCase{"-.", std::nullopt}, TypedCase{"1e", std::nullopt}, TypedCase{"1e-", std::nullopt},
        // digit grouping, both separators, junk
        TypedCase{"1,234.5", std::nullopt}, TypedCase{"1.234,5", std::nullopt},
        TypedCase{"1.234.567", std::nullopt}, TypedCase{"1,234,567", std::nullopt},
        TypedCase{"1 234", std::nullopt}, TypedCase{"1'234", std::nullopt},
        TypedCase{"abc", std::nullopt}, TypedCase{"12abc", std::nullopt},
        TypedCase{"5 mg", std::nullopt}, TypedCase{"--1", std::nullopt},
        TypedCase{"inf", std::nullopt}, TypedCase{"nan", std::nullopt},
        TypedCase{"0x10", std::nullopt}, TypedCase{"1e999", std::nullopt}));

// Ranges a few units in the last place wide, at magnitudes from 1e-300 to 1e300 on both
// sides of zero: too narrow for an axis to label, refused like an empty range.
class NarrowRange : public ::testing::TestWithParam<std::tuple<double, int>> {};

TEST_P(NarrowRange, IsRefusedLikeAnEmptyRange)
{
    const auto [min, ulps] = GetParam();
    double max = min;
    // Each step moves to the next representable double, so the width grows with the magnitude: 16
    // steps up from 1.0 are only about 3.6e-15. A fixed minimum width could not refuse these
    // ranges and still accept 0 to 1e-300.
    for (int i = 0; i < ulps; ++i) max = std::nextafter(max, INFINITY);
    EXPECT_FALSE(rangeUsable(min, max)) << min << " .. " << max;
}

INSTANTIATE_TEST_SUITE_P(Magnitudes, NarrowRange,
                         ::testing::Combine(::testing::Values(1e-300, -1e-300, 1e-100, 1e-10,
                                                              0.1, -0.1, 1.0, 100.0, 1e10,
                                                              -1e10, 1e100, 1e300, -1e300),
                                            ::testing::Values(1, 2, 4, 16)));

TEST(Scale, RangesWideEnoughToLabelStayUsable)
{
    EXPECT_TRUE(rangeUsable(0, 1e-300));
    EXPECT_TRUE(rangeUsable(-1e-300, 1e-300));
    EXPECT_TRUE(rangeUsable(1e300, 1.5e300));
    EXPECT_TRUE(rangeUsable(-0.005, 0.005));
    EXPECT_TRUE(rangeUsable(99.99, 100));
    // The width counts relative to the size of the bounds: 0.01 at a million is still tens of
    // millions of representable steps.
    EXPECT_TRUE(rangeUsable(1e6, 1e6 + 0.01));
    EXPECT_TRUE(rangeUsable(-200, 2000));
    EXPECT_TRUE(rangeUsable(-100000, 100000));
    // About 700 representable steps wide, and still refused, so the limit lies well above the 16
    // steps tried in NarrowRange.
    EXPECT_FALSE(rangeUsable(0.1, 0.1 + 1e-14));
    EXPECT_FALSE(rangeUsable(-1e308, 1e308));  // the width itself is no number
}

TEST(ImageName, TheSameNameWithADashWhereAColonIsRefused)
{
    // Only the separator between date and time changes; the colon in the folder /m:x has to stay,
    // or the path would point elsewhere.
    EXPECT_EQ(imageFileName("/m:x", "/", {2020, 3, 5, 14, 7}, 3, '-'),
              "/m:x/2020_3_5-14_7_3_image.jpg");
}

// What the line under a printed chart says for a loaded run, a drawn evaluation and an
// empty chart.
struct PageLineCase {
    const char* name;
    bool loaded, drawn;
    const char* expected;
};

class PrintedPageLine : public ::testing::TestWithParam<PageLineCase> {};

TEST_P(PrintedPageLine, NamesFileIdentificationMassAndDate)
{
    resetState();
    const PageLineCase& c = GetParam();
    if (c.loaded || c.drawn) {
        ev.FILELOADED = true;
        ev.MEASFILE = c.drawn ? "indium.da$" : "indium.dat";
        ev.IDENT11 = "Indium 5.21 mg";
        ev.MASS1 = 5.21;
        ev.FILENAME1 = "/m/" + ev.MEASFILE;
        if (c.drawn) ev.DRAWFILE = ev.FILENAME1;
    }
    EXPECT_EQ(printedPageLine(ev, {2020, 3, 5, 14, 7}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedPageLine,
    ::testing::Values(
        PageLineCase{"loaded", true, false, "indium.dat | Indium 5.21 mg | sample mass 5.21 mg | 2020-03-05"},
        PageLineCase{"drawn", false, true, "indium.da$ | Indium 5.21 mg | 2020-03-05"},
        PageLineCase{"empty", false, false, "2020-03-05"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every stored result is unsaved work until a save, load or Draw; a result that stores
// nothing (full tables, no tangent) leaves the file that Save would write as it was.
struct UnsavedCase {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    EvalOutcome (*evaluate)();
    bool tablesFull;
    bool unsaved;
};

class UnsavedWork : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(UnsavedWork, AStoredResultIsUnsavedUntilTheNextLoad)
{
    resetState();
    ev.DATANUM1 = 40;
    for (int i = 1; i <= ev.DATANUM1; ++i) {
        ev.T1[i] = i;
        ev.TEMP1[i] = ev.TEMP2[i] = 100 + i;
        ev.A1[i] = i < 20 ? 0.5 * i : 0;
    }
    ev.INDEX1 = 5;
    ev.INDEX2 = 15;
    ev.FILENAME = "indium.dat";
    if (GetParam().tablesFull) ev.TEXTSP = ev.MARKERSP = ev.LINESP = kTableSize;
    ev.FILELOADED = true;    // as the load of this run leaves it
    noteEvaluationSafe(ev);
    EXPECT_FALSE(evaluationUnsaved(ev));
    GetParam().evaluate();
    EXPECT_EQ(evaluationUnsaved(ev), GetParam().unsaved);
    EXPECT_EQ(discardQuestion(ev), "The evaluation of indium.dat is not saved. Discard it?");
    RESETPARAM(ev);  // a load or a Draw
    EXPECT_FALSE(evaluationUnsaved(ev));
}

INSTANTIATE_TEST_SUITE_P(
    Results, UnsavedWork,
    ::testing::Values(UnsavedCase{"area", [] { return areaResult(ev); }, false, true},
                      UnsavedCase{"onset", [] { return onsetResult(ev); }, false, true},
                      UnsavedCase{"peak_temperature", [] { return tmaxResult(ev); }, false, true},
                      UnsavedCase{"area_tables_full", [] { return areaResult(ev); }, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
