// The layout of an export's text: fields of a line, numbers in either decimal convention,
// where the data rows start and which delimiter and decimal separator they use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

bool isDigit(char c);
std::string_view trim(std::string_view s);
bool emptyLine(std::string_view line);

// The fields of a line. ' ' stands for runs of blanks and tabs (leading and trailing ones
// make no field); any other delimiter separates exactly, and a field may be enclosed in
// double quotes, which are dropped (a quoted delimiter stays in the field).
void splitFields(std::string_view line, char delimiter, std::vector<std::string_view>& out);

enum class NumberFault { None, Empty, Grouping, NotNumber };

struct Value {
    double v = 0;
    // Digits after the decimal sign, as the value is written without an exponent ("2.5e-2":
    // 3); -1 where an exponent leaves none ("1e79") or more than 17.
    int decimals = 0;
};

// A number in plain notation with the given decimal sign: optional sign, digits, optional
// decimal sign and digits, optional exponent. The other sign inside the digits is digit
// grouping and refused. Any length is read.
NumberFault parseNumber(std::string_view f, char decimal, Value& out);

// A value as the station file holds it: fixed with the decimals it was read with (so an
// unchanged value is written as it was read), or the shortest text that reads back to the
// same double when it came with an exponent.
void appendValue(std::string& out, const Value& x);

struct Layout {
    char delimiter = 0;
    std::size_t start = 0;  // index of the first data line
    std::size_t width = 0;
    bool confirmed = true;  // the rows there look like data
};

// The layout of the data below the header, in the first lines of an export: for each
// candidate delimiter the first line from which on it and the next three non-empty lines
// are data rows of one width (with `fixedStart`, the data start there); of these the
// widest, on a tie the earlier candidate.
std::optional<Layout> detectLayout(const std::vector<std::string_view>& lines, char delimiter,
                                   std::optional<std::size_t> fixedStart);

// The decimal separator that the data rows use. A field with both signs, or with one sign
// twice, shows which is the grouping sign; otherwise the sign seen more often wins.
char detectDecimal(const std::vector<std::string_view>& lines, const Layout& layout);

const char* delimiterName(char d);
