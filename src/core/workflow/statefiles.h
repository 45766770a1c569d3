// The file routines on the shared state G: each passes G's columns, names and modes to its
// routine in core/io, and takes what it read into G. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/imagename.h"
#include "core/io/measfile.h"
#include "core/io/paramfile.h"
#include "core/io/savedfile.h"

// The load window's kinds of file: MEASUREFILES and DRAWFILES.
FileKinds listedKinds();
// DSCFILE and the directory listing for those kinds, "dir" BS "name".
bool DSCFILE(const std::string& path);
std::vector<std::string> recognisedFiles(const std::string& dir, const std::string& pattern);

// READDATA into G.T1, G.A1, G.TEMP1, G.TEMP2, G.TEMPF and G.DTUNIT.
ReadResult READDATA(const std::string& FILENAME, double& MASS, std::string& IDEN1,
                    std::string& IDEN2, int32_t& DATANUM, ReadDetails* details = nullptr);

// The saved text of the evaluation on screen, and Save of it to `path`.
std::string savedFileText();
SaveOutcome writeSavedFile(const std::string& path);

// Reads a saved file into the shared state (readSavedRun, then activate): IDENT11,
// IDENT21, DATANUM1, the four columns, A2 := 0 on the read rows, MARKERS, LINES, TEXTS and
// their counts. Returns the line (from 1) where the damage starts, or 0 for a file read
// whole.
int32_t readSavedFile(const std::string& path);

// The line under the printed chart of the evaluation on screen: its mass only while a
// measurement is loaded (a drawn evaluation was read last when FILENAME1 is DRAWFILE).
std::string printedPageLine(const ClockTime& date);

// SAVEPARAM of LOADDIRECTORY.
int32_t SAVEPARAM(const std::string& path);
