// The import of the whole real exports under ../shared (skipped where it is absent): the
// two originals give the rows of the station files made from them, the spreadsheet export
// is refused, and the instruments' exports import at the first try or with what their first
// refusal names.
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

// The real exports, whole: the two originals give the rows of the station files made
// from them, equal within the digits those files print; the spreadsheet export is refused.
struct RealExport {
    const char* exportFile;
    const char* stationFile;
    int32_t rows;
    int32_t sentinels;
    SignalUnit signalUnit;  // as the command line gives it where the export names none
    const char* header;     // lines 4 to 6: the steady ramp's ends and rate
};

void PrintTo(const RealExport& c, std::ostream* os) { *os << c.exportFile; }

class RealExports : public ::testing::TestWithParam<RealExport> {};

// |a - b| within half a unit of the last digit that `printed` shows.
bool equalWithinPrinted(const std::string& mine, const std::string& printed)
{
    const std::size_t dot = printed.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(printed.size() - dot - 1);
    return std::fabs(std::stod(mine) - std::stod(printed)) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
}

TEST_P(RealExports, GiveTheRowsOfTheStationFilesMadeFromThem)
{
    const RealExport& c = GetParam();
    const std::string exportPath = std::string(REALDATA_DIR) + "/exports/" + c.exportFile;
    const std::string stationPath = std::string(REALDATA_DIR) + "/" + c.stationFile;
    if (!std::filesystem::exists(exportPath)) GTEST_SKIP() << "no real data at " << exportPath;
    ScratchDir dir;
    ImportOptions o;
    o.signalUnit = c.signalUnit;
    const ImportResult r = importExport(exportPath, dir.path.string(), false, o);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_EQ(r.sentinels, c.sentinels);
    const auto mine = lines(readBytes(dir.file(stationFileName(exportPath))));
    const auto theirs = lines(readBytes(stationPath));
    ASSERT_EQ(mine.size(), theirs.size());
    EXPECT_EQ(mine[8], theirs[8]) << "the count line";
    EXPECT_EQ(mine[3] + "\n" + mine[4] + "\n" + mine[5] + "\n", c.header);
    int differences = 0;
    for (std::size_t i = 10; i < mine.size(); ++i) {
        std::istringstream a(mine[i]), b(theirs[i]);
        std::string x, y;
        while (b >> y) {
            ASSERT_TRUE(a >> x) << "line " << i + 1;
            if (!equalWithinPrinted(x, y) && ++differences < 5)
                ADD_FAILURE() << "line " << i + 1 << ": " << mine[i] << " | " << theirs[i];
        }
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, RealExports,
                         ::testing::Values(// Eicosane, heated from -21 to 70 C and cooled at 1 K/min: the heating comes first
// and covers as much as the cooling; the stall of the sample (the only temperature) in
// the melt is a hold inside it. Steel, 20 K/min from an isothermal start at 50 C to 850 C,
// held and cooled: the mean rate from the first row would be 15.91.
RealExport{"eicosane_ta2920.txt", "eicosane.dat", 19000, 4, SignalUnit::Automatic,
                                                      "Start temperature = -21.2 C\nEnd temperature = 69.6 C\nRate = 1.01 C/min\n"},
                                           RealExport{"steel_setaram.txt", "steel.dat", 13002, 0, SignalUnit::MilliWatt,
                                                      "Start temperature = 50.0 C\nEnd temperature = 849.2 C\nRate = 19.98 C/min\n"}));

TEST(RealExports, SpreadsheetExportIsRefusedAtItsFirstRow)
{
    const std::string path = std::string(REALDATA_DIR) + "/exports/steel_setaram_spreadsheet.csv";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no real data at " << path;
    ScratchDir dir;
    const ImportResult r = importExport(path, dir.path.string(), false, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("steel_setaram_spreadsheet.csv:2: column 2"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("\"50.026.184\" has digit grouping"), std::string::npos) << r.message;
    EXPECT_TRUE(folderEntries(dir.path).empty());
}

// The twelve exports of ../shared/realdata/instruments, as a new user tries them: each
// imports at the first try, or its first refusal names every option it needs and a second
// call with them imports, or it is refused as no run (a curve of values alone, the
// instrument's binary file). The station file's columns are the export's own after the
// conversion of units, to the digits the station file prints, and its header holds the
// run's identification, mass, Start, End and rate.
struct RealInstrument {
    const char* file;
    int firstExit;
    std::vector<std::string> firstMissing;
    const char* firstText;  // in the first message, or the note of the first import
    const char* mass;       // given in the second call ("" none)
    int every;              // given in the second call
    int32_t rows;
    const char* header;     // lines 3 to 8 without the measuring time
    char delimiter;         // the export's, ' ' for blanks
    std::array<int, 4> column;  // time, sample, reference, signal in the export (from 0)
    double timeFactor, signalFactor;
};

void PrintTo(const RealInstrument& c, std::ostream* os) { *os << c.file; }

class RealInstruments : public ::testing::TestWithParam<RealInstrument> {};

// The data rows of an export as numbers, in its own units: lines whose used fields are
// all numbers. UTF-16 exports hold ASCII digits, whose every other byte is read.
std::vector<std::vector<double>> exportRows(std::string bytes, char delimiter, const std::array<int, 4>& column)
{
    if (bytes.rfind("\xFF\xFE", 0) == 0) bytes = utf16ToAscii(bytes);
    std::vector<std::vector<double>> rows;
    const int needed = *std::max_element(column.begin(), column.end()) + 1;
    for (std::string l : lines(replaceAll(bytes, "\r", ""))) {
        std::vector<std::string> fields;
        if (delimiter == ' ') {
            std::istringstream in(l);
            for (std::string f; in >> f;) fields.push_back(f);
        } else {
            std::istringstream in(l);
            for (std::string f; std::getline(in, f, delimiter);) fields.push_back(f);
        }
        if (static_cast<int>(fields.size()) < needed) continue;
        std::vector<double> row;
        for (const int c : column) {
            char* end = nullptr;
            const double v = std::strtod(fields[c].c_str(), &end);
            if (end == fields[c].c_str() || std::string_view(end).find_first_not_of(' ') != std::string_view::npos) break;
            row.push_back(v);
        }
        if (row.size() == column.size()) rows.push_back(row);
    }
    return rows;
}

TEST_P(RealInstruments, ImportAtTheFirstTryOrWithWhatTheFirstRefusalNames)
{
    const RealInstrument& c = GetParam();
    const std::string path = std::string(REALDATA_DIR) + "/instruments/" + c.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no real data at " << path;
    ScratchDir dir;
    const ImportResult first = importExport(path, dir.path.string(), false, {});
    ASSERT_EQ(first.exitCode, c.firstExit) << first.message;
    EXPECT_EQ(first.missingOptions, c.firstMissing) << first.message;
    EXPECT_NE((first.message + first.note).find(c.firstText), std::string::npos) << first.message;
    if (c.rows == 0) {
        EXPECT_TRUE(folderEntries(dir.path).empty());
        return;
    }
    ImportResult r = first;
    if (first.exitCode != 0) {
        EXPECT_TRUE(folderEntries(dir.path).empty());
        ImportOptions o = first.guessed;
        o.mass = c.mass[0] ? c.mass : o.mass;
        o.every = c.every;
        r = importExport(path, dir.path.string(), false, o);
        ASSERT_EQ(r.exitCode, 0) << r.message;
    }
    EXPECT_EQ(r.rows, c.rows);
    const auto mine = lines(readBytes(dir.file(stationFileName(path))));
    ASSERT_EQ(mine.size(), 10u + static_cast<std::size_t>(c.rows));
    EXPECT_EQ(mine[2] + "\n" + mine[3] + "\n" + mine[4] + "\n" + mine[5] + "\n" + mine[7] + "\n", c.header);

    const auto theirs = exportRows(readBytes(path), c.delimiter, c.column);
    ASSERT_GE(theirs.size(), static_cast<std::size_t>((c.rows - 1) * c.every + 1));
    int differences = 0;
    for (int k = 0; k < c.rows; ++k) {
        std::istringstream in(mine[10 + static_cast<std::size_t>(k)]);
        std::array<std::string, 4> f;  // time, signal, sample, reference as the station file orders them
        in >> f[0] >> f[1] >> f[2] >> f[3];
        const auto& row = theirs[static_cast<std::size_t>(k * c.every)];
        const std::array<std::pair<std::string, double>, 4> pairs = {
            std::pair{f[0], row[0] * c.timeFactor}, std::pair{f[1], row[3] * c.signalFactor},
            std::pair{f[2], row[1]}, std::pair{f[3], row[2]}};
        for (const auto& [text, want] : pairs)
            if (!(std::fabs(std::stod(text) - want) <= 0.5 * std::pow(10.0, -(text.size() - std::min(text.size(), text.find('.') + 1))) + 1e-12 * std::fabs(want)) &&
                ++differences < 5)
                ADD_FAILURE() << "row " << k + 1 << ": " << text << " where the export gives " << want;
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealInstruments,
    ::testing::Values(
        // The table exports give no mass (6.5 mg is the indium sample's, from its other export);
        // W/g times the mass is mW. The trailer names the run.
        RealInstrument{"pchem_indium_mettler.txt", 1, {"--mass"}, "gives no sample mass", "6.5", 1, 901,
                       "indium (from pchem_indium_mettler.txt)\nStart temperature = 50.0 C\nEnd temperature = 190.0 C\n"
                       "Rate = 20.00 C/min\nSample mass = 6.5 mg\n",
                       ' ', {1, 3, 4, 2}, 1, 6.5},
        RealInstrument{"pchem_para1_mettler.txt", 1, {"--mass"}, "gives no sample mass", "6.5", 1, 421,
                       "acetaminophen - 1st heating (from pchem_para1_mettler.txt)\nStart temperature = 50.0 C\n"
                       "End temperature = 190.0 C\nRate = 20.00 C/min\nSample mass = 6.5 mg\n",
                       ' ', {1, 3, 4, 2}, 1, 6.5},
        RealInstrument{"pchem_dsc2_para1_mettler.txt", 1, {"--mass"}, "gives no sample mass", "6.5", 1, 421,
                       "acetaminophen - 1st heating (from pchem_dsc2_para1_mettler.txt)\nStart temperature = 50.0 C\n"
                       "End temperature = 190.0 C\nRate = 20.00 C/min\nSample mass = 6.5 mg\n",
                       ' ', {1, 3, 4, 2}, 1, 6.5},
        RealInstrument{"pchem_Indium_curvevalues.txt", 1, {}, "no time or temperature", "", 1, 0, "", ' ', {}, 1, 1},
        // The power in µW becomes mW; the scan line names no sample.
        RealInstrument{"pydsc_decanoic_acid_run4_nanodsc.txt", 1, {"--mass"}, "gives no sample mass", "1", 1, 10788,
                       "pydsc_decanoic_acid_run4_nanodsc.txt\nStart temperature = 10.0 C\nEnd temperature = 100.0 C\n"
                       "Rate = 0.50 C/min\nSample mass = 1 mg\n",
                       '\t', {2, 0, 0, 1}, 1, 1e-3},
        RealInstrument{"pydsc_Rlm45aCDY2Z1_h1_nanodsc.txt", 1, {"--mass"}, "gives no sample mass", "1", 1, 5101,
                       "pydsc_Rlm45aCDY2Z1_h1_nanodsc.txt\nStart temperature = 10.0 C\nEnd temperature = 95.0 C\n"
                       "Rate = 1.00 C/min\nSample mass = 1 mg\n",
                       '\t', {2, 0, 0, 1}, 1, 1e-3},
        // A short cooling before the heating at 0.5 K/min: the heating is the programme.
        RealInstrument{"pydsc_P85_4_setaram_microdsc.txt", 1, {"--mass"}, "gives no sample mass", "530.6", 1, 4801,
                       "P85 (from pydsc_P85_4_setaram_microdsc.txt)\nStart temperature = 5.1 C\nEnd temperature = 64.5 C\n"
                       "Rate = 0.51 C/min\nSample mass = 530.6 mg\n",
                       '\t', {1, 0, 0, 2}, 1, 1},
        // 22,801 rows: thinned; the sapphire run's 0 mg asked for in the same refusal. The
        // furnace heats its four ramps at 5.03 to 5.00 K/min (5.01 their median), holds left out.
        RealInstrument{"pky_cp_sample_setaram.txt", 1, {"--every"}, "more than 20,000 rows (22,801)", "", 2, 11401,
                       "Rocio - AlM1 Etapas 5x 58.30mg (from pky_cp_sample_setaram.txt)\nStart temperature = 100.0 C\n"
                       "End temperature = 499.9 C\nRate = 5.01 C/min\nSample mass = 58.3 mg\n",
                       ';', {1, 3, 2, 5}, 1, 1},
        RealInstrument{"pky_cp_sapphire_setaram.txt", 1, {"--mass", "--every"}, "a sample mass of 0 mg, which is no mass",
                       "30", 2, 11401,
                       "Rocio - AlM1 Etapas 5x Referencia (from pky_cp_sapphire_setaram.txt)\nStart temperature = 100.0 C\n"
                       "End temperature = 499.9 C\nRate = 5.00 C/min\nSample mass = 30 mg\n",
                       ';', {1, 3, 2, 5}, 1, 1},
        // Time in min, DSC in mW/mg times the header's mass; the range states 10.0 K/min.
        RealInstrument{"fsri_DF_FILED_DES_netzsch_sta.csv", 0, {}, "\"Mass(subtr.2)/%\" (TG, in %) left out", "", 1, 6733,
                       "DF_FILED (from fsri_DF_FILED_DES_netzsch_sta.csv)\nStart temperature = 26.7 C\n"
                       "End temperature = 699.9 C\nRate = 10.00 C/min\nSample mass = 4.05 mg\n",
                       ',', {1, 0, 0, 2}, 60, 4.05},
        // Ramps of 20, 10, 5 and 40 K/min between holds: from the end of the first hold.
        RealInstrument{"fsri_DF_FILED_VAL_netzsch_sta.csv", 0, {}, "\"Mass(subtr.)/%\" (TG, in %) left out", "", 1, 1094,
                       "DF_FILED (from fsri_DF_FILED_VAL_netzsch_sta.csv)\nStart temperature = 26.4 C\n"
                       "End temperature = 705.0 C\nRate = 10.50 C/min\nSample mass = 3.99 mg\n",
                       ',', {1, 0, 0, 3}, 60, 3.99},
        RealInstrument{"fsri_Ford_carpet_netzsch.ngb-ss3", 1, {}, "a binary file (a zip archive), not a text export", "", 1,
                       0, "", ' ', {}, 1, 1}));

// Indium from the table export evaluated as the source did: a straight baseline and the
// area over 300 to 360 s give its -28.24 J/g within 1.5 % (its baseline differs a little
// from ours), and the onset from markers at 319 and 324 s lies within 0.3 C of indium's
// 156.60 C on the sample temperature.
TEST(RealInstruments, IndiumGivesTheSourcesAreaAndTheOnsetOfIndium)
{
    const std::string path = std::string(REALDATA_DIR) + "/instruments/pchem_indium_mettler.txt";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no real data at " << path;
    ScratchDir dir;
    ImportOptions o;
    o.mass = "6.5";
    ASSERT_EQ(importExport(path, dir.path.string(), false, o).exitCode, 0);
    resetState();
    ASSERT_EQ(READDATA(ev, dir.file("pchem_indium_mettler.dat"), ev.MASS1, ev.IDENT11, ev.IDENT21, ev.DATANUM1),
              ReadResult::Read);
    ASSERT_EQ(ev.DATANUM1, 901);
    ev.A2 = ev.A1;
    auto rowAt = [](double t) { return static_cast<int32_t>(std::lround(t)) + 1; };  // rows 1 s apart from 0 s
    ev.INDEX1 = rowAt(300);
    ev.INDEX2 = rowAt(360);
    ASSERT_TRUE(straightBaseline(ev));
    subtractBaseline(ev);
    ev.step = WorkflowStep::resultStep(ResultStep::Area, WorkflowStep::Point::Second);
    const EvalOutcome area = areaResult(ev);
    ASSERT_EQ(area.status, EvalOutcome::Status::Stored);
    EXPECT_NEAR(area.value, -28.24, 0.015 * 28.24);
    RecordProperty("area_J_per_g", std::to_string(area.value));
    ev.INDEX1 = rowAt(319);
    ev.INDEX2 = rowAt(324);
    ev.step = WorkflowStep::resultStep(ResultStep::Onset, WorkflowStep::Point::Second);
    const EvalOutcome onset = onsetResult(ev);
    ASSERT_EQ(onset.status, EvalOutcome::Status::Stored);
    EXPECT_NEAR(onset.value, 156.60, 0.3);
    RecordProperty("onset_C", std::to_string(onset.value));
}

}  // namespace
