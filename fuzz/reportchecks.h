// What the report promises on any saved file and any file name, checked after one call:
// both CSVs are RFC 4180 with 29 fields a record, the raw one gives every text back as it
// was, the guarded one differs from it only by a leading "'" on texts a spreadsheet would
// compute, the numeric fields are the same in both, and the JSON is well-formed, strict
// UTF-8, with "file_bytes" holding the name's bytes where it is no UTF-8. Shared by the
// fuzz target and by the test that replays the kept corpus. Each check returns nullptr
// when the promises hold, or what was broken.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/printable.h"
#include "core/io/report.h"

namespace reportchecks {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180: fields separated by commas, records ended by CR LF, quoted fields may hold
// commas, line breaks and doubled quotes; a quote inside an unquoted field is an error.
inline const char* parseCsv(std::string_view text, Records& records)
{
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            if (!field.empty() || wasQuoted) return "CSV: a quote inside an unquoted field";
            quoted = wasQuoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            wasQuoted = false;
            ++i;
        } else if (c == '\n' || c == '\r') {
            return "CSV: a bare line break outside quotes";
        } else {
            field += c;
        }
    }
    if (quoted || !field.empty() || !record.empty()) return "CSV: the last record ends without CR LF";
    return nullptr;
}

// JSON by RFC 8259, strict UTF-8 included (Python's json module and jq refuse less).
struct JsonReader {
    std::string_view s;
    std::size_t i = 0;
    int depth = 0;

    void blanks()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    bool literal(std::string_view word)
    {
        if (s.substr(i, word.size()) != word) return false;
        i += word.size();
        return true;
    }
    bool digits()
    {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    }
    bool number()
    {
        if (i < s.size() && s[i] == '-') ++i;
        if (i < s.size() && s[i] == '0') ++i;
        else if (i >= s.size() || s[i] < '1' || s[i] > '9' || !digits()) return false;
        if (i < s.size() && s[i] == '.' && (++i, !digits())) return false;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return true;
    }
    bool string(std::string* bytes = nullptr)
    {
        if (!literal("\"")) return false;
        while (i < s.size() && s[i] != '"') {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++i >= s.size()) return false;
                if (s[i] == 'u') {
                    for (int k = 1; k <= 4; ++k)
                        if (i + k >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + k]))) return false;
                    i += 5;
                } else if (std::string_view("\"\\/bfnrt").find(s[i]) != std::string_view::npos) {
                    if (bytes) *bytes += s[i];
                    ++i;
                } else {
                    return false;
                }
                continue;
            }
            const std::size_t n = utf8SequenceLength(s.substr(i));
            if (n == 0) return false;
            if (bytes) *bytes += s.substr(i, n);
            i += n;
        }
        return literal("\"");
    }
    bool value()
    {
        if (++depth > 8) return false;
        blanks();
        bool ok = false;
        if (i >= s.size()) ok = false;
        else if (s[i] == '"') ok = string();
        else if (s[i] == '[' || s[i] == '{') {
            const char close = s[i] == '[' ? ']' : '}';
            const bool object = close == '}';
            ++i;
            blanks();
            ok = true;
            if (!literal(std::string_view(&close, 1))) {
                for (;;) {
                    blanks();
                    if (object && !(string() && (blanks(), literal(":")))) return false;
                    if (!value()) return false;
                    blanks();
                    if (literal(std::string_view(&close, 1))) break;
                    if (!literal(",")) return false;
                }
            }
        } else if (literal("true") || literal("false") || literal("null")) ok = true;
        else ok = number();
        --depth;
        return ok;
    }
};

inline bool wellFormedJson(std::string_view text)
{
    JsonReader r{text};
    if (!r.value()) return false;
    r.blanks();
    return r.i == text.size();
}

inline std::string fromBase64(std::string_view s)
{
    static const std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0, value = 0;
    for (const char c : s) {
        const std::size_t k = alphabet.find(c);
        if (k == std::string_view::npos) break;
        value = value << 6 | static_cast<unsigned>(k);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// The text fields of a record in column order with the row's own texts, and the numeric
// ones, which neither CSV may change.
inline std::vector<std::string> texts(const ReportRow& r)
{
    std::vector<std::string> t = {r.file, r.problem, r.identification, r.info};
    for (const ReportCaption& c : r.captions) t.insert(t.end(), {c.name, c.text, c.unit});
    return t;
}

inline std::vector<std::string> textFields(const std::vector<std::string>& rec, std::size_t captions)
{
    std::vector<std::string> t = {rec[0], rec[2], rec[3], rec[4]};
    for (std::size_t k = 0; k < captions; ++k) t.insert(t.end(), {rec[9 + 5 * k], rec[10 + 5 * k], rec[12 + 5 * k]});
    return t;
}

inline std::vector<std::string> numericFields(const std::vector<std::string>& rec)
{
    std::vector<std::string> n = {rec[1], rec[5], rec[6], rec[7], rec[8]};
    for (std::size_t k = 0; k < 4; ++k) n.insert(n.end(), {rec[11 + 5 * k], rec[13 + 5 * k]});
    return n;
}

inline bool triggers(const std::string& s)
{
    return !s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos;
}

inline const char* rows(const std::vector<ReportRow>& rows)
{
    Records safe, raw;
    if (const char* e = parseCsv(reportCsv(rows), safe)) return e;
    if (const char* e = parseCsv(reportCsv(rows, true), raw)) return e;
    if (safe.size() != rows.size() + 1 || raw.size() != rows.size() + 1) return "CSV: not one record a row";
    for (std::size_t i = 0; i < safe.size(); ++i)
        if (safe[i].size() != 29 || raw[i].size() != 29) return "CSV: a record without 29 fields";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReportRow& r = rows[i];
        if (r.captions.size() > 4) return "more than four captions";
        const auto& s = safe[i + 1];
        const auto& w = raw[i + 1];
        if (textFields(w, r.captions.size()) != texts(r)) return "raw CSV: a text not given back as it was";
        if (numericFields(s) != numericFields(w)) return "CSV: a numeric field guarded";
        const auto guarded = textFields(s, r.captions.size());
        const auto original = texts(r);
        for (std::size_t k = 0; k < guarded.size(); ++k) {
            const std::string& g = guarded[k];
            if (g != original[k] && !(triggers(original[k]) && g == "'" + original[k]))
                return "CSV: a text changed otherwise than by a leading quote";
            if (g == original[k] && triggers(g) &&
                !((g[0] == '+' || g[0] == '-') && g.size() > 1 && g[1] >= '0' && g[1] <= '9'))
                return "CSV: a formula-like text left unguarded";
        }
    }
    const std::string json = reportJson(rows);
    if (!wellFormedJson(json)) return "JSON: not well-formed";
    // Each row's "file_bytes" (null or base64) stands right after its "file".
    std::size_t at = 0;
    for (const ReportRow& r : rows) {
        at = json.find("\"file_bytes\": ", at);
        if (at == std::string::npos) return "JSON: a row without file_bytes";
        at += 14;
        if (isUtf8(r.file)) {
            if (json.compare(at, 4, "null") != 0) return "JSON: file_bytes for a UTF-8 name";
        } else {
            const std::size_t end = json.find('"', at + 1);
            if (json[at] != '"' || fromBase64(std::string_view(json).substr(at + 1, end - at - 1)) != r.file)
                return "JSON: file_bytes does not give the name back";
        }
    }
    return nullptr;
}

// The report of one saved file: its rows name it, and every promise above holds, also when
// the file is given under a name of any bytes at all.
inline const char* savedReport(const std::string& path, std::string_view otherName)
{
    std::vector<ReportRow> r = reportSavedFile(path);
    if (r.empty()) return "no row";
    for (const ReportRow& row : r) {
        if (row.file != path) return "a row names another file";
        if (row.status != "ok" && row.status != "damaged" && row.status != "unreadable") return "status";
        if (row.status != "ok" && (row.problem.empty() || row.result != 0)) return "a damaged row without problem";
    }
    if (const char* e = rows(r)) return e;
    for (ReportRow& row : r) row.file = std::string(otherName);
    return rows(r);
}

inline const char* savedReport(const std::string& path)
{
    return savedReport(path, "=cmd|' /C calc'!A0 \x1b[31m\xff");
}

}  // namespace reportchecks
