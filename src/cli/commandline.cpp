// The command-line modes of the program: `calorvex import`, `calorvex report` and the
// usage texts, with their option parsing and exit codes.
#include "cli/commandline.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/version.h"
#include "core/io/importer.h"
#include "core/io/printable.h"
#include "core/io/report.h"

namespace {

constexpr const char* kUsage =
    "Usage: calorvex                          start the program's window\n"
    "       calorvex import [OPTIONS] EXPORT...\n"
    "       calorvex report [--json] [--raw] SAVED...\n"
    "       calorvex report --partial [--raw] SAVED...\n"
    "       calorvex help [COMMAND]\n"
    "       calorvex --version | -V\n"
    "\n"
    "  import  converts instrument exports into measurement files the load window lists\n"
    "  report  writes the results of saved evaluations as CSV or JSON\n"
    "  help    this text, or a command's options (as \"calorvex COMMAND --help\")\n"
    "\n"
    "Exit codes: 0 done, 1 a file could not be read, converted or written (standard\n"
    "output included), 2 a wrong command line only.\n"
    "The manual: man calorvex.\n";

// The commands a first word may name, in the order the usage lists them.
constexpr std::array<std::string_view, 3> kCommands = {"import", "report", "help"};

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
    "  -o, --output DIR      folder for the measurement files (default: the current one)\n"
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
    "      --signal-unit U   mW, W (converted to mW), uV, mW/mg (times the sample mass,\n"
    "                        into mW) or C (a temperature difference)\n"
    "      --invert          turn the signal's sign round (an exotherm the other way)\n"
    "      --mass MG         sample mass in mg\n"
    "      --ident TEXT      identification line\n"
    "      --every N         keep every N-th row (a measurement file holds 20,000 rows)\n"
    "  -h, --help            this text\n"
    "\n"
    "Units are read from column names such as \"Time (min)\", \"Temp [K]\", \"Time/min\",\n"
    "\"DSC/(mW/mg)\" or \"Temperature in \xc2\xb0" "C\"; a signal without a unit needs\n"
    "--signal-unit. Numbers are read and written with \".\" whatever the locale. An\n"
    "existing file is replaced only with --force, a file is written whole or not at all,\n"
    "and two exports that would give one file name are refused before anything is written.\n"
    "Exit codes: 0 done, 1 an export could not be read or converted (a column, unit or\n"
    "mass it does not give included) or a file not written, 2 a wrong command line.\n";

constexpr const char* kReportUsage =
    "Usage: calorvex report [--json] [--raw] SAVED...\n"
    "       calorvex report --partial [--raw] SAVED...\n"
    "\n"
    "Writes one CSV row per result of saved evaluation files, or of every saved\n"
    "evaluation in a folder, to standard output: the file, its identification lines, the\n"
    "kind (area, onset, peak temperature), the rows of its marks and each caption's\n"
    "text, value and unit. A file without results gets one row with the kind \"none\";\n"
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
    "  -h, --help   this text\n"
    "Exit codes: 0 done, 1 a file could not be read (or standard output not written),\n"
    "2 a wrong command line.\n";

// errno of the write that failed on standard output, 0 while none did.
int outputError = 0;

// Writes and flushes `text`, keeping the reason of a failure for checkOutput: the next
// files' reads may set errno anew before the command ends.
void writeOutput(std::ostream& out, std::string_view text)
{
    if (!out) return;
    errno = 0;
    out << text;
    out.flush();
    if (!out) outputError = errno;
}

bool isHelp(std::string_view a) { return a == "--help" || a == "-h"; }

// The options of one command: "--name value", "--name=value", "-o value" or a flag.
struct Arguments {
    std::vector<std::string_view> args;
    std::size_t i = 0;
    std::string error;

    bool done() const { return i >= args.size(); }

    // When args[i] is `name` (or `shortName`), takes its value and moves past it.
    bool value(std::string_view name, std::string_view shortName, std::string& out)
    {
        const std::string_view a = args[i];
        if (a == name || (!shortName.empty() && a == shortName)) {
            if (i + 1 >= args.size()) {
                error = std::string(a) + " needs a value";
            } else {
                out = std::string(args[i + 1]);
                i += 2;
            }
            return true;
        }
        if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
            out = std::string(a.substr(name.size() + 1));
            ++i;
            return true;
        }
        return false;
    }
    bool flag(std::string_view name, std::string_view shortName = {})
    {
        if (args[i] != name && (shortName.empty() || args[i] != shortName)) return false;
        ++i;
        return true;
    }
};

bool positiveInteger(const std::string& s, int& n)
{
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && n >= 0;
}

bool plainPositiveNumber(const std::string& s)
{
    double v = 0;
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v > 0;
}

int usageError(std::ostream& err, const std::string& command, const std::string& message)
{
    if (command.empty()) {
        err << "calorvex: " << message << "\n"
            << "Try \"calorvex help\".\n";
    } else {
        err << "calorvex " << command << ": " << message << "\n"
            << "Try \"calorvex " << command << " --help\".\n";
    }
    return 2;
}

int runImport(Arguments& a, std::ostream& out, std::ostream& err)
{
    ImportOptions o;
    std::string outputDir;
    bool force = false, toStdout = false, outputGiven = false;
    std::vector<std::string> exports;
    bool optionsEnd = false;
    while (!a.done()) {
        std::string v;
        const std::string_view arg = a.args[a.i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            exports.emplace_back(arg);
            ++a.i;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            ++a.i;
        } else if (isHelp(arg)) {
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
            if ((o.name.empty() || o.name.find('/') != std::string::npos || o.name == "." || o.name == "..") &&
                a.error.empty())
                a.error = "--name " + printable(o.name) + ": not a file name (no folder, not empty)";
        } else if (a.value("--encoding", {}, v)) {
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
        } else if (a.value("--header-lines", {}, v)) {
            if (!positiveInteger(v, o.headerLines) && a.error.empty())
                a.error = "--header-lines " + v + ": not a number of lines";
        } else if (a.value("--time", {}, o.timeColumn) || a.value("--sample", {}, o.sampleColumn) ||
                   a.value("--reference", {}, o.referenceColumn) ||
                   a.value("--signal", {}, o.signalColumn)) {
        } else if (a.value("--time-unit", {}, v)) {
            if (const auto u = parseTimeUnit(v)) o.timeUnit = *u;
            else if (a.error.empty()) a.error = "--time-unit " + v + ": not s, min, h or ms";
        } else if (a.value("--temp-unit", {}, v)) {
            if (const auto u = parseTemperatureUnit(v)) o.temperatureUnit = *u;
            else if (a.error.empty()) a.error = "--temp-unit " + v + ": not C, K or F";
        } else if (a.value("--signal-unit", {}, v)) {
            if (const auto u = parseSignalUnit(v)) o.signalUnit = *u;
            else if (a.error.empty()) a.error = "--signal-unit " + v + ": not mW, W, uV, mW/mg or C";
        } else if (a.value("--mass", {}, o.mass)) {
            if (!plainPositiveNumber(o.mass) && a.error.empty())
                a.error = "--mass " + o.mass + ": not a mass in mg such as 9.00 (with \".\")";
        } else if (a.value("--ident", {}, o.identification)) {
        } else if (a.value("--every", {}, v)) {
            if ((!positiveInteger(v, o.every) || o.every < 1) && a.error.empty())
                a.error = "--every " + v + ": not a whole number from 1";
        } else {
            a.error = "unknown option " + std::string(arg);
            ++a.i;
        }
        if (!a.error.empty()) return usageError(err, "import", printable(a.error));
    }
    if (exports.empty()) return usageError(err, "import", "no export given");
    const auto stdinCount = std::count(exports.begin(), exports.end(), "-");
    if (stdinCount > 1) return usageError(err, "import", "standard input (-) given more than once");
    if (stdinCount == 1 && o.name.empty())
        return usageError(err, "import", "- (standard input) needs --name NAME for the measurement file's name");
    if (!o.name.empty() && exports.size() > 1)
        return usageError(err, "import", "--name names one export, not " + std::to_string(exports.size()));
    if (toStdout && exports.size() > 1)
        return usageError(err, "import", "--stdout writes one measurement file, not " + std::to_string(exports.size()));
    if (toStdout && (outputGiven || force))
        return usageError(err, "import", "--stdout writes no file: leave out -o and --force");
    // Two exports that would give one file are refused before anything is written, so
    // that neither replaces the other (not even with --force).
    std::vector<std::string> targets;
    for (const std::string& path : exports) targets.push_back(stationFileName(path, o));
    for (std::size_t i = 0; i < exports.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (targets[i] == targets[j])
                return usageError(err, "import", printable(exports[j]) + " and " + printable(exports[i]) +
                                                     " would both become " + printable(targets[i]) +
                                                     "; import them in separate calls with different -o folders");

    int code = 0;
    for (const std::string& path : exports) {
        const ImportResult r = toStdout ? readExport(path, o) : importExport(path, outputDir, force, o);
        if (r.exitCode != 0) {
            err << "calorvex import: " << r.message << "\n";
            code = std::max(code, r.exitCode);
        } else if (toStdout) {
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

int runReport(Arguments& a, std::ostream& out, std::ostream& err)
{
    bool json = false;
    bool raw = false;
    bool partial = false;
    bool optionsEnd = false;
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
        } else {
            return usageError(err, "report", "unknown option " + printable(arg));
        }
    }
    if (paths.empty()) return usageError(err, "report", "no saved evaluation or folder given");
    if (json && partial) return usageError(err, "report", "--partial writes CSV only: leave out --json");

    std::vector<std::string> emptyFolders;
    const std::vector<ReportRow> rows = reportPaths(paths, &emptyFolders);
    for (const auto& folder : emptyFolders)
        err << "calorvex report: " << printable(folder) << ": no saved evaluations in this folder\n";
    if (partial) {
        // ---- Partial areas: the fraction reached of every saved area ----
        std::vector<std::string> withoutArea;
        const std::string csv = reportPartialCsv(rows, raw, &withoutArea);
        for (const auto& file : withoutArea)
            err << "calorvex report: " << printable(file) << ": no area to give partial areas of\n";
        writeOutput(out, csv);
    } else {
        writeOutput(out, json ? reportJson(rows) : reportCsv(rows, raw));
    }
    int code = 0;
    for (const ReportRow& r : rows)
        if (r.status != "ok") {
            err << "calorvex report: " << printable(r.file) << ": " << printable(r.problem) << "\n";
            code = 1;
        }
    return code;
}

// `calorvex help [COMMAND]`, `calorvex --help [COMMAND]`: the usage or a command's.
int runHelp(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() > 1) return usageError(err, "", "help takes one command at most");
    const std::string_view topic = args.empty() ? "help" : args[0];
    if (topic == "import") out << kImportUsage;
    else if (topic == "report") out << kReportUsage;
    else if (topic == "help") out << kUsage;
    else return usageError(err, "", "help: \"" + printable(topic) + "\" is not a command; the commands are import, report and help");
    return 0;
}

// A first word that is no option and could be a command's name: "imprt", "Report",
// "list". Other words (a file name with a dot or a slash) and every option are left to
// the window and Qt.
bool looksLikeCommand(std::string_view a)
{
    if (a.empty() || !((a[0] >= 'a' && a[0] <= 'z') || (a[0] >= 'A' && a[0] <= 'Z'))) return false;
    return std::all_of(a.begin(), a.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

int unknownCommand(std::string_view word, std::ostream& err)
{
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    const bool caseOnly = std::find(kCommands.begin(), kCommands.end(), lower) != kCommands.end();
    return usageError(err, "", "\"" + printable(word) + "\" is not a command" +
                                   (caseOnly ? " (commands are lower case: \"" + lower + "\")" : "") +
                                   "; the commands are import, report and help, and --version");
}

// A write to standard output that failed (a full disk, a closed pipe's end) is a file not
// written: exit 1 with the reason, whatever the command did.
int checkOutput(std::ostream& out, std::ostream& err, std::string_view command, int code)
{
    writeOutput(out, {});
    if (out) return code;
    const int error = outputError;
    err << "calorvex" << (command.empty() ? "" : " ") << command << ": standard output could not be written"
        << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return std::max(code, 1);
}

}  // namespace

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
    outputError = 0;
    std::vector<std::string_view> args;
    for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
    if (command == "--version" || command == "-V") {
        if (!args.empty()) return usageError(err, "", std::string(command) + " takes no arguments");
        out << "calorvex " << calorvexVersion() << " (commit " << calorvexCommit() << ")\n";
        return checkOutput(out, err, "", 0);
    }
    if (isHelp(command) || command == "help") return checkOutput(out, err, "", runHelp(args, out, err));
    if (command != "import" && command != "report") return unknownCommand(command, err);
    Arguments a;
    a.args = std::move(args);
    const int code = command == "import" ? runImport(a, out, err) : runReport(a, out, err);
    return checkOutput(out, err, command, code);
}
