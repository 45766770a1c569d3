// The measurement file of the station: recognition of the first line, the reader of
// header and rows, the header preview and the directory listing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// True when the first line is exactly "DTA measure" and G.MEASUREFILES is set, or exactly
// "DTA measure, Saved" and G.DRAWFILES is set. False for unreadable or empty files.
bool DSCFILE(const std::string& path);

enum class ReadResult {
    Read,             // header and rows taken (DATANUM may be 0 for an unreadable file)
    CountOutOfRange,  // line 9 holds a count above 20000 or below 0: nothing was changed
};

// Reads a measurement file: rows go into G.T1, G.A1, G.TEMP1, G.TEMP2, G.TEMPF; the header
// into the reference parameters. On CountOutOfRange neither the columns nor the
// parameters are touched.
ReadResult READDATA(const std::string& FILENAME, double& MASS, std::string& IDEN1,
                    std::string& IDEN2, int32_t& DATANUM);

// Lines 3 to 9 of a file, unchanged; empty strings for lines the file lacks.
std::array<std::string, 7> memoLines(const std::string& path);

// Names (without directory) of the non-directory entries of `dir` that match the wildcard
// `pattern` (* and ?), hidden files included, in name order.
std::vector<std::string> directoryEntries(const std::string& dir, const std::string& pattern);

// The entries of `dir` matching `pattern` that DSCFILE recognises in the current mode.
std::vector<std::string> recognisedFiles(const std::string& dir, const std::string& pattern);
