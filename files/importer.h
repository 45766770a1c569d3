// Conversion of instrument exports (delimited text with a header of their own) into the
// station's measurement file, for the command `calorvex import`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TextEncoding { Automatic, Utf8, Utf16LE, Utf16BE, Cp437, Windows1252 };
enum class LineBreak { Automatic, LF, CRLF, CR };
enum class TimeUnit { Automatic, Seconds, Minutes };
enum class TemperatureUnit { Automatic, Celsius, Kelvin };

// What the command line may fix; everything left at its default is found in the export.
struct ImportOptions {
    TextEncoding encoding = TextEncoding::Automatic;
    LineBreak lineBreak = LineBreak::Automatic;
    char delimiter = 0;    // 0: automatic; '\t', ';', ',' or ' ' (runs of blanks and tabs)
    char decimal = 0;      // 0: automatic; '.' or ','
    int headerLines = -1;  // lines before the first data row; -1: automatic
    // A column by its header name (case-insensitive, with or without its unit) or by its
    // number counted from 1; empty: found from the header names.
    std::string timeColumn, sampleColumn, referenceColumn, signalColumn;
    TimeUnit timeUnit = TimeUnit::Automatic;
    TemperatureUnit temperatureUnit = TemperatureUnit::Automatic;
    bool invert = false;         // the signal's sign is turned round
    std::string mass;            // sample mass in mg as a "." number; empty: from the header
    std::string identification;  // empty: from the header
    int every = 1;               // keep every n-th row (after the time sentinel rows are dropped)
};

// The outcome of a conversion. `exitCode` is 0 on success, 2 when the command line must
// say more (a column or the mass the export does not give), 1 when the export cannot be
// read; `message` then names the export and, where there is one, the line.
struct ImportResult {
    int exitCode = 0;
    std::string message;
    std::string station;  // the whole station file
    int32_t rows = 0;     // rows written
    int32_t sentinels = 0;  // rows dropped for their time of -1
    std::string summary;  // how the export was read, for the user
};

// Converts the bytes of an export named `name` (used in messages and in the header).
// Nothing here depends on the process's locale.
ImportResult convertExport(std::string_view bytes, const std::string& name,
                           const ImportOptions& options);

// Reads `exportPath`, converts it and writes the station file into `outputDir` under the
// export's name with ".dat". An existing file is replaced only with `force`; the file
// appears complete or not at all. On success `message` tells what was written.
ImportResult importExport(const std::string& exportPath, const std::string& outputDir,
                          bool force, const ImportOptions& options);

// The station file's name for an export: its name with the extension replaced by ".dat".
std::string stationFileName(const std::string& exportPath);
