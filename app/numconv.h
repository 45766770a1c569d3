// Small services of the application core: the number-to-text routine of result
// captions and the parameter file.
#pragma once

#include <cstdint>
#include <string>

// X rounded to I decimals in plain fixed-point notation ("3.14", "-0.50", "2.00").
std::string NUMCONV(double X, int32_t I);

// Writes G.LOADDIRECTORY and a line end to `path`, creating its folder when missing.
// Returns 0 on success, otherwise the errno of the first failing step.
int32_t SAVEPARAM(const std::string& path);
