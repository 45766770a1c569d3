// The saved evaluation file. The golden file tests/fixtures/saved/run07.da$ is the small
// evaluation of smallEvaluation() below; when a change of the format is intended, rewrite
// it with  CALORVEX_UPDATE_GOLDEN=1 core_tests --gtest_filter='SavedFileGolden.*'  and
// review the difference before committing it.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "core/io/savedfile.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

// Also read by test_run.cpp, which expects its markers, texts and identification, so a rewritten
// golden file has to satisfy both sets of tests.
const std::string kGolden = std::string(FIXTURES_DIR) + "/saved/run07.da$";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Binary mode keeps carriage returns and the bytes of ° as they are. A file that cannot be opened
// gives an empty string, so comparing two paths needs at least one known to exist.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills item k of a caption group. Items count from 1 to 4, as the group's arrays are indexed
// throughout these tests.
void setText(TEXTSTYPE& t, int k, const char* head, const char* str, int32_t index, double y, bool b)
{
    t.HEAD[k] = head;
    t.STR[k] = str;
    t.INDEX[k] = index;
    t.Y[k] = y;
    t.B[k] = b;
}

// Two rows after the difference, with an area (ticks on both rows, captions partly
// placed, one dismissed), an onset (its tangent and two captions) and a peak temperature.
void smallEvaluation()
{
    // Clears the tables first: items not set below, such as items 3 and 4 of the second group, are
    // written to the file as well and must not depend on an earlier test.
    resetState();
    ev.IDENT11 = "Indium 5.21 mg, run 7";
    ev.IDENT21 = "25 -> 200 °C, 10 K/min, 1050 s, 5.21 mg";
    ev.DATANUM1 = 2;
    ev.T1[1] = 0.5, ev.A1[1] = -0.0123, ev.TEMP1[1] = 25, ev.TEMP2[1] = 25.3;
    // 25.1 + 1/3 has no short decimal form, so the golden file holds at least one temperature that
    // needs the full number of digits.
    ev.T1[2] = 1, ev.A1[2] = 0.1, ev.TEMP1[2] = 25.1 + 1.0 / 3, ev.TEMP2[2] = 25.4;
    ev.MARKERSP = 5;
    // Entry 0 is a placeholder, because the tables count from 1. The five markers in use are rows
    // 1, 2, 1, 2, 2.
    ev.MARKERS = {0, 1, 2, 1, 2, 2};
    ev.LINESP = 1;
    // The second end of the segment is row 2: time 1, temperature 25.4, signal 0.1. The first end,
    // at 0.75 s, lies between the two rows.
    ev.LINES[1] = {0.75, 25.125, 0, 1, 25.4, 0.1};
    ev.TEXTSP = 3;
    setText(ev.TEXTS[1], 1, "From ", "25.30 [°C]", 1, 0, true);
    setText(ev.TEXTS[1], 2, "to ", "25.40 [°C]", 2, 0, true);
    setText(ev.TEXTS[1], 3, "int dT/m=", "0.02°Cs/mg", 1, -0.0123, false);
    setText(ev.TEXTS[1], 4, "t=", "0.50 s", 1, 0.0421, true);
    setText(ev.TEXTS[2], 1, " Onset T=", "25.13 [°C]", 1, 0, true);
    setText(ev.TEXTS[2], 2, "t= ", "0.75 s", 1, 0, false);
    setText(ev.TEXTS[3], 1, " T= ", "25.43 [°C]", 2, 0.1, false);
    setText(ev.TEXTS[3], 2, "t= ", "1.00 s", 2, 0, false);
}

// Values no reader may leave behind: rows and table entries it must not touch keep them.
void fillWithStaleValues()
{
    // 777 is exactly representable and does not occur in the evaluations compared here, so an
    // untouched entry can be told from one the reader set to zero.
    for (auto* column : {&ev.T1, &ev.A1, &ev.A2, &ev.TEMP1, &ev.TEMP2}) column->fill(777);
    ev.MARKERS.fill(777);
    ev.LINES.fill({777, 777, 777, 777, 777, 777});
    for (auto& t : ev.TEXTS) {
        t.HEAD.fill("stale");
        t.STR.fill("stale");
        t.INDEX.fill(777);
        t.Y.fill(777);
        // True is the stale value here because a zeroed item carries false. The reader has to
        // clear the flag actively for a damaged file to pass.
        t.B.fill(true);
    }
    ev.IDENT11 = ev.IDENT21 = "stale";
    // The counts are stale too: a reader that returned early without setting one of them would
    // leave 777 and fail the count checks in expectReadAs.
    ev.DATANUM1 = ev.MARKERSP = ev.LINESP = ev.TEXTSP = 777;
}

// Compares doubles by representation. With == a lost sign of zero would go unnoticed (-0.0 ==
// 0.0), and a NaN would differ from itself.
uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// G holds what `want` holds: every read value to the bit, A2 zero on the read rows, and
// every row and table entry beyond the counts as it was before reading.
void expectReadAs(const SharedState& want)
{
    EXPECT_EQ(ev.IDENT11, want.IDENT11);
    EXPECT_EQ(ev.IDENT21, want.IDENT21);
    // A wrong count ends the helper here, since the choice between read and stale rows below
    // depends on it. The assertion leaves this helper alone; the calling test goes on.
    ASSERT_EQ(ev.DATANUM1, want.DATANUM1);
    // Runs to the full capacity, not to the row count. With two rows read, rows 1 and 2 must match
    // `want` and row 3 onward must still be 777.
    for (int k = 1; k <= kCapacity; ++k) {
        const bool read = k <= want.DATANUM1;
        ASSERT_EQ(bits(ev.T1[k]), bits(read ? want.T1[k] : 777)) << "T1 row " << k;
        ASSERT_EQ(bits(ev.A1[k]), bits(read ? want.A1[k] : 777)) << "A1 row " << k;
        ASSERT_EQ(bits(ev.TEMP1[k]), bits(read ? want.TEMP1[k] : 777)) << "TEMP1 row " << k;
        ASSERT_EQ(bits(ev.TEMP2[k]), bits(read ? want.TEMP2[k] : 777)) << "TEMP2 row " << k;
        // A2 has no column of its own to be compared with: whatever `want` holds there is ignored,
        // and the read rows must come out as positive zero.
        ASSERT_EQ(bits(ev.A2[k]), bits(read ? 0.0 : 777)) << "A2 row " << k;
    }
    ASSERT_EQ(ev.MARKERSP, want.MARKERSP);
    for (int i = 1; i <= kTableSize; ++i)
        EXPECT_EQ(ev.MARKERS[i], i <= want.MARKERSP ? want.MARKERS[i] : 777) << "marker " << i;
    ASSERT_EQ(ev.LINESP, want.LINESP);
    for (int i = 1; i <= kTableSize; ++i) {
        const LINESTYPE& got = ev.LINES[i];
        // The wanted segment is chosen whole: taken from `want` up to its count, and the stale
        // filling beyond it. Comparing six bit patterns as one vector reports a segment as a unit.
        const LINESTYPE w = i <= want.LINESP ? want.LINES[i] : LINESTYPE{777, 777, 777, 777, 777, 777};
        EXPECT_EQ(std::vector<uint64_t>({bits(got.T0), bits(got.TEMP0), bits(got.A0), bits(got.T1),
                                         bits(got.TEMP1), bits(got.A1)}),
                  std::vector<uint64_t>({bits(w.T0), bits(w.TEMP0), bits(w.A0), bits(w.T1),
                                         bits(w.TEMP1), bits(w.A1)}))
            << "segment " << i;
    }
    ASSERT_EQ(ev.TEXTSP, want.TEXTSP);
    for (int i = 1; i <= kTableSize; ++i)
        for (int k = 1; k <= 4; ++k) {
            const bool read = i <= want.TEXTSP;
            const TEXTSTYPE& got = ev.TEXTS[i];
            // Bound for groups beyond the count as well, but its fields are looked at just when
            // `read` holds.
            const TEXTSTYPE& w = want.TEXTS[i];
            EXPECT_EQ(got.HEAD[k], read ? w.HEAD[k] : "stale") << "group " << i << " item " << k;
            EXPECT_EQ(got.STR[k], read ? w.STR[k] : "stale") << "group " << i << " item " << k;
            EXPECT_EQ(got.INDEX[k], read ? w.INDEX[k] : 777) << "group " << i << " item " << k;
            EXPECT_EQ(bits(got.Y[k]), bits(read ? w.Y[k] : 777)) << "group " << i << " item " << k;
            EXPECT_EQ(got.B[k], read ? w.B[k] : true) << "group " << i << " item " << k;
        }
}

// Copies ev before a read overwrites it. A test must take the snapshot after building the
// evaluation and before readFresh or fillWithStaleValues.
std::unique_ptr<SharedState> snapshot() { return std::make_unique<SharedState>(ev); }

// Reads a file that must be whole over stale values.
void readFresh(const std::string& path)
{
    // The filling has to come before the read. Over a state that already held the right values, a
    // reader that skipped a field would still pass.
    fillWithStaleValues();
    EXPECT_EQ(readSavedFile(ev, path), 0) << "damage found in " << path;
}

}  // namespace

TEST(SavedFileName, LastCharacterBecomesDollar)
{
    // The last character is replaced whatever the extension is. An empty name has none to replace,
    // so the result is the dollar sign by itself.
    EXPECT_EQ(savedFileName("run07.dat"), "run07.da$");
    EXPECT_EQ(savedFileName("x"), "$");
    EXPECT_EQ(savedFileName(""), "$");
}

struct RealCase {
    double v;
    const char* text;
};
// gtest finds this by argument lookup and shows the number's text in failure messages. Without it
// the case would be printed as raw bytes.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.text; }
class SavedFileReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(SavedFileReal, IsWrittenIn24CharactersAndReadsBackToTheBit)
{
    const auto [v, text] = GetParam();
    // The width is sign or blank, one digit, the point, 16 decimals, E, the exponent's sign and
    // three digits: 1+1+1+16+1+1+3 = 24. The 17 significant digits suffice to restore a finite
    // double exactly.
    EXPECT_EQ(formatReal(v), text);

    resetState();
    ev.DATANUM1 = 1;
    // The same value goes through the four columns that are written, so a fault in one column's
    // reading or separation shows up.
    ev.T1[1] = ev.A1[1] = ev.TEMP1[1] = ev.TEMP2[1] = v;
    ScratchDir dir;
    ASSERT_TRUE(writeSavedFile(ev, dir.file("one.da$")));
    readFresh(dir.file("one.da$"));
    ASSERT_EQ(ev.DATANUM1, 1);
    for (double got : {ev.T1[1], ev.A1[1], ev.TEMP1[1], ev.TEMP2[1]}) {
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(got));  // a NaN's sign and payload are not kept
        else
            EXPECT_EQ(bits(got), bits(v));
    }
    EXPECT_EQ(ev.TEXTSP, 0);  // the file after the row is intact
}

INSTANTIATE_TEST_SUITE_P(
    Values, SavedFileReal,
    ::testing::Values(RealCase{25, " 2.5000000000000000E+001"},
                      RealCase{-0.0123, "-1.2300000000000000E-002"},
                      RealCase{0, " 0.0000000000000000E+000"},
                      RealCase{-0.0, "-0.0000000000000000E+000"},
                      RealCase{0.1, " 1.0000000000000001E-001"},
                      RealCase{1.0 / 3, " 3.3333333333333331E-001"},
                      RealCase{-1e-300, "-1.0000000000000000E-300"},
                      RealCase{1e300, " 1.0000000000000001E+300"},
                      RealCase{DBL_MAX, " 1.7976931348623157E+308"},
                      RealCase{DBL_MIN, " 2.2250738585072014E-308"},
                      RealCase{std::numeric_limits<double>::denorm_min(), " 4.9406564584124654E-324"},
                      RealCase{-1e-310, "-9.9999999999999694E-311"},
                      RealCase{kNaN, "                     NaN"},
                      RealCase{kInf, "                     Inf"},
                      RealCase{-kInf, "                    -Inf"}));

TEST(SavedFileGolden, SmallEvaluationIsWrittenByteForByte)
{
    smallEvaluation();
    // Rewrites the golden file before the comparison below, which then runs against the new bytes
    // and shows merely that writing twice gives the same result.
    if (std::getenv("CALORVEX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writeSavedFile(ev, kGolden));
    }
    ScratchDir dir;
    ASSERT_TRUE(writeSavedFile(ev, dir.file("run07.da$")));
    EXPECT_EQ(readBytes(dir.file("run07.da$")), readBytes(kGolden));
}

TEST(SavedFileGolden, ReadingGivesBackEveryValue)
{
    smallEvaluation();
    const auto want = snapshot();
    readFresh(kGolden);
    expectReadAs(*want);
}

TEST(SavedFileGolden, CarriageReturnLineEndsReadTheSame)
{
    smallEvaluation();
    const auto want = snapshot();
    std::string crlf;
    // Works byte by byte, so the multi-byte ° passes through unchanged. A carriage return left on
    // a line would show up in the identification and caption strings compared below.
    for (char c : readBytes(kGolden)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ScratchDir dir;
    readFresh(dir.write("crlf.da$", crlf));
    expectReadAs(*want);
}

// A run whose signal is a heat flow names it in the column line, and a Draw takes it back;
// everything else in the file stays as for °C.
TEST(SavedFileWrite, ASignalInMilliwattIsNamedInTheColumnLine)
{
    smallEvaluation();
    const std::string celsius = savedFileText(ev);
    ev.DTUNIT = DtUnit::Milliwatt;
    const std::string milliwatt = savedFileText(ev);
    // The line breaks at both ends make this match the whole column line. "[C]" with five blanks
    // and "[mW]" with four are both eight characters, so the following headings keep their
    // positions.
    const std::string before = "\ntime [s] dt [C]     temp.sample [C]  temp.ref [C]\n";
    const std::string after = "\ntime [s] dt [mW]    temp.sample [C]  temp.ref [C]\n";
    ASSERT_NE(celsius.find(before), std::string::npos);
    std::string expected = celsius;
    // The expected text is the °C file with that one line exchanged, so a second place depending
    // on the unit would make the comparison fail.
    expected.replace(celsius.find(before), before.size(), after);
    EXPECT_EQ(milliwatt, expected);

    ScratchDir dir;
    ASSERT_TRUE(writeSavedFile(ev, dir.file("hf.da$")));
    // Clears the unit set above; otherwise a reader that ignored the column line would still find
    // Milliwatt in the state.
    resetState();
    readSavedFile(ev, dir.file("hf.da$"));
    EXPECT_EQ(ev.DTUNIT, DtUnit::Milliwatt);
    // Read straight over the milliwatt state, without a reset: a °C file must set the unit itself
    // and not leave the one from the previous file.
    readSavedFile(ev, kGolden);
    EXPECT_EQ(ev.DTUNIT, DtUnit::Celsius);
}

TEST(SavedFileWrite, NoAnnotationsEndWithTheTextCountZero)
{
    resetState();
    ev.DATANUM1 = 1;
    const std::string text = savedFileText(ev);
    // The leading line break anchors the heading to a line start, and the comparison at the end of
    // the text shows that nothing follows the zero count.
    const std::string tail = "\nNumber of texts\n0\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SavedFileWrite, ALineBreakInATextIsWrittenAsABlank)
{
    smallEvaluation();
    // CR and LF are replaced one by one, giving two blanks. The file holds one string per line, so
    // a break written as it stands would shift the lines after it.
    ev.IDENT11 = "two\r\nlines";
    ev.TEXTS[1].STR[1] = "a\nb";
    ScratchDir dir;
    ASSERT_TRUE(writeSavedFile(ev, dir.file("run07.da$")));
    readFresh(dir.file("run07.da$"));
    EXPECT_EQ(ev.IDENT11, "two  lines");
    EXPECT_EQ(ev.TEXTS[1].STR[1], "a b");
    EXPECT_EQ(ev.TEXTSP, 3);
    // The last caption of the last group that is filled in: it is read correctly just when the
    // lines before it have kept their places.
    EXPECT_EQ(ev.TEXTS[3].STR[2], "1.00 s");
}

TEST(SavedFileRoundTrip, FullEvaluationIsEqualToTheBit)
{
    resetState();
    // Awkward values first, then arbitrary bit patterns (every finite double is fair).
    const double awkward[] = {0.1, 1.0 / 3, -1e-300, 1e300, std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(), -0.0, 0.0, DBL_MAX,
                              -DBL_MAX, DBL_MIN, 2.5e-310, 25.0, -273.15};
    // A fixed nonzero seed for the xorshift steps below: the run is repeatable, and the generator
    // cannot fall into the state zero, from which it would not leave.
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&]() {
        for (;;) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            const double v = std::bit_cast<double>(state);
            // Bit patterns for infinities and NaNs are drawn again, since the sign and payload of
            // a NaN do not survive the file and the bitwise comparison would fail.
            if (std::isfinite(v)) return v;
        }
    };
    ev.DATANUM1 = kCapacity;
    int a = 0;
    // Fills row by row across the four columns, so the 14 awkward values take rows 1 to 3 and the
    // first two columns of row 4. The generated ones follow.
    for (int k = 1; k <= kCapacity; ++k)
        for (auto* column : {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2})
            (*column)[k] = a < int(std::size(awkward)) ? awkward[a++] : next();
    // The tables are filled to their last entry, so counts equal to the capacity must be accepted.
    // The damage cases below cover counts beyond it.
    ev.MARKERSP = ev.LINESP = ev.TEXTSP = kTableSize;
    for (int i = 1; i <= kTableSize; ++i) {
        // The remainder keeps markers within 0 to kCapacity. A marker beyond the columns counts as
        // damage and would end the read.
        ev.MARKERS[i] = (i * 397) % (kCapacity + 1);
        ev.LINES[i] = {next(), next(), next(), next(), next(), next()};
        for (int k = 1; k <= 4; ++k) {
            const std::string n = std::to_string(i * 10 + k);
            setText(ev.TEXTS[i], k, "", "", i * k, next(), (i + k) % 3 == 0);
            // Blanks at both ends must survive, and empty strings must keep their line. For i = 1,
            // k = 1 the head is " head 11 "; item 4 has an empty head and item 3 an empty string.
            ev.TEXTS[i].HEAD[k] = k == 4 ? "" : " head " + n + " ";
            ev.TEXTS[i].STR[k] = k == 3 ? "" : n + ".00 [°C]  ";
        }
    }
    ev.IDENT11 = "  leading and trailing blanks  ";
    ev.IDENT21 = "";
    const auto want = snapshot();
    ScratchDir dir;
    ASSERT_TRUE(writeSavedFile(ev, dir.file("full.da$")));
    readFresh(dir.file("full.da$"));
    expectReadAs(*want);
}

// --- Damaged files -----------------------------------------------------------------

struct DamageCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char* name;
    // Counted from 1 and compared with the result of readSavedFile, where 0 stands for a whole
    // file.
    int32_t line;                                          // where the damage starts
    std::function<std::string(std::string)> damage;       // applied to the golden bytes
    // Turns the small evaluation into the state expected after the read. Lowering a count here
    // also demands that the entries beyond it stay stale.
    std::function<void(SharedState&)> whatRemains;         // applied to the small evaluation
};

std::string replaceFirst(std::string s, const std::string& from, const std::string& to)
{
    // Fails the test if the pattern is missing: after a change of the format the file would
    // otherwise go undamaged into the read, and the case would test nothing.
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}
std::string cutAfter(const std::string& s, const std::string& mark)
{
    // Searches the first occurrence and keeps the mark itself, so a mark ending in a line break
    // cuts between two lines and one without it cuts inside a line.
    const auto at = s.find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    return s.substr(0, at + mark.size());
}

// Lowers the counts and leaves the tables alone, because expectReadAs takes entries beyond a count
// from the stale filling.
void noAnnotations(SharedState& s) { s.MARKERSP = s.LINESP = s.TEXTSP = 0; }
void nothingAfterIdentification(SharedState& s)
{
    // The state after an unusable row count: no rows are taken, and the sections behind the rows
    // are given up with them.
    s.DATANUM1 = 0;
    noAnnotations(s);
}
void rowZeroFrom(SharedState& s, int k, int column)
{
    // Columns count from 0 in file order: T1, A1, TEMP1, TEMP2. rowZeroFrom(s, 2, 1) keeps the
    // time of row 2 and zeroes its other three values.
    for (int c = column; c < 4; ++c) (c == 0 ? s.T1 : c == 1 ? s.A1 : c == 2 ? s.TEMP1 : s.TEMP2)[k] = 0;
    // Later rows lose all four columns, but the row count stays: rows announced by the file and
    // not reached are zero, not stale.
    for (int r = k + 1; r <= s.DATANUM1; ++r) rowZeroFrom(s, r, 0);
}
void markersZeroFrom(SharedState& s, int i)
{
    // As with the rows, the marker count stays and the entries from the damage on become zero. The
    // later tables have had no count read yet, so they end up empty.
    for (int m = i; m <= s.MARKERSP; ++m) s.MARKERS[m] = 0;
    s.LINESP = s.TEXTSP = 0;
}
void itemEmpty(TEXTSTYPE& t, int k)
{
    // The item as the reader leaves it when the damage lies before it: blank strings, row 0,
    // height 0, flag off.
    t.HEAD[k] = t.STR[k] = "";
    t.INDEX[k] = 0;
    t.Y[k] = 0;
    t.B[k] = false;
}

// The time of row 2 with the separator behind it. In the golden file it first occurs there, so
// cutting after it leaves that row with one value of four.
const std::string kRow2 = " 1.0000000000000000E+000 ";

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
class SavedFileDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SavedFileDamaged, KeepsWhatCameBeforeAndZeroesTheRest)
{
    const auto& c = GetParam();
    smallEvaluation();
    c.whatRemains(ev);
    // Taken before the stale filling, which overwrites the expected state built in ev.
    const auto want = snapshot();
    ScratchDir dir;
    fillWithStaleValues();
    EXPECT_EQ(readSavedFile(ev, dir.write("damaged.da$", c.damage(readBytes(kGolden)))), c.line);
    expectReadAs(*want);
}

// The expected lines follow from the layout: row count on 6, rows on 9 and 10, marker count on 13,
// markers on 14 to 18, segment count on 21 with six values after it, text count on 30. A caption
// item takes five lines and a group 20, so group 1 starts on 31, group 2 on 51 and group 3 on 71.
// A cut reports the first line that is absent or incomplete. The row count 4294967298 is 2^32 + 2
// and would pass for 2 if it were narrowed to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedFileDamaged,
    ::testing::Values(
        DamageCase{"EmptyFile", 1, [](std::string) { return std::string(); },
                   [](SharedState& s) { s.IDENT11 = s.IDENT21 = ""; nothingAfterIdentification(s); }},
        DamageCase{"CutAfterIdentification", 4, [](std::string s) { return cutAfter(s, "5.21 mg\n"); },
                   nothingAfterIdentification},
        DamageCase{"CutInTheDataRows", 10, [](std::string s) { return cutAfter(s, kRow2); },
                   [](SharedState& s) { rowZeroFrom(s, 2, 1); noAnnotations(s); }},
        DamageCase{"LetterInADataRow", 9,
                   [](std::string s) { return replaceFirst(s, " 2.5000000000000000E+001", " 2.5x00000000000000E+001"); },
                   [](SharedState& s) { rowZeroFrom(s, 1, 2); noAnnotations(s); }},
        DamageCase{"CutInTheMarkers", 17, [](std::string s) { return cutAfter(s, "markers\n5\n1\n2\n1\n"); },
                   [](SharedState& s) { markersZeroFrom(s, 4); }},
        DamageCase{"LetterInAMarker", 15, [](std::string s) { return replaceFirst(s, "markers\n5\n1\n2\n", "markers\n5\n1\n2x\n"); },
                   [](SharedState& s) { markersZeroFrom(s, 2); }},
        DamageCase{"LetterForTheMarkerCount", 13, [](std::string s) { return replaceFirst(s, "markers\n5\n", "markers\nS\n"); },
                   noAnnotations},
        DamageCase{"CutInTheSegment", 23, [](std::string s) { return cutAfter(s, "lines\n1\n 7.5000000000000000E-001\n"); },
                   [](SharedState& s) { s.LINES[1] = {0.75, 0, 0, 0, 0, 0}; s.TEXTSP = 0; }},
        DamageCase{"CutInTheTexts", 53, [](std::string s) { return cutAfter(s, " Onset T=\n25.13 [°C]\n"); },
                   [](SharedState& s) {
                       // The cut falls after the second line of group 2, so its first item keeps
                       // head and string. The text count stays 3, and the items not reached are
                       // empty.
                       for (int k = 1; k <= 4; ++k) itemEmpty(s.TEXTS[3], k);
                       for (int k = 2; k <= 4; ++k) itemEmpty(s.TEXTS[2], k);
                       s.TEXTS[2].INDEX[1] = 0, s.TEXTS[2].Y[1] = 0, s.TEXTS[2].B[1] = false;
                   }},
        DamageCase{"LetterForACaptionHeight", 44,
                   [](std::string s) { return replaceFirst(s, "int dT/m=\n0.02°Cs/mg\n1\n-", "int dT/m=\n0.02°Cs/mg\n1\nq"); },
                   [](SharedState& s) {
                       for (int i = 2; i <= 3; ++i)
                           for (int k = 1; k <= 4; ++k) itemEmpty(s.TEXTS[i], k);
                       itemEmpty(s.TEXTS[1], 4);
                       s.TEXTS[1].Y[3] = 0, s.TEXTS[1].B[3] = false;
                   }},
        DamageCase{"RowCountAboveCapacity", 6, [](std::string s) { return replaceFirst(s, "data\n2\n", "data\n20001\n"); },
                   nothingAfterIdentification},
        DamageCase{"NegativeRowCount", 6, [](std::string s) { return replaceFirst(s, "data\n2\n", "data\n-2\n"); },
                   nothingAfterIdentification},
        DamageCase{"RowCountBeyond32Bits", 6, [](std::string s) { return replaceFirst(s, "data\n2\n", "data\n4294967298\n"); },
                   nothingAfterIdentification},
        DamageCase{"MarkerCountAboveCapacity", 13, [](std::string s) { return replaceFirst(s, "markers\n5\n", "markers\n51\n"); },
                   noAnnotations},
        DamageCase{"MarkerBeyondTheColumns", 14, [](std::string s) { return replaceFirst(s, "markers\n5\n1\n", "markers\n5\n20001\n"); },
                   [](SharedState& s) { markersZeroFrom(s, 1); }},
        DamageCase{"NegativeSegmentCount", 21, [](std::string s) { return replaceFirst(s, "lines\n1\n", "lines\n-1\n"); },
                   [](SharedState& s) { s.LINESP = s.TEXTSP = 0; }},
        DamageCase{"TextCountAboveCapacity", 30, [](std::string s) { return replaceFirst(s, "texts\n3\n", "texts\n51\n"); },
                   [](SharedState& s) { s.TEXTSP = 0; }},
        DamageCase{"NegativeCaptionRow", 73, [](std::string s) { return replaceFirst(s, "25.43 [°C]\n2\n", "25.43 [°C]\n-2\n"); },
                   [](SharedState& s) {
                       for (int k = 1; k <= 4; ++k) itemEmpty(s.TEXTS[3], k);
                       s.TEXTS[3].HEAD[1] = " T= ", s.TEXTS[3].STR[1] = "25.43 [°C]";
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedFileRead, MissingFileReadsAsEmpty)
{
    ScratchDir dir;
    smallEvaluation();
    // A missing file must give the same state and the same line, 1, as the EmptyFile case above.
    ev.IDENT11 = ev.IDENT21 = "";
    nothingAfterIdentification(ev);
    const auto want = snapshot();
    fillWithStaleValues();
    EXPECT_EQ(readSavedFile(ev, dir.file("absent.da$")), 1);
    expectReadAs(*want);
}

TEST(SavedFileRead, AWholeFileHasNoDamage)
{
    EXPECT_EQ(readSavedFile(ev, kGolden), 0);
}

// --- Failed writes -------------------------------------------------------------------

// A fault that makes the save fail, set up in `folder` where `name` is to be written.
struct WriteFault {
    // Becomes the test's name, under the same restrictions as in DamageCase.
    const char* name;
    const char* reason;  // as the message line gives it after "could not be saved: "
    // An empty path means that the fault cannot be produced here, and the test is skipped.
    std::function<std::string(const ScratchDir&)> arrange;  // returns the path to write
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }
class SavedFileFailedWrite : public ::testing::TestWithParam<WriteFault> {};

// The names in a folder that are temporaries of a save.
std::vector<std::string> temporariesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    // Goes into subfolders because one fault writes to sub/. The error-code overloads end the walk
    // on a failure instead of throwing.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(kSaveTemporarySuffix)) found.push_back(name);
    }
    return found;
}

// Whatever stops the write, an earlier file of the name keeps its bytes, no temporary
// file is left behind, and the writer says why.
TEST_P(SavedFileFailedWrite, LeavesTheEarlierFileUntouched)
{
    ScratchDir dir;
    smallEvaluation();
    // A row is four numbers of 24 characters with separators, about 100 bytes. The file must be
    // well above the 64 KB limit of the DiskFull case for the write to break off midway.
    ev.DATANUM1 = 4000;  // about 400 KB
    // Must come before the fault is arranged, which may take away the write permission or limit
    // the size of files.
    dir.write("run07.da$", "earlier evaluation\n");
    const std::string path = GetParam().arrange(dir);
    if (path.empty()) GTEST_SKIP() << "this fault cannot be made for this user";
    const SaveOutcome outcome = writeSavedFile(ev, path);
    // The limit holds for the whole process, so it is lifted before anything else is written. The
    // soft limit may be raised as far as the hard one, which the fault left alone.
    struct rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    unlimited.rlim_cur = unlimited.rlim_max;
    setrlimit(RLIMIT_FSIZE, &unlimited);
    // Entries of a folder can be removed only while it is writable, so the mode set by
    // ReadOnlyFolder is undone before the checks.
    chmod(dir.path.c_str(), 0755);

    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.reason, GetParam().reason);
    // Looks at the earlier file in the scratch folder even when the fault directed the write to
    // another path.
    EXPECT_EQ(readBytes(dir.file("run07.da$")), "earlier evaluation\n");
    EXPECT_EQ(temporariesIn(dir.path), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SavedFileFailedWrite,
    ::testing::Values(
        // The disk or the quota fills up in the middle of the file.
        WriteFault{"DiskFull", "file too large",
                   [](const ScratchDir& d) {
                       // By default this signal ends the process when a write passes the limit.
                       // Ignored, it lets the write fail with an error that the writer can report.
                       std::signal(SIGXFSZ, SIG_IGN);
                       struct rlimit limit{};
                       getrlimit(RLIMIT_FSIZE, &limit);
                       // Lowers just the soft limit, 65536 bytes, so that the test can raise it
                       // again without privileges.
                       limit.rlim_cur = 64 * 1024;
                       setrlimit(RLIMIT_FSIZE, &limit);
                       return d.file("run07.da$");
                   }},
        // The earlier file has no write permission: it is not replaced, also for root.
        WriteFault{"WriteProtectedEarlierFile", "the file is write-protected",
                   [](const ScratchDir& d) {
                       // Renaming over a file asks for write permission on the folder and not on
                       // the file, so the refusal has to come from the file's own mode.
                       chmod(d.file("run07.da$").c_str(), 0444);
                       return d.file("run07.da$");
                   }},
        // The final name is a folder: everything is written, the replacement fails.
        WriteFault{"FinalNameIsAFolder", "is a directory",
                   [](const ScratchDir& d) {
                       // The inner folder keeps the target from being empty, so it cannot be
                       // removed as an empty directory to make way for the file.
                       std::filesystem::create_directories(d.file("sub/run07.da$/inner"));
                       return d.file("sub/run07.da$");
                   }},
        // The chosen folder is a regular file.
        WriteFault{"FolderIsAFile", "not a directory",
                   [](const ScratchDir& d) { return d.file("run07.da$") + "/run07.da$"; }},
        // A read-only folder (root writes there all the same).
        WriteFault{"ReadOnlyFolder", "permission denied",
                   [](const ScratchDir& d) {
                       // Root is not held back by permission bits, so the write would succeed and
                       // there would be no failure to check.
                       if (geteuid() == 0) return std::string();
                       chmod(d.path.c_str(), 0555);
                       return d.file("run07.da$");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedFileWrite, ReplacesAnEarlierFile)
{
    ScratchDir dir;
    dir.write("run07.da$", "earlier evaluation\n");
    smallEvaluation();
    ASSERT_TRUE(writeSavedFile(ev, dir.file("run07.da$")));
    EXPECT_EQ(readBytes(dir.file("run07.da$")), readBytes(kGolden));
    // Counts the folder's entries: the one file is there, and no temporary is left beside it after
    // a successful save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}
