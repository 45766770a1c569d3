// The header of an export and its columns: names split from their units in any of the
// common styles, the units read, the sample mass and identification from keyword lines,
// and which column plays which role.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/importer.h"

std::string lower(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);

// A column name split into its base and its unit:
//   "Time (min)", "Time [min]", "Time/min", "Time in min"  ->  "time", "min"
//   "DSC/(mW/mg)"  ->  "dsc", "mW/mg"
struct ColumnName {
    std::string full;  // as the export writes it
    std::string base;  // lower case, without the unit
    std::string unit;  // as written, without brackets
};

ColumnName splitName(std::string_view name);

// The text with a degree sign that an export's own conversion turned into U+FFFD (before
// C or F) given as the degree sign again.
std::string degreeShown(std::string text);

struct HeaderFacts {
    std::string mass;            // mg, "." text
    bool zeroMass = false;       // the header states a mass of 0, which is no mass
    std::string identification;  // free text
    std::optional<double> rate;  // a heating rate the header states, K/min
    std::vector<std::string> sigNames;  // from "SigN<TAB>name" lines, 1-based in the key
};

// The header above the data rows: lines [0, namesFrom), the lines from `namesFrom` on
// holding the column names (and units).
HeaderFacts readHeader(const std::vector<std::string_view>& lines, std::size_t headerEnd,
                       std::size_t namesFrom);

// A column of the sample's mass in % (a TG curve): never a signal.
bool isMassPercent(const ColumnName& c);

enum Role { kTime, kSample, kReference, kSignal };
// Each role's name in a message, and its option; indexed by Role.
constexpr std::array<const char*, 4> roleNames()
{
    return {"time", "sample temperature", "reference temperature", "signal"};
}
constexpr std::array<const char*, 4> roleOptions()
{
    return {"--time", "--sample", "--reference", "--signal"};
}

// A refusal: `code` 1 for the export, 2 for the command line; the text follows the
// export's name.
struct Refusal {
    int code = 1;
    std::string message;
    std::vector<std::string> options;  // the options that get past it ("--time", ...)
};

// The column of each role (index from 0): given on the command line or found from the
// names. Without a reference temperature the sample's column stands for it.
std::optional<Refusal> findColumns(const std::vector<ColumnName>& names, std::size_t width,
                                   const ImportOptions& options, std::array<int, 4>& column);

// The units of the chosen columns, from the options or the names.
struct Units {
    TimeUnit time = TimeUnit::Seconds;
    TemperatureUnit temperature = TemperatureUnit::Celsius;
    SignalUnit signal = SignalUnit::MilliWatt;
    bool timeAssumed = false;         // the export gives the time no unit
    bool temperatureAssumed = false;  // nor the temperatures
    std::string signalMissing;  // the export gives the signal no unit: what to ask for
    std::string signalNote;     // a unit the export's style implies, taken without its saying so
};

// The units --signal-unit takes, as messages list them.
constexpr const char* kSignalUnits = "mW, W, uW, nW, uV, mW/mg or C";

std::optional<Refusal> findUnits(const std::vector<ColumnName>& names,
                                 const std::array<int, 4>& column, const ImportOptions& options,
                                 Units& units);

const char* signalUnitName(SignalUnit u);  // as the station file's column title gives it
