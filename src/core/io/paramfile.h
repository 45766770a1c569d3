// The parameter file, which remembers the measurement folder from one run to the next,
// and the folder and title of the start-up dialog that reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Writes `loadDirectory` (LOADDIRECTORY) and a line end to `path`, creating its folder when
// missing. Returns 0 on success, otherwise the errno of the first failing step.
int32_t SAVEPARAM(const std::string& path, const std::string& loadDirectory);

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
