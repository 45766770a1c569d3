// Conversion of instrument exports into the station's measurement file.
//
// An export is read as a stream of lines, in steps each of which the command line can
// override:
//   bytes --encoding, line ends--> UTF-8 lines                         (import/textstream)
//   first lines: delimiter, header lines, data rows, decimal separator (import/layout)
//   header: keyword lines, column names and units, the role of each    (import/columns)
//   rows read one by one, converted to s, °C and mW; the station file  (here)
// Only the first lines and the rows kept are held in memory. Numbers are parsed with
// std::from_chars and written with std::to_chars, so nothing depends on the locale.
#include "core/io/importer.h"
#include "core/io/printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/analysis/ramp.h"
#include "core/io/atomicwrite.h"
#include "core/io/import/columns.h"
#include "core/io/import/layout.h"
#include "core/io/import/textstream.h"
#include "core/model/state.h"

namespace {

// The first lines, looked at for the layout, the header and the decimal separator.
constexpr std::size_t kHeadLines = 2048;
constexpr std::size_t kHeadBytes = std::size_t{4} << 20;

std::string where(const std::string& name, std::size_t lineNumber)
{
    return name + ":" + std::to_string(lineNumber) + ": ";
}

// 20001 -> "20,001", for messages.
std::string withThousands(long long n)
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string fixed(double v, int decimals)
{
    std::string s;
    appendValue(s, Value{v, decimals});
    return s;
}

// Blanks stand for line breaks and other control characters in a header text.
std::string oneLine(std::string_view s)
{
    std::string out(trim(s));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

std::string baseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Why the line stream stopped early, or nothing when it simply ended.
std::optional<std::string> streamFault(LineReader::Status status, const LineReader& reader,
                                       const std::string& name)
{
    if (status == LineReader::Status::TooLong)
        return where(name, reader.lineNumber()) + "a line of more than 1 MiB, which no text export has; " +
               "if its lines end in something other than " + lineBreakName(reader.lineBreak()) +
               ", give --eol lf, crlf or cr";
    if (status == LineReader::Status::ReadError)
        return name + ": cannot read: " + std::strerror(reader.readError());
    return std::nullopt;
}

// The option that reads past a line the stream could not give.
std::vector<std::string> lineFaultOptions(LineReader::Status status)
{
    return status == LineReader::Status::TooLong ? std::vector<std::string>{"--eol"} : std::vector<std::string>{};
}

// The chosen columns as options: by name where the name is the only one of its kind,
// else by number from 1.
void guessColumns(const std::vector<ColumnName>& names, const std::array<int, 4>& column, ImportOptions& guessed)
{
    const std::array<std::string*, 4> option = {&guessed.timeColumn, &guessed.sampleColumn,
                                                &guessed.referenceColumn, &guessed.signalColumn};
    for (int r = 0; r < 4; ++r) {
        const int c = column[r];
        if (c < 0) continue;
        const bool named = static_cast<std::size_t>(c) < names.size() && !names[c].full.empty() &&
                           std::count_if(names.begin(), names.end(), [&](const ColumnName& n) {
                               return lower(n.full) == lower(names[c].full) || n.base == lower(names[c].full);
                           }) == 1;
        *option[r] = named ? names[c].full : std::to_string(c + 1);
    }
}

// Decimals after a change of scale by 10^shift (a value read with 3 decimals in W has 0
// in mW); -1 stays -1 and more than a double holds becomes -1.
int shifted(int decimals, int shift)
{
    if (decimals < 0) return -1;
    const int d = std::max(0, decimals + shift);
    return d > 17 ? -1 : d;
}

// The rows of the chosen columns, read one line at a time.
class RowReader {
public:
    RowReader(const Layout& layout, char decimal, const std::array<int, 4>& column,
              const std::vector<ColumnName>& names, const std::string& name, int every)
        : layout_(layout), decimal_(decimal), column_(column), names_(names), name_(name), every_(every)
    {
        // The used fields are read from left to right, so that a refusal names the first
        // field that cannot be read; a reference read from the sample's column is a copy.
        order_ = {kTime, kSample, kReference, kSignal};
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return column[a] < column[b]; });
        if (column[kReference] == column[kSample])
            std::stable_sort(order_.begin(), order_.end(),
                             [](int a, int b) { return a != kReference && b == kReference; });
    }

    // Reads one line; a refusal (its message naming the export and the line) when it
    // cannot be read.
    std::optional<Refusal> add(std::string_view line, std::size_t lineNumber);

    std::array<std::vector<Value>, 4> values;
    long long kept = 0;            // rows after dropping the sentinels
    long long stored = 0;          // rows kept after thinning, stored or beyond the capacity
    std::size_t overflowLine = 0;  // the line of the first row beyond the capacity
    int32_t sentinels = 0;

private:
    const Layout& layout_;
    char decimal_;
    const std::array<int, 4>& column_;
    const std::vector<ColumnName>& names_;
    const std::string& name_;
    int every_;
    std::array<int, 4> order_{};
    std::vector<std::string_view> fields_;
};

std::optional<Refusal> RowReader::add(std::string_view line, std::size_t lineNumber)
{
    if (emptyLine(line)) return std::nullopt;
    splitFields(line, layout_.delimiter, fields_);
    if (fields_.size() != layout_.width)
        return Refusal{1,
                       where(name_, lineNumber) + std::to_string(fields_.size()) + " fields where the rows have " +
                           std::to_string(layout_.width) + " (" + delimiterName(layout_.delimiter) +
                           "); a row of another kind or a second table? cut the export there, or give --delimiter",
                       {"--delimiter"}};
    std::array<Value, 4> row;
    for (const int r : order_) {
        const int c = column_[r];
        if (r == kReference && c == column_[kSample]) {
            row[r] = row[kSample];
            continue;
        }
        const NumberFault fault = parseNumber(fields_[c], decimal_, row[r]);
        if (fault == NumberFault::None) continue;
        const std::string columnName =
            static_cast<std::size_t>(c) < names_.size() ? " (" + names_[c].full + ")" : std::string();
        std::string what = where(name_, lineNumber) + "column " + std::to_string(c + 1) + columnName + ": ";
        const std::string field(trim(fields_[c]));
        const std::string separator = "(decimal separator \"" + std::string(1, decimal_) + "\")";
        const std::string other = decimal_ == '.' ? "," : ".";
        std::vector<std::string> options;
        switch (fault) {
        case NumberFault::Empty:
            what += "no value; fill the gap or cut the export before this row";
            break;
        case NumberFault::Grouping:
            what += "\"" + field + "\" has digit grouping, which is not accepted " + separator +
                    "; if \"" + other + "\" is the decimal separator, give --decimal " + other +
                    ", otherwise remove the grouping in the export";
            options = {"--decimal"};
            break;
        default:
            what += "\"" + field + "\" is not a number " + separator +
                    "; a row of another kind? cut the export there, or give --header-lines";
            options = {"--header-lines"};
        }
        return Refusal{1, what, options};
    }
    if (row[kTime].v == -1.0) {
        ++sentinels;
        return std::nullopt;
    }
    if (kept++ % every_ != 0) return std::nullopt;
    ++stored;
    if (values[kTime].size() == static_cast<std::size_t>(kCapacity)) {
        if (overflowLine == 0) overflowLine = lineNumber;
        return std::nullopt;
    }
    for (int r = 0; r < 4; ++r) values[r].push_back(row[r]);
    return std::nullopt;
}

// The rows in s, °C and mW (or µV, or °C for a temperature difference).
void convertUnits(std::array<std::vector<Value>, 4>& values, const Units& units, const Value& mass,
                  bool invert)
{
    for (auto& x : values[kTime]) {
        switch (units.time) {
        case TimeUnit::Minutes: x.v *= 60; break;
        case TimeUnit::Hours: x.v *= 3600; break;
        case TimeUnit::Milliseconds:
            x.v /= 1000;
            x.decimals = shifted(x.decimals, 3);
            break;
        default: break;
        }
    }
    for (const Role r : {kSample, kReference})
        for (auto& x : values[r]) {
            if (units.temperature == TemperatureUnit::Kelvin) {
                x.v -= 273.15;
                if (x.decimals >= 0) x.decimals = std::max(x.decimals, 2);
            } else if (units.temperature == TemperatureUnit::Fahrenheit) {
                x.v = (x.v - 32) * 5 / 9;
                if (x.decimals >= 0) x.decimals = std::max(x.decimals + 1, 3);
            }
        }
    for (auto& x : values[kSignal]) {
        if (units.signal == SignalUnit::Watt) {
            x.v *= 1000;
            x.decimals = shifted(x.decimals, -3);
        } else if (units.signal == SignalUnit::MilliWattPerMilligram) {
            x.v *= mass.v;
            x.decimals = mass.decimals < 0 ? -1 : shifted(x.decimals, mass.decimals);
        }
        if (invert) x.v = -x.v;
    }
}

// The header above the data rows and the column names: from "SigN" keyword lines where
// they name every column, else from the last non-empty line above the rows.
HeaderFacts readHeaderAndNames(const std::vector<std::string_view>& lines, const Layout& layout,
                               std::vector<ColumnName>& names)
{
    std::size_t namesLine = layout.start;
    for (std::size_t i = layout.start; i-- > 0;)
        if (!emptyLine(lines[i])) {
            namesLine = i;
            break;
        }
    HeaderFacts facts = readHeader(lines, layout.start, namesLine);
    names.clear();
    if (facts.sigNames.size() == layout.width &&
        std::none_of(facts.sigNames.begin(), facts.sigNames.end(), [](const std::string& s) { return s.empty(); })) {
        for (const auto& s : facts.sigNames) names.push_back(splitName(s));
    } else if (namesLine < layout.start) {
        std::vector<std::string_view> fields;
        splitFields(lines[namesLine], layout.delimiter, fields);
        if (fields.size() == layout.width)
            for (const auto f : fields) names.push_back(splitName(f));
    }
    return facts;
}

// "time column 1 "Time (min)", signal column 3 ...", for the header.
std::string describeColumns(const std::vector<ColumnName>& names, const std::array<int, 4>& column)
{
    std::string text;
    for (const Role r : {kTime, kSignal, kSample, kReference}) {
        const std::string columnName = static_cast<std::size_t>(column[r]) < names.size()
                                           ? " \"" + oneLine(names[column[r]].full) + "\""
                                           : std::string();
        text += std::string(text.empty() ? "" : ", ") + kRoleNames[r] + " column " + std::to_string(column[r] + 1) +
                columnName;
    }
    return text;
}

// The station file: nine header lines (start and end temperature and rate from the steady
// ramp of the reference temperature), the column titles and the rows.
std::string stationText(const std::string& headLine, const std::string& identification, const std::string& mass,
                        SignalUnit signal, const std::array<std::vector<Value>, 4>& values)
{
    const std::size_t count = values[kTime].size();
    std::vector<double> t(count), reference(count);
    for (std::size_t k = 0; k < count; ++k) {
        t[k] = values[kTime][k].v;
        reference[k] = values[kReference][k].v;
    }
    const SteadyRamp ramp = steadyRamp(t, reference);
    std::string out;
    out.reserve(256 + count * 56);
    out += "DTA measure\n";
    out += headLine + "\n";
    out += identification + "\n";
    out += "Start temperature = " + fixed(reference[ramp.first], 1) + " C\n";
    out += "End temperature = " + fixed(reference[ramp.last], 1) + " C\n";
    out += "Rate = " + fixed(ramp.rate * 60, 2) + " C/min\n";
    out += "Measuring time = " + fixed(t.back() - t.front(), 0) + " s\n";
    out += "Sample mass = " + mass + " mg\n";
    out += "Number of points = " + std::to_string(count) + "\n";
    out += std::string("time[s] dT[") + signalUnitName(signal) + "] Tsample[C] Tref[C] fifth\n";
    for (std::size_t k = 0; k < count; ++k) {
        for (const Role r : {kTime, kSignal, kSample, kReference}) {
            appendValue(out, values[r][k]);
            out += ' ';
        }
        out += "0\n";
    }
    return out;
}

ImportResult convertStream(ByteSource& bytes, const std::string& name, const ImportOptions& options)
{
    ImportResult result;
    ImportOptions& guessed = result.guessed;
    guessed = options;
    auto fail = [&](int code, const std::string& message, std::vector<std::string> missing = {}) {
        result.exitCode = code;
        result.message = printable(message);
        result.station.clear();
        result.missingOptions = std::move(missing);
        return result;
    };
    LineReader reader(bytes, options.encoding, options.lineBreak);

    // The first lines: enough for the header and a few hundred rows.
    std::vector<std::string> head;
    std::size_t headBytes = 0;
    const std::size_t headLines =
        std::max(kHeadLines, options.headerLines >= 0 ? static_cast<std::size_t>(options.headerLines) + 600 : 0);
    std::string line;
    LineReader::Status status = LineReader::Status::Line;
    while (head.size() < headLines && headBytes < kHeadBytes &&
           (status = reader.next(line)) == LineReader::Status::Line) {
        headBytes += line.size() + sizeof line;
        head.push_back(std::move(line));
    }
    guessed.encoding = reader.encoding();
    guessed.lineBreak = reader.lineBreak();
    if (auto fault = streamFault(status, reader, name)) return fail(1, *fault, lineFaultOptions(status));
    const bool more = status == LineReader::Status::Line;
    const std::vector<std::string_view> lines(head.begin(), head.end());

    std::optional<std::size_t> fixedStart;
    if (options.headerLines >= 0) fixedStart = static_cast<std::size_t>(options.headerLines);
    const std::optional<Layout> layout = detectLayout(lines, options.delimiter, fixedStart);
    if (!layout)
        return fail(1, name + ": no data rows found (rows of at least two numbers" +
                           std::string(options.delimiter ? " with the given delimiter" : "") +
                           (more ? " in its first " + withThousands(static_cast<long long>(lines.size())) + " lines"
                                 : std::string()) +
                           "); give --delimiter and --header-lines, or --eol if its lines end otherwise",
                    {"--delimiter", "--header-lines", "--eol"});
    const char decimal = options.decimal ? options.decimal : detectDecimal(lines, *layout);
    guessed.delimiter = layout->delimiter;
    guessed.decimal = decimal;
    guessed.headerLines = static_cast<int>(layout->start);
    if (layout->delimiter == decimal)
        return fail(options.delimiter && options.decimal ? 2 : 1,
                    name + ": the delimiter and the decimal separator are both \"" + std::string(1, decimal) +
                        "\"; give --delimiter or --decimal",
                    {"--delimiter", "--decimal"});

    // Header: keyword lines, the column names.
    std::vector<ColumnName> names;
    const HeaderFacts facts = readHeaderAndNames(lines, *layout, names);
    if (guessed.mass.empty()) guessed.mass = facts.mass;
    if (guessed.identification.empty()) guessed.identification = facts.identification;
    std::array<int, 4> column{};
    auto refuse = [&](const Refusal& refusal) { return fail(refusal.code, name + ": " + refusal.message, refusal.options); };
    if (auto refusal = findColumns(names, layout->width, options, column)) return refuse(*refusal);
    guessColumns(names, column, guessed);
    Units units;
    if (auto refusal = findUnits(names, column, options, units)) return refuse(*refusal);
    guessed.timeUnit = units.time;
    guessed.temperatureUnit = units.temperature;
    guessed.signalUnit = units.signal;

    // Rows: those among the first lines, then the rest of the stream.
    RowReader rows(*layout, decimal, column, names, name, std::max(1, options.every));
    for (auto& v : rows.values) v.reserve(std::min<std::size_t>(more ? kCapacity : lines.size(), kCapacity));
    for (std::size_t i = layout->start; i < lines.size(); ++i)
        if (auto refusal = rows.add(lines[i], i + 1)) return fail(1, refusal->message, refusal->options);
    head.clear();
    head.shrink_to_fit();
    while (more && (status = reader.next(line)) == LineReader::Status::Line)
        if (auto refusal = rows.add(line, reader.lineNumber())) return fail(1, refusal->message, refusal->options);
    if (auto fault = streamFault(status, reader, name)) return fail(1, *fault, lineFaultOptions(status));

    const std::size_t count = rows.values[kTime].size();
    if (count == 0)
        return fail(1, name + ": no data rows" + (rows.sentinels ? " besides the time sentinel rows" : std::string()));
    const int every = std::max(1, options.every);
    if (rows.stored > kCapacity) {
        const long long suggest = (rows.kept + kCapacity - 1) / kCapacity;
        return fail(1, where(name, rows.overflowLine) + "more than " + withThousands(kCapacity) + " rows (" +
                           withThousands(rows.stored) +
                           (every > 1 ? " after --every " + std::to_string(every) : std::string()) +
                           "); a station file holds at most " + withThousands(kCapacity) +
                           ": thin them with --every " + std::to_string(suggest * every) +
                           " or split the export",
                    {"--every"});
    }

    // The mass, asked for only once the rows are known to be readable.
    const std::string mass = options.mass.empty() ? facts.mass : options.mass;
    if (mass.empty()) return fail(1, name + ": the export gives no sample mass; give it with --mass MG", {"--mass"});
    Value massValue;
    if (parseNumber(mass, '.', massValue) != NumberFault::None || !(massValue.v > 0))
        return fail(1, name + ": the sample mass " + mass + " is not a mass in mg; give it with --mass MG",
                    {"--mass"});

    convertUnits(rows.values, units, massValue, options.invert);

    const std::string source = oneLine(printable(options.name.empty() ? baseName(name) : options.name));
    std::string identification = oneLine(options.identification.empty() ? facts.identification : options.identification);
    if (options.identification.empty())
        identification = identification.empty() ? source : identification + " (from " + source + ")";
    guessed.identification = identification;
    const std::string columnsText = describeColumns(names, column);
    const std::string headLine = "Imported from " + source + " by calorvex import: " + columnsText +
                                 (options.invert ? ", signal inverted" : "");
    result.station = stationText(headLine, identification, mass, units.signal, rows.values);
    if (units.timeAssumed) result.note = "time without a unit taken as s (minutes? give --time-unit min)";
    if (units.temperatureAssumed)
        result.note += std::string(result.note.empty() ? "" : "; ") +
                       "temperatures without a unit taken as \xc2\xb0" "C (kelvin? give --temp-unit K)";
    result.rows = static_cast<int32_t>(count);
    result.sentinels = rows.sentinels;
    return result;
}

const char* fileKind(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe); to read from it, give - --name NAME and redirect it to standard input";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace

std::string stationFileName(const std::string& exportPath, const ImportOptions& options)
{
    std::filesystem::path p = std::filesystem::path(options.name.empty() ? exportPath : options.name).filename();
    return p.replace_extension(".dat").string();
}

ImportResult convertExport(std::string_view bytes, const std::string& name, const ImportOptions& options)
{
    MemorySource source(bytes);
    return convertStream(source, name, options);
}

ImportResult readExport(const std::string& exportPath, const ImportOptions& options)
{
    ImportResult r;
    auto fail = [&](int code, const std::string& message) {
        r.exitCode = code;
        r.message = printable(message);
        return r;
    };
    if (exportPath == "-") {
        if (options.name.empty()) return fail(2, "- (standard input) needs --name NAME for the station file");
        FileSource in(STDIN_FILENO);
        return convertStream(in, "standard input", options);
    }
    // A FIFO or a device could block open() and read(): only regular files are opened,
    // and without waiting, in case the path changed in between.
    struct stat info {};
    if (::stat(exportPath.c_str(), &info) != 0) return fail(1, exportPath + ": cannot read: " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(1, exportPath + ": cannot read: not a regular file but " + fileKind(info.st_mode));
    const int fd = ::open(exportPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(1, exportPath + ": cannot read: " + std::strerror(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(1, exportPath + ": cannot read: not a regular file but " + fileKind(info.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FileSource in(fd);
    r = convertStream(in, exportPath, options);
    ::close(fd);
    return r;
}

ImportResult importExport(const std::string& exportPath, const std::string& outputDir, bool force,
                          const ImportOptions& options)
{
    namespace fs = std::filesystem;
    ImportResult r = readExport(exportPath, options);
    if (r.exitCode != 0) return r;

    const std::string dir = outputDir.empty() ? "." : outputDir;
    const std::string target = (fs::path(dir) / stationFileName(exportPath, options)).string();
    const std::string shownExport = exportPath == "-" ? "standard input" : printable(exportPath);
    const std::string shownTarget = printable(target);
    auto fail = [&](const std::string& message, std::vector<std::string> missing = {}) {
        r.exitCode = 1;
        r.message = message;
        r.station.clear();
        r.missingOptions = std::move(missing);
        return r;
    };
    std::error_code ec;
    if (exportPath != "-" && fs::exists(target, ec) && fs::equivalent(target, exportPath, ec))
        return fail(shownTarget + ": is the export itself; choose another folder with -o");
    if (!force && fs::exists(fs::symlink_status(target, ec)))
        return fail(shownTarget + ": exists; give --force to replace it", {"--force"});

    // The file is written under a temporary name beside its own and takes its name only
    // when complete, so a failed import leaves no partial station file behind. The
    // temporary name is short, so it fits wherever the station file's name fits. Without
    // --force the name is taken only if it is still free.
    AtomicWrite how;
    how.existing = force ? ExistingFile::Replace : ExistingFile::Refuse;
    how.hiddenPrefix = ".calorvex-import-";
    if (const int error = writeFileAtomically(target, r.station, how); error != 0) {
        if (error == EEXIST) return fail(shownTarget + ": exists; give --force to replace it", {"--force"});
        return fail(shownTarget + ": cannot write: " + std::strerror(error));
    }
    r.message = shownExport + " -> " + shownTarget + ": " + std::to_string(r.rows) + " rows" +
                (r.sentinels ? ", " + std::to_string(r.sentinels) + " rows with time -1 dropped" : std::string()) +
                (options.every > 1 ? ", every " + std::to_string(options.every) + ". row kept" : std::string()) +
                (r.note.empty() ? std::string() : "; " + r.note);
    return r;
}
