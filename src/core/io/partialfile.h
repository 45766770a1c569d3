// The fraction reached of an area as a CSV file beside the evaluation: its name and its
// writing through the one atomic writer. Qt-free.
#pragma once

#include <string>
#include <vector>

#include "core/analysis/partial.h"

// "<measurement name without its extension>_alpha.csv": polymer.dat -> polymer_alpha.csv.
std::string partialFileName(const std::string& filename);

// Writes partialCsv(rows) to `path`, replacing a file of that name whole or not at all.
// Empty when written, else the reason.
std::string writePartialFile(const std::string& path, const std::vector<PartialRow>& rows);
