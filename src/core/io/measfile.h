// The measurement file of the station: recognition of the first line, the reader of
// header and rows, the header preview and the directory listing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/evaluation.h"

// The files the load window lists: measurements (MEASUREFILES), saved evaluations
// (DRAWFILES), or both.
struct FileKinds {
    bool measurements = false;
    bool saved = false;
};

// True when the first line is exactly "DTA measure" and `kinds` takes measurements, or
// exactly "DTA measure, Saved" and it takes saved evaluations. False for unreadable or
// empty files.
bool DSCFILE(const std::string& path, FileKinds kinds);

enum class ReadResult {
    Read,             // header and rows taken (DATANUM is 0 when line 9 gives the count 0)
    CountOutOfRange,  // line 9 holds a count above 20000 or below 0: nothing was changed
    Unreadable,       // the file cannot be opened, line 9 holds no count, or a row is
                      // missing or does not convert: nothing was changed
};

// What the reader found beside the values it hands back.
struct ReadDetails {
    int32_t line = 0;         // Unreadable: the first line that could not be read (line 9
                              // for the count, or the row line); 0 when the file could not
                              // be opened at all
    bool massRead = false;    // the mass text of line 8 converted; otherwise MASS is 1
    std::string massBetween;  // line 8 between its first "=" and its first "mg", blanks cut
};

struct Run;

// Reads a measurement file into `run`: its header, mass, rows and path, as a measurement
// file. The columns keep their memory from one read to the next. Unless the result is
// Read, `run` holds no rows and no header. `details`, when given, is filled in on every
// path.
ReadResult readMeasurement(const std::string& path, Run& run, ReadDetails* details = nullptr);

// Reads a measurement file: rows go into T1, A1, TEMP1, TEMP2 of `columns` and into
// `fifth`, the signal's unit into its DTUNIT; the header into the reference parameters.
// Unless the result is Read, neither the columns nor the parameters are touched.
// `details`, when given, is filled in on every path.
ReadResult READDATA(const std::string& FILENAME, RunColumns& columns, X_VECTOR& fifth,
                    double& MASS, std::string& IDEN1, std::string& IDEN2, int32_t& DATANUM,
                    ReadDetails* details = nullptr);

// A mass as the memo shows it: the shortest text that reads back to the same number
// ("5.21", "1", "0.21").
std::string massText(double mass);

// The memo's line for the mass in use: "Sample mass used: 5.21 mg".
std::string massUsedLine(double mass);

// The warning for the message line after a load, or "" when the mass is what the header
// says: the mass could not be read (1 mg is used), or the header's text between "=" and
// "mg" is not the number that the header rule took from it.
std::string massWarning(const ReadDetails& details, double mass);

// Lines 3 to 9 of a file, unchanged; empty strings for lines the file lacks.
std::array<std::string, 7> memoLines(const std::string& path);

// True when a file name matches the wildcard pattern (* ? [...]) without regard to case.
// A pattern ending in ".*" also matches a name without any dot by its part before ".*",
// so "*.*" matches every name and "run*.*" matches run07.
bool namePatternMatches(const std::string& pattern, const std::string& name);

// Names (without directory) of the non-directory entries of `dir` that match the wildcard
// `pattern` (namePatternMatches), hidden files included, in name order.
std::vector<std::string> directoryEntries(const std::string& dir, const std::string& pattern);

// The entries of `dir` matching `pattern` that DSCFILE recognises for `kinds`; `separator`
// goes between the directory and a name.
std::vector<std::string> recognisedFiles(const std::string& dir, const std::string& pattern,
                                         FileKinds kinds, const std::string& separator);
