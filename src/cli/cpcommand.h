// `calorvex cp`: specific heat of samples from a blank and a sapphire run by the ratio
// method, printed and written as CSV beside each sample.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

// The usage text of `calorvex cp`.
extern const char* const kCpUsage;

// Runs `calorvex cp` on the arguments after "cp". Exit codes: 0 done, 1 a run could not be
// read, c_p was refused or a file not written (then none was), 2 a wrong command line.
int runCp(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
