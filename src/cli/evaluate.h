// `calorvex evaluate`: measurements evaluated by a recipe, each saved as the window's Save
// saves it and its results printed as `calorvex report` prints them. Qt-free.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

extern const char* const kEvaluateUsage;

// Runs the command on its arguments (those after "evaluate"). Exit codes: 0 every run
// evaluated and saved, 1 a run refused or not saved, or the recipe or calibration not
// usable (nothing written then), 2 a wrong command line.
int runEvaluate(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
