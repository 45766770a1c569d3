// Decoding of an export's bytes into UTF-8 lines, chunk by chunk.
#include "core/io/import/textstream.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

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

// Size of a later read, 64 KiB; the first one takes four times as much.
constexpr std::size_t kChunk = std::size_t{1} << 16;

// Puts the upper bits in the lead byte and six bits in each byte after it: 0xB0 becomes C2 B0 and
// 0x20AC becomes E2 82 AC. Surrogate halves must not come in; decodeChunk replaces them with
// 0xFFFD first.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Valid UTF-8; a sequence cut by the end of the sample counts as valid unless `whole`.
bool validUtf8(std::string_view s, bool whole)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p != end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        // The lead bytes 0xC0 and 0xC1 could only start overlong forms, and above 0xF4 lies beyond
        // the Unicode range. A lone 0xB0 or 0xF8, the degree signs of the single-byte code pages,
        // fits no case and ends the test with false.
        if ((*p & 0xE0) == 0xC0 && *p >= 0xC2) more = 1;
        else if ((*p & 0xF0) == 0xE0) more = 2;
        else if ((*p & 0xF8) == 0xF0 && *p <= 0xF4) more = 3;
        else return false;
        for (int i = 1; i <= more; ++i) {
            if (p + i == end) return !whole;
            if ((p[i] & 0xC0) != 0x80) return false;
        }
        p += more + 1;
    }
    return true;
}

// UTF-16 without a byte order mark shows itself by the zero high bytes of its ASCII text.
TextEncoding guessUtf16(std::string_view bytes)
{
    // Rounded down to an even count so that bytes[i + 1] exists. Automatic as a result means that
    // the text does not look like UTF-16.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t{1};
    if (n < 4) return TextEncoding::Automatic;
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        zeroEven += bytes[i] == 0;
        zeroOdd += bytes[i + 1] == 0;
    }
    const std::size_t pairs = n / 2;
    // Of 100 pairs at least 30 must have a zero high byte and, with just 30, at most 2 a zero low
    // byte. The margin allows for characters that are not ASCII and for stray zeros.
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
    // A tie, including text without any degree sign, goes to Windows-1252.
    return dos > windows ? TextEncoding::Cp437 : TextEncoding::Windows1252;
}

// The order matters. A byte order mark settles the matter; UTF-16 must be tried before UTF-8,
// because ASCII text in UTF-16 consists of bytes below 0x80 and would pass as UTF-8; the
// single-byte guess comes last, since it accepts any bytes. The result is never Automatic.
TextEncoding detectEncoding(std::string_view head, bool whole)
{
    if (startsWith(head, "\xEF\xBB\xBF")) return TextEncoding::Utf8;
    if (startsWith(head, "\xFF\xFE")) return TextEncoding::Utf16LE;
    if (startsWith(head, "\xFE\xFF")) return TextEncoding::Utf16BE;
    if (const TextEncoding u = guessUtf16(head); u != TextEncoding::Automatic) return u;
    if (validUtf8(head, whole)) return TextEncoding::Utf8;
    return guessSingleByte(head);
}

// Bytes that no text export holds outside UTF-16: a NUL, or more than 1 % control
// characters other than tab, line ends, form feed, SUB and ESC.
bool undecodable(std::string_view bytes)
{
    std::size_t odd = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0) return true;
        odd += b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1A && b != 0x1B;
    }
    return odd * 100 > bytes.size();
}

// The signature of a compressed archive, which an instrument's own measurement file
// often is: its name, or empty.
const char* archiveKind(std::string_view head)
{
    if (startsWith(head, "PK\x03\x04") || startsWith(head, "PK\x05\x06")) return "a zip archive";
    if (startsWith(head, "\x1f\x8b")) return "a gzip archive";
    if (startsWith(head, "7z\xbc\xaf\x27\x1c")) return "a 7-Zip archive";
    return "";
}

}  // namespace

const char* lineBreakName(LineBreak b)
{
    return b == LineBreak::CRLF ? "CR LF" : b == LineBreak::CR ? "CR" : "LF";
}

// Hands out the bytes from the front. Once they are used up it returns 0, which LineReader::fill
// takes as the end.
long MemorySource::read(char* buffer, std::size_t size)
{
    const std::size_t n = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return static_cast<long>(n);
}

// A call interrupted by a signal is repeated. Any other error returns -1 with errno still set, and
// fill stores it.
long FileSource::read(char* buffer, std::size_t size)
{
    while (true) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

// Nothing is read here. The first next() calls fill(), which settles an Automatic encoding and
// line break from the first chunk; decodeChunk appends UTF-8 to text_, and next() cuts lines from
// it between pos_ and the end.
LineReader::LineReader(ByteSource& source, TextEncoding encoding, LineBreak lineBreak)
    : source_(source), encoding_(encoding), lineBreak_(lineBreak)
{
}

// Appends the chunk to text_ as UTF-8. `last` says that no bytes follow, so that an incomplete
// UTF-16 unit is no longer held back.
void LineReader::decodeChunk(std::string_view bytes, bool last)
{
    switch (encoding_) {
    case TextEncoding::Automatic:
    case TextEncoding::Utf8:
        // A sequence cut by the chunk's end needs no care, as its remaining bytes are appended
        // right behind it.
        text_.append(bytes);
        return;
    case TextEncoding::Cp437:
    case TextEncoding::Windows1252:
        for (std::size_t i = 0; i < bytes.size();) {
            // Runs of ASCII are copied whole.
            std::size_t run = i;
            while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
            text_.append(bytes.data() + i, run - i);
            if (run == bytes.size()) break;
            const auto b = static_cast<unsigned char>(bytes[run]);
            // From 0xA0 on a Windows-1252 byte is its own code point, so 0xB0 gives U+00B0.
            appendUtf8(text_, encoding_ == TextEncoding::Cp437 ? char32_t{kCp437[b - 0x80]}
                              : b < 0xA0 ? char32_t{kCp1252[b - 0x80]} : char32_t{b});
            i = run + 1;
        }
        return;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        break;
    }
    // UTF-16: a unit or a surrogate pair cut by the chunk's end waits in raw_.
    raw_.append(bytes);
    const bool little = encoding_ == TextEncoding::Utf16LE;
    auto unit = [&](std::size_t i) {
        // The casts to unsigned char keep bytes from 0x80 up from turning negative and spoiling
        // the combined value.
        const auto a = static_cast<unsigned char>(raw_[i]);
        const auto b = static_cast<unsigned char>(raw_[i + 1]);
        return static_cast<char32_t>(little ? (a | (b << 8)) : ((a << 8) | b));
    };
    std::size_t i = 0;
    for (; i + 1 < raw_.size(); i += 2) {
        char32_t c = unit(i);
        if (c < 0x80) {
            text_ += static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00) {
            // Leaving i at the high half makes the erase below keep it in raw_ for the next call.
            if (i + 3 >= raw_.size() && !last) break;  // the low half is in the next chunk
            const char32_t low = i + 3 < raw_.size() ? unit(i + 2) : 0;
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of i skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // A high half without a partner becomes one replacement character, and the unit
                // after it is decoded on its own.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(text_, c);
    }
    // Keeps only the undecoded rest. At the end of the input a single odd byte is dropped.
    raw_.erase(0, last ? raw_.size() : i);
}

bool LineReader::fill()
{
    if (end_ || failed_) return false;
    std::string chunk(started_ ? kChunk : 4 * kChunk, '\0');
    std::size_t got = 0;
    // The first chunk is read whole (up to 256 KiB) so that the encoding and the line
    // ends can be told from it.
    do {
        const long n = source_.read(chunk.data() + got, chunk.size() - got);
        if (n < 0) {
            failed_ = true;
            error_ = errno;
            return false;
        }
        if (n == 0) {
            end_ = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    } while (!started_ && got < chunk.size());
    chunk.resize(got);
    std::string_view bytes = chunk;
    if (!started_) {
        started_ = true;
        binaryKind_ = archiveKind(bytes);
        const bool automatic = encoding_ == TextEncoding::Automatic;
        if (automatic) encoding_ = detectEncoding(bytes, end_);
        if (!binaryKind_.empty() ||
            (automatic && encoding_ != TextEncoding::Utf16LE && encoding_ != TextEncoding::Utf16BE &&
             undecodable(bytes))) {
            binary_ = failed_ = end_ = true;
            return false;
        }
        if (encoding_ == TextEncoding::Utf8 && startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
        if (encoding_ == TextEncoding::Utf16LE && startsWith(bytes, "\xFF\xFE")) bytes.remove_prefix(2);
        if (encoding_ == TextEncoding::Utf16BE && startsWith(bytes, "\xFE\xFF")) bytes.remove_prefix(2);
        decodeChunk(bytes, end_);
        if (lineBreak_ == LineBreak::Automatic) {
            const std::size_t i = text_.find_first_of("\r\n");
            if (i == std::string::npos || text_[i] == '\n') lineBreak_ = LineBreak::LF;
            else lineBreak_ = i + 1 < text_.size() && text_[i + 1] == '\n' ? LineBreak::CRLF : LineBreak::CR;
            // Files whose header lines end in CR LF and rows in LF (or the other way)
            // are read: a LF ends a line and a CR before it goes with it.
            mixedEnds_ = lineBreak_ != LineBreak::CR;
        }
        return true;
    }
    decodeChunk(bytes, end_);
    return !bytes.empty() || !text_.empty();
}

LineReader::Status LineReader::next(std::string& line)
{
    if (binary_) return Status::Binary;
    if (failed_) return Status::ReadError;
    if (!started_) fill();
    if (binary_) return Status::Binary;
    const std::string_view separator = lineBreak_ == LineBreak::CRLF && !mixedEnds_ ? "\r\n"
                                       : lineBreak_ == LineBreak::CR              ? "\r"
                                                                                  : "\n";
    while (true) {
        const std::size_t at = text_.find(separator, std::max(pos_, scanned_));
        if (at != std::string::npos && at - pos_ <= kMaxLineBytes) {
            std::size_t stop = at;
            if (mixedEnds_ && stop > pos_ && text_[stop - 1] == '\r') --stop;
            line.assign(text_, pos_, stop - pos_);
            pos_ = at + separator.size();
            scanned_ = pos_;
            ++lineNumber_;
            return Status::Line;
        }
        if (text_.size() - pos_ > kMaxLineBytes + 1) {
            ++lineNumber_;
            end_ = failed_ = true;
            return Status::TooLong;
        }
        scanned_ = text_.size() - std::min(text_.size() - pos_, separator.size() - 1);
        if (end_ || !fill()) {
            if (failed_) {
                ++lineNumber_;
                return Status::ReadError;
            }
            if (pos_ >= text_.size()) return Status::End;
            line.assign(text_, pos_);
            pos_ = text_.size();
            ++lineNumber_;
            if (line.size() > kMaxLineBytes) {
                failed_ = true;
                return Status::TooLong;
            }
            return Status::Line;
        }
        // Text already given as lines is dropped before the buffer grows.
        if (pos_ > 0 && pos_ >= text_.size() / 2) {
            text_.erase(0, pos_);
            scanned_ -= pos_;
            pos_ = 0;
        }
    }
}
