// The saved evaluation file: the corrected curve with its temperatures and every
// annotation, written by Save and read back by Draw.
#pragma once

#include <string>

// The measurement's name with its last character replaced by "$" (run07.dat -> run07.da$).
std::string savedFileName(const std::string& filename);

// A real as 24 characters: " 2.5000000000000000E+001", "-1.2300000000000000E-002".
std::string formatReal(double v);

// Writes the current evaluation to `path`. The bytes go to a temporary file beside it,
// which replaces `path` only when everything was written and closed; on failure an
// earlier file of that name is left untouched and false is returned.
bool writeSavedFile(const std::string& path);

// Reads a saved file into the shared state: IDENT11, IDENT21, DATANUM1, the four
// columns, A2 := 0 on the read rows, MARKERS, LINES, TEXTS and their counts. From a
// damaged value on, every further value reads as 0 and every text as empty; counts above
// the table capacities count as damage.
void readSavedFile(const std::string& path);
