// The command line: which first arguments select a command, the usage texts, and the
// exit codes (2 a wrong command line, 1 a file not read or written or a damaged saved
// file, 0 done) with their messages on the error stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "testutil.h"

namespace {

// What a process would leave behind, caught in memory, so that a test can check the exit code and
// both streams without starting the program.
struct Outcome {
    int code;
    std::string out, err;
};

// Calls the command in this process with string streams in place of the standard ones. The
// arguments come by value because the program name is put in front of them.
Outcome run(std::vector<std::string> args)
{
    // The name has to go in before any pointer is taken: the insertion moves the strings and would
    // leave earlier pointers invalid.
    args.insert(args.begin(), "calorvex");
    std::vector<const char*> argv;
    // The reference matters: a copy made by the loop would be gone after its turn, and argv would
    // point at freed text.
    for (const auto& a : args) argv.push_back(a.c_str());
    // Closes the list as main's argv is closed. The count passed on comes from args and leaves
    // this null out.
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int code = runCommand(static_cast<int>(args.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// Builds the same argument list as run() but asks only whether a command is selected, so nothing
// is read or written.
bool selects(std::vector<std::string> args)
{
    args.insert(args.begin(), "calorvex");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return selectsCommand(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, OnlyTheFirstArgumentSelectsACommand)
{
    EXPECT_TRUE(selects({"import"}));
    EXPECT_TRUE(selects({"report", "x"}));
    EXPECT_TRUE(selects({"--help"}));
    EXPECT_TRUE(selects({"-h"}));
    EXPECT_TRUE(selects({"help", "import"}));
    EXPECT_TRUE(selects({"--version"}));
    EXPECT_TRUE(selects({"-V"}));
    // A word that could be a command's name is taken, to be refused as unknown.
    EXPECT_TRUE(selects({"Import"}));
    EXPECT_TRUE(selects({"imprt", "x.txt"}));
    // A hyphen inside the word does not stop it from looking like a command; one in front does, as
    // the options below show.
    EXPECT_TRUE(selects({"list-files"}));
    // Everything else starts the window, Qt's own options and file names included.
    EXPECT_FALSE(selects({}));
    EXPECT_FALSE(selects({"-platform", "offscreen"}));
    EXPECT_FALSE(selects({"--platform=offscreen"}));
    // The word import is present but third, so it has no say.
    EXPECT_FALSE(selects({"-style", "fusion", "import"}));
    // Capitals count for the short option: -V is the version, -v is left to the window.
    EXPECT_FALSE(selects({"-v"}));
    // A dot, a slash or a leading digit marks something that is no command word, so a file name
    // given alone opens the window.
    EXPECT_FALSE(selects({"indium.dat"}));
    EXPECT_FALSE(selects({"runs/indium"}));
    EXPECT_FALSE(selects({"1st"}));
    EXPECT_FALSE(selects({""}));
}

// The conversion to std::string comes first so that the plus signs join text.
std::string fixture(const std::string& name) { return std::string(FIXTURES_DIR) + "/" + name; }

// One call and what it must give. The instantiations below pass no name generator, so gtest
// numbers the cases and the name shows up only through PrintTo; a case inserted in the middle
// shifts the numbers after it.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int code;
    // An empty text is a strict demand: the stream must then hold nothing at all. A text that is
    // not empty need only occur somewhere in the output.
    const char* out;  // a text standard output holds ("" for none)
    const char* err;  // a text the error stream holds ("" for an empty stream)
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CommandLineRun : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLineRun, ExitsWithItsCodeAndMessages)
{
    const CliCase& c = GetParam();
    const Outcome r = run(c.args);
    // The error stream is printed with a wrong code, since it usually tells why the command ended
    // as it did.
    EXPECT_EQ(r.code, c.code) << r.err;
    // The test looks at the first character, so "" takes the else branch. gtest's macros are
    // written as complete statements, which lets the else belong to this if.
    if (*c.out) EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    else EXPECT_EQ(r.out, "");
    if (*c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    else EXPECT_EQ(r.err, "");
}

// Help and version are answers and not errors: they go to standard output, exit with 0 and leave
// the error stream empty. In import_h_after_options the -h still wins after another option. The
// version text stops before the commit, so the cases hold for builds of different commits.
INSTANTIATE_TEST_SUITE_P(
    Usage, CommandLineRun,
    ::testing::Values(
        CliCase{"help", {"--help"}, 0, "calorvex import [OPTIONS] EXPORT...", ""},
        CliCase{"h", {"-h"}, 0, "calorvex report [--json] [--raw] [--calibration FILE] SAVED...", ""},
        CliCase{"import_help", {"import", "--help"}, 0, "--every N", ""},
        CliCase{"import_h_after_options", {"import", "--invert", "-h"}, 0, "--header-lines N", ""},
        CliCase{"report_help", {"report", "--help"}, 0, "--raw", ""},
        CliCase{"help_command", {"help"}, 0, "calorvex help [COMMAND]", ""},
        CliCase{"help_import", {"help", "import"}, 0, "--every N", ""},
        CliCase{"help_report", {"help", "report"}, 0, "file_bytes", ""},
        CliCase{"help_kinetics", {"help", "kinetics"}, 0, "--peak N", ""},
        CliCase{"kinetics_help", {"kinetics", "--help"}, 0, "ASTM E698", ""},
        CliCase{"help_option_import", {"--help", "import"}, 0, "--header-lines N", ""},
        CliCase{"version", {"--version"}, 0, "calorvex 0.1.0 (commit ", ""},
        CliCase{"version_short", {"-V"}, 0, "calorvex 0.1.0 (commit ", ""}));

// Each case exits with 2 and must leave standard output empty. Most name files that need not
// exist, because the arguments are refused before a file matters; import_column_unknown needs a
// real export, since its columns are known only once it is read. In import_same_name_twice two
// folders and two endings still lead to one run.dat, and -f does not lift that. In
// kinetics_alpha_one_point the grid 0.5:0.6:0.2 stops at 0.5, as 0.5 + 0.2 = 0.7 is past the end.
INSTANTIATE_TEST_SUITE_P(
    WrongCommandLine, CommandLineRun,
    ::testing::Values(
        CliCase{"import_nothing", {"import"}, 2, "", "calorvex import: no export given"},
        CliCase{"import_unknown_option", {"import", "--bogus", "x.txt"}, 2, "", "unknown option --bogus"},
        CliCase{"import_value_missing", {"import", "x.txt", "--mass"}, 2, "", "--mass needs a value"},
        CliCase{"import_mass_comma", {"import", "--mass", "9,5", "x.txt"}, 2, "", "--mass 9,5: not a mass"},
        CliCase{"import_every_zero", {"import", "--every=0", "x.txt"}, 2, "", "--every 0: not a whole number"},
        CliCase{"import_bad_encoding", {"import", "--encoding", "ebcdic", "x.txt"}, 2, "", "--encoding ebcdic"},
        CliCase{"import_bad_decimal", {"import", "--decimal", ";", "x.txt"}, 2, "", "--decimal ;: not . or ,"},
        CliCase{"import_bad_unit", {"import", "--time-unit", "d", "x.txt"}, 2, "", "--time-unit d: not s, min, h or ms"},
        CliCase{"import_bad_signal_unit", {"import", "--signal-unit", "mV", "x.txt"}, 2, "",
                "--signal-unit mV: not mW, W, uW, nW, uV, mW/mg or C"},
        CliCase{"import_control_characters_escaped", {"import", "--eol", "lf\x1b[2J\n", "x.txt"}, 2, "",
                "--eol lf\\x1b[2J\\n: not lf, crlf or cr"},
        CliCase{"import_stdout_with_folder", {"import", "--stdout", "-o", "/tmp", "x.txt"}, 2, "",
                "--stdout writes no file: leave out -o and --force"},
        CliCase{"import_name_with_folder", {"import", "--name", "a/b", "-"}, 2, "", "--name a/b: not a file name"},
        CliCase{"import_stdin_twice", {"import", "--name", "x", "-", "-"}, 2, "", "standard input (-) given more than once"},
        CliCase{"import_name_for_two", {"import", "--name", "x", "a.txt", "b.txt"}, 2, "", "--name names one export, not 2"},
        CliCase{"import_same_name_twice", {"import", "-f", "a/run.txt", "b/run.csv"}, 2, "",
                "a/run.txt and b/run.csv would both become run.dat"},
        CliCase{"import_column_unknown", {"import", "-o", "/tmp", "--time", "Zeit", fixture("import/ta2920_cut.txt")},
                2, "", "--time Zeit: no such column"},
        CliCase{"report_nothing", {"report"}, 2, "", "calorvex report: no saved evaluation"},
        CliCase{"report_unknown_option", {"report", "--csv", "x"}, 2, "", "unknown option --csv"},
        CliCase{"report_option_escaped", {"report", "--\x1b[2J"}, 2, "", "unknown option --\\x1b[2J\n"},
        CliCase{"unknown_command", {"imprt", "x.txt"}, 2, "",
                "calorvex: \"imprt\" is not a command; the commands are import, report, calibrate, kinetics, evaluate, cp and help, and "
                "--version\nTry \"calorvex help\".\n"},
        CliCase{"command_in_capitals", {"REPORT"}, 2, "", "(commands are lower case: \"report\")"},
        CliCase{"help_unknown", {"help", "bogus"}, 2, "", "help: \"bogus\" is not a command"},
        CliCase{"help_two_topics", {"help", "import", "report"}, 2, "", "help takes one command at most"},
        CliCase{"version_with_argument", {"--version", "x"}, 2, "", "--version takes no arguments"},
        CliCase{"kinetics_nothing", {"kinetics"}, 2, "", "calorvex kinetics: no saved evaluation given"},
        CliCase{"kinetics_unknown_option", {"kinetics", "--tsv", "x"}, 2, "", "unknown option --tsv"},
        CliCase{"kinetics_unknown_method", {"kinetics", "--method", "kissinger,starink", "x"}, 2, "",
                "--method: \"starink\" is not a method; the methods are kissinger, e698, friedman"},
        CliCase{"kinetics_empty_method", {"kinetics", "--method=", "x"}, 2, "", "\"\" is not a method"},
        CliCase{"kinetics_alpha_zero", {"kinetics", "--method", "kas", "--alpha", "0:0.9:0.1", "x"}, 2, "",
                "--alpha 0:0.9:0.1: α must lie between 0 and 1"},
        CliCase{"kinetics_alpha_above_one", {"kinetics", "--method", "kas", "--alpha", "0.1:1.5:0.1", "x"}, 2, "",
                "must lie between 0 and 1"},
        CliCase{"kinetics_alpha_one_point", {"kinetics", "--method", "kas", "--alpha", "0.5:0.6:0.2", "x"}, 2, "",
                "holds one point: a grid needs two points or more"},
        CliCase{"kinetics_alpha_not_three", {"kinetics", "--method", "kas", "--alpha", "0.1:0.9", "x"}, 2, "",
                "--alpha 0.1:0.9: not FROM:TO:STEP"},
        CliCase{"kinetics_alpha_without_method", {"kinetics", "--alpha", "0.1:0.9:0.1", "x"}, 2, "",
                "--alpha is the grid of the isoconversional methods"},
        CliCase{"kinetics_json_and_csv", {"kinetics", "--json", "--csv", "x"}, 2, "", "--json and --csv: choose one"},
        CliCase{"kinetics_peak_zero", {"kinetics", "--peak", "0", "x"}, 2, "", "--peak 0: not a whole number from 1"},
        CliCase{"kinetics_peak_missing", {"kinetics", "x", "--peak"}, 2, "", "--peak needs a value"}));

// A bad file does not silence the good ones: report_damaged names the damaged file in its table
// and again on the error stream, and exits with 1. A folder without saved evaluations is no
// failure, so it gives the bare header, a message and 0. kinetics_one_run prints its table of runs
// although no fit follows, and still exits with 1. The "\r\n" in report_ok checks the line ends of
// the table.
INSTANTIATE_TEST_SUITE_P(
    Files, CommandLineRun,
    ::testing::Values(
        CliCase{"import_missing_export", {"import", "-o", "/tmp", "/nonexistent/run.txt"}, 1, "",
                "calorvex import: /nonexistent/run.txt: cannot read: No such file or directory"},
        CliCase{"import_grouping", {"import", "-o", "/tmp", "--mass", "34.04", fixture("import/spreadsheet_cut.csv")}, 1,
                "", "spreadsheet_cut.csv:2: column 2"},
        CliCase{"report_ok", {"report", fixture("report/textout_moved.da$")}, 0, "\r\n", ""},
        CliCase{"report_damaged", {"report", fixture("report/textout_moved.da$"), fixture("report/damaged_value.da$")},
                1, "damaged_value.da$,damaged,line 13: not a number", "damaged_value.da$: line 13: not a number"},
        CliCase{"report_json", {"report", "--json", fixture("report/no_results.da$")}, 0, "\"kind\": \"none\"", ""},
        CliCase{"report_folder_without_saved", {"report", fixture("import")}, 0, "file,status,",
                "import: no saved evaluations in this folder"},
        // One run gives no fit; a folder and a file that is no measurement are file faults.
        CliCase{"kinetics_one_run", {"kinetics", fixture("report/textout_moved.da$")}, 1, "run\trate [K/min]",
                "calorvex kinetics: The kinetics need runs at 3 distinct heating rates or more; the runs that take "
                "part give 1.\n"},
        CliCase{"kinetics_folder", {"kinetics", "--json", fixture("report")}, 1, "\"left_out\": \"is a folder\"",
                "report: is a folder"},
        CliCase{"kinetics_no_measurement", {"kinetics", fixture("import/ta2920_cut.txt")}, 1, "Left out:",
                "ta2920_cut.txt: neither a measurement"}));

// A stream whose every write fails, as standard output on a full disk.
struct FullStream : std::ostream {
    // The buffer has no room of its own, so a single character goes straight to overflow and a
    // longer text to xsputn.
    struct Buffer : std::streambuf {
        // Returning eof tells the stream that the character was not taken, and the stream then
        // sets its badbit.
        int overflow(int) override { return traits_type::eof(); }
        // Zero characters written is fewer than asked for, which the stream also counts as a
        // failure.
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    } buffer;
    FullStream() : std::ostream(&buffer) {}
};

// Whatever the command, output that could not be written is a file not written: exit 1
// and a message, never 0. A wrong command line stays 2.
TEST(CommandLine, AWriteErrorOnStandardOutputExitsWithOne)
{
    // With a working stream these calls exit with 0, as the cases above show, so a 1 here can come
    // only from the failed output. They cover help, version and both forms of the report.
    const std::vector<std::vector<std::string>> commands = {
        {"--help"}, {"help", "report"}, {"--version"}, {"import", "--help"}, {"report", "--help"},
        {"report", fixture("report/textout_moved.da$")}, {"report", "--json", fixture("report/no_results.da$")}};
    for (const auto& args : commands) {
        std::vector<std::string> all = args;
        // The argument list is built here and not by run(), which would collect the output in a
        // string stream that does not fail.
        all.insert(all.begin(), "calorvex");
        std::vector<const char*> argv;
        for (const auto& a : all) argv.push_back(a.c_str());
        // A new stream for each command, because the error state of a stream stays set once a
        // write has failed.
        FullStream out;
        std::ostringstream err;
        EXPECT_EQ(runCommand(static_cast<int>(all.size()), argv.data(), out, err), 1) << all[1];
        EXPECT_NE(err.str().find("standard output could not be written"), std::string::npos) << err.str();
    }
    const char* wrong[] = {"calorvex", "report", "--bogus"};
    FullStream out;
    std::ostringstream err;
    // A wrong command line has nothing to say on standard output, so the broken stream does not
    // change its code.
    EXPECT_EQ(runCommand(3, wrong, out, err), 2);
}

// Names with control characters and bytes that are no UTF-8 reach the messages escaped.
TEST(CommandLine, ReportMessagesEscapeFileNames)
{
    ScratchDir dir;
    // The name holds a newline, an escape character and the byte e9, which is no valid UTF-8 when
    // a dot follows it. The file system must accept such bytes in a name.
    const std::string name = dir.file("run\n\x1b[31m\xe9.da$");
    std::filesystem::copy_file(fixture("report/damaged_value.da$"), name);
    // The first file exists and is damaged, the second was never made, so one call yields both
    // kinds of message.
    const Outcome r = run({"report", name, dir.file("gone\r.da$")});
    EXPECT_EQ(r.code, 1);
    // The doubled backslashes stand for one each: the message must show the two characters \n, and
    // its only real newline here is the one that ends the line.
    EXPECT_NE(r.err.find("run\\n\\x1b[31m\\xe9.da$: line 13: not a number\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("gone\\r.da$: cannot be read"), std::string::npos) << r.err;
    // No raw escape character may be left anywhere in the messages, since a terminal would act on
    // it.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

// The import writes into -o, says what it wrote, and refuses to replace it the next time.
TEST(CommandLine, ImportWritesOnceAndRefusesToReplace)
{
    ScratchDir dir;
    const std::string exportPath = fixture("import/ta2920_cut.txt");
    Outcome r = run({"import", "-o", dir.path.string(), exportPath});
    EXPECT_EQ(r.code, 0) << r.err;
    // The written name is the export's with its ending changed from .txt to .dat. The dropped rows
    // are reported next to those kept, so no data goes away unannounced.
    EXPECT_NE(r.out.find("ta2920_cut.dat: 28 rows, 4 rows with time -1 dropped"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path / "ta2920_cut.dat"));
    // The same folder given in the other spelling, the long option with an equals sign, must lead
    // to the same file, or there would be nothing to refuse.
    r = run({"import", "--output=" + dir.path.string(), exportPath});
    // The command line is right and the file was not written, which makes this 1 and not 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("exists; give --force"), std::string::npos) << r.err;
    // The file from the first import is still there, so success here shows that --force lifts the
    // refusal; --invert is accepted beside it.
    r = run({"import", "-o", dir.path.string(), "--force", "--invert", exportPath});
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
