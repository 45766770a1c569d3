// The import from the window without a window: the option values the dialog and the
// command line share, the dialog made from a refusal and read back, and the tries of
// importIntoFolder against a host that answers as a user would.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/io/importoptions.h"
#include "core/workflow/importflow.h"
#include "core/workflow/messages.h"
#include "testutil.h"

namespace {

// A value given for an option: taken (and read back as `shown`) or refused with `refusal`.
struct OptionCase {
    const char* option;
    const char* value;
    const char* shown;    // importOptionValue afterwards; nullptr: refused
    const char* refusal;  // the refusal's text; nullptr: taken
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.option << " " << c.value; }

class ImportOptionValues : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ImportOptionValues, AreTakenAsTheCommandLineTakesThem)
{
    const OptionCase& c = GetParam();
    ImportOptions o;
    const ImportOptions before = o;
    const std::optional<std::string> refusal = setImportOption(o, c.option, c.value);
    if (c.refusal) {
        ASSERT_TRUE(refusal);
        EXPECT_EQ(*refusal, c.refusal);
        EXPECT_EQ(importOptionValue(o, c.option), importOptionValue(before, c.option));
    } else {
        EXPECT_FALSE(refusal) << *refusal;
        EXPECT_EQ(importOptionValue(o, c.option), c.shown);
        clearImportOption(o, c.option);
        EXPECT_EQ(importOptionValue(o, c.option), "") << "cleared";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImportOptionValues,
    ::testing::Values(
        OptionCase{"--mass", "9.00", "9.00", nullptr},
        OptionCase{"--mass", "9,0", nullptr, "--mass 9,0: not a mass in mg such as 9.00 (with \".\")"},
        OptionCase{"--mass", "0", nullptr, "--mass 0: not a mass in mg such as 9.00 (with \".\")"},
        OptionCase{"--mass", "-3", nullptr, "--mass -3: not a mass in mg such as 9.00 (with \".\")"},
        OptionCase{"--mass", "1e3", nullptr, "--mass 1e3: not a mass in mg such as 9.00 (with \".\")"},
        OptionCase{"--signal-unit", "W", "W", nullptr},
        OptionCase{"--signal-unit", "W/g", "mW/mg", nullptr},  // the same conversion
        OptionCase{"--signal-unit", "\xc2\xb5V", "uV", nullptr},
        OptionCase{"--signal-unit", "\xc2\xb5W", "uW", nullptr},
        OptionCase{"--signal-unit", "V", nullptr, "--signal-unit V: not mW, W, uW, nW, uV, mW/mg or C"},
        OptionCase{"--time-unit", "min", "min", nullptr},
        OptionCase{"--time-unit", "d", nullptr, "--time-unit d: not s, min, h or ms"},
        OptionCase{"--temp-unit", "K", "K", nullptr},
        OptionCase{"--temp-unit", "R", nullptr, "--temp-unit R: not C, K or F"},
        OptionCase{"--signal", "Heat Flow", "Heat Flow", nullptr},
        OptionCase{"--time", "2", "2", nullptr},
        OptionCase{"--every", "3", "3", nullptr},
        OptionCase{"--every", "0", nullptr, "--every 0: not a whole number from 1"},
        OptionCase{"--every", "2.5", nullptr, "--every 2.5: not a whole number from 1"},
        OptionCase{"--header-lines", "0", "0", nullptr},
        OptionCase{"--output", "x", nullptr, "--output: not an option of the import"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) {
        std::string name = std::to_string(info.index) + "_";
        for (const char c : std::string(info.param.option))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// A refusal as the importer gives it, naming the options it needs.
ImportResult refusal(std::vector<std::string> missing)
{
    ImportResult r;
    r.exitCode = 1;
    r.message = "run.txt: needs more";
    r.missingOptions = std::move(missing);
    return r;
}

TEST(ImportQuestion, HasAFieldPerMissingOptionPrefilledWithWhatWasTriedElseGuessed)
{
    ImportResult r = refusal({"--mass", "--signal-unit", "--every"});
    r.guessed.mass = "2.5";
    r.guessed.signalUnit = SignalUnit::Watt;
    r.guessed.every = 2;
    ImportOptions tried;
    tried.mass = "3.1";  // what the user typed wins over the guess
    const auto q = importQuestion("/data/exports/run.txt", r, tried);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->exportName, "run.txt");
    EXPECT_EQ(q->reason, r.message);
    ASSERT_EQ(q->fields.size(), 3u);
    EXPECT_EQ(q->fields[0].option, "--mass");
    EXPECT_EQ(q->fields[0].value, "3.1");
    EXPECT_TRUE(q->fields[0].choices.empty());
    EXPECT_EQ(q->fields[1].option, "--signal-unit");
    EXPECT_EQ(q->fields[1].value, "W");
    EXPECT_EQ(q->fields[1].choices, importOptionChoices("--signal-unit"));
    EXPECT_EQ(q->fields[2].value, "2");
    // A refusal that names no option, or only how the file is written, asks nothing.
    EXPECT_FALSE(importQuestion("run.txt", refusal({}), tried));
    EXPECT_FALSE(importQuestion("run.txt", refusal({"--delimiter", "--header-lines", "--eol"}), tried));
    const auto massOnly = importQuestion("run.txt", refusal({"--decimal", "--mass"}), tried);
    ASSERT_TRUE(massOnly);
    ASSERT_EQ(massOnly->fields.size(), 1u);
    EXPECT_EQ(massOnly->fields[0].option, "--mass");
}

TEST(ImportAnswers, EmptyLeavesTheOptionToTheExportAndABadValueChangesNothing)
{
    ImportOptions o;
    o.mass = "3.1";
    o.signalUnit = SignalUnit::Watt;
    ImportQuestion q;
    q.fields = {{"--mass", "", "", {}}, {"--signal-unit", "", "mW", {}}};
    EXPECT_FALSE(applyImportAnswers(q, o));
    EXPECT_EQ(o.mass, "");
    EXPECT_EQ(o.signalUnit, SignalUnit::MilliWatt);

    q.fields = {{"--signal-unit", "", "uV", {}}, {"--mass", "", "abc", {}}};
    const auto bad = applyImportAnswers(q, o);
    ASSERT_TRUE(bad);
    EXPECT_EQ(*bad, "--mass abc: not a mass in mg such as 9.00 (with \".\")");
    EXPECT_EQ(o.signalUnit, SignalUnit::MilliWatt) << "the unit before it is not taken either";
}

// A host that answers the dialog from a queue (Cancel when it runs out) and every
// question alike, and keeps what it was asked.
struct ScriptedHost : ImportHost {
    std::deque<std::map<std::string, std::string>> answers;
    std::vector<ImportQuestion> asked;
    bool replace = false;
    std::vector<std::string> questions;
    bool askImportOptions(ImportQuestion& q) override
    {
        asked.push_back(q);
        if (answers.empty()) return false;
        for (ImportField& f : q.fields)
            if (auto a = answers.front().find(f.option); a != answers.front().end()) f.value = a->second;
        answers.pop_front();
        return true;
    }
    bool confirm(const std::string& question) override
    {
        questions.push_back(question);
        return replace;
    }
};

// An export of 30 rows with no mass: time, temperature and heat flow in mW.
std::string exportWithoutMass()
{
    std::string text = "Time (s)\tTemperature (C)\tHeat Flow (mW)\n";
    for (int i = 0; i < 30; ++i)
        text += std::to_string(i) + "\t" + std::to_string(30 + i) + ".5\t0." + std::to_string(i % 7) + "\n";
    return text;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The export's folder and the measurement folder, apart, in one scratch folder.
struct Folders {
    ScratchDir scratch;
    std::filesystem::path source = scratch.path / "exports", measures = scratch.path / "measures",
                          elsewhere = scratch.path / "elsewhere";
    Folders()
    {
        for (const auto& p : {source, measures, elsewhere}) std::filesystem::create_directory(p);
    }
    std::string write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

TEST(ImportIntoFolder, AsksForTheMassAgainUntilTakenAndWritesWhatTheCommandLineWrites)
{
    Folders f;
    const std::string path = f.write(f.source, "run.txt", exportWithoutMass());
    ScriptedHost host;
    host.answers = {{{"--mass", "4,5,0"}}, {{"--mass", "4,5"}}};
    const ImportOutcome o = importIntoFolder(path, f.measures.string(), host);
    ASSERT_EQ(o.kind, ImportOutcome::Kind::Imported) << o.message;
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].fields.at(0).option, "--mass");
    // The value not taken is shown again as typed, with why.
    EXPECT_EQ(host.asked[1].reason, "--mass 4,5,0: not a mass in mg such as 9.00 (with \".\")");
    EXPECT_EQ(host.asked[1].fields.at(0).value, "4,5,0");
    // A decimal comma is taken, as the range edits take it.
    EXPECT_EQ(o.stationName, "run.dat");
    EXPECT_EQ(o.stationPath, (f.measures / "run.dat").string());

    ImportOptions mass;
    mass.mass = "4.5";
    const ImportResult cli = importExport(path, f.elsewhere.string(), false, mass);
    ASSERT_EQ(cli.exitCode, 0) << cli.message;
    EXPECT_EQ(readAll(o.stationPath), readAll((f.elsewhere / "run.dat").string()));
    EXPECT_NE(o.message.find("30 rows"), std::string::npos) << o.message;
    EXPECT_TRUE(host.questions.empty());
}

// A run longer than a station file holds and without a mass: both are asked for at once,
// the thinning prefilled with what fits.
TEST(ImportIntoFolder, AsksForThinningAndTheMassInOneDialog)
{
    Folders f;
    std::string text = "Time (s)\tTemperature (C)\tHeat Flow (mW)\n";
    for (int i = 0; i < 20001; ++i) text += std::to_string(i) + "\t" + std::to_string(30 + i / 100) + "\t0.5\n";
    const std::string path = f.write(f.source, "long.txt", text);
    ScriptedHost host;
    host.answers = {{{"--mass", "1.5"}}};
    const ImportOutcome o = importIntoFolder(path, f.measures.string(), host);
    ASSERT_EQ(o.kind, ImportOutcome::Kind::Imported) << o.message;
    ASSERT_EQ(host.asked.size(), 1u);
    ASSERT_EQ(host.asked[0].fields.size(), 2u);
    EXPECT_EQ(host.asked[0].fields[0].option, "--mass");
    EXPECT_EQ(host.asked[0].fields[1].option, "--every");
    EXPECT_EQ(host.asked[0].fields[1].value, "2");
    EXPECT_NE(o.message.find("10001 rows"), std::string::npos) << o.message;
    EXPECT_NE(readAll(o.stationPath).find("Number of points = 10001\n"), std::string::npos);
}

// Columns the importer cannot tell are asked for; a name the export does not have, or one
// column for two roles, is asked for again with why; then the signal's unit and the mass,
// together.
TEST(ImportIntoFolder, AsksForTheColumnsAgainWhenTheExportHasNoneOfThatName)
{
    Folders f;
    std::string text = "colA\tcolB\tcolC\n";
    for (int i = 0; i < 30; ++i) text += std::to_string(i) + "\t" + std::to_string(30 + i) + "\t0.5\n";
    const std::string path = f.write(f.source, "cols.txt", text);
    ScriptedHost host;
    host.answers = {{{"--time", "colA"}, {"--sample", "nosuch"}, {"--signal", "1"}},
                    {{"--sample", "colB"}},
                    {{"--signal", "3"}},
                    {{"--signal-unit", "mW"}, {"--mass", "2.0"}}};
    const ImportOutcome o = importIntoFolder(path, f.measures.string(), host);
    ASSERT_EQ(o.kind, ImportOutcome::Kind::Imported) << o.message;
    std::vector<std::vector<std::string>> asked;
    for (const ImportQuestion& q : host.asked) {
        asked.emplace_back();
        for (const ImportField& field : q.fields) asked.back().push_back(field.option);
    }
    const std::vector<std::string> columns{"--time", "--sample", "--signal"};
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{
                         columns, {"--sample"}, {"--time", "--signal"}, {"--signal-unit", "--mass"}}));
    EXPECT_NE(host.asked[1].reason.find("--sample nosuch: no such column (3 columns"), std::string::npos)
        << host.asked[1].reason;
    // What was typed is shown again, to be mended.
    EXPECT_EQ(host.asked[1].fields[0].value, "nosuch");
    EXPECT_EQ(host.asked[2].fields[0].value, "colA");
    EXPECT_EQ(host.asked[2].fields[1].value, "1");
    EXPECT_NE(readAll(o.stationPath).find("sample temperature column 2 \"colB\""), std::string::npos);
}

TEST(ImportIntoFolder, WritesNothingWhenRefusedOrCancelled)
{
    Folders f;
    ScriptedHost host;
    // Refused: the importer's own message, and no dialog.
    const std::string text = f.write(f.source, "notes.txt", "just words\nand more words\n");
    ImportOutcome o = importIntoFolder(text, f.measures.string(), host);
    EXPECT_EQ(o.kind, ImportOutcome::Kind::Refused);
    EXPECT_EQ(o.message, readExport(text, {}).message);
    EXPECT_TRUE(host.asked.empty());
    // Cancelled in the dialog.
    o = importIntoFolder(f.write(f.source, "run.txt", exportWithoutMass()), f.measures.string(), host);
    EXPECT_EQ(o.kind, ImportOutcome::Kind::Cancelled);
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_TRUE(folderEntries(f.measures).empty());
}

TEST(ImportIntoFolder, ReplacesAStationFileOnlyWhenTheUserAgrees)
{
    Folders f;
    const std::string path = f.write(f.source, "run.txt", exportWithoutMass());
    const std::string station = f.write(f.measures, "run.dat", "earlier\n");
    ScriptedHost host;
    host.answers = {{{"--mass", "2"}}, {{"--mass", "2"}}};
    EXPECT_EQ(importIntoFolder(path, f.measures.string(), host).kind, ImportOutcome::Kind::Cancelled);
    EXPECT_EQ(host.questions, std::vector<std::string>{msg::replaceImported("run.dat")});
    EXPECT_EQ(readAll(station), "earlier\n");
    host.replace = true;
    EXPECT_EQ(importIntoFolder(path, f.measures.string(), host).kind, ImportOutcome::Kind::Imported);
    EXPECT_EQ(readAll(station).rfind("DTA measure\n", 0), 0u);
    EXPECT_EQ(folderEntries(f.measures), std::vector<std::string>{"run.dat"}) << "no temporary left";
}

TEST(ImportIntoFolder, AnExportNamedLikeItsStationFileInTheFolderIsRefusedUnasked)
{
    Folders f;
    std::string text = exportWithoutMass();
    text.insert(0, "Sample mass: 2 mg\n");
    const std::string path = f.write(f.measures, "run.dat", text);
    ScriptedHost host;
    host.replace = true;
    const ImportOutcome o = importIntoFolder(path, f.measures.string(), host);
    EXPECT_EQ(o.kind, ImportOutcome::Kind::Refused);
    EXPECT_NE(o.message.find("is the export itself"), std::string::npos) << o.message;
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(readAll(path), text);
}

}  // namespace

namespace {

// Every real instrument export beside the repository, imported as from the window: at
// most one dialog, in which only a mass is typed (what the importer prefills, such as the
// thinning, is taken as it stands); the binary file and the export without time or
// temperature are refused unasked.
TEST(ImportIntoFolder, RealInstrumentExportsNeedAtMostOneDialog)
{
    const std::filesystem::path dir = std::filesystem::path(REALDATA_DIR) / "instruments";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no real data at " << dir;
    Folders f;
    int imported = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().extension() == ".md") continue;
        const std::string name = e.path().filename().string();
        ScriptedHost host;
        host.answers = {{{"--mass", "5.0"}}};
        const ImportOutcome o = importIntoFolder(e.path().string(), f.measures.string(), host);
        const bool refused = name.ends_with(".ngb-ss3") || name.find("curvevalues") != std::string::npos;
        EXPECT_EQ(o.kind, refused ? ImportOutcome::Kind::Refused : ImportOutcome::Kind::Imported)
            << name << ": " << o.message;
        EXPECT_LE(host.asked.size(), refused ? 0u : 1u) << name;
        for (const ImportQuestion& q : host.asked)
            for (const ImportField& field : q.fields)
                EXPECT_TRUE(field.option == "--mass" || !field.value.empty()) << name << " " << field.option;
        imported += o.kind == ImportOutcome::Kind::Imported;
    }
    EXPECT_EQ(imported, 10);
}

}  // namespace
