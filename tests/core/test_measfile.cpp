// The measurement file reader: recognition of the first line, header cut-outs, strict
// conversions, rows, the header preview and the directory listing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/io/measfile.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

std::string fixture(const std::string& name) { return std::string(FIXTURES_DIR) + "/measfile/" + name; }

// The info text when each header cut-out succeeds. It is built from the start and end
// temperatures, rate and time, and the mass line follows at its end as it stands in the file.
const std::string kInfo =
    "From 25 to 300C Rate = 10 C/min, Measuring time = 1650 s, Sample mass = 5.21 mg";
// The mass line reaches the info text as written, even where no mass can be taken from it: "Sample
// mass = 5,21 mg" keeps its comma here while the mass itself comes out as 1.
std::string infoWithMassLine(const std::string& massLine)
{
    return "From 25 to 300C Rate = 10 C/min, Measuring time = 1650 s, " + massLine;
}

// One readable file and what READDATA must hand back for it. With fewer than two rows, row2 is
// left empty and is not compared.
struct ReadCase {
    const char* file;
    int32_t rows;
    double mass;
    std::string info;
    std::array<double, 5> row2;  // the second row's five values when rows >= 2
};

// googletest finds this overload by argument-dependent lookup and names a failing case by its file
// instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.file; }

class ReadData : public ::testing::TestWithParam<ReadCase> {
protected:
    // The evaluation state is shared by the tests, so rows from an earlier load have to be gone
    // first: the check that the slot after row N is 0 depends on it.
    void SetUp() override { resetState(); }
};

TEST_P(ReadData, TakesHeaderAndRowsByTheCutOutRules)
{
    const ReadCase& c = GetParam();
    // None of these start values is an expected result, so an output that READDATA leaves
    // untouched makes the test fail.
    double mass = -7;
    std::string ident = "old", info = "old";
    int32_t rows = -7;
    ASSERT_EQ(READDATA(ev, fixture(c.file), mass, ident, info, rows), ReadResult::Read);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(mass, c.mass);
    EXPECT_EQ(ident, "Indium check 1");
    EXPECT_EQ(info, c.info);
    // The columns count from 1, so index 2 is the second row. The slot checked for 0 is index 4
    // for a file of three rows.
    if (c.rows >= 2) {
        const std::array<double, 5> got{ev.T1[2], ev.A1[2], ev.TEMP1[2], ev.TEMP2[2], ev.TEMPF[2]};
        EXPECT_EQ(got, c.row2);
        EXPECT_EQ(ev.T1[c.rows + 1], 0) << "nothing is stored after row N";
    }
}

// The order is T1, A1, TEMP1, TEMP2, TEMPF. The files with two or more rows share this second row,
// however differently they are written.
const std::array<double, 5> kRow2{0.5, -0.02, 25.1, 25.3, 0};

// A mass that cannot be cut out does not refuse the file. A decimal comma, a second blank before
// the unit or a missing "mg" gives the mass 1 and the result is still Read, while 5.21E0 is taken
// as 5.21. A count line without "=" still gives its three rows.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReadData,
    ::testing::Values(
        ReadCase{"basic.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"crlf.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"no_final_break.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"mass_comma.dat", 3, 1, infoWithMassLine("Sample mass = 5,21 mg"), kRow2},
        ReadCase{"mass_two_blanks.dat", 3, 1, infoWithMassLine("Sample mass = 5.21  mg"), kRow2},
        ReadCase{"mass_no_mg.dat", 3, 1, infoWithMassLine("Sample mass = 5.21"), kRow2},
        ReadCase{"mass_exponent.dat", 3, 5.21, infoWithMassLine("Sample mass = 5.21E0 mg"), kRow2},
        ReadCase{"count_zero.dat", 0, 5.21, kInfo, {}},
        ReadCase{"count_no_equals.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"count_plus.dat", 2, 5.21, kInfo, kRow2},
        // value and unit need 32 characters after the blank behind "=": no "C" in the window
        ReadCase{"start_window.dat", 3, 5.21,
                 "From  to 300C Rate = 10 C/min, Measuring time = 1650 s, Sample mass = 5.21 mg",
                 kRow2},
        ReadCase{"start_window_29.dat", 3, 5.21,
                 "From 25.0000000000000000000000000 to 300C Rate = 10 C/min, Measuring time = "
                 "1650 s, Sample mass = 5.21 mg",
                 kRow2},
        // no "=": the window starts at the second character, "25" stands before " C"
        ReadCase{"no_equals_start.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"six_numbers.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"text_after_rows.dat", 3, 5.21, kInfo, kRow2},
        ReadCase{"tabs_and_signs.dat", 3, 5.21, kInfo, kRow2},
        // five numbers are taken across the line break; the rest of that row is skipped
        ReadCase{"split_rows.dat", 3, 5.21, kInfo, kRow2}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the name is cut at the
        // first dot: "mass_comma.dat" becomes "mass_comma". Two files in the list must not share
        // the part before the dot, because the names have to be unique.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// A file that cannot be read as a whole is refused: the reader names the first line it
// could not read, and neither the header values nor the columns change.
struct RefusedCase {
    const char* file;
    ReadResult result;
    int32_t line;  // the first line that could not be read; 0 when the file cannot be opened
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.file; }

class RefusedRead : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRead, NamesTheLineAndChangesNothing)
{
    const RefusedCase& c = GetParam();
    resetState();
    // Each slot gets a mark that a partial load would overwrite. The loop goes over pointers, so
    // the columns themselves are filled and not copies of them.
    for (auto* column : {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2, &ev.TEMPF}) column->fill(777);
    double mass = -7;
    std::string ident = "kept", info = "kept";
    int32_t rows = 12;
    ReadDetails details;
    EXPECT_EQ(READDATA(ev, fixture(c.file), mass, ident, info, rows, &details), c.result);
    // A count out of range is told by the result alone. The 0 that those cases carry as their line
    // is not compared.
    if (c.result == ReadResult::Unreadable) {
        EXPECT_EQ(details.line, c.line);
    }
    EXPECT_EQ(mass, -7);
    EXPECT_EQ(ident, "kept");
    EXPECT_EQ(info, "kept");
    EXPECT_EQ(rows, 12);
    // A column has kCapacity + 1 slots because index 0 exists beside rows 1 to kCapacity, so the
    // count covers that slot as well.
    for (auto* column : {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2, &ev.TEMPF})
        EXPECT_EQ(std::count(column->begin(), column->end(), 777.0), kCapacity + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RefusedRead,
    ::testing::Values(RefusedCase{"count_20001.dat", ReadResult::CountOutOfRange, 0},
                      RefusedCase{"count_negative.dat", ReadResult::CountOutOfRange, 0},
                      RefusedCase{"count_trailing_blank.dat", ReadResult::Unreadable, 9},
                      RefusedCase{"count_decimal.dat", ReadResult::Unreadable, 9},
                      RefusedCase{"short_header.dat", ReadResult::Unreadable, 9},
                      // five rows announced, three there: the fourth row's line is missing
                      RefusedCase{"fewer_rows.dat", ReadResult::Unreadable, 14},
                      RefusedCase{"bad_value.dat", ReadResult::Unreadable, 12},
                      RefusedCase{"nan_value.dat", ReadResult::Unreadable, 12},
                      RefusedCase{"glued_value.dat", ReadResult::Unreadable, 12},
                      RefusedCase{"row_comma.dat", ReadResult::Unreadable, 12},
                      RefusedCase{"row_unit.dat", ReadResult::Unreadable, 11},
                      RefusedCase{"missing.dat", ReadResult::Unreadable, 0}),
    [](const auto& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// The upper limit from the accepted side: 20000 rows load, while count_20001.dat, one more, is
// refused as CountOutOfRange.
TEST(ReadDataCount, ReadsTheFullCapacity)
{
    ScratchDir dir;
    // Ten header lines with the count on the ninth. The 20000 is written out and has to equal
    // kCapacity, which sets how many rows the loop appends.
    std::string text =
        "DTA measure\n\nid\nS = 1 C\nE = 2 C\nRate\nTime\nm = 2 mg\nN = 20000\nheader\n";
    // Row k carries the time k, so finding kCapacity in the last slot shows that the last row
    // arrived and that none was shifted.
    for (int k = 1; k <= kCapacity; ++k) text += std::to_string(k) + " 1 2 3 4\n";
    resetState();
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    ASSERT_EQ(READDATA(ev, dir.write("full.dat", text), mass, ident, info, rows), ReadResult::Read);
    EXPECT_EQ(rows, kCapacity);
    EXPECT_EQ(ev.T1[kCapacity], kCapacity);
}

struct FirstLineCase {
    const char* file;
    bool measureMode;
    bool drawMode;
};

void PrintTo(const FirstLineCase& c, std::ostream* os) { *os << c.file; }

class FirstLine : public ::testing::TestWithParam<FirstLineCase> {};

// Each file is asked about twice, with one kind allowed at a time. A measurement must be turned
// down in draw mode and a saved evaluation in measurement mode, so a file counts only for the kind
// asked for.
TEST_P(FirstLine, IsRecognisedExactlyPerMode)
{
    const auto& c = GetParam();
    resetState();
    EXPECT_EQ(DSCFILE(fixture(c.file), FileKinds{true, false}), c.measureMode) << "measurement mode";
    EXPECT_EQ(DSCFILE(fixture(c.file), FileKinds{false, true}), c.drawMode) << "draw mode";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FirstLine,
                         ::testing::Values(FirstLineCase{"basic.dat", true, false},
                                           FirstLineCase{"crlf.dat", true, false},
                                           FirstLineCase{"first_line_only.dat", true, false},
                                           FirstLineCase{"saved.da$", false, true},
                                           FirstLineCase{"first_line_blank.dat", false, false},
                                           FirstLineCase{"first_line_case.dat", false, false},
                                           FirstLineCase{"empty.dat", false, false},
                                           FirstLineCase{"missing.dat", false, false}));

TEST(MemoLines, AreLinesThreeToNineUnchanged)
{
    const auto lines = memoLines(fixture("crlf.dat"));
    EXPECT_EQ(lines[0], "Indium check 1");
    EXPECT_EQ(lines[1], "Start temperature = 25 C");
    EXPECT_EQ(lines[6], "Number of points = 3");
    const auto shortLines = memoLines(fixture("short_header.dat"));
    EXPECT_EQ(shortLines[2], "End temperature = 300 C");
    EXPECT_EQ(shortLines[3], "");
    EXPECT_EQ(memoLines(fixture("missing.dat")), (std::array<std::string, 7>{}));
}

// A file whose size the system gives as 0 (as for the files of /proc) is read to its end
// all the same.
TEST(MemoLines, AreReadFromAFileOfUnknownSize)
{
    std::ifstream in("/proc/filesystems");
    std::array<std::string, 9> expected;
    for (auto& line : expected) std::getline(in, line);
    // Once getline fails, the remaining strings stay empty, so an empty ninth one also covers a
    // system without /proc.
    if (expected[8].empty()) GTEST_SKIP() << "/proc/filesystems has fewer than 9 lines here";
    const auto lines = memoLines("/proc/filesystems");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[i], expected[i + 2]);
}

// Two measurement files (one hidden), a saved evaluation, a subdirectory whose name
// matches, a dangling link that cannot be opened, a FIFO and a file with another first line.
class Listing : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetState();
        const std::string measure = "DTA measure\nx\n";
        dir.write("b.dat", measure);
        dir.write(".a.dat", measure);
        dir.write("c.da$", "DTA measure, Saved\n");
        // The first line must match as a whole. This one and the saved file's both begin with "DTA
        // measure", so a comparison of the beginning alone would list them as measurements.
        dir.write("notes.txt", "DTA measure results\n");
        std::filesystem::create_directory(dir.path / "sub.dat");
        // The link's target is never created. The name still shows up among the directory entries,
        // but there is no first line to recognise.
        std::filesystem::create_symlink(dir.path / "gone.dat", dir.path / "broken.dat");
        ::mkfifo(dir.file("pipe.dat").c_str(), 0600);
    }
    ScratchDir dir;
};

TEST_F(Listing, ListsRecognisedFilesInNameOrder)
{
    // Opening a FIFO for reading normally blocks until a writer appears, so a listing that simply
    // opened pipe.dat would hang here and not just fail.
    EXPECT_EQ(recognisedFiles(dir.path.string(), "*", FileKinds{true, false}, "/"),
              (std::vector<std::string>{".a.dat", "b.dat"}));
    EXPECT_EQ(recognisedFiles(dir.path.string(), "*.*", FileKinds{false, true}, "/"),
              (std::vector<std::string>{"c.da$"}));
}

TEST_F(Listing, PatternFiltersNamesInsideTheDirectoryOnly)
{
    const std::string d = dir.path.string();
    // The entries are chosen by name without regard to content, so the dangling link and the FIFO
    // appear, but the directory sub.dat does not. Unlike in a shell, "*" also matches a leading
    // dot.
    EXPECT_EQ(directoryEntries(d, "*.dat"),
              (std::vector<std::string>{".a.dat", "b.dat", "broken.dat", "pipe.dat"}));
    // "?" stands for exactly one character. In ".a.dat" it would take the first dot, and the "a"
    // after it is not the dot the pattern wants next.
    EXPECT_EQ(directoryEntries(d, "?.d*"), (std::vector<std::string>{"b.dat", "c.da$"}));
    EXPECT_TRUE(directoryEntries(d, "../*").empty());
    EXPECT_TRUE(directoryEntries(d, "sub.dat/*").empty());
    EXPECT_TRUE(directoryEntries(d, "*/b.dat").empty());
    EXPECT_TRUE(directoryEntries(d + "/nonexistent", "*").empty());
}

struct RealRun {
    const char* file;
    int32_t rows;
    double mass;
    double firstTime;
    const char* infoStart;
};

void PrintTo(const RealRun& c, std::ostream* os) { *os << c.file; }

class RealData : public ::testing::TestWithParam<RealRun> {};

TEST_P(RealData, LoadsAllRows)
{
    const auto& c = GetParam();
    const std::string path = std::string(REALDATA_DIR) + "/" + c.file;
    // The real runs may be absent from a checkout, in which case the test is skipped and does not
    // fail.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no real data at " << path;
    resetState();
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    ASSERT_EQ(READDATA(ev, path, mass, ident, info, rows), ReadResult::Read);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(mass, c.mass);
    // Times are kept as recorded and not shifted to begin at 0: the eicosane run starts at
    // 11279.76.
    EXPECT_EQ(ev.T1[1], c.firstTime);
    // rfind with position 0 can match only at the very start, so this asks whether the info text
    // begins with infoStart.
    EXPECT_EQ(info.rfind(c.infoStart, 0), 0u) << info;
    EXPECT_EQ(ev.DTUNIT, DtUnit::Milliwatt);  // both carry a heat flow in the dT column
    // ASSERT stops at the first bad row, where EXPECT could report thousands of them.
    for (int32_t k = 1; k <= rows; ++k) ASSERT_TRUE(std::isfinite(ev.TEMP2[k])) << k;
}

INSTANTIATE_TEST_SUITE_P(Runs, RealData,
                         ::testing::Values(RealRun{"eicosane.dat", 19000, 9.00, 11279.76,
                                                   "From -21 to 70C Rate = 1.01 C/min"},
                                           RealRun{"steel.dat", 13002, 34.04, 0.0,
                                                   "From 50 to 850C Rate = 20 C/min"}));

}  // namespace

namespace {

struct ExampleCase {
    const char* file;
    int32_t rows;
    double mass;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.file; }

class Examples : public ::testing::TestWithParam<ExampleCase> {};

// The sample measurements are listed in measurement mode and load completely.
TEST_P(Examples, AreListedAndLoadCompletely)
{
    const auto& c = GetParam();
    resetState();
    const std::string path = std::string(EXAMPLES_DIR) + "/" + c.file;
    EXPECT_TRUE(DSCFILE(path, FileKinds{true, false}));
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    ASSERT_EQ(READDATA(ev, path, mass, ident, info, rows), ReadResult::Read);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(mass, c.mass);
    EXPECT_EQ(ev.T1[1], 0);
    // A last row that was never stored would still hold the 0 of the reset and fail this
    // comparison.
    EXPECT_GT(ev.T1[rows], ev.T1[rows - 1]);
}

INSTANTIATE_TEST_SUITE_P(Files, Examples,
                         ::testing::Values(ExampleCase{"indium.dat", 1200, 5.21},
                                           ExampleCase{"two_peaks.dat", 4200, 8.40},
                                           ExampleCase{"tin_heat_cool.dat", 2640, 6.75},
                                           ExampleCase{"zinc_20000.dat", 20000, 12.30}));

}  // namespace
