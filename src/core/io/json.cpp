/*
 * Writes JSON strings and numbers, and reads JSON text into a tree of JsonValue through a
 * recursive-descent parser that stops at the first error. The parser's methods share one position
 * in the text and one error message: each moves the position past what it has accepted and returns
 * false once something is refused. On top of it, parseOwnDocument checks the format name and
 * version of a parsed document. readOwnDocument only fetches the bytes of a file under a size
 * limit, so a caller runs it first and hands its text on to be parsed.
 */
#include "core/io/json.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/io/filebytes.h"
#include "core/io/printable.h"

void jsonString(std::string& out, std::string_view s)
{
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p != end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
            ++p;
            continue;
        }
        const std::size_t n = utf8SequenceLength(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
        if (n == 0) {
            // Only one byte is skipped, so reading picks up again at the very next one. A broken
            // sequence may give several replacement characters, but a good character after it is
            // not lost.
            out += "\\ufffd";
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
    }
    out += '"';
}

std::string jsonNumber(double v)
{
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // to_chars takes no notice of the locale, so the decimal sign is a point everywhere. Its
    // shortest form of a double has at most 24 characters, which fits the buffer, and no
    // terminating zero is written, hence the string built from two pointers.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The pointer leads into this value's own map, so it is good only while the tree lives and is not
// changed. The map's transparent comparison lets the name be looked up without making a
// std::string of it.
const JsonValue* JsonValue::member(std::string_view name) const
{
    const auto* o = std::get_if<Object>(&v);
    if (!o) return nullptr;
    const auto it = o->find(name);
    return it == o->end() ? nullptr : &it->second;
}

namespace {

constexpr int kMaxDepth = 64;

struct Parser {
    std::string_view text;
    std::size_t at = 0;
    std::string error;

    bool fail(const std::string& what)
    {
        if (error.empty()) {
            int line = 1;
            for (std::size_t i = 0; i < at && i < text.size(); ++i)
                if (text[i] == '\n') ++line;
            error = "line " + std::to_string(line) + ": " + what;
        }
        return false;
    }
    void blanks()
    {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }
    // substr cuts at the end of the text, so a truncated "tru" simply compares unequal. What
    // follows the word is not looked at: in "truex" the x is refused by whoever reads on.
    bool literal(std::string_view word)
    {
        if (text.substr(at, word.size()) != word) return fail("not a JSON value");
        at += word.size();
        return true;
    }
    // Sets the lead byte and then six bits per following byte: 0x3B1 (α) gives 0xC0 | 0x0E = 0xCE
    // and 0x80 | 0x31 = 0xB1. It doesn't test for surrogates, which string() has to refuse or
    // combine beforehand.
    static void appendUtf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool hex4(unsigned& cp)
    {
        if (at + 4 > text.size()) return fail("a \\u escape needs four hex digits");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at++];
            cp <<= 4;
            if (c >= '0' && c <= '9') cp |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') cp |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') cp |= static_cast<unsigned>(c - 'A' + 10);
            else return fail("a \\u escape needs four hex digits");
        }
        return true;
    }
    // Expects `at` on the opening quote and leaves it just past the closing one. `out` must come
    // in empty, since characters are appended and the UTF-8 test at the end covers all of it.
    bool string(std::string& out)
    {
        ++at;  // the opening quote
        const std::size_t start = at;
        while (true) {
            if (at >= text.size()) return fail("a string is not closed");
            const char c = text[at];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
            if (c != '\\') {
                // Bytes from 0x80 up are copied one at a time without a check; whether they form
                // valid UTF-8 is settled once, over the finished string.
                out += c;
                ++at;
                continue;
            }
            if (++at >= text.size()) return fail("a string is not closed");
            const char e = text[at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00 && text.substr(at, 2) == "\\u") {
                    at += 2;
                    unsigned low = 0;
                    if (!hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return fail("a lone surrogate in a string");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                    return fail("a lone surrogate in a string");
                }
                appendUtf8(out, cp);
                break;
            }
            default: return fail("an unknown escape in a string");
            }
        }
        ++at;
        if (!isUtf8(out) && start != at) return fail("a string that is no UTF-8");
        return true;
    }
    // The text is matched against JSON's number grammar first and converted afterwards, because
    // from_chars by itself would also take forms JSON forbids, such as "1." or "inf".
    bool number(double& out)
    {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        auto digits = [&] {
            const std::size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            return at > from;
        };
        // A leading zero stands alone. In "012" only the 0 is taken, and the 1 left behind is
        // refused by the caller as it looks for a comma, a bracket or the end.
        if (at < text.size() && text[at] == '0') ++at;
        else if (!digits()) return fail("not a JSON value");
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (!digits()) return fail("a number needs digits after its point");
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            if (!digits()) return fail("a number needs digits in its exponent");
        }
        const auto r = std::from_chars(text.data() + start, text.data() + at, out);
        // A number too large for a double, such as 1e999, is an error and not infinity, so each
        // number in a parsed tree is finite.
        if (r.ec != std::errc() || !std::isfinite(out)) return fail("a number out of range");
        return true;
    }
    // Reads one value of any kind and leaves `at` just behind it, without skipping the blanks that
    // follow. On failure `out` may already be partly set and must not be used.
    bool value(JsonValue& out, int depth)
    {
        // The outermost value has depth 0 and each object or array adds 1, so depth 64 is still
        // read and 65 refused. The bound keeps deeply nested input from using up the stack through
        // recursion.
        if (depth > kMaxDepth) return fail("nested too deeply");
        blanks();
        if (at >= text.size()) return fail("the document ends early");
        const char c = text[at];
        if (c == '{') {
            ++at;
            JsonValue::Object object;
            blanks();
            // The empty object is settled before the loop, because the loop insists on a member
            // name. That same demand refuses a comma before the closing brace, as in {"a": 1,}.
            if (at < text.size() && text[at] == '}') {
                ++at;
                out.v = std::move(object);
                return true;
            }
            while (true) {
                blanks();
                if (at >= text.size() || text[at] != '"') return fail("expected a member name");
                std::string name;
                if (!string(name)) return false;
                blanks();
                if (at >= text.size() || text[at] != ':') return fail("expected ':'");
                ++at;
                JsonValue member;
                if (!value(member, depth + 1)) return false;
                // emplace doesn't overwrite an existing member, it reports false, and that is how
                // a repeated name is noticed.
                if (!object.emplace(std::move(name), std::move(member)).second)
                    return fail("a member name given twice");
                blanks();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == '}') {
                    ++at;
                    break;
                }
                return fail("expected ',' or '}'");
            }
            out.v = std::move(object);
            return true;
        }
        if (c == '[') {
            ++at;
            JsonValue::Array array;
            blanks();
            if (at < text.size() && text[at] == ']') {
                ++at;
                out.v = std::move(array);
                return true;
            }
            while (true) {
                JsonValue element;
                if (!value(element, depth + 1)) return false;
                array.push_back(std::move(element));
                blanks();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == ']') {
                    ++at;
                    break;
                }
                return fail("expected ',' or ']'");
            }
            out.v = std::move(array);
            return true;
        }
        if (c == '"') {
            std::string s;
            if (!string(s)) return false;
            out.v = std::move(s);
            return true;
        }
        if (c == 't') {
            out.v = true;
            return literal("true");
        }
        if (c == 'f') {
            out.v = false;
            return literal("false");
        }
        if (c == 'n') {
            out.v = nullptr;
            return literal("null");
        }
        // Whatever starts none of the other kinds is tried as a number, so a stray character ends
        // there as "not a JSON value".
        double d = 0;
        if (!number(d)) return false;
        out.v = d;
        return true;
    }
};

}  // namespace

std::optional<JsonValue> parseJson(std::string_view text, std::string& error)
{
    Parser p{text, 0, {}};
    // A byte-order mark is tolerated, as editors on some systems write one.
    if (text.substr(0, 3) == "\xef\xbb\xbf") p.at = 3;
    JsonValue v;
    if (!p.value(v, 0)) {
        error = p.error;
        return std::nullopt;
    }
    p.blanks();
    // value() stops after the first complete value, so a second one, as in "{} {}", has to be
    // caught here. Blanks and line breaks at the end are allowed.
    if (p.at != text.size()) {
        p.fail("text after the document");
        error = p.error;
        return std::nullopt;
    }
    return v;
}

std::optional<JsonValue> parseOwnDocument(std::string_view text, std::string_view format, int version,
                                          const std::string& what, std::string& error)
{
    std::string why;
    auto doc = parseJson(text, why);
    if (!doc) {
        error = "not a JSON document (" + why + ")";
        return std::nullopt;
    }
    const JsonValue* f = doc->member("format");
    // The format is checked before the version, so a foreign file is named as such and not blamed
    // for its version number. A "format" that is missing or not a string is refused in the same
    // way.
    if (!doc->isObject() || !f || !f->string() || *f->string() != format) {
        error = "not a " + what + " of this program (no \"format\": \"" + std::string(format) + "\")";
        return std::nullopt;
    }
    const JsonValue* v = doc->member("version");
    // 0, 1.5 and "2" in quotes all count as no version.
    if (!v || !v->number() || *v->number() < 1 || *v->number() != std::floor(*v->number())) {
        error = "the " + what + " has no version";
        return std::nullopt;
    }
    // The comparison is made between doubles, so a huge version such as 1e300 is refused as newer
    // without a conversion to int, which could not hold it.
    if (*v->number() > version) {
        error = "the " + what + " is of version " + jsonNumber(*v->number()) + ", newer than this program reads (" +
                std::to_string(version) + "): update the program";
        return std::nullopt;
    }
    return doc;
}

bool readOwnDocument(const std::string& path, std::size_t limit, const std::string& what, std::string& text,
                     std::string& error)
{
    std::error_code ec;
    // Directories, pipes and devices are turned away before any read. The error_code forms are
    // used so that a failing file system query gives a message instead of an exception.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::exists(path, ec) ? "is no regular file" : "no such file";
        return false;
    }
    // One byte more than allowed is asked for, so that a file over the limit can be told from one
    // that just fills it: with a limit of 1000, a text of 1001 bytes is too large and one of 1000
    // is accepted.
    if (!readFileBytes(path, limit + 1, text)) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (text.size() > limit) {
        error = "too large for a " + what;
        return false;
    }
    return true;
}
