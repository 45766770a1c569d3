// Numbers as the user reads and types them: result captions, axes, range edits, the
// message line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The decimal separator of every number shown: the locale's (LC_NUMERIC), "." in the C
// locale. Files keep "." whatever the locale.
std::string decimalSeparator();

// X rounded to I decimals in plain fixed-point notation with the locale's decimal
// separator ("3.14", "-0.50", "2.00"; "3,14" under a comma locale).
std::string NUMCONV(double X, int32_t I);
// X in fixed-point notation with I decimals and "." whatever the locale, for files, the
// command line and tables ("3.14", "-0.50"); "+" before a value >= 0 when `sign`.
std::string pointFixed(double X, int32_t I, bool sign = false);
// X with at most `digits` significant digits and "." ("-0.002896", "9.961733").
std::string pointGeneral(double X, int digits);

// A number as typed into an edit: blanks around it, an optional sign, digits with at most
// one decimal separator ("," and "." both are one, whatever the locale) and an optional
// exponent ("1.5e3"). Digit grouping ("1,234.5", "1.234.567", "1 234"), both separators,
// a prefix of a number ("-", ".", "1e") or anything else give nullopt, and so does a
// value beyond the range of doubles.
std::optional<double> parseTypedNumber(std::string_view text);
