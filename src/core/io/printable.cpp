// Texts from outside made safe to show on a terminal.
#include "core/io/printable.h"

std::size_t utf8SequenceLength(std::string_view s)
{
    if (s.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    // The first continuation byte's range excludes overlong forms (E0, F0), surrogates
    // (ED A0..BF) and code points above U+10FFFF (F4 90..BF).
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c == 0xE0) length = 3, low = 0xA0;
    else if (c == 0xED) length = 3, high = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) length = 3;
    else if (c == 0xF0) length = 4, low = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) length = 4;
    else if (c == 0xF4) length = 4, high = 0x8F;
    else return 0;
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

bool isUtf8(std::string_view s)
{
    while (!s.empty()) {
        const std::size_t n = utf8SequenceLength(s);
        if (n == 0) return false;
        s.remove_prefix(n);
    }
    return true;
}

std::string printable(std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    const auto escapeBytes = [&](std::string_view bytes) {
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    };
    while (!s.empty()) {
        const std::size_t n = utf8SequenceLength(s);
        const auto c = static_cast<unsigned char>(s[0]);
        if (n == 0) {
            escapeBytes(s.substr(0, 1));
            s.remove_prefix(1);
            continue;
        }
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) escapeBytes(s.substr(0, 1));
        // U+0080..U+009F are C2 80..C2 9F: a terminal may take them as control sequences.
        else if (c == 0xC2 && static_cast<unsigned char>(s[1]) < 0xA0) escapeBytes(s.substr(0, 2));
        else out += s.substr(0, n);
        s.remove_prefix(n);
    }
    return out;
}
