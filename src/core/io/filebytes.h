// Reading the bytes of a file that may be anything a user names: a FIFO or a device, which
// would block a read or never end, or a sparse file far larger than memory. Qt-free.
#pragma once

#include <cstddef>
#include <string>

// Reads at most `limit` bytes of a regular file into `out`. False (and `out` empty) when
// the file cannot be opened or read, or is no regular file. `out` keeps its memory from
// one call to the next: a buffer of the same size is not filled twice.
bool readFileBytes(const std::string& path, std::size_t limit, std::string& out);

// What a path is when it is no regular file, as the end of a message: "is a folder",
// "is a FIFO, not a regular file", "is a socket, not a regular file", "is a device, not a
// regular file"; "" for a regular file and for a path that cannot be looked at (its read
// says why). Links are followed.
std::string notRegularFile(const std::string& path);

// The first line of a regular file without its line end: "" for an empty file, for one
// that cannot be read or is no regular file, and for a first line longer than any that a
// measurement or saved evaluation begins with. Only its head is read. `readable`, when
// given, tells whether the file could be read.
std::string firstLineOf(const std::string& path, bool* readable = nullptr);

// A size in bytes as a message gives it: "812 bytes", "16.0 MiB", "1.0 GiB".
std::string byteSize(unsigned long long bytes);
