// Small services of the application core: numbers as the user reads and types them
// (result captions, axes, range edits, message line), the parameter file and the folder
// the start-up dialog opens in.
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

// A number as typed into an edit: blanks around it, an optional sign, digits with at most
// one decimal separator ("," and "." both are one, whatever the locale) and an optional
// exponent ("1.5e3"). Digit grouping ("1,234.5", "1.234.567", "1 234"), both separators,
// a prefix of a number ("-", ".", "1e") or anything else give nullopt, and so does a
// value beyond the range of doubles.
std::optional<double> parseTypedNumber(std::string_view text);

// Writes G.LOADDIRECTORY and a line end to `path`, creating its folder when missing.
// Returns 0 on success, otherwise the errno of the first failing step.
int32_t SAVEPARAM(const std::string& path);

// The directory held in the parameter file at `path` (its first line), or nothing when the
// file cannot be read or its first line is empty.
std::optional<std::string> READPARAM(const std::string& path);

// Where the start-up directory dialog opens: the directory chosen last time when it still
// exists, else `mainPath` when it exists, else `home`.
std::string startDirectory(const std::optional<std::string>& lastChosen, const std::string& mainPath,
                           const std::string& home);

// The start-up dialog's title. Where no directory was chosen before and the installed
// examples exist, it says where they are, so a first run can open one.
std::string startDialogTitle(bool chosenBefore, const std::string& examplesPath);
