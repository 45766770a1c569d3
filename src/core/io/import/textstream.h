// An export as a stream of UTF-8 lines: its bytes are read in chunks, decoded and cut at
// the line ends, so that memory stays bounded whatever the size of the export.
//   bytes --encoding--> UTF-8 text --line ends--> lines of at most kMaxLineBytes
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/io/importer.h"

// Where the bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`: their number, 0 at the end, -1 on an error (errno).
    virtual long read(char* buffer, std::size_t size) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    long read(char* buffer, std::size_t size) override;

private:
    std::string_view bytes_;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    long read(char* buffer, std::size_t size) override;

private:
    int fd_;
};

// A line longer than this (as UTF-8, without its end) is refused: no export has one.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

class LineReader {
public:
    // `encoding` and `lineBreak` Automatic: found from the first 64 KiB.
    LineReader(ByteSource& source, TextEncoding encoding, LineBreak lineBreak);

    // Binary: the bytes are no text (an archive's signature, or bytes that no encoding
    // read here gives as text); the first call says so, before any line.
    enum class Status { Line, End, TooLong, ReadError, Binary };
    // The next line without its line end. After TooLong or ReadError there are no more.
    Status next(std::string& line);
    // The number (from 1) of the line last given or refused.
    std::size_t lineNumber() const { return lineNumber_; }
    int readError() const { return error_; }
    // What the binary bytes are ("a zip archive"), or empty.
    const std::string& binaryKind() const { return binaryKind_; }
    TextEncoding encoding() const { return encoding_; }
    // The line ends seen first; with Automatic, CR LF and LF are both taken in one file.
    LineBreak lineBreak() const { return lineBreak_; }

private:
    bool fill();  // reads and decodes one more chunk; false at the end or on an error
    void decodeChunk(std::string_view bytes, bool last);

    ByteSource& source_;
    TextEncoding encoding_;
    LineBreak lineBreak_;
    bool mixedEnds_ = false;  // LF ends a line, a CR before it is dropped
    std::string raw_;         // bytes read but not yet decoded (a split UTF-16 unit)
    std::string text_;        // decoded text from `pos_` on not yet given as lines
    std::size_t pos_ = 0;
    std::size_t scanned_ = 0;  // text_ before this holds no line end
    bool end_ = false;
    bool failed_ = false;
    bool started_ = false;
    bool binary_ = false;
    std::string binaryKind_;
    int error_ = 0;
    std::size_t lineNumber_ = 0;
};

const char* lineBreakName(LineBreak b);
