// The saved evaluation file: the corrected curve with its temperatures and every
// annotation, written by Save and read back by Draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/atomicwrite.h"
#include "core/model/evaluation.h"

// The measurement's name with its last character replaced by "$" (run07.dat -> run07.da$).
std::string savedFileName(const std::string& filename);

// A real as 24 characters: " 2.5000000000000000E+001", "-1.2300000000000000E-002".
// 17 significant digits, so every finite double reads back to the bit; -0.0 keeps its
// "-". NaN and infinities are right-aligned in the same width ("NaN", "Inf", "-Inf").
std::string formatReal(double v);

// The whole file for an evaluation with the header lines `ident` and `info`, as it is
// written to disk.
std::string savedFileText(const std::string& ident, const std::string& info, const RunColumns& run,
                          const AnnotationTables& tables);

// The outcome of a save: true when written; otherwise why not, in words for the message
// line ("file too large", "the file is write-protected").
struct SaveOutcome {
    bool saved = false;
    std::string reason;
    explicit operator bool() const { return saved; }
};

// The suffix of the temporary files of a save. Their names,
//   <final name>.<8 letters or digits>.calorvex-tmp
// are never a user's; one left by a save that was killed is removed by the next
// successful save of the same final name.
inline constexpr const char* kSaveTemporarySuffix = kTemporarySuffix;

// Writes the saved text `text` (savedFileText) to `path`. The bytes go to a temporary file created
// exclusively beside it, which replaces `path` only when everything was written, flushed
// to disk and closed; on failure an earlier file of that name is left untouched and the
// temporary file is removed. An earlier file that has no write permission (none of its
// write bits set, or not writable for this process) is refused and kept; a replaced file
// passes its permissions on to the new one.
SaveOutcome writeSavedFile(const std::string& path, const std::string& text);

struct Run;

// What a read of a saved file met in it.
struct SavedFileCheck {
    bool opened = false;          // the file could be read
    int error = 0;                // errno when it could not
    bool firstLineRight = false;  // its first line is "DTA measure, Saved"
    bool damaged = false;         // a value that is not a number, a count out of range, an early end
    int32_t line = 0;             // the line of the first damage, counted from 1
    std::string damage;           // what the damage is
    // Why the file is none to take results from, though its head may have been read: it
    // is no regular file ("is a FIFO, not a regular file"; nothing read), or it is larger
    // than any saved evaluation (its first kMaxSavedFileBytes read). "" otherwise.
    std::string refusal;
};

// 20,000 rows with every table full take about 2.5 MB; a larger file is none this program
// wrote (a sparse or runaway file).
inline constexpr std::size_t kMaxSavedFileBytes = std::size_t{16} << 20;

// Reads a saved file into `run`, as a saved evaluation: the identification and info
// lines, the rows of the four columns and the tables of markers, lines and texts. From a
// damaged value on, every further value reads as 0 and every text as empty; counts above
// the table capacities or below 0, and rows (markers, caption anchors) outside 0..20000,
// count as damage, and so do bytes after the last caption group other than blanks and
// line breaks. A file that cannot be opened, or is no regular file, is damaged from
// its first line; of a larger file than kMaxSavedFileBytes only its head is read. The
// columns keep their memory from one read to the next.
SavedFileCheck readSavedRun(const std::string& path, Run& run);

