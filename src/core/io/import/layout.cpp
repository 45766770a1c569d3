// Fields, numbers and the layout of the data rows in an export's first lines.
#include "core/io/import/layout.h"

#include <algorithm>
#include <charconv>
#include <tuple>

// Finds where the data rows of an export begin and how they are written, then reads and writes
// single numbers. detectLayout tries each delimiter through findData, which splits lines with
// splitFields and accepts rows by the loose test looksNumeric; detectDecimal then needs that
// layout to tell the decimal sign. parseNumber is the strict reader for that sign, and appendValue
// writes its result back with the same decimals. Fields are views into the line they came from and
// last no longer than its text.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A field that a data row may hold: a number in either decimal convention, with or
// without digit grouping (so that a grouped row is recognised as data and refused).
bool looksNumeric(std::string_view f)
{
    // Accepts more than parseNumber does: "1.234,5" and "1,234,567" pass, while "-", "." and "12e"
    // fail for want of a digit.
    std::size_t i = 0;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
    bool digit = false;
    while (i < f.size() && (isDigit(f[i]) || f[i] == '.' || f[i] == ',')) digit |= isDigit(f[i++]);
    if (!digit) return false;
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
        ++i;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
        if (i == f.size() || !isDigit(f[i])) return false;
        while (i < f.size() && isDigit(f[i])) ++i;
    }
    return i == f.size();
}

// A line that looks like a data row: at least two fields, each numeric or empty. Gives
// its width, or 0.
std::size_t dataWidth(std::string_view line, char delimiter, std::vector<std::string_view>& fields)
{
    splitFields(line, delimiter, fields);
    if (fields.size() < 2) return 0;
    std::size_t numbers = 0;
    for (const auto f : fields) {
        if (f.empty()) continue;
        if (!looksNumeric(f)) return 0;
        ++numbers;
    }
    // Empty fields count towards the width but not as numbers: "1.0;;2.0" has width 3, while "7;;"
    // has a single number and gives 0.
    return numbers >= 2 ? fields.size() : 0;
}

// Takes the first line that starts a run of data rows of equal width. With `fixedStart` only the
// first non-empty line from there on is considered, and a layout comes back in any case if there
// is one.
std::optional<Layout> findData(const std::vector<std::string_view>& lines, char delimiter,
                               std::optional<std::size_t> fixedStart)
{
    std::vector<std::string_view> fields;
    const std::size_t from = fixedStart.value_or(0);
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (emptyLine(lines[i])) continue;
        const std::size_t width = dataWidth(lines[i], delimiter, fields);
        bool ok = width != 0;
        // Three following rows keep a header line that happens to hold two numbers from passing as
        // data. Where the text ends sooner, the rows there are suffice, so a single row is enough
        // for a very short export.
        for (std::size_t j = i + 1, seen = 0; ok && j < lines.size() && seen < 3; ++j) {
            if (emptyLine(lines[j])) continue;
            ok = dataWidth(lines[j], delimiter, fields) == width;
            ++seen;
        }
        if (ok) return Layout{delimiter, i, width};
        if (fixedStart) {
            // The data start where the command line says; their width is that of the first
            // row, whatever it holds, and the rows are checked when they are read.
            splitFields(lines[i], delimiter, fields);
            return Layout{delimiter, i, fields.size(), false};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool emptyLine(std::string_view line) { return trim(line).empty(); }

// Except for ' ', empty fields are kept so that columns stay in place; an empty line then gives
// one empty field. The views in `out` point into `line`, and its former content is cleared.
void splitFields(std::string_view line, char delimiter, std::vector<std::string_view>& out)
{
    out.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    if (delimiter == ' ') {
        while (true) {
            while (i < n && isBlank(line[i])) ++i;
            if (i >= n) return;
            const std::size_t start = i;
            while (i < n && !isBlank(line[i])) ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    // One delimiter at the end of the line closes the last field and opens none.
    std::size_t end = n;
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == ' ')) --end;
    // "1;2;" gives two fields and "1;2;;" three, the last one empty. Tabs are not stripped above,
    // since a tab may be the delimiter itself.
    if (end > 0 && line[end - 1] == delimiter) line = line.substr(0, end - 1);
    const std::size_t m = line.size();
    while (true) {
        std::size_t start = i;
        while (start < m && (line[start] == ' ' || line[start] == '\t') && line[start] != delimiter)
            ++start;
        if (start < m && line[start] == '"') {
            std::size_t close = start + 1;
            while (close < m) {
                // A doubled quote belongs to the field and does not close it. It stays doubled in
                // the result, because a view cannot leave out characters. A quote that is not
                // closed runs to the end of the line.
                if (line[close] == '"') {
                    if (close + 1 < m && line[close + 1] == '"') {
                        close += 2;
                        continue;
                    }
                    break;
                }
                ++close;
            }
            out.push_back(line.substr(start + 1, std::min(close, m) - start - 1));
            // The search starts at the closing quote, so delimiters inside the quotes are passed
            // over and text between the quote and the next delimiter is dropped.
            const std::size_t next = line.find(delimiter, std::min(close, m));
            if (next == std::string_view::npos) return;
            i = next + 1;
            continue;
        }
        const std::size_t next = line.find(delimiter, i);
        out.push_back(trim(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i)));
        if (next == std::string_view::npos) return;
        i = next + 1;
    }
}

NumberFault parseNumber(std::string_view f, char decimal, Value& out)
{
    f = trim(f);
    if (f.empty()) return NumberFault::Empty;
    const char grouping = decimal == '.' ? ',' : '.';
    std::size_t i = 0;
    if (f[i] == '+' || f[i] == '-') ++i;
    bool digits = false, point = false;
    int decimals = 0;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (isDigit(c)) {
            digits = true;
            decimals += point && decimals < 1000;
        } else if (c == decimal && !point) {
            point = true;
        } else if (c == grouping && digits) {
            return NumberFault::Grouping;
        } else {
            break;
        }
    }
    if (!digits) return NumberFault::NotNumber;
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
        // "-3.927127e-02" has the 8 decimals of -0.03927127; an exponent that leaves none,
        // or more than a double holds, is written back as the shortest text.
        ++i;
        const bool negative = i < f.size() && f[i] == '-';
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
        if (i == f.size() || !isDigit(f[i])) return NumberFault::NotNumber;
        int exponent = 0;
        while (i < f.size() && isDigit(f[i])) exponent = std::min(exponent * 10 + (f[i++] - '0'), 100000);
        const int fixedDecimals = decimals + (negative ? exponent : -exponent);
        decimals = fixedDecimals >= 0 && fixedDecimals <= 17 ? fixedDecimals : -1;
    }
    if (i != f.size()) return NumberFault::NotNumber;
    // The text is checked: from_chars reads it (without a '+', which it does not take),
    // with the comma turned into a point first.
    if (f[0] == '+') f.remove_prefix(1);
    std::string pointed;
    if (decimal != '.' && f.find(decimal) != std::string_view::npos) {
        pointed.assign(f);
        std::replace(pointed.begin(), pointed.end(), decimal, '.');
        f = pointed;
    }
    double v = 0;
    const auto r = std::from_chars(f.data(), f.data() + f.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != f.data() + f.size()) return NumberFault::NotNumber;
    out.v = v;
    // More decimals than a double holds: written back as the shortest text that reads
    // back to the same value.
    out.decimals = decimals > 17 ? -1 : decimals;
    return NumberFault::None;
}

void appendValue(std::string& out, const Value& x)
{
    // Room for the longest fixed text of a parsed value: a sign, 309 digits, the point and 17
    // decimals make 328 characters.
    char buf[512];
    const double v = x.v == 0 ? 0.0 : x.v;  // no "-0"
    const auto r = x.decimals < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                  : std::to_chars(buf, buf + sizeof buf, v,
                                                  std::chars_format::fixed, x.decimals);
    if (r.ec == std::errc()) {
        out.append(buf, r.ptr);
        return;
    }
    // Reached when the fixed form does not fit, as with a far larger `decimals`; the shortest form
    // always does.
    const auto shortest = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, shortest.ptr);
}

// A `delimiter` of 0 means that the four candidates are tried. Nothing is returned when none of
// them finds a data row.
std::optional<Layout> detectLayout(const std::vector<std::string_view>& lines, char delimiter,
                                   std::optional<std::size_t> fixedStart)
{
    std::optional<Layout> layout;
    for (const char d : delimiter ? std::vector<char>{delimiter} : std::vector<char>{'\t', ';', ',', ' '}) {
        const auto found = findData(lines, d, fixedStart);
        if (!found) continue;
        auto key = [](const Layout& l) {
            // Compared in this order: rows that look like data, then more columns, then the
            // earlier start, which is negated so that a smaller index is greater.
            return std::make_tuple(l.confirmed, l.width, -static_cast<long long>(l.start));
        };
        // Strictly greater, so the earlier candidate keeps a tie. "1.0<TAB>2.0<TAB>3.0" is 3 wide
        // for the tab and for blanks, and the tab stays.
        if (!layout || key(*found) > key(*layout)) layout = found;
    }
    return layout;
}

const char* delimiterName(char d)
{
    switch (d) {
    case '\t': return "tab-separated";
    case ';': return "semicolon-separated";
    case ',': return "comma-separated";
    case ' ': return "blank-separated";
    }
    return "separated";
}

char detectDecimal(const std::vector<std::string_view>& lines, const Layout& layout)
{
    // A comma that separates the fields cannot be their decimal sign as well.
    if (layout.delimiter == ',') return '.';
    long strongDot = 0, strongComma = 0, dot = 0, comma = 0;
    std::vector<std::string_view> fields;
    std::size_t seen = 0;
    for (std::size_t i = layout.start; i < lines.size() && seen < 500; ++i) {
        if (emptyLine(lines[i])) continue;
        ++seen;
        splitFields(lines[i], layout.delimiter, fields);
        for (const auto f : fields) {
            // The last sign in a field with both is the decimal one: "1.234,5" speaks for the
            // comma. A repeated sign must be grouping, so "1.234.567" does too. "1,234" alone
            // could be either and counts only as a weak hint.
            const auto dots = std::count(f.begin(), f.end(), '.');
            const auto commas = std::count(f.begin(), f.end(), ',');
            if (dots && commas) (f.rfind('.') > f.rfind(',') ? strongDot : strongComma) += 1;
            else if (dots > 1) ++strongComma;
            else if (commas > 1) ++strongDot;
            else if (dots) ++dot;
            else if (commas) ++comma;
        }
    }
    // Weak hints decide only when the strong ones balance, usually at zero each. A tie there gives
    // the point.
    if (strongDot != strongComma) return strongDot > strongComma ? '.' : ',';
    return comma > dot ? ',' : '.';
}
