// The parameter file, which remembers the measurement folder from one run to the next,
// and the folder and title of the start-up dialog that reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The folders the program works in and the parameter file that remembers the measurement
// folder. Directory separators are "/" on this platform.
struct Paths {
    std::string MAINPATH = "/usr/local/DTA/";           // base directory, replaced at start-up
    std::string STUDENTPATH = "/home/tovrel/DTA/measures";  // directory chosen at start-up
    std::string LOADDIRECTORY = "measures/";            // listed by the load window; saved at exit
    std::string PARAMSAVEFILE = "etc/Calorvex.dat";     // name of the parameter file
    std::string IMAGEDIRECTORY = "prints/";             // directory of exported chart images
    std::string BS = "/";                               // separator between directory and name
    int32_t IMAGENUM = 0;                               // chart images saved in this run
    std::string SAVEDIRECTORY;                          // chosen save directory, with BS appended
};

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
