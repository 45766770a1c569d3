// Conversion of instrument exports (delimited text with a header of their own) into the
// station's measurement file, for the command `calorvex import`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { Automatic, Utf8, Utf16LE, Utf16BE, Cp437, Windows1252 };
enum class LineBreak { Automatic, LF, CRLF, CR };
enum class TimeUnit { Automatic, Seconds, Minutes, Hours, Milliseconds };
// °F and K are converted to °C.
enum class TemperatureUnit { Automatic, Celsius, Kelvin, Fahrenheit };
// The signal's unit: W, µW and nW become mW, and a signal per mass (mW/mg, W/g) is
// multiplied by the sample mass into mW; µV and a temperature difference (°C or K) are
// written as they are.
enum class SignalUnit { Automatic, MilliWatt, Watt, MicroVolt, MilliWattPerMilligram, Degree, MicroWatt, NanoWatt };

// A unit as a header or the command line writes it ("min", "°C", "K", "µV", "mW/mg"), in
// any case; nullopt for a unit the importer cannot read.
std::optional<TimeUnit> parseTimeUnit(std::string_view text);
std::optional<TemperatureUnit> parseTemperatureUnit(std::string_view text);
std::optional<SignalUnit> parseSignalUnit(std::string_view text);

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
    SignalUnit signalUnit = SignalUnit::Automatic;
    bool invert = false;         // the signal's sign is turned round
    std::string mass;            // sample mass in mg as a "." number; empty: from the header
    std::string identification;  // empty: from the header
    int every = 1;               // keep every n-th row (after the time sentinel rows are dropped)
    // The export's name for the station file and its header when the path does not give
    // one (standard input); empty: the path's own.
    std::string name;
};

// The outcome of a conversion. `exitCode` is 0 on success, 1 when the export cannot be
// read or converted (a column, unit or mass it does not give included), 2 when the
// options contradict it (a column it does not have, one column for two roles);
// `message` then names the export and, where there is one, the line, with control
// characters escaped.
struct ImportResult {
    int exitCode = 0;
    std::string message;
    std::string station;  // the whole station file
    int32_t rows = 0;     // rows written
    int32_t sentinels = 0;  // rows dropped for their time of -1
    std::string note;     // what was taken without the export saying it, and how to change it
    // On a refusal, the options the user could give to get past it, as the command line
    // spells them ("--mass", "--signal-unit", "--time", "--sample", "--reference",
    // "--signal", "--every", and "--time-unit", "--temp-unit", "--decimal",
    // "--delimiter", "--header-lines", "--eol", "--encoding", "--force" where the message
    // names them); every option the export lacks is named at once, in this order. Empty
    // on success and where no option helps (a binary file, a damaged row).
    std::vector<std::string> missingOptions;
    // The options as the importer found or took them, as far as it got: encoding,
    // delimiter, decimal separator, header lines, the column of each role (its
    // name where that is unique, else its number from 1), the units, the mass and the
    // identification, and on a refusal for too many rows the thinning that fits. Given
    // back as the options, they import the same export the same way.
    ImportOptions guessed;
};

// Converts the bytes of an export named `name` (used in messages and, unless
// `options.name` gives another, in the header). Nothing here depends on the process's
// locale.
ImportResult convertExport(std::string_view bytes, const std::string& name,
                           const ImportOptions& options);

// Reads the export at `exportPath` ("-": standard input) as a stream and converts it.
// Memory stays bounded whatever its size; a line over 1 MiB is refused at its number.
// A path that is not a regular file (a folder, a FIFO, a device) is refused before it is
// opened for reading.
ImportResult readExport(const std::string& exportPath, const ImportOptions& options);

// readExport, then the station file is written into `outputDir` under
// stationFileName(exportPath, options). An existing file is replaced only with `force`;
// the file appears complete or not at all. On success `message` tells what was written.
ImportResult importExport(const std::string& exportPath, const std::string& outputDir,
                          bool force, const ImportOptions& options);

// The station file's name for an export: its name (or `options.name`) with the
// extension replaced by ".dat".
std::string stationFileName(const std::string& exportPath, const ImportOptions& options = {});

