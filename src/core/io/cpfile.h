// The files of a specific-heat evaluation: its CSV table and where it goes, its JSON, and
// the reading of the three runs with the masses their headers give. Qt-free.
#pragma once

#include <optional>
#include <string>

#include "core/analysis/cp.h"
#include "core/model/run.h"

// A run read for the ratio, with the mass its header gives: 0 when the header's mass is 0
// or cannot be read, which the ratio takes for no mass.
struct CpRunRead {
    Run run;
    double headerMass = 0;  // mg
    std::string error;      // why it could not be read ("" when it was)
};
CpRunRead readCpRun(const std::string& path);

// The CSV of an outcome: a line of column names, then one line per row (a ramp) or per
// step. A ramp's columns: temperature [°C], c_p [J/(g K)], and the sample's, sapphire's and
// blank's signals referred to their holds, in the runs' unit; a step's: its temperature,
// c_p, the three areas over the step (the unit times s), and the hold temperatures it goes
// from and to. Numbers with "." whatever the locale.
std::string cpCsv(const CpOutcome& outcome, DtUnit unit);

// The CSV's name for a sample: its file name without the extension, with "_cp.csv"
// ("run07.dat" -> "run07_cp.csv"), in `folder`, or beside the sample when that is empty.
std::string cpCsvPath(const std::string& samplePath, const std::string& folder = "");

// Writes `csv` to `path` whole or not at all. An existing file is replaced only when
// `replace` is given. "" when written, else why not.
std::string writeCpCsv(const std::string& path, const std::string& csv, bool replace);

// The masses and files behind one sample's outcome, for its JSON object.
struct CpRecord {
    std::string blank, sapphire, sample;  // paths
    double sapphireMass = 0, sampleMass = 0;
    std::string csv;  // the path written, "" when none was
    CpOutcome outcome;
};
// One JSON object: the files, masses, rate, counts of ramps and holds, and the rows or
// steps with every number as it reads back to the bit.
std::string cpJson(const CpRecord& record);

// The c_p summary for a terminal or a message line: the span, the rows or steps, and the
// mean; for a ramp also the mean over each 10 K band, for steps every step.
std::string cpSummary(const CpOutcome& outcome);
