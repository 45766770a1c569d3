// The shared state's initial values and the small services of the application core.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/numconv.h"
#include "app/state.h"
#include "chart/scale.h"
#include "output/imagename.h"
#include "testutil.h"

TEST(SharedState, StartsFromTheInitialValuesAndResets)
{
    G.DATANUM1 = 17;
    G.A1[20000] = 3;
    G.NOBASELINESET = false;
    G.TEXTS[50].STR[4] = "x";
    resetSharedState();
    EXPECT_EQ(G.DATANUM1, 0);
    EXPECT_EQ(G.A1[20000], 0);
    EXPECT_TRUE(G.NOBASELINESET);
    EXPECT_TRUE(G.MONOTONB);
    EXPECT_EQ(G.TEXTS[50].STR[4], "");
    EXPECT_EQ(G.BS, "/");
    EXPECT_EQ(G.PARAMSAVEFILE, "etc/Calorvex.dat");
    EXPECT_EQ(G.A1.size(), 20001u);
}

TEST(Numconv, FixedNotationWithTwoDecimals)
{
    EXPECT_EQ(NUMCONV(3.14159, 2), "3.14");
    EXPECT_EQ(NUMCONV(2, 2), "2.00");
    EXPECT_EQ(NUMCONV(-0.5, 2), "-0.50");
    EXPECT_EQ(NUMCONV(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(NUMCONV(1e-7, 2), "0.00");
    EXPECT_EQ(NUMCONV(156.6, 2), "156.60");
}

TEST(SaveParam, WritesTheDirectoryAsOneLine)
{
    ScratchDir dir;
    resetSharedState();
    G.LOADDIRECTORY = "/home/lab/DTA/measures";
    const std::string path = dir.file("cfg/sub/Calorvex.dat");
    EXPECT_EQ(SAVEPARAM(path), 0);
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "/home/lab/DTA/measures\n");
}

TEST(SaveParam, ReportsAnUnwritablePlace)
{
    ScratchDir dir;
    const std::string blocker = dir.write("file", "x");
    // A folder cannot be made below a regular file.
    EXPECT_NE(SAVEPARAM(blocker + "/Calorvex.dat"), 0);
}

TEST(ReadParam, GivesTheFirstLineOfTheFileWritten)
{
    ScratchDir dir;
    resetSharedState();
    G.LOADDIRECTORY = "/home/lab/DTA/runs 2";
    const std::string path = dir.file("Calorvex.dat");
    ASSERT_EQ(SAVEPARAM(path), 0);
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
    std::optional<std::string> last;  // relative to the scratch folder
    bool mainPathExists;
    const char* expected;             // relative to the scratch folder
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartDirectory : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDirectory, LastChoiceThenMeasuresThenHome)
{
    const StartCase& c = GetParam();
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "last");
    std::filesystem::create_directories(dir.path / "home");
    if (c.mainPathExists) std::filesystem::create_directories(dir.path / "home/DTA/measures");
    dir.write("home/file", "x");
    std::optional<std::string> last;
    if (c.last) last = dir.file(*c.last);
    EXPECT_EQ(startDirectory(last, dir.file("home/DTA/measures"), dir.file("home")), dir.file(c.expected));
}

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
    resetSharedState();
    G.TIMESCALE = 1.0 / 100;
    G.TIMEOFFSET = 0;
    EXPECT_EQ(TIME2_01(50), 0.5);
    EXPECT_EQ(TIME2_01(-1), 0);
    EXPECT_EQ(TIME2_01(101), 1);
    EXPECT_EQ(TIME2_01(0), 0);
    EXPECT_EQ(TIME2_01(100), 1);
    EXPECT_TRUE(std::isnan(TIME2_01(NAN)));
    // The inverse does not clamp.
    EXPECT_DOUBLE_EQ(T01_TIME(1.5), 150);
    EXPECT_DOUBLE_EQ(T01_TIME(-0.5), -50);
    G.QSCALE = 1.0 / 20;
    G.QOFFSET = 0.5;
    EXPECT_EQ(Q2_01(-10), 0);
    EXPECT_EQ(Q2_01(30), 1);
    EXPECT_DOUBLE_EQ(T01_Q(Q2_01(30)), 10);  // the inverse of a clamped value is the bound
    G.TEMPSCALE = 1.0 / 1000;
    G.TEMPOFFSET = 0;
    EXPECT_EQ(TEMP2_01(-5), 0);
    EXPECT_DOUBLE_EQ(T01_TEMP(0.25), 250);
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
    resetSharedState();
    G.YAXIS[1] = true;
    G.YAXIS[2] = GetParam().tempAllowed;
    G.YAXISPOINTER = GetParam().pointer;
    GETYAXISPOINTER();
    EXPECT_EQ(G.YAXISPOINTER, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetYAxisPointer,
                         ::testing::Values(YPointerCase{2, false, 1}, YPointerCase{2, true, 2},
                                           YPointerCase{1, false, 1}, YPointerCase{1, true, 1},
                                           YPointerCase{3, true, 1}, YPointerCase{7, false, 1}));

TEST(ImageName, DateTimeAndNumberWithoutLeadingZeros)
{
    EXPECT_EQ(imageFileName("/m", "/", {2020, 3, 5, 14, 7}, 3), "/m/2020_3_5:14_7_3_image.jpg");
    EXPECT_EQ(imageFileName("d", "/", {2026, 12, 15, 0, 0}, 12), "d/2026_12_15:0_0_12_image.jpg");
}
