// The command-line modes of the program: `calorvex import`, `calorvex report`,
// `calorvex calibrate`, `calorvex kinetics` and the usage texts, with their option parsing
// and exit codes.
#include "cli/commandline.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/evaluate.h"
#include "cli/cpcommand.h"
#include "cli/arguments.h"
#include "cli/kineticscommand.h"
#include "cli/version.h"
#include "core/analysis/calibration.h"
#include "core/io/calibrationfile.h"
#include "core/io/importer.h"
#include "core/io/importoptions.h"
#include "core/io/printable.h"
#include "core/io/report.h"
#include "core/io/series.h"
#include "core/model/numbers.h"

namespace {

// The command names stand in several hand-kept places: here, in kCommands, in runHelp's branches
// and its refusal, in unknownCommand's list and in runCommand's dispatch. A new command needs all
// of them, or it would run without being listed, or be listed without running.
constexpr const char* kUsage =
    "Usage: calorvex                          start the program's window\n"
    "       calorvex import [OPTIONS] EXPORT...\n"
    "       calorvex report [--json] [--raw] [--calibration FILE] SAVED...\n"
    "       calorvex report --partial [--raw] SAVED...\n"
    "       calorvex calibrate [OPTIONS] CALIBRATION SAVED...\n"
    "       calorvex kinetics [--method LIST] [--alpha FROM:TO:STEP] [--json|--csv]\n"
    "                         [--peak N] SAVED...\n"
    "       calorvex evaluate --recipe RECIPE [OPTIONS] MEASUREMENT...\n"
    "       calorvex cp --blank B --sapphire S [--sapphire-mass MG] [--json] SAMPLE...\n"
    "       calorvex help [COMMAND]\n"
    "       calorvex --version | -V\n"
    "\n"
    "  import     converts instrument exports into measurement files the load window\n"
    "             lists\n"
    "  report     writes the results of saved evaluations as CSV or JSON\n"
    "  calibrate  builds a temperature and heat calibration from evaluated standards\n"
    "  kinetics   activation energy from the peak temperatures of runs at several\n"
    "             heating rates (Kissinger, ASTM E698), and against the conversion\n"
    "             (Friedman, KAS, OFW, Vyazovkin)\n"
    "  evaluate   evaluates measurements by a recipe and saves each evaluation\n"
    "  cp         specific heat from a blank, sapphire and sample run (ASTM E1269)\n"
    "  help       this text, or a command's options (as \"calorvex COMMAND --help\")\n"
    "\n"
    "Exit codes: 0 done, 1 a file could not be read, converted or written (standard\n"
    "output included), 2 a wrong command line only.\n"
    "The manual: man calorvex.\n";

// The commands a first word may name, in the order the usage lists them.
constexpr std::array<std::string_view, 7> kCommands = {"import", "report", "calibrate", "kinetics",
                                                        "evaluate", "cp", "help"};

// The degree sign is written as its two UTF-8 bytes, and the literal is broken off before the C. A
// hex escape takes as many hex digits as follow, so "\xb0C" would be read as one escape with the C
// as its last digit.
constexpr const char* kImportUsage =
    "Usage: calorvex import [OPTIONS] EXPORT...\n"
    "       calorvex import --name NAME [OPTIONS] -\n"
    "\n"
    "Converts an instrument's export (delimited text below a header) into a measurement\n"
    "file named after the export with \".dat\": time [s], the signal (dT or heat flow), the\n"
    "sample and the reference temperature [\xc2\xb0" "C]. Encoding, line breaks, delimiter,\n"
    "decimal separator, header, columns, units, sample mass and identification are found\n"
    "in the export; the options override them. Rows whose time is -1 are dropped. An\n"
    "EXPORT of - is read from standard input.\n"
    "\n"
    "  -o, --output DIR      folder for the measurement files (default: the current one;\n"
    "                        made if it does not exist, but not its parents)\n"
    "  -f, --force           replace an existing measurement file\n"
    "      --stdout          write the one measurement file to standard output\n"
    "      --name NAME       the export's name for the file and its header (needed with -)\n"
    "      --encoding E      utf-8, utf-16le, utf-16be, cp437 (DOS: degree sign 0xF8),\n"
    "                        windows-1252 (latin1)\n"
    "      --eol E           lf, crlf or cr\n"
    "      --delimiter D     tab, semicolon, comma, blank (runs of blanks and tabs)\n"
    "      --decimal C       . or , (digit grouping is never accepted)\n"
    "      --header-lines N  lines before the first data row; the last names the columns\n"
    "      --time COL        time column: its name in the header or its number from 1\n"
    "      --sample COL      sample temperature column\n"
    "      --reference COL   reference temperature column (default: the sample's)\n"
    "      --signal COL      dT or heat flow column\n"
    "      --time-unit U     s, min, h or ms\n"
    "      --temp-unit U     C, K or F (K and F are converted to \xc2\xb0" "C)\n"
    "      --signal-unit U   mW, W, uW or nW (converted to mW), uV, mW/mg (times the\n"
    "                        sample mass, into mW) or C (a temperature difference)\n"
    "      --invert          turn the signal's sign round (an exotherm the other way)\n"
    "      --mass MG         sample mass in mg\n"
    "      --ident TEXT      identification line\n"
    "      --every N         keep every N-th row (a measurement file holds 20,000 rows)\n"
    "  -h, --help            this text\n"
    "\n"
    "Units are read from column names such as \"Time (min)\", \"Temp [K]\", \"Time/min\",\n"
    "\"DSC/(mW/mg)\" or \"Temperature in \xc2\xb0" "C\"; a signal without a unit needs\n"
    "--signal-unit. A row of units alone under the names, \"#KEY: ,value\" header lines\n"
    "and a trailer after the rows (left out and counted) are read. A binary file is\n"
    "refused: export the run as text. Numbers are read and written with \".\" whatever\n"
    "the locale. A row whose time goes back or jumps, or whose temperature lies outside\n"
    "-273.15 to 3000 \xc2\xb0" "C, is refused at its line. What the export lacks (a mass, a\n"
    "signal unit, thinning) is asked for at once. An existing file is replaced only with\n"
    "--force, a file is written whole or not at all, and two exports that would give\n"
    "one file name are refused before anything is written.\n"
    "Exit codes: 0 done, 1 an export could not be read or converted (a column, unit or\n"
    "mass it does not give included) or a file not written, 2 a wrong command line.\n";

// The two synopsis lines mirror a rule that runReport enforces: --partial goes with neither --json
// nor --calibration. The text is printed by runReport on --help and by runHelp, in both cases to
// standard output with exit code 0.
constexpr const char* kReportUsage =
    "Usage: calorvex report [--json] [--raw] [--calibration FILE] SAVED...\n"
    "       calorvex report --partial [--raw] SAVED...\n"
    "\n"
    "Writes one CSV row per result of saved evaluation files, or of every saved\n"
    "evaluation in a folder, to standard output: the file, its identification lines, the\n"
    "kind (area, onset, peak temperature, glass transition, calibrated), the rows of\n"
    "its marks and each caption's text, value and unit. A file without results gets one row with the kind \"none\";\n"
    "a damaged or unreadable file gets a row of its own and makes the exit code 1.\n"
    "A text that begins with =, +, -, @, a tab or a carriage return gets a leading ' in\n"
    "CSV, so that a spreadsheet shows it instead of running it as a formula, unless it is\n"
    "a number with a unit (-283.48\xc2\xb0" "Cs/mg).\n"
    "\n"
    "      --json   a JSON array instead of CSV; \"file_bytes\" gives a file name that is\n"
    "               no UTF-8 in base64 (null otherwise)\n"
    "      --raw    CSV texts as they are, without the leading '\n"
    "      --partial  for every area instead: the fraction of it reached on each row\n"
    "               from its lower mark to its upper one, as CSV (file, result, sample\n"
    "               temperature [\xc2\xb0" "C], time [s], alpha from 0 to 1)\n"
    "      --calibration FILE\n"
    "               a calibration (its name, or a path ending in .json): adds the\n"
    "               calibrated value and unit of every temperature and area caption\n"
    "               (\xc2\xb0" "C on ITS-90, J/g), the calibration's name and date, and its\n"
    "               warnings (another heating rate, a temperature outside its span)\n"
    "  -h, --help   this text\n"
    "Exit codes: 0 done, 1 a file could not be read (or standard output not written),\n"
    "2 a wrong command line.\n";


// The fit words listed here are the ones runCalibrate lets through. The automatic choice is
// described as the default and has no word of its own, because runCalibrate refuses the Automatic
// kind when it is asked for by name.
constexpr const char* kCalibrateUsage =
    "Usage: calorvex calibrate [OPTIONS] CALIBRATION SAVED...\n"
    "\n"
    "Builds a calibration from saved evaluations of reference metals, each evaluated\n"
    "with Onset/Melt and Area on its melting peak and saved, and prints its fits with\n"
    "their residuals. The temperature correction T = f(T measured) maps the measured\n"
    "onsets on the metals' ITS-90 temperatures; the sensitivity K(T) = dH / |A/m| (mW\n"
    "per signal unit) turns an area per mass into J/g. CALIBRATION is a name, kept in\n"
    "$XDG_DATA_HOME/calorvex/calibrations (~/.local/share/calorvex/calibrations), or a\n"
    "path ending in .json. Each file's metal comes from --standard, in order, or from\n"
    "the first word of its identification line (\"Indium 6.02 mg\").\n"
    "\n"
    "      --standard NAME      the metal of the next SAVED: indium, tin, bismuth, lead,\n"
    "                           zinc, aluminium, or In, Sn, Bi, Pb, Zn, Al\n"
    "      --temperature-fit F  offset, line or quadratic (default: an offset for one\n"
    "                           standard, a line for more)\n"
    "      --sensitivity-fit F  constant, line or quadratic (default: a constant for one\n"
    "                           standard, a line for more)\n"
    "      --name TEXT          the calibration's name (default: CALIBRATION's)\n"
    "      --instrument TEXT    the instrument it belongs to, stored with it\n"
    "  -f, --force              replace a calibration of that name\n"
    "  -h, --help               this text\n"
    "Nothing is written when a file cannot be used or the fits cannot be made.\n"
    "Exit codes: 0 done, 1 a saved evaluation could not be used, the fits not made or\n"
    "the calibration not written, 2 a wrong command line.\n";

// errno of the write that failed on standard output, 0 while none did.
int outputError = 0;

}  // namespace

// Writes and flushes `text`, keeping the reason of a failure for checkOutput: the next
// files' reads may set errno anew before the command ends.
void writeOutput(std::ostream& out, std::string_view text)
{
    // Once the stream has failed, nothing more is tried, so outputError keeps the reason of the
    // first failure and a later call cannot overwrite it.
    if (!out) return;
    // Stream operations need not set errno. Clearing it first means that a 0 afterwards stands for
    // "no reason known" rather than for a leftover of some earlier call, and checkOutput then
    // leaves the reason out.
    errno = 0;
    out << text;
    // Buffered text can be accepted by the stream although the disk is full; the flush makes such
    // a failure appear now, while errno still belongs to this write.
    out.flush();
    if (!out) outputError = errno;
}

// Takes the exact words only, so "--help=import" is no request for help and ends up as an unknown
// option in the commands' loops.
bool isHelp(std::string_view a) { return a == "--help" || a == "-h"; }

// Zero is accepted despite the name. Signs, blanks and an empty text are refused, so "+5", "-1"
// and " 5" all give false.
bool positiveInteger(const std::string& s, int& n)
{
    // The digits are checked first because from_chars stops at the first character it cannot use
    // and still reports success: "12x" would come through as 12.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // A number too large for int, such as 99999999999, passes the digit check but makes from_chars
    // report an out-of-range error and leave n as it was. Callers must therefore look at the
    // result before they use n.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && n >= 0;
}

// The message is written as it comes, so text taken from the command line should go through
// printable before it is handed in. The fixed return value lets callers end with "return
// usageError(...)".
int usageError(std::ostream& err, const std::string& command, const std::string& message)
{
    // An empty command stands for a mistake made before a command was chosen; the hint then points
    // to the general help, as there is no command whose --help could be named.
    if (command.empty()) {
        err << "calorvex: " << message << "\n"
            << "Try \"calorvex help\".\n";
    } else {
        err << "calorvex " << command << ": " << message << "\n"
            << "Try \"calorvex " << command << " --help\".\n";
    }
    return 2;
}

namespace {

// The import's options that take a value, read as the import dialog reads them.
constexpr std::string_view kValueOptions[] = {"--header-lines", "--time",   "--sample",      "--reference",
                                              "--signal",       "--time-unit", "--temp-unit", "--signal-unit",
                                              "--mass",         "--ident",  "--every"};

// Works in three stages: read all options, refuse combinations that contradict each other, then
// convert the exports one by one. Nothing is converted or written until the first two stages have
// passed, so a wrong command line leaves no half-done import behind.
int runImport(Arguments& a, std::ostream& out, std::ostream& err)
{
    ImportOptions o;
    std::string outputDir;
    bool force = false, toStdout = false, outputGiven = false;
    std::vector<std::string> exports;
    bool optionsEnd = false;
    // Each pass must either move a.i on or set a.error. Arguments::value does not move when its
    // option is the last word and lacks a value; it sets the error instead, and the check at the
    // loop's end returns. Without that check the loop would not end.
    while (!a.done()) {
        std::string v;
        const std::string_view arg = a.args[a.i];
        // The empty test has to come before arg[0] is read. An empty word and a lone "-" count as
        // exports, and after "--" so does a word such as "-run.txt".
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            exports.emplace_back(arg);
            ++a.i;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            ++a.i;
        } else if (isHelp(arg)) {
            // Help wins as soon as it is met: the words after it are not looked at, and exports
            // already collected are dropped. A mistake in an earlier word has already returned
            // from the loop.
            out << kImportUsage;
            return 0;
        } else if (a.flag("--force", "-f")) {
            force = true;
        } else if (a.flag("--invert")) {
            o.invert = true;
        } else if (a.flag("--stdout")) {
            toStdout = true;
        } else if (a.value("--output", "-o", outputDir)) {
            outputGiven = true;
        } else if (a.value("--name", {}, o.name)) {
            // The name is used as a plain file name, so a slash, "." and ".." are refused. The
            // test on a.error keeps the earlier message: for a final "--name" without a value,
            // value() has already written "--name needs a value", and o.name is still empty.
            if ((o.name.empty() || o.name.find('/') != std::string::npos || o.name == "." || o.name == "..") &&
                a.error.empty())
                a.error = "--name " + printable(o.name) + ": not a file name (no folder, not empty)";
        } else if (a.value("--encoding", {}, v)) {
            // A copy is lowered so that "UTF-16LE" finds "utf-16le", while the message quotes v as
            // it was typed. Only the letters A to Z are changed, which keeps the comparison
            // independent of the locale.
            std::string e = v;
            std::transform(e.begin(), e.end(), e.begin(), [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
            if (e == "utf-8" || e == "utf8") o.encoding = TextEncoding::Utf8;
            else if (e == "utf-16le" || e == "utf16le") o.encoding = TextEncoding::Utf16LE;
            else if (e == "utf-16be" || e == "utf16be") o.encoding = TextEncoding::Utf16BE;
            else if (e == "cp437" || e == "dos" || e == "ibm437") o.encoding = TextEncoding::Cp437;
            else if (e == "windows-1252" || e == "cp1252" || e == "latin1" || e == "iso-8859-1")
                o.encoding = TextEncoding::Windows1252;
            else if (a.error.empty()) a.error = "--encoding " + v + ": not one of utf-8, utf-16le, utf-16be, cp437, windows-1252";
        } else if (a.value("--eol", {}, v)) {
            if (v == "lf") o.lineBreak = LineBreak::LF;
            else if (v == "crlf") o.lineBreak = LineBreak::CRLF;
            else if (v == "cr") o.lineBreak = LineBreak::CR;
            else if (a.error.empty()) a.error = "--eol " + v + ": not lf, crlf or cr";
        } else if (a.value("--delimiter", {}, v)) {
            // The names come first, then a single byte of the user's choice, such as "|". Digits,
            // the point, the minus sign and the quote are refused as delimiters: splitting at the
            // point would turn -12.5 into the two fields -12 and 5. A character of several UTF-8
            // bytes fails the size test.
            if (v == "tab" || v == "\t") o.delimiter = '\t';
            else if (v == "semicolon" || v == ";") o.delimiter = ';';
            else if (v == "comma" || v == ",") o.delimiter = ',';
            else if (v == "blank" || v == "space" || v == " ") o.delimiter = ' ';
            else if (v.size() == 1 && v[0] != '.' && v[0] != '"' && v[0] != '-' &&
                     !(v[0] >= '0' && v[0] <= '9'))
                o.delimiter = v[0];
            else if (a.error.empty()) a.error = "--delimiter " + v + ": not tab, semicolon, comma, blank or one character";
        } else if (a.value("--decimal", {}, v)) {
            if (v == "." || v == "point") o.decimal = '.';
            else if (v == "," || v == "comma") o.decimal = ',';
            else if (a.error.empty()) a.error = "--decimal " + v + ": not . or ,";
        } else if (const auto* option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                                     [&](std::string_view n) { return a.value(n, {}, v); });
                   option != std::end(kValueOptions)) {
            // The search above does the parsing as well: its predicate calls a.value for one name
            // after another until one takes the word. "--time-unit=s" is not taken by "--time",
            // since value() wants "=" right after the name and finds "-". When the value is
            // missing, a.error is already set and setImportOption is not asked about an empty
            // text.
            if (a.error.empty())
                if (auto refusal = setImportOption(o, *option, v)) a.error = *refusal;
        } else {
            // A flag with a value attached, such as "--force=yes", also arrives here, because
            // flag() compares the whole word.
            a.error = "unknown option " + std::string(arg);
            ++a.i;
        }
        // The one way out for all option errors of this loop. Escaping happens here, so the
        // branches above can put the user's text into a.error unchanged.
        if (!a.error.empty()) return usageError(err, "import", printable(a.error));
    }
    if (exports.empty()) return usageError(err, "import", "no export given");
    // A "-" given after "--" is counted too, as both ways of collecting exports store the same
    // text. Standard input can be read through only once, hence at most one.
    const auto stdinCount = std::count(exports.begin(), exports.end(), "-");
    if (stdinCount > 1) return usageError(err, "import", "standard input (-) given more than once");
    if (stdinCount == 1 && o.name.empty())
        return usageError(err, "import", "- (standard input) needs --name NAME for the measurement file's name");
    if (!o.name.empty() && exports.size() > 1)
        return usageError(err, "import", "--name names one export, not " + std::to_string(exports.size()));
    if (toStdout && exports.size() > 1)
        return usageError(err, "import", "--stdout writes one measurement file, not " + std::to_string(exports.size()));
    // outputGiven is asked instead of outputDir because "--output=" gives an empty folder name and
    // would otherwise pass unnoticed.
    if (toStdout && (outputGiven || force))
        return usageError(err, "import", "--stdout writes no file: leave out -o and --force");
    // Two exports that would give one file are refused before anything is written, so
    // that neither replaces the other (not even with --force).
    std::vector<std::string> targets;
    // The names are worked out with the same options the import uses. As all files go into one
    // folder, equal names mean equal files: a/run.txt and b/run.txt would collide although their
    // paths differ. The loops below compare each export with those before it, so the message names
    // the earlier one first.
    for (const std::string& path : exports) targets.push_back(stationFileName(path, o));
    for (std::size_t i = 0; i < exports.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (targets[i] == targets[j])
                return usageError(err, "import", printable(exports[j]) + " and " + printable(exports[i]) +
                                                     " would both become " + printable(targets[i]) +
                                                     "; import them in separate calls with different -o folders");

    // The exit code is the largest one met. A failed export does not stop the others: with results
    // 1, 0 and 2 the second file is still converted and the command returns 2.
    int code = 0;
    for (const std::string& path : exports) {
        const ImportResult r = toStdout ? readExport(path, o) : importExport(path, outputDir, force, o);
        if (r.exitCode != 0) {
            err << "calorvex import: " << r.message << "\n";
            code = std::max(code, r.exitCode);
        } else if (toStdout) {
            // With --stdout the stream carries the measurement file itself, so no success message
            // may be mixed into it; the other branch prints r.message there instead.
            out << r.station;
            out.flush();
            if (!out) {
                err << "calorvex import: the measurement file could not be written to standard output\n";
                return 1;
            }
        } else {
            out << r.message << "\n";
        }
    }
    // Options that do not fit an export's columns are a wrong command line as well.
    if (code == 2) err << "Try \"calorvex import --help\".\n";
    return code;
}

// Reads the options, then the calibration, then the saved files, and writes the whole result in
// one go. Standard output gets the table alone, while notes and failures go to the error stream,
// so the output can be piped on even when some files are bad.
int runReport(Arguments& a, std::ostream& out, std::ostream& err)
{
    bool json = false;
    bool raw = false;
    bool partial = false;
    bool optionsEnd = false;
    std::string calibrationName;
    std::vector<std::string> paths;
    while (!a.done()) {
        const std::string_view arg = a.args[a.i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.emplace_back(arg);
            ++a.i;
        } else if (arg == "--") {
            optionsEnd = true;
            ++a.i;
        } else if (isHelp(arg)) {
            out << kReportUsage;
            return 0;
        } else if (a.flag("--json")) {
            json = true;
        } else if (a.flag("--raw")) {
            raw = true;
        } else if (a.flag("--partial")) {
            partial = true;
        } else if (a.value("--calibration", {}, calibrationName)) {
            // Checked right away, since value() leaves a.i where it is when the value is missing
            // and the loop would meet the same word again.
            if (!a.error.empty()) return usageError(err, "report", a.error);
            // "--calibration=" would otherwise report without one, silently.
            if (calibrationName.empty())
                return usageError(err, "report", "--calibration needs a calibration's name or a path ending in .json");
        } else {
            return usageError(err, "report", "unknown option " + printable(arg));
        }
    }
    if (paths.empty()) return usageError(err, "report", "no saved evaluation or folder given");
    if (json && partial) return usageError(err, "report", "--partial writes CSV only: leave out --json");
    if (partial && !calibrationName.empty())
        return usageError(err, "report", "--partial gives fractions of the saved areas, which no calibration "
                                         "changes: leave out --calibration");

    // Stays empty when no calibration was asked for; further down its presence decides whether the
    // calibrated columns are written. It is read before the saved files, so a bad calibration ends
    // the command before there is any output.
    CalibrationRead calibration;
    if (!calibrationName.empty()) {
        std::string error;
        const auto path = calibrationPath(calibrationName, error);
        // Two causes of a missing path are kept apart. Without a folder for calibrations the
        // surroundings are at fault and the code is 1; with a folder, the name itself was refused,
        // which is a wrong command line and gives 2. This test must therefore come first.
        if (!path && calibrationFolder().empty()) {
            err << "calorvex report: --calibration " << printable(error) << "\n";
            return 1;
        }
        if (!path) return usageError(err, "report", "--calibration " + printable(error));
        calibration = readCalibration(*path);
        if (!calibration.calibration) {
            err << "calorvex report: " << printable(*path) << ": " << printable(calibration.error) << "\n";
            return 1;
        }
    }
    std::vector<std::string> emptyFolders;
    // A folder without saved evaluations is only mentioned on the error stream; by itself it does
    // not change the exit code.
    std::vector<ReportRow> rows = reportPaths(paths, &emptyFolders);
    for (const auto& folder : emptyFolders)
        err << "calorvex report: " << printable(folder) << ": no saved evaluations in this folder\n";
    const bool calibrated = calibration.calibration.has_value();
    std::vector<std::string> notes;
    // Runs before the output is built and needs the fits as well as the calibration. Its notes are
    // held back and printed after the table.
    if (calibrated) notes = calibrateReport(rows, *calibration.calibration, *calibration.fits);
    if (partial) {
        // ---- Partial areas: the fraction reached of every saved area ----
        std::vector<std::string> withoutArea;
        // The same notes list is handed on, so remarks from the partial areas are printed together
        // with the others at the end.
        const std::string csv = reportPartialCsv(rows, raw, &withoutArea, &notes);
        for (const auto& file : withoutArea)
            err << "calorvex report: " << printable(file) << ": no area to give partial areas of\n";
        writeOutput(out, csv);
    } else {
        // reportJson is not given raw: --raw concerns the leading ' of CSV texts and changes
        // nothing in JSON.
        writeOutput(out, json ? reportJson(rows, calibrated) : reportCsv(rows, raw, calibrated));
    }
    // Results reported with a reservation: a kind not known, an area not calibrated, an
    // area without partial areas. They do not change the exit code.
    for (const ReportRow& r : rows)
        if (r.status == "ok" && !r.problem.empty())
            err << "calorvex report: " << printable(r.file) << ": result " << r.result << ": "
                << printable(r.problem) << "\n";
    for (const std::string& note : notes) err << "calorvex report: " << printable(note) << "\n";
    int code = 0;
    // A file that could not be used already has its row in the output written above; here its
    // problem is repeated for the person at the terminal, and one such row is enough for exit code
    // 1.
    for (const ReportRow& r : rows)
        if (r.status != "ok") {
            err << "calorvex report: " << printable(r.file) << ": " << printable(r.problem) << "\n";
            code = 1;
        }
    return code;
}

// Pads on the right and does not cut: a text as wide as the column or wider comes back unchanged,
// without a blank after it.
std::string padded(std::string s, std::size_t width)
{
    // Width in characters: a UTF-8 continuation byte takes no room.
    std::size_t shown = 0;
    // Counts the bytes that begin a character; those of the form 10xxxxxx continue one. "onset
    // \xc2\xb0" "C" has 9 bytes but 8 characters, so a width of 11 adds 3 blanks, where counting
    // bytes would add 2 and shift the columns.
    for (unsigned char c : s) shown += (c & 0xC0) != 0x80;
    if (shown < width) s.append(width - shown, ' ');
    return s;
}

// Today's date, "2026-12-17", in local time.
std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes 10 characters and the closing zero one more, so 16 bytes leave room.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

// Collects one calibration point per saved evaluation, fits them, checks that the result can be
// read back, and only then writes the file. The printout is gathered in a string meanwhile, so its
// last line can say whether the file was saved.
int runCalibrate(Arguments& a, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> positional;
    std::vector<Standard> standards;
    Calibration c;
    std::string name;
    bool force = false;
    bool optionsEnd = false;
    while (!a.done()) {
        const std::string_view arg = a.args[a.i];
        std::string v;
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.emplace_back(arg);
            ++a.i;
        } else if (arg == "--") {
            optionsEnd = true;
            ++a.i;
        } else if (isHelp(arg)) {
            out << kCalibrateUsage;
            return 0;
        } else if (a.flag("--force", "-f")) {
            force = true;
        } else if (a.value("--standard", {}, v)) {
            // The metals are kept in the order given and paired with the saved files by position
            // later on, so where a --standard stands among the file names does not matter.
            const auto s = findStandard(v);
            if (!s && a.error.empty())
                a.error = "--standard " + v + ": not a reference metal (indium, tin, bismuth, lead, zinc, aluminium)";
            if (s) standards.push_back(*s);
        } else if (a.value("--temperature-fit", {}, v)) {
            // Automatic is what the fit kind means when the option is absent. A word that maps to
            // it is refused like an unknown one, and the value stored below has no effect then,
            // because the loop returns on the error.
            const auto k = temperatureFitKind(v);
            if ((!k || *k == TemperatureFitKind::Automatic) && a.error.empty())
                a.error = "--temperature-fit " + v + ": not offset, line or quadratic";
            if (k) c.temperatureFit = *k;
        } else if (a.value("--sensitivity-fit", {}, v)) {
            const auto k = sensitivityFitKind(v);
            if ((!k || *k == SensitivityFitKind::Automatic) && a.error.empty())
                a.error = "--sensitivity-fit " + v + ": not constant, line or quadratic";
            if (k) c.sensitivityFit = *k;
        } else if (a.value("--name", {}, name) || a.value("--instrument", {}, c.instrument)) {
        } else {
            a.error = "unknown option " + std::string(arg);
            ++a.i;
        }
        // The --name and --instrument branch is empty because value() has already stored the text
        // while its condition was tested; a missing value is caught here like the other errors.
        if (!a.error.empty()) return usageError(err, "calibrate", printable(a.error));
    }
    if (positional.empty()) return usageError(err, "calibrate", "no calibration and no saved evaluation given");
    if (positional.size() < 2) return usageError(err, "calibrate", "no saved evaluation given");
    std::string error;
    const auto target = calibrationPath(positional[0], error);
    if (!target && calibrationFolder().empty()) {
        err << "calorvex calibrate: " << printable(error) << "\n";
        return 1;
    }
    if (!target) return usageError(err, "calibrate", printable(error));
    const std::vector<std::string> saved(positional.begin() + 1, positional.end());
    // Fewer --standard options than files are fine: the files left over take their metal from
    // their identification line. More of them cannot be paired, so 3 standards for 2 files are
    // refused.
    if (standards.size() > saved.size())
        return usageError(err, "calibrate", std::to_string(standards.size()) + " --standard for " +
                                                std::to_string(saved.size()) + " saved evaluation" +
                                                (saved.size() == 1 ? "" : "s"));
    // One file given twice would count one measurement as two standards.
    for (std::size_t i = 0; i < saved.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            // Comparing the texts would not do, since two spellings such as run.dat and ./run.dat
            // can name one file.
            if (sameFile(saved[i], saved[j]))
                return usageError(err, "calibrate", printable(saved[j]) + " and " + printable(saved[i]) +
                                                        " are one file: give each standard's saved evaluation once");
        }

    int failed = 0;
    // Empty until the first usable file sets it; the later files must then agree with that one. If
    // the first file cannot be read, the second one decides.
    std::optional<DtUnit> unit;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // File i gets standard i. With 3 files and 1 standard, the first is told its metal, and
        // the other two get nullopt.
        const CalibrationPointRead read = calibrationPointFromSaved(
            saved[i], i < standards.size() ? std::optional<Standard>(standards[i]) : std::nullopt);
        if (!read.point) {
            err << "calorvex calibrate: " << printable(read.error) << "\n";
            ++failed;
            continue;
        }
        if (unit && *unit != read.signalUnit) {
            err << "calorvex calibrate: " << printable(saved[i]) << ": its signal is in "
                << dtUnitSymbol(read.signalUnit) << ", the others' in " << dtUnitSymbol(*unit)
                << "; one calibration takes one kind of signal\n";
            ++failed;
            continue;
        }
        unit = read.signalUnit;
        c.points.push_back(*read.point);
    }
    // The failures are counted rather than returned at once, so one run names all the files that
    // need attention. A calibration from the remaining points alone is not made.
    if (failed) {
        err << "calorvex calibrate: nothing written\n";
        return 1;
    }
    // The unit holds a value here: there is at least one saved file, and each file either set it
    // or raised the failure count that has just been checked.
    c.signalUnit = *unit;
    // An argument that calibrationPath returned unchanged is itself a path, and the name is taken
    // from its file name without the ending: cal/metals.json gives "metals". Otherwise the
    // argument already is the name. A --name that is not empty goes before both.
    c.name = !name.empty() ? name
             : positional[0] == *target ? std::filesystem::path(*target).stem().string()
                                        : positional[0];
    c.date = today();
    const CalibrationFitResult fitted = fitCalibration(c);
    if (!fitted.fits) {
        err << "calorvex calibrate: " << printable(fitted.error) << "; nothing written\n";
        return 1;
    }
    // A reference into fitted, which must stay alive and unchanged until the printout and the file
    // are done.
    const CalibrationFits& f = *fitted.fits;
    // What is written must read back, or a later report could not use it.
    if (const CalibrationRead back = parseCalibration(calibrationJson(c, f)); !back.calibration) {
        err << "calorvex calibrate: the calibration would not read back (" << printable(back.error)
            << "); nothing written\n";
        return 1;
    }

    const std::string signal = dtUnitSymbol(c.signalUnit);
    std::string text = "calibration \"" + printable(c.name) + "\" of " + c.date + ": " +
                       std::to_string(c.points.size()) + " standard" + (c.points.size() == 1 ? "" : "s") +
                       " at " + pointFixed(c.heatingRate(), 1) + " K/min, signal in " + signal + "\n";
    // The header's widths must match those of the rows below: 11, 11, 12, 10, 15, 11, 10, and 7
    // for the heating rate. The last one is hidden in "K/min  file", where 5 characters and 2
    // blanks make the 7.
    text += padded("standard", 11) + padded("onset \xc2\xb0" "C", 11) + padded("ITS-90 \xc2\xb0" "C", 12) +
            padded("resid. K", 10) + padded("A/m " + signal + "s/mg", 15) + padded("K mW/" + signal, 11) +
            padded("resid.", 10) + "K/min  file\n";
    // The residuals are read by the point's index, so the fits must hold them in the order of
    // c.points and the points may not be reordered after fitting.
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const CalibrationPoint& p = c.points[i];
        text += padded(p.standard, 11) + padded(pointFixed(p.onset, 2), 11) +
                padded(pointFixed(p.referenceTemperature, 4), 12) +
                padded(pointFixed(f.temperature.residuals[i], 4, true), 10) +
                padded(pointFixed(p.areaPerMass, 2), 15) +
                padded(pointFixed(p.sensitivity(), 4), 11) +
                padded(pointFixed(f.sensitivity.residuals[i], 4, true), 10) +
                padded(pointFixed(p.heatingRate, 1), 7) + printable(p.source) + "\n";
    }
    // Both branches close the parenthesis that the line putting the text together opens, which
    // gives for example "temperature correction (line): T = ...".
    std::string correction;
    // The sign is written by hand and the number without it, so a coefficient of -0.5 reads "Tm -
    // 0.5000" instead of "Tm + -0.5000".
    if (f.temperatureIsOffset)
        correction = "offset): T = Tm " + std::string(f.temperature.coefficients[0] < 0 ? "- " : "+ ") +
                     pointFixed(std::fabs(f.temperature.coefficients[0]), 4);
    else
        correction = std::string(f.temperature.coefficients.size() == 2 ? "line" : "quadratic") +
                     "): " + "T = " + f.temperature.text("Tm");
    text += "temperature correction (" + correction + ", Tm the measured onset\n";
    // The degree is one less than the number of coefficients: 1 is a constant, 2 a line, and more
    // is called quadratic. At least one coefficient is needed, as 0 - 1 would wrap round in this
    // unsigned type.
    const std::size_t sDegree = f.sensitivity.coefficients.size() - 1;
    text += std::string("sensitivity (") + (sDegree == 0 ? "constant" : sDegree == 1 ? "line" : "quadratic") +
            "): " + "K = " + f.sensitivity.text("T") + " mW/" + signal +
            ", T on ITS-90\n";

    // An empty text means success; otherwise it is the reason, for instance when the file exists
    // and --force was not given.
    const std::string written = writeCalibration(*target, c, f, force);
    if (!written.empty()) {
        // The fits are printed even though the file was not written, so the work can still be
        // read; the "saved to" line is missing then.
        writeOutput(out, text);
        err << "calorvex calibrate: " << printable(*target) << ": " << printable(written) << "\n";
        return 1;
    }
    text += "saved to " + printable(*target) + "\n";
    // The 0 returned below does not hide a failed printout: the stream stays in its failed state,
    // and checkOutput in runCommand turns the code into 1.
    writeOutput(out, text);
    if (!out)
        err << "calorvex calibrate: " << printable(*target)
            << ": the calibration is saved; only its printout could not be written\n";
    return 0;
}


// `calorvex help [COMMAND]`, `calorvex --help [COMMAND]`: the usage or a command's.
int runHelp(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err)
{
    // Takes the words after help or --help. Without one the topic becomes "help", so "calorvex
    // help" and "calorvex help help" print the same text.
    if (args.size() > 1) return usageError(err, "", "help takes one command at most");
    const std::string_view topic = args.empty() ? "help" : args[0];
    if (topic == "import") out << kImportUsage;
    else if (topic == "report") out << kReportUsage;
    else if (topic == "calibrate") out << kCalibrateUsage;
    else if (topic == "kinetics") out << kineticsUsage();
    else if (topic == "evaluate") out << kEvaluateUsage;
    else if (topic == "cp") out << kCpUsage;
    else if (topic == "help") out << kUsage;
    else return usageError(err, "", "help: \"" + printable(topic) + "\" is not a command; the commands are import, report, calibrate, kinetics, evaluate, cp and help");
    return 0;
}

// A first word that is no option and could be a command's name: "imprt", "Report",
// "list". Other words (a file name with a dot or a slash) and every option are left to
// the window and Qt.
bool looksLikeCommand(std::string_view a)
{
    // Only ASCII letters may begin a command, whatever the locale. This rules out options,
    // absolute paths and an empty word at once.
    if (a.empty() || !((a[0] >= 'a' && a[0] <= 'z') || (a[0] >= 'A' && a[0] <= 'Z'))) return false;
    // The dot and the slash are missing from this list on purpose of the rule above: "run.dat" and
    // "data/run" are left to the window, while a bare word like "imprt" is answered as a mistyped
    // command.
    return std::all_of(a.begin(), a.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

int unknownCommand(std::string_view word, std::ostream& err)
{
    // Lowering the word tells a mere difference in case from a wrong name: "Report" becomes
    // "report", is found in kCommands and earns the extra hint, whereas "imprt" is not found in
    // either form.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    const bool caseOnly = std::find(kCommands.begin(), kCommands.end(), lower) != kCommands.end();
    return usageError(err, "", "\"" + printable(word) + "\" is not a command" +
                                   (caseOnly ? " (commands are lower case: \"" + lower + "\")" : "") +
                                   "; the commands are import, report, calibrate, kinetics, evaluate, cp and help, and --version");
}

// A write to standard output that failed (a full disk, a closed pipe's end) is a file not
// written: exit 1 with the reason, whatever the command did.
int checkOutput(std::ostream& out, std::ostream& err, std::string_view command, int code)
{
    // Writing an empty text flushes what the commands put out with plain <<, so a failure still
    // waiting in the buffer shows before the exit code is settled. If the stream has failed
    // already, the call returns at once and the recorded reason stays.
    writeOutput(out, {});
    if (out) return code;
    // Copied before the message is written. It is 0 when the stream failed outside writeOutput or
    // no errno was set, and the message then ends without a reason.
    const int error = outputError;
    err << "calorvex" << (command.empty() ? "" : " ") << command << ": standard output could not be written"
        << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    // Raises 0 to 1 but leaves a 2 as it is, so a wrong command line keeps its own code.
    return std::max(code, 1);
}

}  // namespace

// Decides between the command line and the window without printing anything. A misspelt command is
// selected as well, so that runCommand can explain it rather than a window opening.
bool selectsCommand(int argc, const char* const* argv)
{
    if (argc < 2 || argv[1] == nullptr) return false;
    const std::string_view a = argv[1];
    return isHelp(a) || a == "--version" || a == "-V" || looksLikeCommand(a);
}

int runCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    if (!selectsCommand(argc, argv)) return usageError(err, "", "no command");
    const std::string_view command = argv[1];
    // The reason is kept at file scope, so a second call in the same process would otherwise
    // report the failure of the first.
    outputError = 0;
    std::vector<std::string_view> args;
    // These are views into argv, not copies, so argv must outlive the command.
    for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
    if (command == "--version" || command == "-V") {
        if (!args.empty()) return usageError(err, "", std::string(command) + " takes no arguments");
        out << "calorvex " << calorvexVersion() << " (commit " << calorvexCommit() << ")\n";
        return checkOutput(out, err, "", 0);
    }
    // Each branch calls its command inside the argument list of checkOutput, so the command has
    // finished writing by the time the stream is checked.
    if (isHelp(command) || command == "help") return checkOutput(out, err, "", runHelp(args, out, err));
    if (command == "evaluate") return checkOutput(out, err, command, runEvaluate(args, out, err));
    if (command == "cp") return checkOutput(out, err, command, runCp(args, out, err));
    // Words that merely look like a command are sorted out here. Without this test the last branch
    // of the choice below would run them all as kinetics.
    if (command != "import" && command != "report" && command != "calibrate" && command != "kinetics")
        return unknownCommand(command, err);
    Arguments a;
    // The list may be moved because the branches that still needed args have returned by now.
    a.args = std::move(args);
    const int code = command == "import"   ? runImport(a, out, err)
                     : command == "report" ? runReport(a, out, err)
                     : command == "calibrate" ? runCalibrate(a, out, err)
                                              : runKinetics(a, out, err);
    return checkOutput(out, err, command, code);
}
