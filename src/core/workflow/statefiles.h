// The file routines on an evaluation state: each passes its columns and names to its
// routine in core/io, and takes what it read into it. Qt-free.
#pragma once

struct SharedState;

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/imagename.h"
#include "core/io/measfile.h"
#include "core/io/paramfile.h"
#include "core/io/savedfile.h"

// READDATA into the state's T1, A1, TEMP1, TEMP2, TEMPF and DTUNIT.
ReadResult READDATA(SharedState& ev, const std::string& FILENAME, double& MASS, std::string& IDEN1,
                    std::string& IDEN2, int32_t& DATANUM, ReadDetails* details = nullptr);

// The saved text of the evaluation on screen, and Save of it to `path`.
std::string savedFileText(const SharedState& ev);
SaveOutcome writeSavedFile(const SharedState& ev, const std::string& path);

// Reads a saved file into the shared state (readSavedRun, then activate): IDENT11,
// IDENT21, DATANUM1, the four columns, A2 := 0 on the read rows, MARKERS, LINES, TEXTS and
// their counts. Returns the line (from 1) where the damage starts, or 0 for a file read
// whole.
int32_t readSavedFile(SharedState& ev, const std::string& path);

// The line under the printed chart of the evaluation on screen: its mass only while a
// measurement is loaded (a drawn evaluation was read last when FILENAME1 is DRAWFILE).
std::string printedPageLine(const SharedState& ev, const ClockTime& date);
