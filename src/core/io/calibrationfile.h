// A calibration as a document: its JSON file in the user's data folder, and the point a
// saved evaluation of a standard gives. Qt-free.
//
//   {
//     "format": "calorvex-calibration", "version": 1,
//     "name": "...", "date": "2026-12-17", "instrument": "...",
//     "signal_unit": "°C", "heating_rate_K_per_min": 10,
//     "temperature_fit": "line", "sensitivity_fit": "line",
//     "thermal_lag": {"standard": "indium", "R0_K_per_signal_unit": 0.07},   (where measured)
//     "points": [ { "standard": "indium", "reference_temperature_C": 156.5985, ... } ],
//     "temperature_correction": { "coefficients": [...], "residuals_K": [...] },
//     "sensitivity": { "unit": "mW/°C", "coefficients": [...], "residuals": [...] }
//   }
//
// The fits are written for the reader's eye; a read fits them anew from the points.
#pragma once

#include <optional>
#include <string>

#include "core/analysis/calibration.h"

inline constexpr const char* kCalibrationFormat = "calorvex-calibration";
inline constexpr int kCalibrationVersion = 1;

// The folder of named calibrations: $XDG_DATA_HOME/calorvex/calibrations, or
// ~/.local/share/calorvex/calibrations when XDG_DATA_HOME is unset or not absolute; ""
// when HOME is unset or empty as well.
std::string calibrationFolder();
// The program's data folder, which holds that one and the recipes' folder:
// $XDG_DATA_HOME/calorvex or ~/.local/share/calorvex; "" when there is none.
std::string dataFolder();

// The file of a calibration given as a name (kept in calibrationFolder()) or as a path
// ending in ".json". A name is refused (nothing, `error` set) when it is empty, longer than
// 100 bytes, begins with "." or holds a "/" or a control character: a name never reaches
// outside the folder. A name is refused as well where calibrationFolder() is "".
std::optional<std::string> calibrationPath(const std::string& nameOrPath, std::string& error);
// The same for any document kept by name in `folder` ("" where there is none); `what`
// names the kind in the refusal ("calibration", "recipe").
std::optional<std::string> namedDocumentPath(const std::string& nameOrPath, const std::string& folder,
                                             const std::string& what, std::string& error);

// The document's text, with the fits it was checked against.
std::string calibrationJson(const Calibration& calibration, const CalibrationFits& fits);

// Reading a calibration: the document and its fits, or why not (one sentence): the file
// cannot be read, is no JSON, is no calibration, is of a newer version, lacks a field, or
// its points give no fits.
struct CalibrationRead {
    std::optional<Calibration> calibration;
    std::optional<CalibrationFits> fits;
    std::string error;
};
CalibrationRead readCalibration(const std::string& path);
CalibrationRead parseCalibration(const std::string& text);

// Writes the calibration to `path` whole or not at all, making its folder where missing.
// Without `replace` a file of that name is kept and the write refused. Returns "" or why
// it failed.
std::string writeCalibration(const std::string& path, const Calibration& calibration,
                             const CalibrationFits& fits, bool replace);

// The standard a run's identification line names by its first word ("Indium 6.02 mg"),
// or nothing.
std::optional<Standard> standardNamedIn(const std::string& identification);

// The point a saved evaluation of a standard gives: its last onset and last area, its
// heating rate from the steady ramp of the reference temperature, and its peak
// temperature (its last peak-temperature result, else the row of the largest signal
// within its last area). `standard` names the metal; without it the identification line
// must. Refused (`error`, beginning with the path as given) for a file that cannot be
// read, is no regular file, is too large or is damaged, one without an onset or an area,
// one of fewer than two rows or without a heating rate or a peak temperature, and one
// whose metal is not known.
struct CalibrationPointRead {
    std::optional<CalibrationPoint> point;
    DtUnit signalUnit = DtUnit::Celsius;
    bool noMetalNamed = false;  // refused only because no standard was given or named
    std::string error;
};
CalibrationPointRead calibrationPointFromSaved(const std::string& path,
                                               const std::optional<Standard>& standard);

// The same for a run in memory (the evaluation on screen, runOfState()); `source` names it.
struct Run;
CalibrationPointRead calibrationPointFromRun(const Run& run, const std::optional<Standard>& standard,
                                             const std::string& source);

// The heating rate of a run in K/min: the slope of its reference temperature against
// time over the steady ramp; NaN for fewer than two rows.
double heatingRateOf(const std::vector<double>& time, const std::vector<double>& refTemp);
