// The report of saved evaluations: one row per result from what the file holds, the mark
// rows from the mark table even where Text Out moved the captions, damaged files in rows
// of their own, and CSV by RFC 4180 (read back here by a small parser) and JSON.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/report.h"
#include "core/model/state.h"
#include "fuzz/reportchecks.h"
#include "testutil.h"

namespace {

std::string reportFixture(const std::string& name) { return std::string(FIXTURES_DIR) + "/report/" + name; }

std::string readFileForTest(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// RFC 4180 records, read by the parser the fuzz target uses: fields separated by commas,
// records by CR LF, quoted fields may hold commas, line breaks and doubled quotes.
reportchecks::Records parseCsv(const std::string& text)
{
    reportchecks::Records records;
    const char* error = reportchecks::parseCsv(text, records);
    EXPECT_EQ(error, nullptr) << error;
    return records;
}

std::vector<std::string> marks(const ReportRow& r)
{
    std::vector<std::string> out;
    for (const auto m : r.marks) out.push_back(std::to_string(m));
    return out;
}

struct Expected {
    const char* kind;
    std::vector<std::string> marks;
    std::vector<std::string> values;  // each caption's value
    std::vector<std::string> units;
    std::vector<bool> placed;
};

// Text Out moved every caption away from the row it was made at (the captions stand at
// rows 11, 10, 2, 5, 8, 5, 12, 7); the mark rows still come from the mark table.
TEST(Report, TakesTheMarkRowsFromTheMarkTableAfterTextOut)
{
    const auto rows = reportSavedFile(reportFixture("textout_moved.da$"));
    const std::vector<Expected> expected = {
        {"area", {"3", "9"}, {"152.20", "157.60", "-2.85", "30.00"}, {"\xC2\xB0" "C", "\xC2\xB0" "C", "\xC2\xB0" "Cs/mg", "s"},
         {true, true, true, false}},
        {"onset", {"4", "6"}, {"154.05", "324.80"}, {"\xC2\xB0" "C", "s"}, {true, false}},
        {"peak temperature", {"7"}, {"156.30", "335.00"}, {"\xC2\xB0" "C", "s"}, {true, true}},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const ReportRow& r = rows[i];
        EXPECT_EQ(r.status, "ok");
        EXPECT_EQ(r.identification, "Indium \"B\", 5.21 mg");
        EXPECT_EQ(r.result, static_cast<int>(i) + 1);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(marks(r), expected[i].marks);
        ASSERT_EQ(r.captions.size(), expected[i].values.size());
        for (std::size_t k = 0; k < r.captions.size(); ++k) {
            EXPECT_EQ(r.captions[k].value, expected[i].values[k]);
            EXPECT_EQ(r.captions[k].unit, expected[i].units[k]);
            EXPECT_EQ(r.captions[k].placed, expected[i].placed[k]);
        }
    }
    EXPECT_EQ(rows[0].captions[2].name, "area");
    EXPECT_EQ(rows[0].captions[2].text, "-2.85\xC2\xB0" "Cs/mg");
    EXPECT_EQ(rows[1].captions[0].name, "onset temperature");
}

struct DamagedCase {
    const char* file;
    const char* status;
    const char* problem;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.file; }

class ReportDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(ReportDamaged, GetsARowOfItsOwn)
{
    const DamagedCase& c = GetParam();
    const std::string path = std::string(FIXTURES_DIR) + "/" + c.file;
    const auto rows = reportSavedFile(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].file, path);
    EXPECT_EQ(rows[0].status, c.status);
    EXPECT_EQ(rows[0].problem, c.problem);
    EXPECT_EQ(rows[0].result, 0);
    EXPECT_TRUE(rows[0].kind.empty());
    EXPECT_TRUE(rows[0].captions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReportDamaged,
    ::testing::Values(DamagedCase{"report/damaged_value.da$", "damaged", "line 13: not a number"},
                      DamagedCase{"report/damaged_truncated.da$", "damaged", "line 72: the file ends early"},
                      DamagedCase{"report/damaged_count.da$", "damaged", "line 23: a count or row out of range"},
                      DamagedCase{"measfile/basic.dat", "damaged",
                                  "line 1: not \"DTA measure, Saved\": no saved evaluation"},
                      DamagedCase{"report/missing.da$", "unreadable",
                                  "cannot be read: No such file or directory"}));

TEST(Report, CaptionsWrittenUnderACommaLocaleGivePointNumbers)
{
    const auto rows = reportSavedFile(reportFixture("comma_captions.da$"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, "peak temperature");
    ASSERT_EQ(rows[0].captions.size(), 2u);
    EXPECT_EQ(rows[0].captions[0].text, "231,93 [\xC2\xB0" "C]");
    EXPECT_EQ(rows[0].captions[0].value, "231.93");
    EXPECT_EQ(rows[0].captions[1].value, "310.00");
    EXPECT_EQ(rows[0].captions[1].unit, "s");
}

// A folder stands for its saved evaluations in name order; a damaged one does not stop
// the others; the measurement files in it are no saved evaluations and are passed over.
TEST(Report, FolderGivesEverySavedEvaluationInNameOrder)
{
    const auto rows = reportPaths({std::string(FIXTURES_DIR) + "/report"});
    std::vector<std::string> seen;
    for (const auto& r : rows)
        seen.push_back(r.file.substr(r.file.rfind('/') + 1) + ":" + r.status + ":" + r.kind);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "comma_captions.da$:ok:peak temperature", "damaged_count.da$:damaged:",
                        "damaged_truncated.da$:damaged:", "damaged_value.da$:damaged:",
                        "no_results.da$:ok:none", "textout_moved.da$:ok:area",
                        "textout_moved.da$:ok:onset", "textout_moved.da$:ok:peak temperature"}));

    // Of the measurement fixtures only saved.da$ starts as a saved evaluation (and then ends).
    const auto measurements = reportPaths({std::string(FIXTURES_DIR) + "/measfile"});
    ASSERT_EQ(measurements.size(), 1u);
    EXPECT_EQ(measurements[0].file.substr(measurements[0].file.rfind('/') + 1), "saved.da$");
    EXPECT_EQ(measurements[0].problem, "line 8: the file ends early");
}

TEST(Report, CsvQuotesByRfc4180AndReadsBack)
{
    const auto rows = reportPaths({reportFixture("textout_moved.da$"), reportFixture("comma_captions.da$"),
                                   reportFixture("damaged_value.da$")});
    const std::string csv = reportCsv(rows);
    const auto records = parseCsv(csv);
    ASSERT_EQ(records.size(), 1 + rows.size());
    for (const auto& rec : records) EXPECT_EQ(rec.size(), 29u);
    EXPECT_EQ(records[0][0], "file");
    EXPECT_EQ(records[0][7], "mark_row_1");
    EXPECT_EQ(records[0][11], "caption_1_value");
    // The identification with a quote and a comma comes back as it was.
    EXPECT_EQ(records[1][3], "Indium \"B\", 5.21 mg");
    EXPECT_NE(csv.find("\"Indium \"\"B\"\", 5.21 mg\""), std::string::npos);
    EXPECT_EQ(records[1][6], "area");
    EXPECT_EQ(records[1][7], "3");
    EXPECT_EQ(records[1][8], "9");
    EXPECT_EQ(records[1][9], "from");
    EXPECT_EQ(records[1][11], "152.20");
    EXPECT_EQ(records[1][13], "yes");
    EXPECT_EQ(records[3][8], "");  // a peak temperature has one mark
    EXPECT_EQ(records[3][19], "");  // and two captions
    EXPECT_EQ(records[4][10], "231,93 [\xC2\xB0" "C]");
    EXPECT_EQ(records[4][11], "231.93");
    EXPECT_EQ(records[5][1], "damaged");
    EXPECT_EQ(records[5][2], "line 13: not a number");
}

TEST(Report, JsonHoldsTheSameRows)
{
    const auto rows = reportPaths({reportFixture("textout_moved.da$"), reportFixture("damaged_value.da$")});
    const std::string json = reportJson(rows);
    EXPECT_EQ(json.rfind("[\n  {\"file\": ", 0), 0u) << json;
    EXPECT_NE(json.find("\"identification\": \"Indium \\\"B\\\", 5.21 mg\""), std::string::npos);
    EXPECT_NE(json.find("\"kind\": \"area\", \"marks\": [3, 9], \"captions\": [{\"name\": \"from\", "
                        "\"text\": \"152.20 [\xC2\xB0" "C]\", \"value\": 152.20, \"unit\": \"\xC2\xB0" "C\", "
                        "\"placed\": true}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"status\": \"damaged\", \"problem\": \"line 13: not a number\""), std::string::npos);
    EXPECT_NE(json.find("\"result\": null, \"kind\": null, \"marks\": [], \"captions\": []}\n]\n"),
              std::string::npos)
        << json;
    EXPECT_EQ(reportJson({}), "[]\n");
}

// Texts that are no UTF-8 (a saved file of another code page) still give valid JSON.
TEST(Report, JsonReplacesBytesThatAreNoUtf8)
{
    ScratchDir dir;
    std::string text = readFileForTest(reportFixture("no_results.da$"));
    text.replace(text.find("Zinc"), 4, "Zn \xF8 \x01");
    const std::string path = dir.write("latin.da$", text);
    const std::string json = reportJson(reportSavedFile(path));
    EXPECT_NE(json.find("\"identification\": \"Zn \\ufffd \\u0001, baseline only\""), std::string::npos) << json;
}

// A name that is no UTF-8 keeps its bytes in "file_bytes" (base64) beside "file"; a UTF-8
// name has null there. Overlong forms and surrogates count as no UTF-8, so the JSON stays
// readable by a strict decoder.
TEST(Report, JsonKeepsTheBytesOfANameThatIsNoUtf8)
{
    struct Case {
        std::string name, file, bytes;
    };
    const std::vector<Case> cases = {
        {"caf\xc3\xa9.da$", "\"caf\xc3\xa9.da$\"", "null"},
        {"caf\xe9.da$", "\"caf\\ufffd.da$\"", "\"Y2Fm6S5kYSQ=\""},
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\"", "\"7aCA\""},  // a surrogate
        {"\xc0\xaf", "\"\\ufffd\\ufffd\"", "\"wK8=\""},                // an overlong "/"
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"", "\"9JCAgA==\""},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        ReportRow row;
        row.file = c.name;
        row.status = "ok";
        const std::string json = reportJson({row});
        EXPECT_NE(json.find("{\"file\": " + c.file + ", \"file_bytes\": " + c.bytes + ", \"status\""),
                  std::string::npos)
            << json;
        EXPECT_TRUE(reportchecks::wellFormedJson(json)) << json;
    }
}

struct GuardCase {
    const char* text;
    const char* csv;  // the field as the guarded CSV writes it
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.text; }

class ReportCsvGuard : public ::testing::TestWithParam<GuardCase> {};

// Every text field from a file goes through the guard; --raw writes it as it is.
TEST_P(ReportCsvGuard, QuotesFormulasButNotNumbersWithUnits)
{
    const GuardCase& c = GetParam();
    ReportRow row;
    row.file = row.identification = row.info = c.text;
    row.status = "ok";
    row.result = 1;
    row.kind = "peak temperature";
    row.marks = {-5};
    row.captions.push_back({c.text, c.text, "-1.5", c.text, true});
    row.captions.push_back({"peak time", "12.00 s", "12.00", "s", false});
    reportchecks::Records guarded, raw;
    ASSERT_EQ(reportchecks::parseCsv(reportCsv({row}), guarded), nullptr);
    ASSERT_EQ(reportchecks::parseCsv(reportCsv({row}, true), raw), nullptr);
    for (const int field : {0, 3, 4, 9, 10, 12}) {
        EXPECT_EQ(guarded[1][field], c.csv) << field;
        EXPECT_EQ(raw[1][field], c.text) << field;
    }
    // Numeric fields are never touched: the mark row and the caption's value.
    EXPECT_EQ(guarded[1][7], "-5");
    EXPECT_EQ(guarded[1][11], "-1.5");
    const std::string csv = reportCsv({row});
    EXPECT_EQ(reportchecks::rows({row}), nullptr) << csv;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportCsvGuard,
    ::testing::Values(GuardCase{"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
                      GuardCase{"+1+1", "'+1+1"}, GuardCase{"-1+cmd|' /C calc'!A0", "'-1+cmd|' /C calc'!A0"},
                      GuardCase{"@SUM(A1:A9)", "'@SUM(A1:A9)"}, GuardCase{"\tTab", "'\tTab"},
                      GuardCase{"\r=1", "'\r=1"}, GuardCase{"-", "'-"}, GuardCase{"-1 A1", "'-1 A1"},
                      GuardCase{"-2*3", "'-2*3"},
                      // Numbers, possibly with their unit, stay as they are.
                      GuardCase{"-283.48\xC2\xB0" "Cs/mg", "-283.48\xC2\xB0" "Cs/mg"},
                      GuardCase{"-2,85\xC2\xB0" "Cs/mg", "-2,85\xC2\xB0" "Cs/mg"},
                      GuardCase{"+5", "+5"}, GuardCase{"-1.5E+003 [\xC2\xB0" "C]", "-1.5E+003 [\xC2\xB0" "C]"},
                      GuardCase{"-12.00 s", "-12.00 s"}, GuardCase{"-3 %", "-3 %"},
                      // Texts that begin otherwise are no formula.
                      GuardCase{"Indium 5.21 mg", "Indium 5.21 mg"}, GuardCase{" =1", " =1"},
                      GuardCase{"", ""}));

// A FIFO would block the read until a writer comes: it is refused before it is opened.
TEST(Report, RefusesAFifoWithoutWaiting)
{
    ScratchDir dir;
    const std::string fifo = dir.file("pipe.da$");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto rows = reportPaths({fifo, "/dev/null"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].status, "unreadable");
    EXPECT_EQ(rows[0].problem, "is a FIFO, not a regular file");
    EXPECT_EQ(rows[1].problem, "is a device, not a regular file");
    // In a folder, only regular files are looked at.
    EXPECT_EQ(reportPaths({dir.path.string()}).size(), 0u);
}

}  // namespace
