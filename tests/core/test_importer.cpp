// The import of instrument exports: every reader option on small cuts of the real
// exports (tests/fixtures/import), the station file's header as the measurement reader
// cuts it, writing without ever replacing or leaving half a file, independence of the
// locale. The whole real exports are in test_importer_real.cpp.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/results.h"
#include "core/io/importer.h"
#include "core/io/measfile.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/statefiles.h"
#include "importfixtures.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

std::string fixturePath(const std::string& name) { return std::string(FIXTURES_DIR) + "/import/" + name; }


// Ways a fixture is changed before the import, each standing for another export.
using Transform = std::function<std::string(std::string)>;

const Transform same = [](std::string s) { return s; };

// The TA cut in UTF-8: its degree sign 0xF8 becomes U+00B0.
const Transform taUtf8 = [](std::string s) { return replaceAll(s, "\xF8", "\xC2\xB0"); };

// The TA cut with decimal commas in the data rows (below "StartOfData").
const Transform taDecimalComma = [](std::string s) {
    const std::size_t data = s.find("StartOfData");
    std::replace(s.begin() + static_cast<long>(data), s.end(), '.', ',');
    return s;
};

// The TA cut with a tab closing every data row, as some exports write them.
const Transform taTrailingTab = [](std::string s) {
    const std::size_t data = s.find("StartOfData\n") + 12;
    return s.substr(0, data) + replaceAll(s.substr(data), "\n", "\t\n");
};

// The TA cut without its "Size" (mass) line.
const Transform taNoMass = [](std::string s) { return replaceAll(s, "Size\t9.00000\tmg\n", ""); };

// Row 5 of the TA data (line 38) lost its last field.
const Transform taShortRow = [](std::string s) {
    return replaceAll(s, "188.0328\t-21.18072\t-10.46172", "188.0328\t-21.18072");
};
const Transform taWord = [](std::string s) {
    return replaceAll(s, "188.0328\t-21.18072", "188.0328\t-21.1807x");
};

const Transform setaramUtf16NoBom = [](std::string s) { return s.substr(2); };
const Transform setaramUtf16BE = [](std::string s) { return asciiToUtf16(utf16ToAscii(s), false, true); };
const Transform setaramUtf8Lf = [](std::string s) { return replaceAll(utf16ToAscii(s), "\r\n", "\n"); };
const Transform setaramCr = [](std::string s) { return replaceAll(utf16ToAscii(s), "\r\n", "\r"); };

// The slash-unit cut with its column line in another header style or with other units.
Transform slashHeader(std::string header)
{
    return [header](std::string s) { return replaceAll(s, "Temp./K;Time/min;DSC/(mW/mg)", header); };
}

struct Case {
    const char* name;
    const char* fixture;
    Transform transform;
    std::function<void(ImportOptions&)> options;
    int exitCode;
    int rows;               // when imported
    const char* firstRow;   // the first data row of the station file
    const char* expected;   // a text the station file (or the message on refusal) holds
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const auto none = [](ImportOptions&) {};

const char* const kTaFirst = "11279.7600 -10.46185 -21.18184 -21.18184 0";
const char* const kSetaramFirst = "0 -11.195387 53.444034 50.06274 0";
// min -> s, K -> °C, mW/mg times 34.04 mg -> mW (with the decimals of both factors).
const char* const kSlashFirst = "0.0000 -11.19538156 50.06274 50.06274 0";

class ImportOption : public ::testing::TestWithParam<Case> {};

TEST_P(ImportOption, ReadsOrRefusesAsTheOptionSays)
{
    const Case& c = GetParam();
    const std::string bytes = c.transform(readBytes(fixturePath(c.fixture)));
    ImportOptions o;
    // The Setaram export gives its heat flow no unit; the command line says mW.
    if (std::string_view(c.fixture) == "setaram_cut.txt") o.signalUnit = SignalUnit::MilliWatt;
    c.options(o);
    const ImportResult r = convertExport(bytes, c.fixture, o);
    ASSERT_EQ(r.exitCode, c.exitCode) << r.message;
    if (c.exitCode != 0) {
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
        EXPECT_TRUE(r.station.empty());
        return;
    }
    const auto l = lines(r.station);
    ASSERT_GE(l.size(), 11u);
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_EQ(l.size(), 10u + static_cast<std::size_t>(c.rows));
    EXPECT_EQ(l[8], "Number of points = " + std::to_string(c.rows));
    EXPECT_EQ(l[10], c.firstRow);
    EXPECT_NE(r.station.find(c.expected), std::string::npos) << r.station.substr(0, 800);
}

INSTANTIATE_TEST_SUITE_P(
    Encoding, ImportOption,
    ::testing::Values(
        Case{"ta_cp437_detected", "ta2920_cut.txt", same, none, 0, 28, kTaFirst,
             "Sample mass = 9.00000 mg\n"},
        Case{"ta_utf8_detected", "ta2920_cut.txt", taUtf8, none, 0, 28, kTaFirst,
             "reference temperature column 2 \"Temperature (\xC2\xB0" "C)\""},
        // Read as Windows-1252 the degree sign is "ø" and the unit is no longer °C.
        Case{"ta_forced_windows1252", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.encoding = TextEncoding::Windows1252; }, 1, 0, "",
             "has the unit \"\xC3\xB8" "C\", which is not \xC2\xB0" "C, K or \xC2\xB0" "F; if the column holds "
             "one of these, give it with --temp-unit"},
        Case{"setaram_utf16le_bom_crlf", "setaram_cut.txt", same, none, 0, 20, kSetaramFirst,
             "Sample mass = 34.04 mg\n"},
        Case{"setaram_utf16le_no_bom", "setaram_cut.txt", setaramUtf16NoBom, none, 0, 20,
             kSetaramFirst, "Duran - MAC250-MS20 34.04mg (from setaram_cut.txt)\n"},
        Case{"setaram_utf16be_bom", "setaram_cut.txt", setaramUtf16BE, none, 0, 20,
             kSetaramFirst, "Sample mass = 34.04 mg\n"},
        Case{"setaram_forced_utf8_on_utf16", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.encoding = TextEncoding::Utf8; }, 1, 0, "",
             "no data rows found"}));

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, ImportOption,
    ::testing::Values(
        Case{"lf", "setaram_cut.txt", setaramUtf8Lf, none, 0, 20, kSetaramFirst, "fifth\n"},
        Case{"cr", "setaram_cut.txt", setaramCr, none, 0, 20, kSetaramFirst, "fifth\n"},
        Case{"forced_crlf_on_crlf", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.lineBreak = LineBreak::CRLF; }, 0, 20, kSetaramFirst,
             "fifth\n"},
        // Taken as LF, a file of CR line ends is one long line: no rows.
        Case{"forced_lf_on_cr", "setaram_cut.txt", setaramCr,
             [](ImportOptions& o) { o.lineBreak = LineBreak::LF; }, 1, 0, "",
             "no data rows found"}));

INSTANTIATE_TEST_SUITE_P(
    Delimiter, ImportOption,
    ::testing::Values(
        Case{"tab_detected", "ta2920_cut.txt", same, none, 0, 28, kTaFirst, "dT[mW]"},
        Case{"blank_detected", "setaram_cut.txt", same, none, 0, 20, kSetaramFirst,
             "time column 2 \"Time\", signal column 6 \"HeatFlow\", sample temperature column 4"},
        Case{"trailing_tab", "ta2920_cut.txt", taTrailingTab, none, 0, 28, kTaFirst, "dT[mW]"},
        Case{"tab_forced", "ta2920_cut.txt", same, [](ImportOptions& o) { o.delimiter = '\t'; }, 0,
             28, kTaFirst, "dT[mW]"},
        Case{"semicolon_forced_on_tabs", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.delimiter = ';'; }, 1, 0, "", "no data rows found"},
        Case{"comma_forced_on_semicolons", "spreadsheet_cut.csv", same,
             [](ImportOptions& o) { o.delimiter = ','; }, 1, 0, "", "no data rows found"}));

INSTANTIATE_TEST_SUITE_P(
    DecimalSeparator, ImportOption,
    ::testing::Values(
        Case{"comma_detected", "ta2920_cut.txt", taDecimalComma, none, 0, 28, kTaFirst,
             "Sample mass = 9.00000 mg"},
        Case{"point_forced_on_commas", "ta2920_cut.txt", taDecimalComma,
             [](ImportOptions& o) { o.decimal = '.'; }, 1, 0, "",
             "ta2920_cut.txt:32: column 1 (Time (min)): \"-1,000000\" has digit grouping"},
        // The spreadsheet's grouping dots are refused at its first row, whichever
        // separator is taken for the decimal one.
        Case{"grouping_refused", "spreadsheet_cut.csv", same,
             [](ImportOptions& o) { o.mass = "34.04"; }, 1, 0, "",
             "spreadsheet_cut.csv:2: column 2 (Furnace Temperature (\xC2\xB0" "C)): \"50.026.184\" "
             "has digit grouping, which is not accepted"},
        Case{"grouping_refused_with_point", "spreadsheet_cut.csv", same,
             [](ImportOptions& o) {
                 o.mass = "34.04";
                 o.decimal = '.';
             },
             1, 0, "", "spreadsheet_cut.csv:2: column 2"}));

INSTANTIATE_TEST_SUITE_P(
    HeaderLines, ImportOption,
    ::testing::Values(
        Case{"setaram_given", "setaram_cut.txt", same, [](ImportOptions& o) { o.headerLines = 13; },
             0, 20, kSetaramFirst, "Sample mass = 34.04 mg"},
        // One line more: the first data row is left out, and never taken for the names.
        Case{"setaram_one_more", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.headerLines = 14; }, 0, 19, "0.3 -11.199047 53.444034 50.061466 0",
             "time column 2 \"Time\""},
        // The two sentinel rows at the start become header lines.
        Case{"ta_past_sentinels", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.headerLines = 33; }, 0, 28, kTaFirst, "dT[mW]"}));

INSTANTIATE_TEST_SUITE_P(
    Columns, ImportOption,
    ::testing::Values(
        Case{"reference_by_name", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.referenceColumn = "sample"; }, 0, 20,
             "0 -11.195387 53.444034 53.444034 0", "fifth"},
        Case{"signal_by_number", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.signalColumn = "5"; }, 0, 20,
             "0 240.908142 53.444034 50.06274 0", "signal column 5 \"TG\""},
        Case{"time_by_name_with_unit", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.timeColumn = "time (min)"; }, 0, 28, kTaFirst, "dT[mW]"},
        Case{"no_such_name", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.timeColumn = "Zeitpunkt"; }, 2, 0, "",
             "--time Zeitpunkt: no such column (6 columns: \"Index\", \"Time\""},
        Case{"one_column_two_roles", "ta2920_cut.txt", same,
             [](ImportOptions& o) {
                 o.timeColumn = "1";
                 o.signalColumn = "Time";
             },
             2, 0, "", "--time 1 and --signal Time name the same column 1"},
        Case{"number_beyond_width", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.sampleColumn = "4"; }, 2, 0, "", "--sample 4: no such column"}));

INSTANTIATE_TEST_SUITE_P(
    Units, ImportOption,
    ::testing::Values(
        Case{"minutes_from_name", "ta2920_cut.txt", same, none, 0, 28, kTaFirst, "Measuring time = 10979 s"},
        Case{"seconds_forced", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.timeUnit = TimeUnit::Seconds; }, 0, 28,
             "187.9960 -10.46185 -21.18184 -21.18184 0", "Measuring time = 183 s"},
        Case{"kelvin_forced", "setaram_cut.txt", same,
             [](ImportOptions& o) { o.temperatureUnit = TemperatureUnit::Kelvin; }, 0, 20,
             "0 -11.195387 -219.705966 -223.08726 0",
             "Start temperature = -223.1 C\nEnd temperature = -223.2 C\nRate = -0.94 C/min\n"}));

INSTANTIATE_TEST_SUITE_P(
    SignalMassIdentification, ImportOption,
    ::testing::Values(
        Case{"invert", "ta2920_cut.txt", same, [](ImportOptions& o) { o.invert = true; }, 0, 28,
             "11279.7600 10.46185 -21.18184 -21.18184 0", "signal inverted"},
        Case{"mass_from_option", "ta2920_cut.txt", same, [](ImportOptions& o) { o.mass = "9.5"; },
             0, 28, kTaFirst, "Sample mass = 9.5 mg\n"},
        Case{"mass_missing", "ta2920_cut.txt", taNoMass, none, 1, 0, "",
             "the export gives no sample mass; give it with --mass"},
        Case{"mass_missing_given", "ta2920_cut.txt", taNoMass,
             [](ImportOptions& o) { o.mass = "9"; }, 0, 28, kTaFirst, "Sample mass = 9 mg\n"},
        Case{"identification_from_header", "ta2920_cut.txt", same, none, 0, 28, kTaFirst,
             "\nEicosane (from ta2920_cut.txt)\n"},
        Case{"identification_from_option", "ta2920_cut.txt", same,
             [](ImportOptions& o) { o.identification = "Eicosane, 2nd cycle"; }, 0, 28, kTaFirst,
             "\nEicosane, 2nd cycle\nStart temperature"}));

INSTANTIATE_TEST_SUITE_P(
    Rows, ImportOption,
    ::testing::Values(
        Case{"every_second", "ta2920_cut.txt", same, [](ImportOptions& o) { o.every = 2; }, 0, 14,
             kTaFirst, "Number of points = 14"},
        Case{"wrong_width", "ta2920_cut.txt", taShortRow, none, 1, 0, "",
             "ta2920_cut.txt:38: 2 fields where the rows have 3 (tab-separated)"},
        Case{"not_a_number", "ta2920_cut.txt", taWord, none, 1, 0, "",
             "ta2920_cut.txt:38: column 2 (Temperature (\xC2\xB0" "C)): \"-21.1807x\" is not a number"}));

// Units in the four header styles, each unit converted, and refused where the importer
// cannot read it, naming the unit and the option.
INSTANTIATE_TEST_SUITE_P(
    UnitStyles, ImportOption,
    ::testing::Values(
        Case{"slash", "slash_units_cut.txt", same, none, 0, 400, kSlashFirst,
             "time column 2 \"Time/min\", signal column 3 \"DSC/(mW/mg)\", sample temperature column 1 \"Temp./K\""},
        Case{"brackets", "slash_units_cut.txt", slashHeader("Temp. [K];Time [min];DSC [mW/mg]"), none, 0, 400,
             kSlashFirst, "dT[mW]"},
        Case{"parentheses", "slash_units_cut.txt", slashHeader("Temp. (K);Time (min);DSC (mW/mg)"), none, 0, 400,
             kSlashFirst, "dT[mW]"},
        Case{"in", "slash_units_cut.txt", slashHeader("Temperature in K;Time in min;DSC in mW/mg"), none, 0, 400,
             kSlashFirst, "dT[mW]"},
        Case{"fahrenheit_hours_w_per_g", "slash_units_cut.txt", slashHeader("Temp./\xC2\xB0" "F;Time/h;DSC/(W/g)"),
             none, 0, 400, "0.0000 -11.19538156 161.784856 161.784856 0", "dT[mW]"},
        Case{"milliseconds_watts", "slash_units_cut.txt", slashHeader("Temp./K;Time/ms;DSC/W"), none, 0, 400,
             "0.0000000 -328.889 50.06274 50.06274 0", "dT[mW]"},
        Case{"microvolts", "slash_units_cut.txt", slashHeader("Temp./K;Time/min;DSC/\xC2\xB5V"), none, 0, 400,
             "0.0000 -0.328889 50.06274 50.06274 0", "dT[uV]"},
        Case{"signal_unit_given", "slash_units_cut.txt", slashHeader("Temp./K;Time/min;DSC"),
             [](ImportOptions& o) { o.signalUnit = SignalUnit::MilliWattPerMilligram; }, 0, 400, kSlashFirst,
             "dT[mW]"},
        Case{"signal_without_unit", "slash_units_cut.txt", slashHeader("Temp./K;Time/min;DSC"), none, 1, 0, "",
             "slash_units_cut.txt: the signal column \"DSC\" gives no unit; give it with --signal-unit"},
        Case{"time_unit_unknown", "slash_units_cut.txt", slashHeader("Temp./K;Time/d;DSC/(mW/mg)"), none, 1, 0, "",
             "the time column \"Time/d\" has the unit \"d\", which is not s, min, h or ms; if the column holds "
             "one of these, give it with --time-unit"},
        Case{"temperature_unit_unknown", "slash_units_cut.txt", slashHeader("Temp./R;Time/min;DSC/(mW/mg)"), none,
             1, 0, "", "has the unit \"R\", which is not"},
        Case{"time_unit_option_wins", "slash_units_cut.txt", same,
             [](ImportOptions& o) { o.timeUnit = TimeUnit::Seconds; }, 0, 400,
             "0.0000 -11.19538156 50.06274 50.06274 0", "\n0.0500 -11.19871748 50.01769"}));

// What a refusal needs is given as the options that supply it, and what the importer
// found is given back as options that import the same export the same way.
TEST(ImportOptionsFound, RefusalsNameTheirOptionsAndGuessesImportTheSame)
{
    const std::string ta = readBytes(fixturePath("ta2920_cut.txt"));
    ImportResult r = convertExport(taNoMass(ta), "x.txt", {});
    EXPECT_EQ(r.missingOptions, std::vector<std::string>{"--mass"});
    EXPECT_EQ(r.guessed.delimiter, '\t');
    EXPECT_EQ(r.guessed.timeColumn, "Time (min)");
    EXPECT_EQ(r.guessed.timeUnit, TimeUnit::Minutes);
    EXPECT_EQ(r.guessed.encoding, TextEncoding::Cp437);
    const std::string slash = readBytes(fixturePath("slash_units_cut.txt"));
    r = convertExport(slashHeader("Temp./K;Zeit?;Q/mW")(slash), "x.txt", {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.missingOptions, (std::vector<std::string>{"--time", "--signal"})) << r.message;
    EXPECT_NE(r.message.find("cannot tell which column holds the time and the signal; give them with --time"),
              std::string::npos) << r.message;
    r = convertExport(slashHeader("Temp./K;Time/min;DSC")(slash), "x.txt", {});
    EXPECT_EQ(r.missingOptions, std::vector<std::string>{"--signal-unit"});
    r = convertExport(ta, "x.txt", {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(r.missingOptions.empty());
    EXPECT_EQ(r.guessed.mass, "9.00000");
    const ImportResult again = convertExport(ta, "x.txt", r.guessed);
    ASSERT_EQ(again.exitCode, 0) << again.message;
    EXPECT_EQ(again.station, r.station);
}

// The export styles of tests/fixtures/import/*_style.* (made by make_style_cuts.py): each
// imports at the first try or is refused naming every option it needs, and with those
// options imports; what the export holds in its header and trailer comes out in the
// station file's header, and what was taken or left out without its saying so in the note.
struct StyleCase {
    const char* name;
    const char* fixture;
    Transform transform;
    std::function<void(ImportOptions&)> options;
    int exitCode;
    std::vector<std::string> missing;   // the options the refusal names
    std::vector<std::string> expected;  // texts the station file (or the message) holds
    const char* note;                   // a text the note holds
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class ImportStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ImportStyle, ImportsOrNamesEveryOptionItNeeds)
{
    const StyleCase& c = GetParam();
    ImportOptions o;
    c.options(o);
    const ImportResult r = convertExport(c.transform(readBytes(fixturePath(c.fixture))), c.fixture, o);
    ASSERT_EQ(r.exitCode, c.exitCode) << r.message;
    EXPECT_EQ(r.missingOptions, c.missing) << r.message;
    const std::string& text = c.exitCode == 0 ? r.station : r.message;
    for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text.substr(0, 900);
    EXPECT_NE(r.note.find(c.note), std::string::npos) << r.note;
    if (c.exitCode != 0) {
        EXPECT_TRUE(r.station.empty());
    }
}

const auto mass65 = [](ImportOptions& o) { o.mass = "6.5"; };

// The table style in latin-1 with CR LF, as another version of the software writes it.
const Transform tableLatin1Crlf = [](std::string s) {
    return replaceAll(replaceAll(s, "\xEF\xBF\xBD", "\xB0"), "\n", "\r\n");
};
// A line of another kind between data rows is refused at its line, not left out.
const Transform tableLineInside = [](std::string s) {
    const std::size_t row10 = s.rfind('\n', s.find(" 10   1.00000e+01"));
    return s.substr(0, row10) + "\n!&inside" + s.substr(row10);
};
const Transform gzipped = [](std::string s) { return "\x1f\x8b\x08\x00" + s; };
const Transform controlBytes = [](std::string s) {
    std::size_t i = 0;
    for (char& c : s)
        if (i++ >= 100 && i % 7 == 0) c = '\x03';
    return s;
};

INSTANTIATE_TEST_SUITE_P(
    Styles, ImportStyle,
    ::testing::Values(
        StyleCase{"table_first_try", "table_style.txt", same, none, 1, {"--mass"},
                  {"table_style.txt: the export gives no sample mass; give it with --mass MG"}, ""},
        // W/g times 6.5 mg; the trailer names the sample; the U+FFFD degree signs read as °C.
        StyleCase{"table_with_mass", "table_style.txt", same, mass65, 0, {},
                  {"\nsample A (from table_style.txt)\n",
                   "time column 2 \"t [s]\", signal column 3 \"Heat Flow ... [Wg^-1]\", sample temperature column 4 "
                   "\"Ts [\xC2\xB0" "C]\", reference temperature column 5 \"Tr [\xC2\xB0" "C]\"",
                   "Start temperature = 150.0 C\nEnd temperature = 163.0 C\nRate = 20.00 C/min\n",
                   "Number of points = 40\n", "fifth\n0.00000 -0.32500000 149.990 150.000 0\n"},
                  "1 trailing line left out"},
        StyleCase{"table_latin1_crlf", "table_style.txt", tableLatin1Crlf, mass65, 0, {},
                  {"Number of points = 40\n", "fifth\n0.00000 -0.32500000 149.990 150.000 0\n"}, "1 trailing line"},
        StyleCase{"table_line_inside", "table_style.txt", tableLineInside, mass65, 1, {"--delimiter"},
                  {"table_style.txt:13: 1 fields where the rows have 5"}, ""},
        StyleCase{"microdsc_with_mass", "microdsc_style.txt", same, mass65, 0, {},
                  {"\nsample B (from microdsc_style.txt)\n",
                   "time column 2 \"Time /s\", signal column 3 \"HeatFlow /mW\", sample temperature column 1 "
                   "\"Furnace temperature /\xC2\xB0" "C\"",
                   "Number of points = 30\n", "fifth\n0 -0.90 8.20 8.20 0\n"},
                  ""},
        StyleCase{"microdsc_first_try", "microdsc_style.txt", same, none, 1, {"--mass"}, {"gives no sample mass"}, ""},
        // The power without a unit is taken as µW and said so; no sample name: the file's.
        StyleCase{"nanodsc_with_mass", "nanodsc_style.txt", same, mass65, 0, {},
                  {"\nnanodsc_style.txt\nStart", "fifth\n5000.8 -0.00725000234 10.00000000 10.00000000 0\n"},
                  "the signal \"power\" taken as \xC2\xB5W"},
        StyleCase{"nanodsc_unit_given", "nanodsc_style.txt", same,
                  [](ImportOptions& o) {
                      o.mass = "1";
                      o.signalUnit = SignalUnit::NanoWatt;
                  },
                  0, {}, {"fifth\n5000.8 -0.00000725000234 10.00000000"}, ""},
        // The #KEY lines: the sample's name before the identity, the mass with its unit
        // in the key, the one rate of the range; the TG column in % named as left out.
        StyleCase{"sta_first_try", "sta_style.csv", same, none, 0, {},
                  {"\npine wood (from sta_style.csv)\n", "signal column 3 \"DSC(subtr.2)/(mW/mg)\"",
                   "Start temperature = 26.7 C\n", "Rate = 10.00 C/min\n", "Sample mass = 4.05 mg\n",
                   "fifth\n1200.00000 -0.1458000000 26.71400 26.71400 0\n"},
                  "the mass column \"Mass(subtr.2)/%\" (TG, in %) left out"},
        StyleCase{"curve_values_refused", "curvevalues_style.txt", same, none, 1, {},
                  {"the rows hold 2 values", "no time or temperature"}, ""},
        StyleCase{"zip_refused", "binary_style.ngb", same, none, 1, {},
                  {"binary_style.ngb: a binary file (a zip archive), not a text export; export the run as text"}, ""},
        StyleCase{"gzip_refused", "table_style.txt", gzipped, none, 1, {}, {"a binary file (a gzip archive)"}, ""},
        StyleCase{"control_bytes_refused", "table_style.txt", controlBytes, none, 1, {}, {": a binary file, not a text"},
                  ""},
        StyleCase{"stepped_first_try", "stepped_style.txt", same, none, 1, {"--mass"},
                  {"the export states a sample mass of 0 mg, which is no mass; give it with --mass MG"}, ""},
        // Holds at either end left out, the rate that of the ramps, never of a hold.
        StyleCase{"stepped_with_mass", "stepped_style.txt", same, [](ImportOptions& o) { o.mass = "58.3"; }, 0, {},
                  {"Start temperature = 100.0 C\nEnd temperature = 160.0 C\nRate = 5.00 C/min\n",
                   "Number of points = 420\n"},
                  ""}));

// An export that lacks a mass and holds more rows than a station file: one refusal asks
// for both, and with both it imports.
TEST(ImportRows, AMissingMassAndTooManyRowsAreAskedForAtOnce)
{
    std::string text = "Sample\tlong run\nTime (s)\tTemp (C)\tdT (uV)\n";
    for (int k = 0; k < 20001; ++k) text += std::to_string(k) + ".5\t" + std::to_string(25 + k % 7) + ".25\t0.125\n";
    ImportResult r = convertExport(text, "long.txt", {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.missingOptions, (std::vector<std::string>{"--mass", "--every"}));
    EXPECT_EQ(r.message, "long.txt: the export gives no sample mass; give it with --mass MG; and from line 20003 on, "
                         "more than 20,000 rows (20,001); a station file holds at most 20,000: thin them with "
                         "--every 2 or split the export");
    ImportOptions o = r.guessed;
    EXPECT_EQ(o.every, 2);
    o.mass = "2";
    r = convertExport(text, "long.txt", o);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.rows, 10001);
}

// Rows whose time or temperature no run has: refused at their line, naming it, with the
// option that leaves a marker row at the start out; a pause shorter than the rest of the
// run is read.
struct RowCase {
    const char* name;
    int spoilt;         // the row (from 0) whose time or temperature is set
    const char* time;   // its time, or nullptr
    const char* temp;   // its temperature, or nullptr
    int exitCode;
    const char* expected;
    std::vector<std::string> missing;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ImportRowCheck : public ::testing::TestWithParam<RowCase> {};

TEST_P(ImportRowCheck, RefusesTimesAndTemperaturesNoRunHas)
{
    const RowCase& c = GetParam();
    // 240 rows 0.5 s apart from 0 s, two lines of header before them: row k on line k + 3.
    std::string text = "Sample mass: 5 mg\nTime (s)\tTemperature (C)\tHeat flow (mW)\n";
    for (int k = 0; k < 240; ++k) {
        std::string t = std::to_string(k / 2) + (k % 2 ? ".5" : ".0"), temp = std::to_string(30 + k / 10) + ".5";
        if (k >= c.spoilt && c.time && std::string_view(c.time) == "pause") t = std::to_string(k / 2 + 100) + (k % 2 ? ".5" : ".0");
        else if (k == c.spoilt && c.time) t = c.time;
        if (k == c.spoilt && c.temp) temp = c.temp;
        text += t + "\t" + temp + "\t-0.25\n";
    }
    const ImportResult r = convertExport(text, "run.txt", {});
    ASSERT_EQ(r.exitCode, c.exitCode) << r.message;
    EXPECT_NE((c.exitCode ? r.message : r.station).find(c.expected), std::string::npos) << r.message;
    EXPECT_EQ(r.missingOptions, c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ImportRowCheck,
    ::testing::Values(
        // 13.5 s as 1111…1e+1 (79 digits), between 13.0 and 14.0 s.
        RowCase{"time_spike", 27, "1111111111111111111111111111111111111111111111111111111111111111111111111111111e+1", nullptr,
                1, "run.txt:30: the time jumps from 13 to 1.1111111111111111e+79", {}},
        RowCase{"time_back", 100, "20.0", nullptr, 1, "run.txt:103: the time goes back from 49.5 to 20", {}},
        // A marker row with a time of its own before the data: --header-lines leaves it out.
        RowCase{"marker_row_first", 0, "-999", nullptr, 1,
                "run.txt:4: the time jumps from -999 to 0.5, more than 1,000 times the rows' median step of 0.5; "
                "if the row before (line 3) is no data, give --header-lines 3 to leave it out",
                {"--header-lines"}},
        RowCase{"marker_row_first_back", 0, "5000", nullptr, 1,
                "run.txt:4: the time goes back from 5000 to 0.5 (line 3 to this one); if the row before is no data, "
                "give --header-lines 3",
                {"--header-lines"}},
        // 100 s without rows (200 steps), and then on as before.
        RowCase{"pause_read", 200, "pause", nullptr, 0, "\n99.5 -0.25 49.5 49.5 0\n200.0 -0.25 50.5 50.5 0\n", {}},
        RowCase{"below_absolute_zero", 50, nullptr, "-300.0", 1,
                "run.txt:53: the sample temperature -300 \xC2\xB0" "C lies outside -273.15 to 3000 \xC2\xB0" "C",
                {"--temp-unit"}},
        RowCase{"above_any_furnace", 50, nullptr, "3000.5", 1, "run.txt:53: the sample temperature 3000.5", {"--temp-unit"}},
        RowCase{"at_the_limits", 50, nullptr, "3000.0", 0, "\n25.0 -0.25 3000.0 3000.0 0\n", {}}));

// Inputs that once crashed, hung or were misread: the import answers each with a
// refusal at the right line or reads it as it is meant.
TEST(ImportHostile, NumbersOfAnyLengthAndHugeKeywordNumbers)
{
    const std::string ta = readBytes(fixturePath("ta2920_cut.txt"));
    const std::string digits(79, '7');
    ImportResult r = convertExport(replaceAll(ta, "-21.18072\t-10.46172", "-21.18072\t" + digits + "e+1"), "x.txt", {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_NE(r.station.find(" 7.777777777777777e+79 -21.18072 -21.18072 0\n"), std::string::npos);
    // As a temperature the same number is refused at its row: no furnace reaches it.
    r = convertExport(replaceAll(ta, "188.0328\t-21.18072", "188.0328\t" + digits + "e+1"), "x.txt", {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message.rfind("x.txt:38: the sample temperature 7.777777777777777e+79 \xC2\xB0" "C lies outside "
                              "-273.15 to 3000 \xC2\xB0" "C", 0), 0u) << r.message;
    r = convertExport(replaceAll(ta, "188.0328\t-21.18072", "188.0328\t-21." + std::string(5000, '1')), "x.txt", {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_NE(r.station.find(" -21.11111111111111 "), std::string::npos);
    // A keyword "Sig" with a number beyond any int is no column name.
    r = convertExport(replaceAll(ta, "Nsig\t3\n", "Sig99999999999\tx\nNsig\t3\n"), "x.txt", {});
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST(ImportHostile, LongLinesAreRefusedAtTheirNumberAndMixedEndsRead)
{
    const std::string ta = readBytes(fixturePath("ta2920_cut.txt"));
    std::string text = replaceAll(ta, "Run\t8873\n", "Run\t" + std::string(std::size_t{3} << 20, '8') + "\n");
    ImportResult r = convertExport(text, "x.txt", {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message.rfind("x.txt:3: a line of more than 1 MiB", 0), 0u) << r.message.substr(0, 200);
    // Header lines in CR LF, rows in LF.
    const std::size_t data = ta.find("StartOfData");
    text = replaceAll(ta.substr(0, data), "\n", "\r\n") + ta.substr(data);
    r = convertExport(text, "x.txt", {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.station, convertExport(ta, "x.txt", {}).station);
}

TEST(ImportHostile, ControlCharactersInNamesAreEscaped)
{
    const std::string ta = readBytes(fixturePath("ta2920_cut.txt"));
    const std::string name = "/data/bad\x1bname\n.txt";
    ImportResult r = convertExport(taNoMass(ta), name, {});
    EXPECT_EQ(r.message.rfind("/data/bad\\x1bname\\n.txt: the export gives no sample mass", 0), 0u) << r.message;
    r = convertExport(ta, name, {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    const auto l = lines(r.station);
    EXPECT_EQ(l[1].rfind("Imported from bad\\x1bname\\n.txt by calorvex import", 0), 0u) << l[1];
    EXPECT_EQ(l[2], "Eicosane (from bad\\x1bname\\n.txt)");
    EXPECT_EQ(l[3].rfind("Start temperature = ", 0), 0u);
}

// The four rows of time -1 (two at the start, one at the turn, one at the end) are
// dropped and nothing else is: the rows around the turn follow each other.
TEST(ImportRows, DropsTheTimeSentinelRowsAtStartTurnAndEnd)
{
    const ImportResult r = convertExport(readBytes(fixturePath("ta2920_cut.txt")), "ta2920_cut.txt", {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.sentinels, 4);
    EXPECT_EQ(r.rows, 28);
    const auto l = lines(r.station);
    for (std::size_t i = 10; i < l.size(); ++i) EXPECT_NE(l[i].rfind("-60", 0), 0u) << l[i];
    // Row 16 is the last of the heating, row 17 the first of the cooling, three minutes
    // later (277.9862 and 280.9961 min in the export).
    EXPECT_EQ(l[10 + 15], "16679.1720 -10.62798 69.22051 69.22051 0");
    EXPECT_EQ(l[10 + 16], "16859.7660 -10.30043 69.64201 69.64201 0");
    EXPECT_EQ(l.back(), "22259.1600 -10.24684 -20.73705 -20.73705 0");
}

// The station file is what the load window lists and the measurement reader takes: the
// first line, the identification, the mass and the count as the reader cuts them.
TEST(ImportHeader, IsReadByTheMeasurementReaderAndPreviewed)
{
    ScratchDir dir;
    ImportOptions o;
    o.signalUnit = SignalUnit::MilliWatt;
    const ImportResult r = importExport(fixturePath("setaram_cut.txt"), dir.path.string(), false, o);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    const std::string path = dir.file("setaram_cut.dat");
    resetState();
    EXPECT_TRUE(DSCFILE(path, FileKinds{true, false}));
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    ASSERT_EQ(READDATA(ev, path, mass, ident, info, rows), ReadResult::Read);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(mass, 34.04);
    EXPECT_EQ(ident, "Duran - MAC250-MS20 34.04mg (from setaram_cut.txt)");
    // Start and end are those of the steady ramp of the reference (furnace) temperature.
    EXPECT_EQ(info.rfind("From 50.1 to 50.0C", 0), 0u) << info;
    EXPECT_EQ(ev.T1[2], 0.3);
    EXPECT_EQ(ev.A1[1], -11.195387);
    EXPECT_EQ(ev.TEMP1[1], 53.444034);
    EXPECT_EQ(ev.TEMP2[1], 50.06274);
    const auto memo = memoLines(path);
    EXPECT_EQ(memo[0], ident);
    EXPECT_EQ(memo[5], "Sample mass = 34.04 mg");
    EXPECT_EQ(memo[6], "Number of points = 20");
}

TEST(ImportWrite, MakesTheFolderNamedAndNoParent)
{
    ScratchDir dir;
    const std::filesystem::path made = dir.path / "new";
    const ImportResult r = importExport(fixturePath("ta2920_cut.txt"), made.string(), false, {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(folderEntries(made), std::vector<std::string>{"ta2920_cut.dat"});
    EXPECT_EQ(readBytes((made / "ta2920_cut.dat").string()), r.station);
}

TEST(ImportWrite, NamesTheFileAfterTheExportAndNeverReplacesWithoutForce)
{
    ScratchDir dir;
    EXPECT_EQ(stationFileName("/x/eicosane_ta2920.txt"), "eicosane_ta2920.dat");
    EXPECT_EQ(stationFileName("run7"), "run7.dat");
    const std::string target = dir.write("ta2920_cut.dat", "kept\n");
    ImportResult r = importExport(fixturePath("ta2920_cut.txt"), dir.path.string(), false, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("exists; give --force"), std::string::npos) << r.message;
    EXPECT_EQ(readBytes(target), "kept\n");
    EXPECT_EQ(folderEntries(dir.path), std::vector<std::string>{"ta2920_cut.dat"});

    r = importExport(fixturePath("ta2920_cut.txt"), dir.path.string(), true, {});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(readBytes(target), r.station);
    EXPECT_EQ(folderEntries(dir.path), std::vector<std::string>{"ta2920_cut.dat"});
    EXPECT_NE(r.message.find("28 rows, 4 rows with time -1 dropped"), std::string::npos) << r.message;
}

TEST(ImportWrite, RefusalsLeaveNoFileBehind)
{
    ScratchDir dir;
    const std::string bad = dir.write("grouped.csv", readBytes(fixturePath("spreadsheet_cut.csv")));
    ImportOptions o;
    o.mass = "34.04";
    const std::string out = (dir.path / "out").string();
    std::filesystem::create_directory(out);
    ImportResult r = importExport(bad, out, false, o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(folderEntries(out).empty());

    r = importExport(dir.file("missing.txt"), out, false, o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("missing.txt: cannot read"), std::string::npos) << r.message;

    // A folder inside one that does not exist: only the last folder of -o is ever made,
    // so nothing is made at all. A refused export makes no folder either.
    r = importExport(fixturePath("ta2920_cut.txt"), (dir.path / "nowhere" / "deeper").string(), false, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("cannot make the folder: No such file or directory"), std::string::npos) << r.message;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));
    r = importExport(bad, (dir.path / "nowhere").string(), false, o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));

    // The export itself is never the target, even with --force.
    const std::string dat = dir.write("run.dat", readBytes(fixturePath("ta2920_cut.txt")));
    r = importExport(dat, dir.path.string(), true, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readBytes(dat), readBytes(fixturePath("ta2920_cut.txt")));
}

// An export of more rows than a station file holds: refused at the first row too many,
// with the thinning that would fit; with it the rows fit.
TEST(ImportRows, MoreThanTheCapacityAsksForThinning)
{
    std::string text = "Sample\tlong run\nSize\t1.5\tmg\nTime (s)\tTemp (C)\tdT (uV)\n";
    for (int k = 0; k < 20001; ++k) text += std::to_string(k) + ".5\t" + std::to_string(25 + k % 7) + ".25\t0.125\n";
    ImportResult r = convertExport(text, "long.txt", {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("long.txt:20004: more than 20,000 rows (20,001)"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("--every 2 or split the export"), std::string::npos) << r.message;
    ImportOptions o;
    o.every = 2;
    r = convertExport(text, "long.txt", o);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.rows, 10001);
    EXPECT_NE(r.station.find("\n20000.5 0.125 26.25 26.25 0\n"), std::string::npos);
}

// Under a locale whose decimal separator is a comma the station file is the same, byte
// for byte: numbers are read with std::from_chars and written with std::to_chars.
TEST(ImportLocale, CommaLocaleChangesNothing)
{
    const std::string bytes = readBytes(fixturePath("ta2920_cut.txt"));
    const ImportResult plain = convertExport(bytes, "ta2920_cut.txt", {});
    ASSERT_EQ(plain.exitCode, 0);
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                             "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            comma = name;
            break;
        }
    }
    if (!comma) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is generated on this machine";
    }
    std::locale::global(std::locale(comma));
    // The locale is in force: a reader built on strtod would stop at the point.
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.0);
    const ImportResult local = convertExport(bytes, "ta2920_cut.txt", {});
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(local.exitCode, 0) << local.message;
    EXPECT_EQ(local.station, plain.station);
}

}  // namespace
