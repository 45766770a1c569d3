// The results held by saved evaluation files, one row per result, for a spreadsheet
// (CSV) or a script (JSON): the command `calorvex report`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ReportCaption {
    std::string name;   // what the caption gives: "from", "area", "onset temperature", ...
    std::string text;   // the caption as it stands on the chart: "120.50 [°C]"
    std::string value;  // its number with "." as decimal point ("120.50"); empty if none
    std::string unit;   // its unit without brackets: "°C", "°Cs/mg", "s"
    bool placed = false;  // placed on the chart by Text Out
};

struct ReportRow {
    std::string file;
    std::string status;   // "ok", "damaged" or "unreadable"
    std::string problem;  // for a damaged or unreadable file: what and where
    std::string identification;  // line 2 of the saved file
    std::string info;            // line 3
    int result = 0;              // number of the result in its file from 1; 0 when none
    std::string kind;            // "area", "onset", "peak temperature", "unknown"; "none"
    std::vector<int32_t> marks;  // the data rows of the result's marks, from the mark table
    std::vector<ReportCaption> captions;  // 4 for an area, 2 otherwise
};

// The rows of one saved file: one per result, one of its own (result 0) for a file
// without results, a damaged file or one that cannot be read. The file is read into a
// run of its own, as drawing it would read it; the shared state is not touched.
std::vector<ReportRow> reportSavedFile(const std::string& path);

// The rows of files and folders given on a command line: a folder stands for its saved
// evaluations (files whose first line is "DTA measure, Saved"), in name order.
// `emptyFolders`, when given, receives the folders that hold no saved evaluation.
std::vector<ReportRow> reportPaths(const std::vector<std::string>& paths,
                                   std::vector<std::string>* emptyFolders = nullptr);

// The rows as CSV (RFC 4180: a header line, CR LF line ends, fields with a comma, a
// double quote or a line break quoted, quotes doubled) and as a JSON array.
// Text fields from the files (file name, identification and info lines, caption names,
// texts and units) that begin with "=", "+", "-", "@", a tab or a carriage return get a
// leading "'" so that a spreadsheet does not run them as formulas, unless they are a number
// with a unit ("-283.48°Cs/mg"); `raw` writes them as they are. In JSON, "file_bytes"
// holds the name in base64 where it is no UTF-8 (null otherwise).
std::string reportCsv(const std::vector<ReportRow>& rows, bool raw = false);
std::string reportJson(const std::vector<ReportRow>& rows);

// ---- Partial areas of the saved areas (`calorvex report --partial`) ----

// For every area among `rows` (a result of kind "area" with both marks): the fraction of
// its area reached on each row from its lower mark to its upper one, on the saved curve,
// as CSV: "file,result,temperature,time,alpha" (sample temperature in °C, time in s),
// CR LF line ends, the file name guarded as in reportCsv unless `raw`. `withoutArea`, when
// given, receives the files that were read whole and hold no area.
std::string reportPartialCsv(const std::vector<ReportRow>& rows, bool raw,
                             std::vector<std::string>* withoutArea = nullptr);
