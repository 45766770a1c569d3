// The command-line modes of the program: `calorvex import`, `calorvex report`,
// `calorvex calibrate`, `calorvex kinetics`, `help` and `--version`. They run before any
// window exists and need no display.
#pragma once

#include <iosfwd>

// True when the first argument selects a command: import, report, calibrate, kinetics, cp,
// help, --help, -h, --version, -V, or a word that looks like a command's name (letters
// first, then letters,
// digits, "-" or "_"), which is refused as unknown. Any other command line (Qt's own
// options, a file name) starts the window.
bool selectsCommand(int argc, const char* const* argv);

// Runs the command of argv[1]. Output goes to `out`, messages to `err`. Exit codes: 0
// done, 1 a file could not be read or written (standard output included, or a report met
// a damaged saved file, or kinetics a damaged file or too few heating rates), 2 a wrong command line.
int runCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
