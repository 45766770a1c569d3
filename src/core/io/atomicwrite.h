// Writing a file so that it appears whole or not at all: the bytes go to a temporary file
// created exclusively in the target's folder, which takes the target's name only when
// everything was written and closed. Used by Save, the import and the parameter file.
#pragma once

#include <string>
#include <string_view>

// What becomes of a file that already has the target's name.
enum class ExistingFile {
    Replace,              // replaced; the new file has the permissions of a new file
    ReplaceKeepingModes,  // replaced; the new file takes its permission bits and, where this
                          // process may give them, its owner and group
    Refuse,               // kept: the write fails with EEXIST, also when a file of that
                          // name appears while the bytes are written
};

// The suffix of the temporaries named after their target (see AtomicWrite::hiddenPrefix).
inline constexpr const char* kTemporarySuffix = ".calorvex-tmp";

struct AtomicWrite {
    ExistingFile existing = ExistingFile::Replace;
    // Flushes the bytes to the disk before the rename and the folder after it, so that a
    // power failure leaves either the earlier file or the whole new one.
    bool sync = true;
    // Makes the target's missing folders first.
    bool createFolder = false;
    // The temporary's name in the target's folder. Empty: <final name>.<8 of [a-z0-9]>
    // followed by kTemporarySuffix, never a user's name; of a final name too long for that
    // to fit in 255 bytes, only its start. Otherwise this prefix and six of
    // [a-z0-9], a short name that fits wherever the final one fits:
    //   run07.da$.k3j9x2qa.calorvex-tmp      .calorvex-import-p2x9ab
    std::string hiddenPrefix;
    // After a successful write, removes the temporaries of earlier writes of the same final
    // name that were killed before their end (names after their target only).
    bool removeLeftovers = false;
};

// Writes `bytes` to `path` as `how` says. Returns 0, or the errno of the first step that
// failed; then no file of the target's name was changed or made, and the temporary is gone.
int writeFileAtomically(const std::string& path, std::string_view bytes, const AtomicWrite& how);
