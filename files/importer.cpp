// Conversion of instrument exports into the station's measurement file.
//
// An export is read in steps, each of which the command line can override:
//   bytes --encoding--> UTF-8 text --line breaks--> lines --delimiter--> fields
//   header lines | data rows: the first run of lines whose fields all look like numbers
//   columns: by the header names (or the "SigN" keyword lines), by number on request
// Numbers are parsed by hand and with std::from_chars and written with std::to_chars, so
// neither reading nor writing depends on the process's locale.
#include "files/importer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>
#include <vector>

#include "app/state.h"

namespace {

// --- text encodings ----------------------------------------------------------------

// Code page 437, bytes 0x80 to 0xFF (the byte 0xF8 is the degree sign).
constexpr std::array<char16_t, 128> kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Windows-1252, bytes 0x80 to 0x9F; above them it agrees with Latin-1.
constexpr std::array<char16_t, 32> kCp1252 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Writes c as UTF-8 at q and returns the end.
char* putUtf8(char* q, char32_t c)
{
    if (c < 0x80) {
        *q++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *q++ = static_cast<char>(0xC0 | (c >> 6));
        *q++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *q++ = static_cast<char>(0xE0 | (c >> 12));
        *q++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *q++ = static_cast<char>(0xF0 | (c >> 18));
        *q++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *q++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return q;
}

void appendUtf8(std::string& out, char32_t c)
{
    char buf[4];
    out.append(buf, putUtf8(buf, c));
}

bool validUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p != end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        if ((*p & 0xE0) == 0xC0 && *p >= 0xC2) more = 1;
        else if ((*p & 0xF0) == 0xE0) more = 2;
        else if ((*p & 0xF8) == 0xF0 && *p <= 0xF4) more = 3;
        else return false;
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += more + 1;
    }
    return true;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// UTF-16 without a byte order mark shows itself by the zero high bytes of its ASCII text.
TextEncoding guessUtf16(std::string_view bytes)
{
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t{1};
    if (n < 4) return TextEncoding::Automatic;
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        zeroEven += bytes[i] == 0;
        zeroOdd += bytes[i + 1] == 0;
    }
    const std::size_t pairs = n / 2;
    if (zeroOdd * 10 >= pairs * 3 && zeroEven * 10 < zeroOdd) return TextEncoding::Utf16LE;
    if (zeroEven * 10 >= pairs * 3 && zeroOdd * 10 < zeroEven) return TextEncoding::Utf16BE;
    return TextEncoding::Automatic;
}

// Single-byte text: a degree sign before a unit letter tells the code page. 0xF8 is the
// degree sign of the DOS code page, 0xB0 that of Windows-1252 and Latin-1.
TextEncoding guessSingleByte(std::string_view bytes)
{
    std::size_t dos = 0, windows = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char next = bytes[i + 1];
        if (next != 'C' && next != 'F' && next != 'K') continue;
        dos += b == 0xF8;
        windows += b == 0xB0;
    }
    return dos > windows ? TextEncoding::Cp437 : TextEncoding::Windows1252;
}

const char* encodingName(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::Cp437: return "CP437";
    case TextEncoding::Windows1252: return "Windows-1252";
    case TextEncoding::Automatic: break;
    }
    return "automatic";
}

// The export as UTF-8 text. `view` points into `bytes` when no conversion was needed.
struct Decoded {
    TextEncoding encoding = TextEncoding::Utf8;
    std::string converted;
    std::string_view view;
};

void decode(std::string_view bytes, TextEncoding wanted, Decoded& out)
{
    TextEncoding e = wanted;
    if (e == TextEncoding::Automatic) {
        if (startsWith(bytes, "\xEF\xBB\xBF")) e = TextEncoding::Utf8;
        else if (startsWith(bytes, "\xFF\xFE")) e = TextEncoding::Utf16LE;
        else if (startsWith(bytes, "\xFE\xFF")) e = TextEncoding::Utf16BE;
        else if (TextEncoding u = guessUtf16(bytes); u != TextEncoding::Automatic) e = u;
        else if (validUtf8(bytes)) e = TextEncoding::Utf8;
        else e = guessSingleByte(bytes);
    }
    out.encoding = e;
    switch (e) {
    case TextEncoding::Automatic:
    case TextEncoding::Utf8:
        if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
        out.view = bytes;
        return;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool little = e == TextEncoding::Utf16LE;
        if (startsWith(bytes, little ? "\xFF\xFE" : "\xFE\xFF")) bytes.remove_prefix(2);
        // At most three bytes of UTF-8 per code unit (four per surrogate pair).
        out.converted.resize(bytes.size() / 2 * 3 + 4);
        char* q = out.converted.data();
        auto unit = [&](std::size_t i) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            return static_cast<char32_t>(little ? (a | (b << 8)) : ((a << 8) | b));
        };
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char32_t c = unit(i);
            if (c < 0x80) {
                *q++ = static_cast<char>(c);
                continue;
            }
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
                const char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                } else {
                    c = 0xFFFD;
                }
            } else if (c >= 0xD800 && c < 0xE000) {
                c = 0xFFFD;
            }
            q = putUtf8(q, c);
        }
        out.converted.resize(static_cast<std::size_t>(q - out.converted.data()));
        break;
    }
    case TextEncoding::Cp437:
    case TextEncoding::Windows1252:
        out.converted.reserve(bytes.size() + bytes.size() / 16);
        for (std::size_t i = 0; i < bytes.size();) {
            // Runs of ASCII are copied whole.
            std::size_t run = i;
            while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
            out.converted.append(bytes.data() + i, run - i);
            if (run == bytes.size()) break;
            const auto b = static_cast<unsigned char>(bytes[run]);
            appendUtf8(out.converted, e == TextEncoding::Cp437 ? char32_t{kCp437[b - 0x80]}
                                      : b < 0xA0 ? char32_t{kCp1252[b - 0x80]} : char32_t{b});
            i = run + 1;
        }
        break;
    }
    out.view = out.converted;
}

// --- lines and fields ----------------------------------------------------------------

LineBreak detectLineBreak(std::string_view text)
{
    const std::size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos || text[i] == '\n') return LineBreak::LF;
    return i + 1 < text.size() && text[i + 1] == '\n' ? LineBreak::CRLF : LineBreak::CR;
}

const char* lineBreakName(LineBreak b)
{
    return b == LineBreak::CRLF ? "CR LF" : b == LineBreak::CR ? "CR" : "LF";
}

std::vector<std::string_view> splitLines(std::string_view text, LineBreak b)
{
    const std::string_view separator = b == LineBreak::CRLF ? "\r\n" : b == LineBreak::CR ? "\r" : "\n";
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 24 + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find(separator, pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + separator.size();
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The fields of a line. ' ' stands for runs of blanks and tabs (leading and trailing ones
// make no field); any other delimiter separates exactly, and a field may be enclosed in
// double quotes, which are dropped (a quoted delimiter stays in the field).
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
    if (end > 0 && line[end - 1] == delimiter) line = line.substr(0, end - 1);
    const std::size_t m = line.size();
    while (true) {
        std::size_t start = i;
        while (start < m && (line[start] == ' ' || line[start] == '\t') && line[start] != delimiter)
            ++start;
        if (start < m && line[start] == '"') {
            std::size_t close = start + 1;
            while (close < m) {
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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field that a data row may hold: a number in either decimal convention, with or
// without digit grouping (so that a grouped row is recognised as data and refused).
bool looksNumeric(std::string_view f)
{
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
    return numbers >= 2 ? fields.size() : 0;
}

bool emptyLine(std::string_view line) { return trim(line).empty(); }

struct Layout {
    char delimiter = 0;
    std::size_t start = 0;  // index of the first data line
    std::size_t width = 0;
    bool confirmed = true;  // the rows there look like data
};

// The first line from which on this line and the next three non-empty ones are data rows
// of one width. With `fixedStart`, the data start there (after empty lines).
std::optional<Layout> findData(const std::vector<std::string_view>& lines, char delimiter,
                               std::optional<std::size_t> fixedStart)
{
    std::vector<std::string_view> fields;
    const std::size_t from = fixedStart.value_or(0);
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (emptyLine(lines[i])) continue;
        const std::size_t width = dataWidth(lines[i], delimiter, fields);
        bool ok = width != 0;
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

// The decimal separator that the data rows use. A field with both signs, or with one sign
// twice, shows which is the grouping sign; otherwise the sign seen more often wins.
char detectDecimal(const std::vector<std::string_view>& lines, const Layout& layout)
{
    if (layout.delimiter == ',') return '.';
    long strongDot = 0, strongComma = 0, dot = 0, comma = 0;
    std::vector<std::string_view> fields;
    std::size_t seen = 0;
    for (std::size_t i = layout.start; i < lines.size() && seen < 500; ++i) {
        if (emptyLine(lines[i])) continue;
        ++seen;
        splitFields(lines[i], layout.delimiter, fields);
        for (const auto f : fields) {
            const auto dots = std::count(f.begin(), f.end(), '.');
            const auto commas = std::count(f.begin(), f.end(), ',');
            if (dots && commas) (f.rfind('.') > f.rfind(',') ? strongDot : strongComma) += 1;
            else if (dots > 1) ++strongComma;
            else if (commas > 1) ++strongDot;
            else if (dots) ++dot;
            else if (commas) ++comma;
        }
    }
    if (strongDot != strongComma) return strongDot > strongComma ? '.' : ',';
    return comma > dot ? ',' : '.';
}

// --- numbers -------------------------------------------------------------------------

enum class NumberFault { None, Empty, Grouping, NotNumber };

struct Value {
    double v = 0;
    int decimals = 0;  // digits after the decimal sign; -1 for a number with an exponent
};

// A number in plain notation with the given decimal sign: optional sign, digits, optional
// decimal sign and digits, optional exponent. The other sign inside the digits is digit
// grouping and refused.
NumberFault parseNumber(std::string_view f, char decimal, Value& out)
{
    f = trim(f);
    if (f.empty()) return NumberFault::Empty;
    const char grouping = decimal == '.' ? ',' : '.';
    char buf[80];
    std::size_t n = 0;
    std::size_t i = 0;
    if (f[i] == '+' || f[i] == '-') {
        if (f[i] == '-') buf[n++] = '-';
        ++i;
    }
    bool digits = false, point = false;
    int decimals = 0;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (isDigit(c)) {
            digits = true;
            decimals += point;
        } else if (c == decimal && !point) {
            point = true;
        } else if (c == grouping && digits) {
            return NumberFault::Grouping;
        } else {
            break;
        }
        if (n + 1 >= sizeof buf) return NumberFault::NotNumber;
        buf[n++] = c == decimal ? '.' : c;
    }
    if (!digits) return NumberFault::NotNumber;
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
        decimals = -1;
        buf[n++] = 'e';
        ++i;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) buf[n++] = f[i++];
        if (i == f.size() || !isDigit(f[i])) return NumberFault::NotNumber;
        while (i < f.size() && isDigit(f[i])) {
            if (n + 1 >= sizeof buf) return NumberFault::NotNumber;
            buf[n++] = f[i++];
        }
    }
    if (i != f.size()) return NumberFault::NotNumber;
    double v = 0;
    const auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf + n) return NumberFault::NotNumber;
    out.v = v;
    out.decimals = decimals;
    return NumberFault::None;
}

// A value as the station file holds it: fixed with the decimals it was read with (so an
// unchanged value is written as it was read), or the shortest text that reads back to the
// same double when it came with an exponent.
void appendValue(std::string& out, const Value& x)
{
    char buf[400];
    const double v = x.v == 0 ? 0.0 : x.v;  // no "-0"
    const auto r = x.decimals < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                  : std::to_chars(buf, buf + sizeof buf, v,
                                                  std::chars_format::fixed, x.decimals);
    out.append(buf, r.ec == std::errc() ? r.ptr : buf);
}

std::string fixed(double v, int decimals)
{
    std::string s;
    appendValue(s, Value{v, decimals});
    return s;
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

// --- header --------------------------------------------------------------------------

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A column name split into its base and its unit: "Time (min)" -> "time", "min".
struct ColumnName {
    std::string full;  // as the export writes it
    std::string base;  // lower case, without the unit
    std::string unit;  // as written, without brackets
};

ColumnName splitName(std::string_view name)
{
    ColumnName c;
    name = trim(name);
    c.full = std::string(name);
    std::string_view base = name;
    if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
        const char open = name.back() == ')' ? '(' : '[';
        const std::size_t at = name.rfind(open);
        if (at != std::string_view::npos) {
            c.unit = std::string(trim(name.substr(at + 1, name.size() - at - 2)));
            base = trim(name.substr(0, at));
        }
    }
    c.base = lower(base);
    return c;
}

std::string squeezed(std::string_view s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '_' && c != '-' && c != '.') out += c;
    return out;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// A keyword line of a header: "Size<TAB>9.00000<TAB>mg", " Initial Mass : 34.04 mg",
// "Sample = Eicosane". Gives the key in lower case and the value text.
bool keywordLine(std::string_view line, std::string& key, std::string_view& value)
{
    line = trim(line);
    std::size_t at = line.find('\t');
    for (const char sep : {':', '='}) {
        const std::size_t s = line.find(sep);
        if (s != std::string_view::npos && (at == std::string_view::npos || s < at)) at = s;
    }
    if (at == std::string_view::npos || at == 0) return false;
    key = lower(trim(line.substr(0, at)));
    value = trim(line.substr(at + 1));
    return true;
}

// The sample mass of a header line's value ("9.00000<TAB>mg", "34.04 mg", "0,0102 g"):
// the number in mg as plain "." text.
std::optional<std::string> massValue(std::string_view value)
{
    std::size_t end = 0;
    while (end < value.size() && !isBlank(value[end])) ++end;
    const std::string_view number = value.substr(0, end);
    const std::string unit = lower(trim(value.substr(end)));
    Value x;
    const char decimal = number.find(',') != std::string_view::npos ? ',' : '.';
    if (parseNumber(number, decimal, x) != NumberFault::None || !(x.v > 0)) return std::nullopt;
    if (unit == "mg") {
        std::string s(number);
        std::replace(s.begin(), s.end(), ',', '.');
        if (s.front() == '+') s.erase(0, 1);
        return s;
    }
    if (unit == "g") return fixed(x.v * 1000, x.decimals < 0 ? -1 : std::max(0, x.decimals - 3));
    return std::nullopt;
}

struct HeaderFacts {
    std::string mass;            // mg, "." text
    std::string identification;  // free text
    std::vector<std::string> sigNames;  // from "SigN<TAB>name" lines, 1-based in the key
};

// The header above the data rows, without the column-name line `namesLine`.
HeaderFacts readHeader(const std::vector<std::string_view>& lines, std::size_t headerEnd,
                       std::size_t namesLine)
{
    static const std::array<std::string_view, 8> massKeys = {
        "size", "mass", "initial mass", "sample mass", "weight", "sample weight",
        "sample size", "sample mass (mg)"};
    static const std::array<std::string_view, 5> identKeys = {
        "sample", "sample name", "sample id", "identification", "name"};
    HeaderFacts facts;
    std::string firstFreeLine;
    for (std::size_t i = 0; i < headerEnd; ++i) {
        std::string key;
        std::string_view value;
        if (!keywordLine(lines[i], key, value)) {
            if (firstFreeLine.empty() && !emptyLine(lines[i]) && i != namesLine)
                firstFreeLine = std::string(trim(lines[i]));
            continue;
        }
        if (facts.mass.empty() &&
            std::find(massKeys.begin(), massKeys.end(), key) != massKeys.end())
            if (auto m = massValue(value)) facts.mass = *m;
        if (facts.identification.empty() && !value.empty() &&
            std::find(identKeys.begin(), identKeys.end(), key) != identKeys.end())
            facts.identification = std::string(value);
        if (key.size() > 3 && startsWith(key, "sig") &&
            std::all_of(key.begin() + 3, key.end(), isDigit)) {
            const int k = std::stoi(key.substr(3));
            if (k >= 1 && k <= 64) {
                if (facts.sigNames.size() < static_cast<std::size_t>(k)) facts.sigNames.resize(k);
                facts.sigNames[k - 1] = std::string(value);
            }
        }
    }
    if (facts.identification.empty()) facts.identification = firstFreeLine;
    return facts;
}

// --- columns -------------------------------------------------------------------------

enum Role { kTime, kSample, kReference, kSignal };
constexpr std::array<const char*, 4> kRoleNames = {"time", "sample temperature",
                                                   "reference temperature", "signal"};
constexpr std::array<const char*, 4> kRoleOptions = {"--time", "--sample", "--reference",
                                                     "--signal"};

bool isTimeName(const ColumnName& c)
{
    const std::string s = squeezed(c.base);
    return s == "zeit" || startsWith(s, "time");
}

bool isSignalName(const ColumnName& c)
{
    const std::string s = squeezed(c.base);
    return contains(s, "heatflow") || s == "hf" || s == "dsc" || s == "dta" || s == "dt" ||
           s == "deltat" || s == "\xce\x94t" || contains(s, "temperaturedifference") ||
           contains(s, "tempdifference");
}

bool isReferenceName(const ColumnName& c)
{
    const std::string s = squeezed(c.base);
    return contains(s, "furnace") || contains(s, "reference") || startsWith(s, "tref") ||
           startsWith(s, "ref");
}

bool isTemperatureName(const ColumnName& c)
{
    const std::string s = squeezed(c.base);
    return contains(s, "temp");
}

bool isSampleName(const ColumnName& c)
{
    const std::string s = squeezed(c.base);
    return (contains(s, "sample") && !contains(s, "mass") && !contains(s, "weight")) ||
           startsWith(s, "tsample");
}

// A column named on the command line: a number from 1, or a header name with or without
// its unit, in any case. -1 when there is none such.
int namedColumn(const std::string& wanted, const std::vector<ColumnName>& names, std::size_t width)
{
    if (!wanted.empty() && std::all_of(wanted.begin(), wanted.end(), isDigit)) {
        int k = 0;
        const auto r = std::from_chars(wanted.data(), wanted.data() + wanted.size(), k);
        if (r.ec != std::errc() || k < 1 || static_cast<std::size_t>(k) > width) return -1;
        return k - 1;
    }
    const std::string w = lower(trim(wanted));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower(names[i].full) == w || names[i].base == w) return static_cast<int>(i);
    return -1;
}

// --- the conversion ------------------------------------------------------------------

struct Failure {
    int code;
    std::string message;
};

std::string where(const std::string& name, std::size_t lineIndex)
{
    return name + ":" + std::to_string(lineIndex + 1) + ": ";
}

// Blanks stand for line breaks and other control characters in a header text.
std::string oneLine(std::string_view s)
{
    std::string out(trim(s));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

std::string baseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::string stationFileName(const std::string& exportPath)
{
    std::filesystem::path p = std::filesystem::path(exportPath).filename();
    return p.replace_extension(".dat").string();
}

ImportResult convertExport(std::string_view bytes, const std::string& name,
                           const ImportOptions& options)
{
    ImportResult result;
    auto fail = [&](int code, std::string message) {
        result.exitCode = code;
        result.message = std::move(message);
        return result;
    };

    Decoded text;
    decode(bytes, options.encoding, text);
    const LineBreak lineBreak =
        options.lineBreak == LineBreak::Automatic ? detectLineBreak(text.view) : options.lineBreak;
    const std::vector<std::string_view> lines = splitLines(text.view, lineBreak);

    // Layout: the delimiter whose data rows are widest; on a tie the earlier candidate.
    std::optional<std::size_t> fixedStart;
    if (options.headerLines >= 0) fixedStart = static_cast<std::size_t>(options.headerLines);
    std::optional<Layout> layout;
    for (const char d : options.delimiter ? std::vector<char>{options.delimiter}
                                          : std::vector<char>{'\t', ';', ',', ' '}) {
        const auto found = findData(lines, d, fixedStart);
        if (!found) continue;
        auto key = [](const Layout& l) {
            return std::make_tuple(l.confirmed, l.width, -static_cast<long long>(l.start));
        };
        if (!layout || key(*found) > key(*layout)) layout = found;
    }
    if (!layout)
        return fail(1, name + ": no data rows found (rows of at least two numbers" +
                           std::string(options.delimiter ? " with the given delimiter" : "") +
                           "); give --delimiter and --header-lines");
    const char decimal = options.decimal ? options.decimal : detectDecimal(lines, *layout);
    if (layout->delimiter == decimal)
        return fail(2, name + ": the delimiter and the decimal separator are both \"" +
                           std::string(1, decimal) + "\"");

    // Header: keyword lines, the column names.
    std::size_t namesLine = layout->start;
    for (std::size_t i = layout->start; i-- > 0;)
        if (!emptyLine(lines[i])) {
            namesLine = i;
            break;
        }
    const HeaderFacts facts = readHeader(lines, layout->start, namesLine);
    std::vector<ColumnName> names;
    if (facts.sigNames.size() == layout->width &&
        std::none_of(facts.sigNames.begin(), facts.sigNames.end(),
                     [](const std::string& s) { return s.empty(); })) {
        for (const auto& s : facts.sigNames) names.push_back(splitName(s));
    } else {
        if (namesLine < layout->start) {
            std::vector<std::string_view> fields;
            splitFields(lines[namesLine], layout->delimiter, fields);
            if (fields.size() == layout->width)
                for (const auto f : fields) names.push_back(splitName(f));
        }
    }

    // Columns: from the command line, else from the names.
    std::array<int, 4> column = {-1, -1, -1, -1};
    const std::array<const std::string*, 4> wanted = {&options.timeColumn, &options.sampleColumn,
                                                      &options.referenceColumn,
                                                      &options.signalColumn};
    for (int r = 0; r < 4; ++r) {
        if (wanted[r]->empty()) continue;
        column[r] = namedColumn(*wanted[r], names, layout->width);
        if (column[r] < 0) {
            std::string known;
            for (const auto& n : names) known += (known.empty() ? "" : ", ") + ("\"" + n.full + "\"");
            return fail(2, name + ": " + kRoleOptions[r] + " " + *wanted[r] + ": no such column (" +
                               std::to_string(layout->width) + " columns" +
                               (known.empty() ? "" : ": " + known) + ")");
        }
    }
    // A column serves one role, except that the sample and the reference temperature may
    // be the same column.
    auto taken = [&](int i, Role r) {
        for (int other = 0; other < 4; ++other)
            if (other != r && column[other] == i &&
                !((r == kSample && other == kReference) || (r == kReference && other == kSample)))
                return true;
        return false;
    };
    auto pick = [&](Role r, auto test) {
        if (column[r] >= 0) return;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!taken(static_cast<int>(i), r) && test(names[i])) {
                column[r] = static_cast<int>(i);
                return;
            }
    };
    pick(kTime, isTimeName);
    pick(kSignal, isSignalName);
    pick(kSample, isSampleName);
    pick(kReference, isReferenceName);
    if (column[kSample] < 0) {
        // The one temperature column that is not the reference.
        int found = -1, count = 0;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!taken(static_cast<int>(i), kSample) && static_cast<int>(i) != column[kReference] &&
                isTemperatureName(names[i])) {
                found = static_cast<int>(i);
                ++count;
            }
        if (count == 1) column[kSample] = found;
        // A single temperature that the command line made the reference is both.
        else if (count == 0 && column[kReference] >= 0) column[kSample] = column[kReference];
    }
    // Without a reference temperature the sample temperature stands for it.
    if (column[kReference] < 0) column[kReference] = column[kSample];
    for (const Role r : {kTime, kSample, kSignal}) {
        if (column[r] >= 0) continue;
        return fail(2, name + ": cannot tell which column holds the " + kRoleNames[r] +
                           (names.empty() ? " (the export names no columns)" : "") +
                           "; give it with " + kRoleOptions[r] + " NAME or NUMBER");
    }
    auto nameOf = [&](int i) -> const ColumnName* {
        return static_cast<std::size_t>(i) < names.size() ? &names[i] : nullptr;
    };

    // Units.
    TimeUnit timeUnit = options.timeUnit;
    if (timeUnit == TimeUnit::Automatic) {
        const ColumnName* n = nameOf(column[kTime]);
        const std::string u = n ? lower(n->unit) : std::string();
        if (u.empty() || u == "s" || u == "sec") timeUnit = TimeUnit::Seconds;
        else if (u == "min") timeUnit = TimeUnit::Minutes;
        else
            return fail(2, name + ": the time column \"" + n->full +
                               "\" has a unit other than s or min; give --time-unit s or min");
    }
    TemperatureUnit temperatureUnit = options.temperatureUnit;
    if (temperatureUnit == TemperatureUnit::Automatic) {
        temperatureUnit = TemperatureUnit::Celsius;
        for (const Role r : {kSample, kReference}) {
            const ColumnName* n = nameOf(column[r]);
            if (!n || n->unit.empty()) continue;
            std::string u = n->unit;
            for (const std::string_view degree : {"\xc2\xb0", "\xc2\xba", "deg"})
                if (startsWith(u, degree)) u = std::string(trim(std::string_view(u).substr(degree.size())));
            if (u == "C" || u == "c") continue;
            if (u == "K") {
                temperatureUnit = TemperatureUnit::Kelvin;
                continue;
            }
            return fail(2, name + ": the temperature column \"" + n->full +
                               "\" has a unit other than \xc2\xb0" "C or K; give --temp-unit C or K");
        }
    }
    std::string signalUnit;
    if (const ColumnName* n = nameOf(column[kSignal])) signalUnit = n->unit;

    // Identification.
    std::string identification = options.identification.empty()
                                     ? oneLine(facts.identification)
                                     : oneLine(options.identification);
    const std::string source = baseName(name);
    if (options.identification.empty())
        identification = identification.empty() ? source : identification + " (from " + source + ")";

    // Rows. The used fields are read from left to right, so that a refusal names the
    // first field that cannot be read.
    std::array<int, 4> order = {kTime, kSample, kReference, kSignal};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return column[a] < column[b]; });
    // The reference read from the sample's column is a copy of the sample's value.
    if (column[kReference] == column[kSample])
        std::stable_sort(order.begin(), order.end(), [](int a, int b) { return a != kReference && b == kReference; });
    const int every = std::max(1, options.every);
    std::array<std::vector<Value>, 4> values;
    for (auto& v : values) v.reserve(std::min<std::size_t>(lines.size() - layout->start, kCapacity + 1));
    std::vector<std::string_view> fields;
    long long kept = 0;          // rows after dropping the sentinels
    std::size_t overflowLine = 0;  // the line of the first row beyond the capacity
    int32_t sentinels = 0;
    for (std::size_t i = layout->start; i < lines.size(); ++i) {
        if (emptyLine(lines[i])) continue;
        splitFields(lines[i], layout->delimiter, fields);
        if (fields.size() != layout->width)
            return fail(1, where(name, i) + std::to_string(fields.size()) + " fields where the rows have " +
                               std::to_string(layout->width) + " (" + delimiterName(layout->delimiter) + ")");
        std::array<Value, 4> row;
        for (const int r : order) {
            const int c = column[r];
            if (r == kReference && c == column[kSample]) {
                row[r] = row[kSample];
                continue;
            }
            const NumberFault fault = parseNumber(fields[c], decimal, row[r]);
            if (fault == NumberFault::None) continue;
            const ColumnName* n = nameOf(c);
            std::string what = where(name, i) + "column " + std::to_string(c + 1) +
                               (n ? " (" + n->full + ")" : std::string()) + ": ";
            const std::string field(trim(fields[c]));
            switch (fault) {
            case NumberFault::Empty: what += "no value"; break;
            case NumberFault::Grouping:
                what += "\"" + field + "\" has digit grouping, which is not accepted (decimal separator \"" +
                        std::string(1, decimal) + "\")";
                break;
            default:
                what += "\"" + field + "\" is not a number (decimal separator \"" +
                        std::string(1, decimal) + "\")";
            }
            return fail(1, what);
        }
        if (row[kTime].v == -1.0) {
            ++sentinels;
            continue;
        }
        if (kept++ % every != 0) continue;
        if (values[kTime].size() == static_cast<std::size_t>(kCapacity)) {
            if (overflowLine == 0) overflowLine = i;
            values[0].push_back({});  // counted only
            continue;
        }
        for (int r = 0; r < 4; ++r) values[r].push_back(row[r]);
    }
    const std::size_t rows = values[kTime].size();
    if (rows == 0) return fail(1, name + ": no data rows" + (sentinels ? " besides the time sentinel rows" : std::string()));
    if (rows > static_cast<std::size_t>(kCapacity)) {
        const long long suggest = (kept + kCapacity - 1) / kCapacity;
        return fail(1, where(name, overflowLine) + "more than " + withThousands(kCapacity) +
                           " rows (" + withThousands(static_cast<long long>(rows)) +
                           (every > 1 ? " after --every " + std::to_string(every) : std::string()) +
                           "); a station file holds at most " + withThousands(kCapacity) +
                           ": thin them with --every " + std::to_string(suggest * every) +
                           " or split the export");
    }

    // The mass, asked for only once the rows are known to be readable.
    const std::string mass = options.mass.empty() ? facts.mass : options.mass;
    if (mass.empty())
        return fail(2, name + ": the export gives no sample mass; give it with --mass MG");

    // Conversion to s and °C, the sign of the signal.
    for (auto& x : values[kTime])
        if (timeUnit == TimeUnit::Minutes) x.v *= 60;
    if (temperatureUnit == TemperatureUnit::Kelvin)
        for (const Role r : {kSample, kReference})
            if (r == kSample || column[kReference] != column[kSample])
                for (auto& x : values[r]) {
                    x.v -= 273.15;
                    if (x.decimals >= 0) x.decimals = std::max(x.decimals, 2);
                }
    if (column[kReference] == column[kSample] && temperatureUnit == TemperatureUnit::Kelvin)
        values[kReference] = values[kSample];
    if (options.invert)
        for (auto& x : values[kSignal]) x.v = -x.v;

    // The header: start and turning temperature, mean rate up to the turn, duration.
    const double t0 = values[kTime].front().v;
    const double start = values[kSample].front().v;
    std::size_t turn = 0;
    for (std::size_t k = 1; k < rows; ++k)
        if (std::fabs(values[kSample][k].v - start) > std::fabs(values[kSample][turn].v - start)) turn = k;
    const double end = values[kSample][turn].v;
    const double minutes = (values[kTime][turn].v - t0) / 60;
    const double rate = minutes > 0 ? (end - start) / minutes : 0;
    const double duration = values[kTime].back().v - t0;

    // The signal's column title: its unit where the export gives one, else its name.
    std::string signalTitle = "dT";
    if (!signalUnit.empty()) signalTitle = "dT[" + oneLine(signalUnit) + "]";
    else if (const ColumnName* n = nameOf(column[kSignal]); n && !n->full.empty()) signalTitle = squeezed(oneLine(n->full));
    std::string columnsText;
    for (const Role r : {kTime, kSignal, kSample, kReference}) {
        const ColumnName* n = nameOf(column[r]);
        columnsText += std::string(columnsText.empty() ? "" : ", ") + kRoleNames[r] + " column " +
                       std::to_string(column[r] + 1) + (n ? " \"" + oneLine(n->full) + "\"" : std::string());
    }
    std::string& out = result.station;
    out.reserve(256 + rows * 56);
    out += "DTA measure\n";
    out += "Imported from " + source + " by calorvex import: " + columnsText +
           (options.invert ? ", signal inverted" : "") + "\n";
    out += identification + "\n";
    out += "Start temperature = " + fixed(start, 1) + " C\n";
    out += "End temperature = " + fixed(end, 1) + " C\n";
    out += "Rate = " + fixed(rate, 2) + " C/min\n";
    out += "Measuring time = " + fixed(duration, 0) + " s\n";
    out += "Sample mass = " + mass + " mg\n";
    out += "Number of points = " + std::to_string(rows) + "\n";
    out += "time[s] " + signalTitle + " Tsample[C] Tref[C] fifth\n";
    for (std::size_t k = 0; k < rows; ++k) {
        appendValue(out, values[kTime][k]);
        out += ' ';
        appendValue(out, values[kSignal][k]);
        out += ' ';
        appendValue(out, values[kSample][k]);
        out += ' ';
        appendValue(out, values[kReference][k]);
        out += " 0\n";
    }

    result.rows = static_cast<int32_t>(rows);
    result.sentinels = sentinels;
    result.summary = std::string(encodingName(text.encoding)) + ", " + lineBreakName(lineBreak) +
                     ", " + delimiterName(layout->delimiter) + ", decimal " +
                     (decimal == '.' ? "point" : "comma") + ", " + std::to_string(layout->start) +
                     " header lines; " + columnsText + "; time in " +
                     (timeUnit == TimeUnit::Minutes ? "min" : "s") + ", temperatures in " +
                     (temperatureUnit == TemperatureUnit::Kelvin ? "K" : "\xc2\xb0" "C") +
                     "; sample mass " + mass + " mg";
    return result;
}

namespace {

bool readFile(const std::string& path, std::string& out, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    constexpr std::size_t kLimit = std::size_t{1} << 30;
    out.clear();
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), kLimit));
    char chunk[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return false;
        }
        out.append(chunk, static_cast<std::size_t>(n));
        if (out.size() > kLimit) {
            error = EFBIG;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

ImportResult importExport(const std::string& exportPath, const std::string& outputDir,
                          bool force, const ImportOptions& options)
{
    namespace fs = std::filesystem;
    std::string bytes;
    int error = 0;
    if (!readFile(exportPath, bytes, error)) {
        ImportResult r;
        r.exitCode = 1;
        r.message = exportPath + ": cannot read: " + std::strerror(error);
        return r;
    }
    ImportResult r = convertExport(bytes, exportPath, options);
    if (r.exitCode != 0) return r;

    const std::string dir = outputDir.empty() ? "." : outputDir;
    const std::string target = (fs::path(dir) / stationFileName(exportPath)).string();
    auto fail = [&](const std::string& message) {
        r.exitCode = 1;
        r.message = message;
        r.station.clear();
        return r;
    };
    std::error_code ec;
    if (fs::exists(target, ec) && fs::equivalent(target, exportPath, ec))
        return fail(target + ": is the export itself; choose another folder with -o");
    if (!force && fs::exists(fs::symlink_status(target, ec)))
        return fail(target + ": exists; give --force to replace it");

    // The file is written under a temporary name beside its own and takes its name only
    // when complete, so a failed import leaves no partial station file behind.
    std::string temporary = (fs::path(dir) / ("." + stationFileName(exportPath) + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(target + ": cannot write: " + std::strerror(errno));
    // mkstemp creates the file for its owner only; a station file is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = writeAll(fd, r.station) && ::fsync(fd) == 0;
    int writeError = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (ok) {
        // Without --force the name is taken only if it is still free: link() refuses an
        // existing name, where rename() would replace it.
        if (force) {
            ok = ::rename(temporary.c_str(), target.c_str()) == 0;
        } else {
            ok = ::link(temporary.c_str(), target.c_str()) == 0;
            // A file system without hard links: the name was free a moment ago.
            if (!ok && (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) &&
                !fs::exists(fs::symlink_status(target, ec)))
                ok = ::rename(temporary.c_str(), target.c_str()) == 0;
        }
        if (!ok) writeError = errno;
    }
    ::unlink(temporary.c_str());
    if (!ok) {
        if (writeError == EEXIST) return fail(target + ": exists; give --force to replace it");
        return fail(target + ": cannot write: " + std::strerror(writeError));
    }
    r.message = exportPath + " -> " + target + ": " + std::to_string(r.rows) + " rows" +
                (r.sentinels ? ", " + std::to_string(r.sentinels) + " rows with time -1 dropped" : std::string()) +
                (options.every > 1 ? ", every " + std::to_string(options.every) + ". row kept" : std::string());
    return r;
}
