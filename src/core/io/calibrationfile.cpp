/*
 * Turns saved runs of reference metals into calibration points, and keeps a calibration as a JSON
 * document that it can write and read back. A point starts from a saved file or a run in memory:
 * the stored onset, area and peak results are picked out, joined with the metal's reference values
 * and refused with a message if a needed number is missing. Writing puts the points and the fits
 * made from them into one text, which goes to disk through the atomic writer. Reading takes the
 * points and fit kinds and computes the fits anew. Failures travel as text, in an `error` member
 * or parameter or as the returned string, not as exceptions of this code's own.
 */
#include "core/io/calibrationfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/analysis/ramp.h"
#include "core/io/atomicwrite.h"
#include "core/io/filebytes.h"
#include "core/io/json.h"
#include "core/analysis/resultcodec.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"

namespace {

// The size limit handed to readOwnDocument: 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kMaxCalibrationBytes = 1 << 20;
// Stands for "no heating rate"; the isfinite test in calibrationPointFromRun turns it into a
// refusal.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const char* unitField(DtUnit u) { return dtUnitSymbol(u); }

// The reverse of unitField, but wider: it takes the unit's symbol, which calibrationJson writes,
// and also its dtUnitFileName spelling. Text that matches neither for one of the three units gives
// nullopt, which parseCalibration reports as an unknown signal unit.
std::optional<DtUnit> unitOfField(std::string_view s)
{
    for (DtUnit u : {DtUnit::Celsius, DtUnit::Microvolt, DtUnit::Milliwatt})
        if (s == dtUnitSymbol(u) || s == dtUnitFileName(u)) return u;
    return std::nullopt;
}

// Appends a JSON array on one line; an empty vector gives "[]", since the separator is written
// only before the second and later values.
void numberArray(std::string& out, const std::vector<double>& values)
{
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += jsonNumber(values[i]);
    }
    out += ']';
}

// Appends one text member at the document's top level, indented by two spaces. Only `text` goes
// through jsonString; `name` is written as it stands, so it must be a literal that needs no
// escaping. `last` leaves out the comma, which JSON does not allow after a final member.
void field(std::string& out, const char* name, std::string_view text, bool last = false)
{
    out += "  \"";
    out += name;
    out += "\": ";
    jsonString(out, text);
    out += last ? "\n" : ",\n";
}

}  // namespace

// The program's folder for user data, by the XDG rule: an XDG_DATA_HOME that is not absolute is
// passed over in favour of HOME. The result is empty when neither helps, and callers have to test
// for that before they append a name to it. Nothing is created here.
std::string dataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        // Without a home, "./.local/share" would scatter calibrations over whatever
        // folder the program was started in.
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) return {};
        base = std::string(home) + "/.local/share";
    }
    return base + "/calorvex";
}

// An empty data folder stays empty instead of becoming "/calibrations" at the root of the file
// system; namedDocumentPath relies on this to give its message about the unset variables.
std::string calibrationFolder()
{
    const std::string data = dataFolder();
    return data.empty() ? data : data + "/calibrations";
}

// Tells a path from a bare name by the ending alone. "x/tin.json" is returned untouched, while
// "tin" becomes folder + "/tin.json". The bare ".json" is not longer than the suffix, so it is
// treated as a name and refused for its leading dot. `what` is the singular noun for the messages,
// which add an "s" for the plural.
std::optional<std::string> namedDocumentPath(const std::string& nameOrPath, const std::string& folder,
                                             const std::string& what, std::string& error)
{
    const std::string suffix = ".json";
    if (nameOrPath.size() > suffix.size() &&
        nameOrPath.compare(nameOrPath.size() - suffix.size(), suffix.size(), suffix) == 0)
        return nameOrPath;
    // The cast matters where char is signed: the bytes of a UTF-8 letter such as "é" would be
    // negative there, count as below 0x20 and make the name look like one with control characters.
    const bool control = std::any_of(nameOrPath.begin(), nameOrPath.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (nameOrPath.empty() || nameOrPath.size() > 100 || nameOrPath[0] == '.' ||
        nameOrPath.find('/') != std::string::npos || control) {
        error = "\"" + nameOrPath + "\" is no " + what +
                " name: give a name without \"/\" and not beginning with "
                "\".\", or a path ending in .json";
        return std::nullopt;
    }
    // Tested only after the name, so a path ending in .json works without either variable, and a
    // bad name is reported as such even when there is no folder.
    if (folder.empty()) {
        error = "neither XDG_DATA_HOME nor HOME is set, so " + what +
                "s have no folder to be kept in: set one of them, or give the " + what +
                " as a path ending in .json";
        return std::nullopt;
    }
    return folder + "/" + nameOrPath + suffix;
}

std::optional<std::string> calibrationPath(const std::string& nameOrPath, std::string& error)
{
    return namedDocumentPath(nameOrPath, calibrationFolder(), "calibration", error);
}

// Builds the whole document in memory. `fits` must have been made from `c`, because nothing here
// compares them. The coefficients, the residuals and the top-level heating rate are there for
// whoever reads the file; parseCalibration does not take them back.
std::string calibrationJson(const Calibration& c, const CalibrationFits& fits)
{
    std::string out = "{\n";
    field(out, "format", kCalibrationFormat);
    out += "  \"version\": " + std::to_string(kCalibrationVersion) + ",\n";
    field(out, "name", c.name);
    field(out, "date", c.date);
    field(out, "instrument", c.instrument);
    field(out, "signal_unit", unitField(c.signalUnit));
    out += "  \"heating_rate_K_per_min\": " + jsonNumber(c.heatingRate()) + ",\n";
    field(out, "temperature_fit", fitName(c.temperatureFit));
    field(out, "sensitivity_fit", fitName(c.sensitivityFit));
    // An unmeasured lag leaves the member out altogether, and parseCalibration then leaves lagR0
    // unset, so the difference between "not measured" and a lag of 0 survives a round trip.
    if (c.lagR0) {
        out += "  \"thermal_lag\": {\"standard\": ";
        jsonString(out, c.lagStandard);
        out += ", \"R0_K_per_signal_unit\": " + jsonNumber(*c.lagR0) + "},\n";
    }
    out += "  \"points\": [";
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const CalibrationPoint& p = c.points[i];
        // The comma goes before each point except the first, so the last one needs no special
        // case.
        out += i ? ",\n    {" : "\n    {";
        out += "\"standard\": ";
        jsonString(out, p.standard);
        out += ", \"reference_temperature_C\": " + jsonNumber(p.referenceTemperature);
        out += ", \"reference_enthalpy_J_per_g\": " + jsonNumber(p.referenceEnthalpy);
        out += ", \"onset_C\": " + jsonNumber(p.onset);
        out += ", \"area_per_mass\": " + jsonNumber(p.areaPerMass);
        out += ", \"peak_temperature_C\": " + jsonNumber(p.peakTemperature);
        out += ", \"heating_rate_K_per_min\": " + jsonNumber(p.heatingRate);
        out += ", \"saved_evaluation\": ";
        jsonString(out, p.source);
        out += "}";
    }
    // Without points the bracket closes on the same line, giving "[]"; otherwise it goes on a line
    // of its own below the last point.
    out += c.points.empty() ? "],\n" : "\n  ],\n";
    out += "  \"temperature_correction\": {\"form\": ";
    // The form tells a reader of the file how to apply the coefficients that follow: a single
    // offset to add, or a polynomial in the measured temperature.
    jsonString(out, fits.temperatureIsOffset ? "T = T_measured + c0" : "T = c0 + c1*T_measured + c2*T_measured^2");
    out += ", \"coefficients\": ";
    numberArray(out, fits.temperature.coefficients);
    out += ", \"residuals_K\": ";
    numberArray(out, fits.temperature.residuals);
    out += "},\n";
    out += "  \"sensitivity\": {\"unit\": ";
    jsonString(out, std::string("mW/") + dtUnitSymbol(c.signalUnit));
    out += ", \"form\": \"K = c0 + c1*T + c2*T^2, T the ITS-90 temperature in °C\"";
    out += ", \"coefficients\": ";
    numberArray(out, fits.sensitivity.coefficients);
    out += ", \"residuals\": ";
    numberArray(out, fits.sensitivity.residuals);
    out += "}\n}\n";
    return out;
}

// On failure `error` is set and `calibration` and `fits` stay empty, because both are filled only
// at the very end, once the fit has succeeded.
CalibrationRead parseCalibration(const std::string& text)
{
    CalibrationRead read;
    const auto doc = parseOwnDocument(text, kCalibrationFormat, kCalibrationVersion, "calibration", read.error);
    if (!doc) return read;

    // Both helpers report a missing member and one of the wrong type alike, and keep an error that
    // is already set. They return false so that a chain of || stops at the first bad member, which
    // is the one the message names.
    auto text_ = [&](const JsonValue& o, const char* name, std::string& out) {
        const JsonValue* v = o.member(name);
        if (!v || !v->string()) {
            if (read.error.empty()) read.error = std::string("the calibration lacks the text \"") + name + "\"";
            return false;
        }
        out = *v->string();
        return true;
    };
    auto number_ = [&](const JsonValue& o, const char* name, double& out) {
        const JsonValue* v = o.member(name);
        if (!v || !v->number()) {
            if (read.error.empty()) read.error = std::string("the calibration lacks the number \"") + name + "\"";
            return false;
        }
        out = *v->number();
        return true;
    };

    Calibration c;
    std::string unit, tFit, sFit;
    if (!text_(*doc, "name", c.name) || !text_(*doc, "date", c.date) ||
        !text_(*doc, "instrument", c.instrument) || !text_(*doc, "signal_unit", unit) ||
        !text_(*doc, "temperature_fit", tFit) || !text_(*doc, "sensitivity_fit", sFit))
        return read;
    const auto u = unitOfField(unit);
    const auto tk = temperatureFitKind(tFit);
    const auto sk = sensitivityFitKind(sFit);
    // With several unknown names, only the first in the order unit, temperature fit, sensitivity
    // fit is reported.
    if (!u || !tk || !sk) {
        read.error = "the calibration names an unknown " +
                     std::string(!u ? "signal unit" : !tk ? "temperature fit" : "sensitivity fit");
        return read;
    }
    c.signalUnit = *u;
    c.temperatureFit = *tk;
    c.sensitivityFit = *sk;
    // The thermal lag came later: a calibration without it reads as one whose lag was not
    // measured.
    if (const JsonValue* lag = doc->member("thermal_lag")) {
        double r0 = 0;
        if (!lag->isObject()) {
            read.error = "the calibration's \"thermal_lag\" is no object";
            return read;
        }
        if (!text_(*lag, "standard", c.lagStandard) || !number_(*lag, "R0_K_per_signal_unit", r0)) return read;
        c.lagR0 = r0;
    }
    const JsonValue* points = doc->member("points");
    if (!points || !points->array()) {
        read.error = "the calibration lacks its \"points\"";
        return read;
    }
    for (const JsonValue& p : *points->array()) {
        CalibrationPoint point;
        if (!p.isObject()) {
            read.error = "a point of the calibration is no object";
            return read;
        }
        if (!text_(p, "standard", point.standard) ||
            !number_(p, "reference_temperature_C", point.referenceTemperature) ||
            !number_(p, "reference_enthalpy_J_per_g", point.referenceEnthalpy) ||
            !number_(p, "onset_C", point.onset) || !number_(p, "area_per_mass", point.areaPerMass) ||
            !number_(p, "peak_temperature_C", point.peakTemperature) ||
            !number_(p, "heating_rate_K_per_min", point.heatingRate) ||
            !text_(p, "saved_evaluation", point.source))
            return read;
        c.points.push_back(std::move(point));
    }
    // The fits come from the points just read, not from the coefficients in the file. Changing a
    // coefficient by hand therefore has no effect, while changing a point changes the fits. A set
    // of points that cannot be fitted makes the whole read fail.
    CalibrationFitResult fitted = fitCalibration(c);
    if (!fitted.fits) {
        read.error = fitted.error;
        return read;
    }
    read.calibration = std::move(c);
    read.fits = std::move(fitted.fits);
    return read;
}

// Only fetches the text within the size limit; format, version and content are judged by
// parseCalibration.
CalibrationRead readCalibration(const std::string& path)
{
    CalibrationRead read;
    std::string text;
    if (!readOwnDocument(path, kMaxCalibrationBytes, "calibration", text, read.error)) return read;
    return parseCalibration(text);
}

// Returns an empty string on success, otherwise a message for the user. Without `replace` an
// existing calibration is kept, even one that appears during the write.
std::string writeCalibration(const std::string& path, const Calibration& calibration,
                             const CalibrationFits& fits, bool replace)
{
    // The remaining settings keep their defaults, so the bytes and the folder are flushed to disk.
    AtomicWrite how;
    how.existing = replace ? ExistingFile::Replace : ExistingFile::Refuse;
    how.createFolder = true;
    const int error = writeFileAtomically(path, calibrationJson(calibration, fits), how);
    if (error == 0) return {};
    if (error == EEXIST) return "a calibration of that name exists; give --force to replace it";
    // Where the folder is at fault, the message names it rather than the file.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    const std::string shown = folder.empty() ? "." : folder.string();
    // Copied into a string at once, since a later strerror call may overwrite the text it points
    // to.
    const std::string what = std::strerror(error);
    // Comes before the permission test: when the folder could not be created for lack of
    // permission, the error may also be EACCES, and "cannot be written" would describe a folder
    // that does not exist.
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return "the folder " + shown + " cannot be made: " + what +
               "; make it, or give the calibration as a path ending in .json in a folder you may write";
    if (error == EACCES || error == EROFS || error == EPERM)
        return "the folder " + shown + " cannot be written: " + what +
               "; give the calibration as a path ending in .json in a folder you may write";
    return what;
}

// Looks up the first unbroken run of letters and no later word. In "12 Indium 5 mg" the first loop
// stops at i = 3 and the second at j = 9, which gives "Indium"; "Sample indium" would look up
// "Sample". A line without letters gives nullopt.
std::optional<Standard> standardNamedIn(const std::string& identification)
{
    std::size_t i = 0;
    while (i < identification.size() && !std::isalpha(static_cast<unsigned char>(identification[i]))) ++i;
    std::size_t j = i;
    while (j < identification.size() && std::isalpha(static_cast<unsigned char>(identification[j]))) ++j;
    if (j == i) return std::nullopt;
    return findStandard(std::string_view(identification).substr(i, j - i));
}

double heatingRateOf(const std::vector<double>& time, const std::vector<double>& refTemp)
{
    if (time.size() < 2 || refTemp.size() != time.size()) return kNaN;
    return steadyRamp(time, refTemp).rate * 60;
}

// Reads the file and passes the run to calibrationPointFromRun. The checks go from the file as a
// whole to its content, so the message names the most basic obstacle. A damaged file is refused
// outright, even if part of its run was read.
CalibrationPointRead calibrationPointFromSaved(const std::string& path,
                                               const std::optional<Standard>& standard)
{
    CalibrationPointRead read;
    const std::string& name = path;  // as given, so that the user finds it
    Run run;
    const SavedFileCheck check = readSavedRun(path, run);
    if (!check.refusal.empty()) {
        read.error = name + ": " + check.refusal;
        return read;
    }
    if (!check.opened) {
        read.error = name + ": cannot be read: " + std::strerror(check.error);
        return read;
    }
    if (!check.firstLineRight) {
        read.error = name + ": no saved evaluation (line 1 is not \"DTA measure, Saved\")";
        return read;
    }
    if (check.damaged) {
        read.error = name + ": damaged at line " + std::to_string(check.line) + " (" + check.damage + ")";
        return read;
    }
    // The point names its file by an absolute path, so the calibration says where it came
    // from wherever it is read.
    std::error_code ec;
    // lexically_normal works on the text alone: from /data, "old/../in.txt" is recorded as
    // /data/in.txt, without resolving symbolic links. If the absolute path cannot be formed, the
    // path is recorded as given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    read = calibrationPointFromRun(run, standard, ec ? path : absolute.lexically_normal().string());
    // The messages of calibrationPointFromRun start without a subject ("holds no onset"), so that
    // they also serve a run that has no file; here the file's name is put in front.
    if (!read.point) read.error = name + ": " + read.error;
    return read;
}

// Gathers one point from the results stored in the run. Nothing is evaluated anew except the
// heating rate, so onset and area have to be in the run already. `source` is recorded as it is
// given. Each refusal returns before `point` is set, so a point that is present has finite onset,
// area, peak temperature and heating rate.
CalibrationPointRead calibrationPointFromRun(const Run& run, const std::optional<Standard>& standard,
                                             const std::string& source)
{
    CalibrationPointRead read;
    // A standard given by the caller wins; the identification line is consulted only without one.
    const std::optional<Standard> metal = standard ? standard : standardNamedIn(run.ident);
    if (!metal) {
        // Sets this refusal apart from the others, so that a caller can tell it without comparing
        // message texts.
        read.noMetalNamed = true;
        read.error = "no reference metal is named in its identification line; name it with "
                     "--standard (indium, tin, bismuth, lead, zinc or aluminium)";
        return read;
    }

    const double rate = heatingRateOf(run.time, run.refTemp);
    const std::vector<Result> results = decodeRun(run);
    // These point into `results`, which must stay unchanged for as long as they are used.
    const Result* area = nullptr;
    const Result* onset = nullptr;
    const Result* peak = nullptr;
    // The last of each kind; an area whose captions end after the second has no area caption.
    for (const Result& r : results) {
        if (r.kind == ResultKind::Area && r.captionCount == 4) area = &r;
        if (r.kind == ResultKind::Onset) onset = &r;
        if (r.kind == ResultKind::PeakTemperature) peak = &r;
    }
    if (!onset || !area) {
        read.error = "holds no " + std::string(!onset && !area ? "onset and no area" : !onset ? "onset" : "area") +
                     "; evaluate Onset/Melt and Area on the " + std::string(metal->name) +
                     " peak and save again";
        return read;
    }
    // A standard's heating rate is the slope of its ramp, which takes two rows or more.
    if (run.rows < 2) {
        read.error = "holds " + std::to_string(run.rows) + " data row" + (run.rows == 1 ? "" : "s") +
                     ": a standard's heating rate needs its run; save the " + std::string(metal->name) +
                     " run with its rows";
        return read;
    }
    CalibrationPoint p;
    p.standard = std::string(metal->name);
    p.referenceTemperature = metal->temperature;
    p.referenceEnthalpy = metal->enthalpy;
    p.onset = onset->value;
    p.areaPerMass = area->value;
    // A result can be present and still carry no number, so finding the pointers above is not
    // enough.
    if (!std::isfinite(p.onset) || !std::isfinite(p.areaPerMass)) {
        read.error = "its onset or area caption holds no number";
        return read;
    }
    p.heatingRate = rate;
    // An index equal to the column's length means that every row is finite. The index counts from
    // 0 and the message from 1, so index 4 is reported as row 5. This precedes the test of the
    // rate so that the user learns which row is at fault.
    if (const std::size_t bad = firstRowNotFinite(run.time, run.refTemp); bad < run.time.size()) {
        read.error = "its time or reference temperature on row " + std::to_string(bad + 1) +
                     " is no number, so it gives no heating rate; save the " + std::string(metal->name) +
                     " run with its rows as measured";
        return read;
    }
    // A rate of 0 is a run at constant temperature, which is no ramp. NaN from columns of unequal
    // length also ends here. A negative rate, from cooling, passes.
    if (!std::isfinite(p.heatingRate) || p.heatingRate == 0) {
        read.error = "its reference temperature does not follow a ramp, so it gives no heating rate; save "
                     "the " + std::string(metal->name) + " run with its rows as measured";
        return read;
    }
    // The peak: the last Temp result, else the row of largest signal within the area,
    // which the report finds from the area's marks.
    p.peakTemperature = peak ? peak->value : area->peakTemperature;
    if (!std::isfinite(p.peakTemperature)) {
        read.error = "gives no peak temperature (its area's marks are not in the file, or lie outside its "
                     "rows); take Temp at the " + std::string(metal->name) + " peak and save again";
        return read;
    }
    p.source = source;
    read.point = std::move(p);
    // The unit is handed back beside the point because a calibration has one signal unit for all
    // its points.
    read.signalUnit = run.dtUnit;
    return read;
}
