// The measurement file of the station: recognition of the first line, the reader of
// header and rows, the header preview and the directory listing.
//
// Every routine reads its file into memory in one pass through a descriptor that is
// closed on every path; lines end with LF or CR LF; numbers use "." as decimal point.
#include "core/io/measfile.h"

#include <fnmatch.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "core/io/filebytes.h"
#include "core/model/run.h"
#include "core/model/vectorstate.h"

namespace {

// Walks through a buffer line by line; past the end every line reads as empty text.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    std::string_view next()
    {
        if (pos_ >= text_.size()) return {};
        const std::size_t end = text_.find('\n', pos_);
        std::string_view line = text_.substr(pos_, end == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : end - pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
    std::size_t position() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One number in the file's notation (optional sign, digits, optional "." and fraction,
// optional exponent) starting at `first`. Returns the end of the number, or nullptr when
// none starts there. Words like "nan" or "inf" and hexadecimal forms are no numbers.
const char* scanNumber(const char* first, const char* last, double& value)
{
    const char* p = first;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == last || !(isDigit(*p) || *p == '.')) return nullptr;
    const auto [end, ec] = std::from_chars(p, last, value, std::chars_format::general);
    // A value beyond the range of a double is no number either.
    if (ec != std::errc()) return nullptr;
    if (negative) value = -value;
    return end;
}

// Strict conversion of a whole text: optional leading blanks, the number, nothing after.
bool convertReal(std::string_view text, double& value)
{
    const char* p = text.data();
    const char* last = p + text.size();
    while (p != last && *p == ' ') ++p;
    const char* end = scanNumber(p, last, value);
    return end != nullptr && end == last;
}

// Strict conversion of a whole text to an integer: optional leading blanks, optional
// sign, decimal digits, nothing after. The value is wide enough that any count that does
// not fit a row count is still seen as too large rather than as no number.
bool convertInteger(std::string_view text, long long& value)
{
    const char* p = text.data();
    const char* last = p + text.size();
    while (p != last && *p == ' ') ++p;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == last || !isDigit(*p)) return false;
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(p, last, magnitude);
    if (end != last) return false;
    if (ec == std::errc::result_out_of_range ||
        magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        magnitude = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// The value text of a start or end temperature line ("label = 25 C"): what stands between
// the blank after the first "=" and the blank before the first upper-case "C", looked for
// only within the 30 characters that follow that blank.
std::string_view temperatureText(std::string_view line)
{
    const std::size_t eq = line.find('=');
    const std::size_t start = eq == std::string_view::npos ? 1 : eq + 2;  // 0-based
    if (start >= line.size()) return {};
    const std::string_view part = line.substr(start, 30);
    const std::size_t c = part.find('C');
    if (c == std::string_view::npos || c < 2) return {};
    return part.substr(0, c - 1);
}

// The value text of the mass line ("label = 5.21 mg"): what stands between the blank after
// the first "=" and the blank before the first "mg".
std::string_view massCutOut(std::string_view line)
{
    const std::size_t eq = line.find('=');
    const std::size_t mg = line.find("mg");
    // 1-based positions, 0 when absent
    const long long p = eq == std::string_view::npos ? 0 : static_cast<long long>(eq) + 1;
    const long long m = mg == std::string_view::npos ? 0 : static_cast<long long>(mg) + 1;
    const long long count = m - 3 - p;
    const std::size_t start = static_cast<std::size_t>(p + 1);  // 0-based
    if (count <= 0 || start >= line.size()) return {};
    return line.substr(start, static_cast<std::size_t>(count));
}

// Everything between the first "=" (the line's start when there is none) and the first
// "mg" of the mass line, without the blanks and tabs around it: what a reader of the
// header takes for the mass.
std::string_view massBetween(std::string_view line)
{
    const std::size_t mg = line.find("mg");
    if (mg == std::string_view::npos) return {};
    const std::size_t eq = line.find('=');
    std::size_t first = eq == std::string_view::npos ? 0 : eq + 1;
    if (first > mg) return {};
    std::size_t last = mg;
    while (first < last && (line[first] == ' ' || line[first] == '\t')) ++first;
    while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
    return line.substr(first, last - first);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The 1-based number of the line that holds `at` in `text`; past the last line break it
// is the line after the last.
int32_t lineNumberAt(std::string_view text, const char* at)
{
    const auto upTo = static_cast<std::size_t>(at - text.data());
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + upTo, '\n'));
}

// The line of a row that the file ends in or before: the line where the row begins, or
// the line after the file's last one when nothing of the row is there.
int32_t missingRowLine(std::string_view text, const char* rowStart)
{
    const char* const last = text.data() + text.size();
    while (rowStart != last && isSpace(*rowStart)) ++rowStart;
    if (rowStart != last) return lineNumberAt(text, rowStart);
    const bool ended = text.empty() || text.back() == '\n';
    return lineNumberAt(text, last) + (ended ? 0 : 1);
}

// The count text of line 9: everything after the first "=", at most 255 characters.
std::string_view countText(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) line.remove_prefix(eq + 1);
    return line.substr(0, 255);
}

// One value of a row: blanks and line breaks before it are skipped, and it must end where
// its word ends ("1.5x" is no number). Returns the end of the value, or nullptr.
inline const char* rowValue(const char*& p, const char* last, double& value)
{
    while (p != last && isSpace(*p)) ++p;
    const char* end = scanNumber(p, last, value);
    if (end == nullptr || (end != last && !isSpace(*end))) return nullptr;
    return end;
}

// A run of 20,000 rows is about 1 MB. A file beyond this size (a sparse or runaway file
// that would not fit in memory) is read as if it ended here.
constexpr std::size_t kMeasurementBytes = std::size_t{256} << 20;
// The header preview needs the head of a file only.
constexpr std::size_t kHeadBytes = 1 << 20;

}  // namespace

bool DSCFILE(const std::string& path, FileKinds kinds)
{
    const std::string first = firstLineOf(path);
    return (kinds.measurements && first == "DTA measure") ||
           (kinds.saved && first == "DTA measure, Saved");
}

ReadResult readMeasurement(const std::string& path, Run& run, ReadDetails* details)
{
    clearUpperVectorState();
    ReadDetails found;
    struct Report {
        ReadDetails& found;
        ReadDetails* details;
        ~Report()
        {
            if (details) *details = std::move(found);
        }
    } report{found, details};
    // A refused file leaves no rows and no header behind; the columns keep their memory.
    struct Refusal {
        Run& run;
        bool read = false;
        ~Refusal()
        {
            if (read) return;
            run.rows = 0;
            for (auto* column : {&run.time, &run.dT, &run.sampleTemp, &run.refTemp, &run.fifth})
                column->clear();
            run.ident.clear();
            run.info.clear();
            run.mass = 1;
            run.dtUnit = DtUnit::Celsius;
        }
    } refusal{run};
    run.source = Run::Source::MeasurementFile;
    run.path = path;
    run.evaluation = {};

    std::string bytes;
    if (!readFileBytes(path, kMeasurementBytes, bytes)) return ReadResult::Unreadable;

    LineCursor lines(bytes);
    lines.next();
    lines.next();
    const std::string_view ident = lines.next();
    const std::string_view startLine = lines.next();
    const std::string_view endLine = lines.next();
    const std::string_view rateLine = lines.next();
    const std::string_view timeLine = lines.next();
    const std::string_view massLine = lines.next();
    const std::string_view countLine = lines.next();

    double mass = 0;
    found.massRead = convertReal(massCutOut(massLine), mass);
    if (!found.massRead) mass = 1;
    found.massBetween.assign(massBetween(massLine));

    long long count = 0;
    if (!convertInteger(countText(countLine), count)) {
        found.line = 9;
        return ReadResult::Unreadable;
    }
    if (count < 0 || count > kCapacity) return ReadResult::CountOutOfRange;

    run.dtUnit = dtUnitOfColumnLine(lines.next());  // column names
    const char* const first = bytes.data();
    const char* p = first + std::min(lines.position(), bytes.size());
    const char* const last = first + bytes.size();
    const auto n = static_cast<int32_t>(count);
    // Columns that already hold n values (the previous file had as many rows) are only
    // overwritten: their memory is not filled twice.
    double* column[5];
    std::vector<double>* const vectors[5] = {&run.time, &run.dT, &run.sampleTemp,
                                             &run.refTemp, &run.fifth};
    for (int c = 0; c < 5; ++c) {
        vectors[c]->resize(static_cast<std::size_t>(n));
        column[c] = vectors[c]->data();
    }
    for (int32_t k = 0; k < n; ++k) {
        const char* const rowStart = p;
        for (double* values : column) {
            const char* end = rowValue(p, last, values[k]);
            if (end == nullptr) {
                found.line = p != last ? lineNumberAt(bytes, p) : missingRowLine(bytes, rowStart);
                return ReadResult::Unreadable;
            }
            p = end;
        }
        // The rest of the row's line is skipped; it is mostly just its line break.
        while (p != last && *p != '\n') ++p;
        if (p != last) ++p;
    }

    std::string info = "From ";
    info += temperatureText(startLine);
    info += " to ";
    info += temperatureText(endLine);
    info += "C ";
    info += rateLine;
    info += ", ";
    info += timeLine;
    info += ", ";
    info += massLine;

    run.ident.assign(ident);
    run.info = std::move(info);
    run.mass = mass;
    run.rows = n;
    refusal.read = true;
    return ReadResult::Read;
}

ReadResult READDATA(const std::string& FILENAME, RunColumns& columns, X_VECTOR& fifth,
                    double& MASS, std::string& IDEN1, std::string& IDEN2, int32_t& DATANUM,
                    ReadDetails* details)
{
    // The rows reach the columns only when every row of the file converted, so a refused
    // file leaves the measurement on screen as it was.
    Run run;
    const ReadResult result = readMeasurement(FILENAME, run, details);
    if (result != ReadResult::Read) return result;
    const int32_t n = run.rows;
    const std::vector<double>* const from[5] = {&run.time, &run.dT, &run.sampleTemp,
                                                &run.refTemp, &run.fifth};
    X_VECTOR* const to[5] = {&columns.T1, &columns.A1, &columns.TEMP1, &columns.TEMP2, &fifth};
    for (int c = 0; c < 5; ++c) std::copy_n(from[c]->begin(), n, to[c]->begin() + 1);
    IDEN1 = run.ident;
    IDEN2 = run.info;
    MASS = run.mass;
    DATANUM = n;
    columns.DTUNIT = run.dtUnit;
    return ReadResult::Read;
}

std::string massText(double mass)
{
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, mass).ptr);
}

std::string massUsedLine(double mass) { return "Sample mass used: " + massText(mass) + " mg"; }

std::string massWarning(const ReadDetails& details, double mass)
{
    if (!details.massRead) {
        const std::string given =
            details.massBetween.empty() ? "" : " (\"" + details.massBetween + "\")";
        return "The sample mass in the header" + given + " could not be read: " +
               massText(mass) + " mg is used";
    }
    double between = 0;
    if (convertReal(details.massBetween, between) && between == mass) return {};
    return "The header gives the sample mass as \"" + details.massBetween + "\", but " +
           massText(mass) + " mg is used";
}

bool namePatternMatches(const std::string& pattern, const std::string& name)
{
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    // "*.*" stands for every file, also one whose name has no extension.
    if (pattern.size() > 2 && pattern.ends_with(".*") && name.find('.') == std::string::npos)
        return ::fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str(),
                         FNM_CASEFOLD) == 0;
    return false;
}

std::array<std::string, 7> memoLines(const std::string& path)
{
    std::string head;
    readFileBytes(path, kHeadBytes, head);
    LineCursor lines(head);
    lines.next();
    lines.next();
    std::array<std::string, 7> out;
    for (auto& line : out) line.assign(lines.next());
    return out;
}

std::vector<std::string> directoryEntries(const std::string& dir, const std::string& pattern)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        std::string name = it->path().filename().string();
        // The pattern filters names only, so it can never reach outside the directory.
        if (namePatternMatches(pattern, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> recognisedFiles(const std::string& dir, const std::string& pattern,
                                         FileKinds kinds, const std::string& separator)
{
    std::vector<std::string> names;
    for (auto& name : directoryEntries(dir, pattern))
        if (DSCFILE(dir + separator + name, kinds)) names.push_back(std::move(name));
    return names;
}
