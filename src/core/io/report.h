// The results held by saved evaluation files, one row per result, for a spreadsheet
// (CSV) or a script (JSON): the command `calorvex report`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/result.h"

struct ReportCaption {
    std::string name;   // what the caption gives: "from", "area", "onset temperature", ...
    std::string text;   // the caption as it stands on the chart: "120.50 [°C]"
    std::string value;  // its number with "." as decimal point ("120.50"); empty if none
    std::string unit;   // its unit without brackets: "°C", "°Cs/mg", "s"
    bool placed = false;  // placed on the chart by Text Out
    // With a calibration: the calibrated value of a temperature or an area caption
    // ("156.60", "°C (ITS-90)"; "-28.57", "J/g"); empty for the others.
    std::string calibratedValue{};
    std::string calibratedUnit{};
};

struct ReportRow {
    std::string file;
    std::string status;   // "ok", "damaged" or "unreadable"
    std::string problem;  // for a damaged or unreadable file: what and where; for a result
                          // of a kind not known, or marks outside the data rows, that
    std::string identification;  // line 2 of the saved file
    std::string info;            // line 3
    int result = 0;              // number of the result in its file from 1; 0 when none
    std::string kind;            // "area", "onset", "peak temperature", "unknown"; "none"
    ResultKind resultKind = ResultKind::Unknown;  // the same as the codec reads it
    std::vector<int32_t> marks;  // the data rows of the result's marks, from the mark table
    std::vector<ReportCaption> captions;  // 4 for an area, 2 otherwise
    // What a calibration needs: the run's heating rate (K/min, from the steady ramp of its
    // reference temperature) and, for an area, the sample temperature at its row of
    // largest |signal| between its marks; NaN when not known (a mark outside the rows).
    double heatingRate = 0;
    double peakTemperature = 0;
    // For an area: its sum over the saved curve between its marks, as the area was taken,
    // where it rounds to the caption's text (a Filter after the area changed the curve
    // otherwise); NaN when not. A calibration takes this, not the rounded caption, so the
    // report's J/g are the window's.
    double areaSum = 0;
    // Filled by calibrateReport.
    std::string calibration;      // its name
    std::string calibrationDate;
    std::string calibrationWarning;
};

// A caption's number and unit: "120.50 [°C]" -> "120.50", "°C"; "-2,85°Cs/mg" (written
// under a comma locale) -> "-2.85", "°Cs/mg". Sets `value` and `unit` of `c`.
void splitCaption(const std::string& text, ReportCaption& c);
// The caption's number (its `value`), or NaN where it has none.
double captionValue(const ReportCaption& c);

// The rows of one saved file: one per result, one of its own (result 0) for a file
// without results, a damaged file or one that cannot be read. The file is read into a
// run of its own, as drawing it would read it; the shared state is not touched.
std::vector<ReportRow> reportSavedFile(const std::string& path);

// The rows of a run read from a saved file at `path`, or of the evaluation on screen.
// `heatingRate` (K/min), where the caller has it already, saves finding the ramp again.
struct Run;
std::vector<ReportRow> reportRowsOfRun(const Run& run, const std::string& path,
                                       std::optional<double> heatingRate = std::nullopt);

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
// With `calibrated`, CSV gains the columns calibration, calibration_date, calibrated_value_K
// and calibrated_unit_K for K = 1..4, and calibration_warning; JSON the same as fields. The
// calibration's name and date, texts of its JSON, have their control characters escaped
// as printable() does, raw or not.
std::string reportCsv(const std::vector<ReportRow>& rows, bool raw = false, bool calibrated = false);
std::string reportJson(const std::vector<ReportRow>& rows, bool calibrated = false);

struct Calibration;
struct CalibrationFits;
// Adds the calibrated value of every temperature and area caption of the rows, with the
// calibration's name, date and the warnings of each result. An area the calibration cannot
// turn into J/g (its unit is not the calibration's, its peak temperature is unknown) says
// why in its warning; the same is returned, one line per result ("file: result 2: ...").
std::vector<std::string> calibrateReport(std::vector<ReportRow>& rows, const Calibration& calibration,
                                         const CalibrationFits& fits);

// --- Text helpers shared with the series (kinetics and statistics) output ---
// `s` as a JSON string (quoted and escaped, bytes that are no UTF-8 as U+FFFD), and as one
// CSV field as reportCsv writes a text: quoted where it holds a comma, a quote or a line
// break, and with a leading "'" where a spreadsheet would take it for a formula.
std::string jsonText(std::string_view s);
std::string csvCell(std::string_view s);

// ---- Partial areas of the saved areas (`calorvex report --partial`) ----

// For every area among `rows` (a result of kind "area" with both marks): the fraction of
// its area reached on each row from its lower mark to its upper one, on the saved curve,
// as CSV: "file,result,temperature,time,alpha" (sample temperature in °C, time in s),
// CR LF line ends, the file name guarded as in reportCsv unless `raw`. `withoutArea`, when
// given, receives the files that were read whole and hold no area; `notes` why an area
// gives no rows ("file: result 1: its two marks lie on one row (7): ...").
std::string reportPartialCsv(const std::vector<ReportRow>& rows, bool raw,
                             std::vector<std::string>* withoutArea = nullptr,
                             std::vector<std::string>* notes = nullptr);
