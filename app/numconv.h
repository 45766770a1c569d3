// Small services of the application core: the number-to-text routine of result
// captions, the parameter file and the folder the start-up dialog opens in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// X rounded to I decimals in plain fixed-point notation ("3.14", "-0.50", "2.00").
std::string NUMCONV(double X, int32_t I);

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
