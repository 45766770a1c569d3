// Conversion of instrument exports into the station's measurement file.
//
// An export is read as a stream of lines, in steps each of which the command line can
// override:
//   bytes --encoding, line ends--> UTF-8 lines                         (import/textstream)
//   first lines: delimiter, header lines, data rows, decimal separator (import/layout)
//   header: keyword lines, column names and units, the role of each    (import/columns)
//   rows read one by one, converted to s, °C and mW                    (import/rows)
//   the station file                                                   (here)
// Only the first lines and the rows kept are held in memory. Numbers are parsed with
// std::from_chars and written with std::to_chars, so nothing depends on the locale.
#include "core/io/importer.h"
#include "core/io/printable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/analysis/ramp.h"
#include "core/io/atomicwrite.h"
#include "core/io/import/columns.h"
#include "core/io/import/layout.h"
#include "core/io/import/rows.h"
#include "core/io/import/textstream.h"
#include "core/model/state.h"

namespace {

// The first lines, looked at for the layout, the header and the decimal separator.
constexpr std::size_t kHeadLines = 2048;
constexpr std::size_t kHeadBytes = std::size_t{4} << 20;



std::string fixed(double v, int decimals)
{
    std::string s;
    appendValue(s, Value{v, decimals});
    return s;
}

// Blanks stand for line breaks and other control characters in a header text.
std::string oneLine(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    // Trimmed after: the blanks a control character became at an end go as well, so that
    // a text made one line is one line again unchanged.
    return std::string(trim(out));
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

// A field of a units row: a unit alone ("[s]", "/°C", "(mW)"), or nothing.
bool unitOnly(std::string_view field)
{
    const std::string_view f = trim(field);
    if (f.empty()) return true;
    const ColumnName c = splitName(f);
    return c.base.empty() && !c.unit.empty() && (f.front() == '[' || f.front() == '(' || f.front() == '/');
}

// Code points of UTF-8 text before byte `offset`.
std::size_t codePoints(std::string_view text, std::size_t offset)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return n;
}

// The byte offset of code point `n` in UTF-8 text (its size when the text is shorter).
std::size_t byteOffset(std::string_view text, std::size_t n)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == n) return i;
    }
    return text.size();
}

// The names of a names row over a units row. Fields of one count are paired; blank-
// separated names that hold blanks themselves ("Heat Flow ...") are cut where the
// right-aligned units end, counted in characters.
std::vector<std::string> namesOverUnits(std::string_view namesRow, std::string_view unitsRow, const Layout& layout,
                                        const std::vector<std::string_view>& units)
{
    std::vector<std::string_view> fields;
    splitFields(namesRow, layout.delimiter, fields);
    std::vector<std::string> out;
    if (fields.size() == layout.width) {
        for (const auto f : fields) out.emplace_back(trim(f));
        return out;
    }
    if (layout.delimiter != ' ') return out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::size_t end = i + 1 == units.size() ? std::string_view::npos
                                                       : codePoints(unitsRow, static_cast<std::size_t>(units[i].data() - unitsRow.data()) + units[i].size());
        const std::size_t a = byteOffset(namesRow, from);
        const std::size_t b = end == std::string_view::npos ? namesRow.size() : byteOffset(namesRow, end);
        out.emplace_back(trim(namesRow.substr(a, b > a ? b - a : 0)));
        from = end;
    }
    return out;
}

// The header above the data rows and the column names: from "SigN" keyword lines where
// they name every column, else from the last non-empty line above the rows, or from the
// two lines above them where the last holds the units alone.
HeaderFacts readHeaderAndNames(const std::vector<std::string_view>& lines, const Layout& layout,
                               std::vector<ColumnName>& names)
{
    // A row of numbers above the data (a marker row that --header-lines leaves out) names
    // no columns: the names are above it.
    std::vector<std::string_view> scratch;
    auto numbersOnly = [&](std::string_view line) {
        splitFields(line, layout.delimiter, scratch);
        Value v;
        return !scratch.empty() && std::all_of(scratch.begin(), scratch.end(), [&](std::string_view f) {
            return parseNumber(f, '.', v) == NumberFault::None || parseNumber(f, ',', v) == NumberFault::None;
        });
    };
    auto lineAbove = [&](std::size_t below) {
        for (std::size_t i = below; i-- > 0;)
            if (!emptyLine(lines[i]) && !numbersOnly(lines[i])) return i;
        return below;
    };
    const std::size_t namesLine = lineAbove(layout.start);
    std::size_t namesFrom = namesLine;
    names.clear();
    std::vector<std::string_view> fields;
    if (namesLine < layout.start) {
        splitFields(lines[namesLine], layout.delimiter, fields);
        const std::size_t above = lineAbove(namesLine);
        if (fields.size() == layout.width && above < namesLine &&
            std::all_of(fields.begin(), fields.end(), unitOnly) &&
            std::any_of(fields.begin(), fields.end(), [](std::string_view f) { return !trim(f).empty(); })) {
            const std::vector<std::string> over = namesOverUnits(lines[above], lines[namesLine], layout, fields);
            if (over.size() == layout.width) {
                namesFrom = above;
                for (std::size_t i = 0; i < over.size(); ++i) {
                    ColumnName c = splitName(over[i]);
                    const ColumnName unit = splitName(fields[i]);
                    if (c.unit.empty()) c.unit = unit.unit;
                    c.full = degreeShown(std::string(trim(over[i])) +
                                         (trim(fields[i]).empty() ? "" : " " + std::string(trim(fields[i]))));
                    names.push_back(std::move(c));
                }
            }
        }
    }
    HeaderFacts facts = readHeader(lines, layout.start, namesFrom);
    if (!names.empty()) return facts;
    if (facts.sigNames.size() == layout.width &&
        std::none_of(facts.sigNames.begin(), facts.sigNames.end(), [](const std::string& s) { return s.empty(); })) {
        for (const auto& s : facts.sigNames) names.push_back(splitName(s));
    } else if (namesLine < layout.start && fields.size() == layout.width) {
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
        text += std::string(text.empty() ? "" : ", ") + roleNames()[r] + " column " + std::to_string(column[r] + 1) +
                columnName;
    }
    return text;
}

// The station file: nine header lines (start and end temperature and rate from the
// programme's ramps of the reference temperature, or the rate the export states), the
// column titles and the rows.
std::string stationText(const std::string& headLine, const std::string& identification, const std::string& mass,
                        SignalUnit signal, std::optional<double> statedRate,
                        const std::array<std::vector<Value>, 4>& values)
{
    const std::size_t count = values[kTime].size();
    std::vector<double> t(count), reference(count);
    for (std::size_t k = 0; k < count; ++k) {
        t[k] = values[kTime][k].v;
        reference[k] = values[kReference][k].v;
    }
    const ProgrammeSpan span = programmeSpan(t, reference);
    const double rate = statedRate ? *statedRate : span.rate * 60;
    std::string out;
    out.reserve(256 + count * 56);
    out += "DTA measure\n";
    out += headLine + "\n";
    out += identification + "\n";
    out += "Start temperature = " + fixed(reference[span.first], 1) + " C\n";
    out += "End temperature = " + fixed(reference[span.last], 1) + " C\n";
    out += "Rate = " + fixed(rate, 2) + " C/min\n";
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

// "a zip archive", for the refusal of a binary file.
std::string binaryText(const LineReader& reader)
{
    return reader.binaryKind().empty() ? std::string("a binary file") : "a binary file (" + reader.binaryKind() + ")";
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
    // The line ends stay as given: taken as found, a file of mixed ends would split otherwise.
    guessed.encoding = reader.encoding();
    if (status == LineReader::Status::Binary)
        return fail(1, name + ": " + binaryText(reader) +
                           ", not a text export; export the run as text (a table of time, temperatures and "
                           "signal) from the instrument's software and import that");
    if (auto fault = streamFault(status, reader, name)) return fail(1, *fault, lineFaultOptions(status));
    const bool more = status == LineReader::Status::Line;
    const std::vector<std::string_view> lines(head.begin(), head.end());

    std::optional<std::size_t> fixedStart;
    if (options.headerLines >= 0) fixedStart = static_cast<std::size_t>(options.headerLines);
    const std::optional<Layout> layout = detectLayout(lines, options.delimiter, fixedStart);
    const bool blank = !more && std::all_of(lines.begin(), lines.end(), [](std::string_view l) {
        return l.find_first_not_of(" \t") == std::string_view::npos;
    });
    if (!layout && blank) return fail(1, name + ": the file is empty: it holds no run", {});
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
    // The identification as the header will hold it: the export's own name for the run
    // (from its header, else a trailer "!&name"), with the file it came from.
    const std::string source = oneLine(printable(options.name.empty() ? baseName(name) : options.name));
    auto identify = [&](const std::string& trailerName) {
        if (!options.identification.empty()) return oneLine(options.identification);
        const std::string found = oneLine(facts.identification.empty() ? trailerName : facts.identification);
        return found.empty() ? source : found + " (from " + source + ")";
    };
    guessed.identification = identify({});
    auto refuse = [&](const Refusal& refusal) { return fail(refusal.code, name + ": " + refusal.message, refusal.options); };
    if (layout->width < 3) {
        std::string known;
        for (const auto& n : names) known += (known.empty() ? "" : ", ") + ("\"" + oneLine(n.full) + "\"");
        return fail(1, name + ": the rows hold " + std::to_string(layout->width) + " values" +
                           (known.empty() ? std::string() : " (" + known + ")") +
                           ", so the run has no time or temperature beside its signal; export the run with its "
                           "time and temperatures from the instrument's software");
    }
    std::array<int, 4> column{};
    if (auto refusal = findColumns(names, layout->width, options, column)) return refuse(*refusal);
    guessColumns(names, column, guessed);
    Units units;
    if (auto refusal = findUnits(names, column, options, units)) return refuse(*refusal);
    guessed.timeUnit = units.time;
    guessed.temperatureUnit = units.temperature;
    if (units.signalMissing.empty()) guessed.signalUnit = units.signal;

    // Rows: those among the first lines, then the rest of the stream.
    RowReader rows(*layout, decimal, column, names, name, std::max(1, options.every), units);
    for (auto& v : rows.values) v.reserve(std::min<std::size_t>(more ? kCapacity : lines.size(), kCapacity));
    for (std::size_t i = layout->start; i < lines.size(); ++i)
        if (auto refusal = rows.add(lines[i], i + 1)) return fail(1, refusal->message, refusal->options);
    head.clear();
    head.shrink_to_fit();
    while (more && (status = reader.next(line)) == LineReader::Status::Line)
        if (auto refusal = rows.add(line, reader.lineNumber())) return fail(1, refusal->message, refusal->options);
    if (auto fault = streamFault(status, reader, name)) return fail(1, *fault, lineFaultOptions(status));
    if (auto refusal = rows.finish()) return fail(1, refusal->message, refusal->options);
    guessed.identification = identify(rows.trailerName);

    const std::size_t count = rows.values[kTime].size();
    if (count == 0)
        return fail(1, name + ": no data rows" + (rows.sentinels ? " besides the time sentinel rows" : std::string()));

    // What the export lacks and only the user can give, asked for at once: the signal's
    // unit, the mass, the thinning.
    std::vector<std::string> needs, needed;
    if (!units.signalMissing.empty()) {
        needs.push_back(units.signalMissing);
        needed.push_back("--signal-unit");
    }
    const std::string mass = options.mass.empty() ? facts.mass : options.mass;
    Value massValue;
    if (mass.empty()) {
        needs.push_back(facts.zeroMass ? "the export states a sample mass of 0 mg, which is no mass; give it with --mass MG"
                                       : "the export gives no sample mass; give it with --mass MG");
        needed.push_back("--mass");
    } else if (parseNumber(mass, '.', massValue) != NumberFault::None || !(massValue.v > 0)) {
        needs.push_back("the sample mass " + mass + " is not a mass in mg; give it with --mass MG");
        needed.push_back("--mass");
    }
    const int every = std::max(1, options.every);
    if (rows.stored > kCapacity) {
        const long long suggest = (rows.kept + kCapacity - 1) / kCapacity;
        const std::string text = "more than " + withThousands(kCapacity) + " rows (" + withThousands(rows.stored) +
                                 (every > 1 ? " after --every " + std::to_string(every) : std::string()) +
                                 "); a station file holds at most " + withThousands(kCapacity) +
                                 ": thin them with --every " + std::to_string(suggest * every) + " or split the export";
        needs.push_back(needs.empty() ? text : "from line " + std::to_string(rows.overflowLine) + " on, " + text);
        needed.push_back("--every");
        guessed.every = static_cast<int>(std::min<long long>(suggest * every, 1 << 30));
        if (needs.size() == 1) return fail(1, where(name, rows.overflowLine) + text, needed);
    }
    if (!needs.empty()) {
        std::string text = name + ": ";
        for (std::size_t i = 0; i < needs.size(); ++i) text += (i ? "; and " : "") + needs[i];
        return fail(1, text, needed);
    }

    convertUnits(rows.values, units, massValue, options.invert);

    const std::string identification = identify(rows.trailerName);
    const std::string columnsText = describeColumns(names, column);
    const std::string headLine = "Imported from " + source + " by calorvex import: " + columnsText +
                                 (options.invert ? ", signal inverted" : "");
    result.station = stationText(headLine, identification, mass, units.signal, facts.rate, rows.values);
    std::vector<std::string> notes;
    if (!units.signalNote.empty()) notes.push_back(units.signalNote);
    // A mass given on the command line wins; where the export states another, say so, so
    // that a batch of exports given one --mass does not put it on every run unseen.
    Value stated;
    if (!options.mass.empty() && !facts.mass.empty() && parseNumber(facts.mass, '.', stated) == NumberFault::None &&
        stated.v != massValue.v)
        notes.push_back("--mass " + options.mass + " replaces the export's " + facts.mass + " mg");
    if (units.timeAssumed) notes.push_back("time without a unit taken as s (minutes? give --time-unit min)");
    if (units.temperatureAssumed)
        notes.push_back("temperatures without a unit taken as \xc2\xb0" "C (kelvin? give --temp-unit K)");
    for (std::size_t i = 0; i < names.size(); ++i)
        if (isMassPercent(names[i]) && std::find(column.begin(), column.end(), static_cast<int>(i)) == column.end())
            notes.push_back("the mass column \"" + oneLine(names[i].full) + "\" (TG, in %) left out: it is no signal");
    if (rows.trailing)
        notes.push_back(std::to_string(rows.trailing) + " trailing line" + (rows.trailing > 1 ? "s" : "") + " left out");
    for (const auto& n : notes) result.note += (result.note.empty() ? "" : "; ") + n;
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

    // A folder that does not exist yet is made, the one named and no parent of it, and
    // removed again if the station file cannot be written into it.
    bool madeFolder = false;
    if (!outputDir.empty() && ::mkdir(outputDir.c_str(), 0777) == 0) {
        madeFolder = true;
    } else if (!outputDir.empty() && errno != EEXIST) {
        return fail(printable(outputDir) + ": cannot make the folder: " + std::strerror(errno) +
                    (errno == ENOENT ? " (its parent folder does not exist; only the last folder of -o is made)" : ""));
    }

    // The file is written under a temporary name beside its own and takes its name only
    // when complete, so a failed import leaves no partial station file behind. The
    // temporary name is short, so it fits wherever the station file's name fits. Without
    // --force the name is taken only if it is still free.
    AtomicWrite how;
    how.existing = force ? ExistingFile::Replace : ExistingFile::Refuse;
    how.hiddenPrefix = ".calorvex-import-";
    if (const int error = writeFileAtomically(target, r.station, how); error != 0) {
        if (madeFolder) ::rmdir(outputDir.c_str());
        if (error == EEXIST) return fail(shownTarget + ": exists; give --force to replace it", {"--force"});
        return fail(shownTarget + ": cannot write: " + std::strerror(error));
    }
    r.message = shownExport + " -> " + shownTarget + ": " + std::to_string(r.rows) + " rows" +
                (r.sentinels ? ", " + std::to_string(r.sentinels) + " rows with time -1 dropped" : std::string()) +
                (options.every > 1 ? ", every " + std::to_string(options.every) + ". row kept" : std::string()) +
                (r.note.empty() ? std::string() : "; " + r.note);
    return r;
}
