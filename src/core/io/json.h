// JSON for the program's own small documents: a string escaper shared by every writer,
// a number written so that it reads back to the bit, and a reader into a plain tree.
// Qt-free.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A JSON string: quotes, backslashes and control characters escaped; bytes that are no
// UTF-8 become U+FFFD.
void jsonString(std::string& out, std::string_view s);
// The shortest decimal that reads back to `v`; "null" for NaN and infinities, which JSON
// cannot hold.
std::string jsonNumber(double v);

// A parsed value. Objects keep their members by name (a repeated name is an error).
struct JsonValue {
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> v = nullptr;

    bool isObject() const { return std::holds_alternative<Object>(v); }
    // A member of an object, or nothing when this is no object or has no such member.
    const JsonValue* member(std::string_view name) const;
    const std::string* string() const { return std::get_if<std::string>(&v); }
    const double* number() const { return std::get_if<double>(&v); }
    const Array* array() const { return std::get_if<Array>(&v); }
};

// The document in `text`, or nothing with `error` set to what is wrong and at which byte
// ("line 3: expected ':'"). Nesting deeper than 64 and text after the value are errors.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error);

// A document of this program's own kind: parsed, its "format" member `format` and its
// "version" a whole number from 1 to `version`. Nothing otherwise, with `error` saying
// why in words naming `what` ("not a calibration of this program (no \"format\": ...)",
// "the recipe has no version", "the recipe is of version 2, newer than this program
// reads (1): update the program", "not a JSON document (line 3: ...)").
std::optional<JsonValue> parseOwnDocument(std::string_view text, std::string_view format, int version,
                                          const std::string& what, std::string& error);
// The text of such a document's file, at most `limit` bytes; false with `error` ("no such
// file", "is no regular file", "cannot be read: ...", "too large for a recipe").
bool readOwnDocument(const std::string& path, std::size_t limit, const std::string& what, std::string& text,
                     std::string& error);
