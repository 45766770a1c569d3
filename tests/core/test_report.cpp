// The report of saved evaluations: one row per result from what the file holds, the mark
// rows from the mark table even where Text Out moved the captions, damaged files in rows
// of their own, and CSV by RFC 4180 (read back here by a small parser) and JSON.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "files/report.h"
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

// RFC 4180 records: fields separated by commas, records by CR LF, quoted fields may hold
// commas, line breaks and doubled quotes.
std::vector<std::vector<std::string>> parseCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty() && !wasQuoted) << "a quote inside an unquoted field";
            quoted = wasQuoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            wasQuoted = false;
            ++i;
        } else {
            EXPECT_NE(c, '\n') << "a bare line feed outside quotes";
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record ends without CR LF";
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

}  // namespace
