// The saved evaluation file: formatting of reals, the writer that replaces a file only
// after a complete write, and the reader that turns damage into zeros and empty texts.
#include "core/io/savedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/io/atomicwrite.h"
#include "core/io/filebytes.h"
#include "core/model/run.h"
#include "core/model/vectorstate.h"

std::string savedFileName(const std::string& filename)
{
    return filename.substr(0, filename.empty() ? 0 : filename.size() - 1) + "$";
}

namespace {

constexpr int kRealWidth = 24;

// Writes `v` as 24 characters at `p` and returns the end.
//   " 2.5000000000000000E+001"   sign or blank, d.dddddddddddddddd, E, sign, three digits
// The blank stands for +0.0 and above; -0.0 is written with "-" so it reads back as -0.0.
char* putReal(char* p, double v)
{
    if (!std::isfinite(v)) {
        const char* word = std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
        const size_t n = std::strlen(word);
        std::memset(p, ' ', kRealWidth - n);
        std::memcpy(p + kRealWidth - n, word, n);
        return p + kRealWidth;
    }
    // to_chars gives "d.dddddddddddddddde+XX" (two or three exponent digits).
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, std::fabs(v),
                                   std::chars_format::scientific, 16).ptr;
    p[0] = std::signbit(v) ? '-' : ' ';
    std::memcpy(p + 1, digits, 18);
    p[19] = 'E';
    p[20] = digits[19];
    const char* exponent = digits + 20;
    if (end - exponent == 2) {
        p[21] = '0';
        p[22] = exponent[0];
        p[23] = exponent[1];
    } else {
        std::memcpy(p + 21, exponent, 3);
    }
    return p + kRealWidth;
}

struct Writer {
    std::string out;

    void real(double v)
    {
        char buf[kRealWidth];
        out.append(buf, putReal(buf, v));
    }
    void realLine(double v)
    {
        real(v);
        out += '\n';
    }
    void integerLine(int32_t v)
    {
        char buf[16];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        out += '\n';
    }
    // A line break inside a text would shift every later line of the file, so it is
    // written as a blank.
    void textLine(const std::string& s)
    {
        const size_t start = out.size();
        out += s;
        for (size_t i = start; i < out.size(); ++i)
            if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
        out += '\n';
    }
};

int32_t clampCount(int32_t n, int32_t capacity) { return n < 0 ? 0 : (n > capacity ? capacity : n); }

// An error number as the end of "File ... could not be saved: ", in lower case.
std::string reasonOf(int error)
{
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// Reads the file's bytes with one cursor. Once `damaged`, every value is 0 and every
// text empty. Line ends may be "\n" or "\r\n".
struct Reader {
    const char* begin;
    const char* p;
    const char* end;
    bool damaged = false;
    const char* damageAt = nullptr;  // where the first damage was met
    const char* tokenStart = nullptr;  // start of the last number looked at
    const char* damage = "";           // what the first damage was

    void fail(const char* at, const char* what)
    {
        if (!damaged) {
            damageAt = at;
            damage = what;
        }
        damaged = true;
    }
    // The line (from 1) where the damage starts; 0 when there is none. A file that ends
    // early is damaged from the line after its last one.
    int32_t damageLine() const
    {
        if (!damaged) return 0;
        if (damageAt == nullptr) return 1;
        return 1 + static_cast<int32_t>(std::count(begin, damageAt, '\n'));
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool tokenEnded() const { return p == end || isSpace(*p); }

    void skipLine()
    {
        if (damaged) return;
        if (p == end) {
            fail(p, "the file ends early");
            return;
        }
        restOfLine();
    }
    void restOfLine()
    {
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        p = nl ? static_cast<const char*>(nl) + 1 : end;
    }
    std::string line()
    {
        if (damaged) return {};
        if (p == end) {
            fail(p, "the file ends early");
            return {};
        }
        const char* start = p;
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char* stop = nl ? static_cast<const char*>(nl) : end;
        p = nl ? stop + 1 : end;
        if (stop > start && stop[-1] == '\r') --stop;
        return std::string(start, stop);
    }
    // Blanks and line breaks before a number are skipped; an explicit "+" is accepted.
    void startNumber()
    {
        while (p != end && isSpace(*p)) ++p;
        if (end - p >= 2 && *p == '+' && p[1] != '+' && p[1] != '-') ++p;
    }
    template <typename T>
    T number()
    {
        if (damaged) return 0;
        startNumber();
        tokenStart = p;
        T v{};
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc{}) {
            fail(tokenStart, p == end ? "the file ends early" : "not a number");
            return 0;
        }
        p = r.ptr;
        if (!tokenEnded()) {  // "12x", "3.5,7"
            fail(tokenStart, "not a number");
            return 0;
        }
        return v;
    }
    double real() { return number<double>(); }
    double realLine()
    {
        const double v = real();
        if (!damaged) restOfLine();
        return v;
    }
    int32_t integerLine()
    {
        const int32_t v = number<int32_t>();
        if (!damaged) restOfLine();
        return v;
    }
    // An integer line that must lie in lo..hi; outside it the file is damaged from here.
    int32_t boundedLine(int32_t lo, int32_t hi)
    {
        const int32_t v = integerLine();
        if (!damaged && (v < lo || v > hi)) {
            fail(tokenStart, "a count or row out of range");
            return 0;
        }
        return v;
    }
};

}  // namespace

std::string formatReal(double v)
{
    char buf[kRealWidth];
    return std::string(buf, putReal(buf, v));
}

std::string savedFileText(const std::string& ident, const std::string& info, const RunColumns& run,
                          const AnnotationTables& tables)
{
    clearUpperVectorState();
    const int32_t n = clampCount(run.DATANUM1, kCapacity);
    const int32_t markers = clampCount(tables.MARKERSP, kTableSize);
    const int32_t lines = clampCount(tables.LINESP, kTableSize);
    const int32_t texts = clampCount(tables.TEXTSP, kTableSize);

    Writer w;
    w.out.reserve(512 + static_cast<size_t>(n) * (4 * (kRealWidth + 1)) + markers * 12 +
                  lines * 6 * (kRealWidth + 1) + texts * 4 * 80);
    w.out += "DTA measure, Saved\n";
    w.textLine(ident);
    w.textLine(info);
    w.out += "\nNumber of data\n";
    w.integerLine(n);
    // The signal's unit in its own column of the header: "dt [C]     " or "dt [mW]    ".
    std::string unit = std::string("dt [") + dtUnitFileName(run.DTUNIT) + "]";
    unit.resize(std::max<std::size_t>(unit.size() + 1, 11), ' ');
    w.out += "\ntime [s] " + unit + "temp.sample [C]  temp.ref [C]\n";

    char row[4 * (kRealWidth + 1)];
    for (int32_t k = 1; k <= n; ++k) {
        char* p = putReal(row, run.T1[k]);
        *p++ = ' ';
        p = putReal(p, run.A1[k]);
        *p++ = ' ';
        p = putReal(p, run.TEMP1[k]);
        *p++ = ' ';
        p = putReal(p, run.TEMP2[k]);
        *p++ = '\n';
        w.out.append(row, p);
    }

    w.out += "\nNumber of markers\n";
    w.integerLine(markers);
    for (int32_t i = 1; i <= markers; ++i) w.integerLine(tables.MARKERS[i]);

    w.out += "\nNumber of lines\n";
    w.integerLine(lines);
    for (int32_t i = 1; i <= lines; ++i) {
        const LINESTYPE& s = tables.LINES[i];
        for (double v : {s.T0, s.TEMP0, s.A0, s.T1, s.TEMP1, s.A1}) w.realLine(v);
    }

    w.out += "\nNumber of texts\n";
    w.integerLine(texts);
    for (int32_t i = 1; i <= texts; ++i) {
        const TEXTSTYPE& t = tables.TEXTS[i];
        for (int j = 1; j <= 4; ++j) {
            w.textLine(t.HEAD[j]);
            w.textLine(t.STR[j]);
            w.integerLine(t.INDEX[j]);
            w.realLine(t.Y[j]);
            w.integerLine(t.B[j] ? 1 : 0);
        }
    }
    return std::move(w.out);
}

SaveOutcome writeSavedFile(const std::string& path, const std::string& text)
{

    // An earlier file is replaced only where the user may write it. The write bits decide
    // as well as the access check, since a process of the superuser passes any access
    // check: a file protected with chmod a-w stays protected from it too.
    struct stat earlier {};
    const bool replacing = ::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
    if (replacing && ((earlier.st_mode & 0222) == 0 ||
                      ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
        return {false, "the file is write-protected"};

    AtomicWrite how;
    how.existing = ExistingFile::ReplaceKeepingModes;
    how.removeLeftovers = true;
    const int error = writeFileAtomically(path, text, how);
    if (error != 0) return {false, reasonOf(error)};
    return {true, {}};
}

SavedFileCheck readSavedRun(const std::string& path, Run& run)
{
    clearUpperVectorState();
    std::string bytes;
    SavedFileCheck check;
    check.refusal = notRegularFile(path);
    // One byte beyond the bound tells a file that is too large from one that fits.
    const bool opened = check.refusal.empty() && readFileBytes(path, kMaxSavedFileBytes + 1, bytes);
    check.error = opened || !check.refusal.empty() ? 0 : (errno ? errno : EIO);
    if (bytes.size() > kMaxSavedFileBytes) {
        struct stat info {};
        const auto size = ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_size)
                                                           : static_cast<unsigned long long>(bytes.size());
        check.refusal = "is " + byteSize(size) + ", larger than any saved evaluation (" +
                        byteSize(kMaxSavedFileBytes) + " at most)";
        bytes.resize(kMaxSavedFileBytes);
    }
    Reader r{bytes.data(), bytes.data(), bytes.data() + bytes.size()};
    check.opened = opened;
    if (!opened) r.fail(nullptr, "cannot be read");
    std::string_view first = std::string_view(bytes).substr(0, bytes.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    check.firstLineRight = opened && first == "DTA measure, Saved";

    run.source = Run::Source::SavedEvaluation;
    run.path = path;
    run.mass = 0;
    run.fifth.clear();
    r.skipLine();
    run.ident = r.line();
    run.info = r.line();
    r.skipLine();
    r.skipLine();
    const int32_t n = r.boundedLine(0, kCapacity);
    run.rows = n;
    for (auto* column : {&run.time, &run.dT, &run.sampleTemp, &run.refTemp})
        column->resize(static_cast<size_t>(n));
    r.skipLine();
    run.dtUnit = dtUnitOfSavedLine(r.line());
    for (int32_t k = 0; k < n; ++k) {
        run.time[k] = r.real();
        run.dT[k] = r.real();
        run.sampleTemp[k] = r.real();
        run.refTemp[k] = r.real();
        if (!r.damaged) r.restOfLine();
    }

    RunEvaluation& e = run.evaluation;
    r.skipLine();
    r.skipLine();
    e.markers.resize(static_cast<size_t>(r.boundedLine(0, kTableSize)));
    for (int32_t& marker : e.markers) marker = r.boundedLine(0, kCapacity);

    r.skipLine();
    r.skipLine();
    e.lines.resize(static_cast<size_t>(r.boundedLine(0, kTableSize)));
    for (LINESTYPE& s : e.lines) {
        s.T0 = r.realLine();
        s.TEMP0 = r.realLine();
        s.A0 = r.realLine();
        s.T1 = r.realLine();
        s.TEMP1 = r.realLine();
        s.A1 = r.realLine();
    }

    r.skipLine();
    r.skipLine();
    e.texts.resize(static_cast<size_t>(r.boundedLine(0, kTableSize)));
    for (TEXTSTYPE& t : e.texts) {
        for (int j = 1; j <= 4; ++j) {
            t.HEAD[j] = r.line();
            t.STR[j] = r.line();
            t.INDEX[j] = r.boundedLine(0, kCapacity);
            t.Y[j] = r.realLine();
            t.B[j] = r.integerLine() == 1;
        }
    }
    // Save ends the file with its last caption group; what follows beyond blank lines (the
    // zero bytes of a file extended past its end, another file appended) is no part of it.
    if (!r.damaged) {
        while (r.p != r.end && Reader::isSpace(*r.p)) ++r.p;
        if (r.p != r.end) r.fail(r.p, "bytes after the last caption group");
    }
    if (r.damaged) {
        check.damaged = true;
        check.damage = r.damage;
        check.line = r.damageLine();
    }
    return check;
}
