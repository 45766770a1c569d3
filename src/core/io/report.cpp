// The results held by saved evaluation files, one row per result, as CSV or JSON.
//
// A saved file keeps each result as a caption group and its marks in the mark table:
// an area adds two marks (its limits), an onset two (the fitted stretch), a peak
// temperature one (the peak). The mark rows are taken from that table, because Text Out
// moves the captions and with them the rows they are anchored at.
#include "core/io/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "core/analysis/calibration.h"
#include "core/analysis/results.h"
#include "core/analysis/partial.h"
#include "core/analysis/resultcodec.h"
#include "core/io/calibrationfile.h"
#include "core/io/filebytes.h"
#include "core/io/json.h"
#include "core/io/printable.h"
#include "core/io/savedfile.h"
#include "core/model/numbers.h"
#include "core/model/run.h"
#include "core/model/state.h"

namespace {

// The report's name of each kind and of its captions; "" takes the caption's own head.
struct KindNames {
    const char* name;
    std::array<const char*, 4> captions;
};

// A name's place in the array is the caption's number less one, so the order must follow the order
// in which captions are saved. No value means the kind is not known, which reportRowsOfRun turns
// into a problem text.
std::optional<KindNames> namesOf(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Area:
    // A split part is reported under the kind "area", but its row keeps SplitPart as resultKind,
    // so the later tests for ResultKind::Area (peak temperature, area sum, enthalpy, partial
    // areas) pass it by.
    case ResultKind::SplitPart: return KindNames{"area", {"from", "to", "area", "duration"}};
    case ResultKind::Onset: return KindNames{"onset", {"onset temperature", "onset time", "", ""}};
    case ResultKind::PeakTemperature: return KindNames{"peak temperature", {"peak temperature", "peak time", "", ""}};
    case ResultKind::GlassTransition: return KindNames{"glass transition", {"Tg onset", "Tg mid", "Tg end", "step"}};
    case ResultKind::Calibrated: return KindNames{"calibrated", {"calibration", "calibrated value", "warning", ""}};
    case ResultKind::CalibratedTg:
        return KindNames{"calibrated", {"calibrated Tg onset", "calibrated Tg mid", "calibrated Tg end", ""}};
    case ResultKind::Purity: return KindNames{"purity", {"purity", "T0", "c", ""}};
    case ResultKind::Crystallinity:
        return KindNames{"crystallinity", {"crystallinity", "enthalpy", "reference enthalpy", "mass fraction"}};
    case ResultKind::OxidationInduction: return KindNames{"oxidation induction time", {"OIT", "gas switch", "", ""}};
    case ResultKind::Unknown: break;
    }
    return std::nullopt;
}

// Stands for "not known" in the rows' numbers. NaN compares unequal even to itself, so it has to
// be tested with std::isnan or std::isfinite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// A row that speaks for a whole file. The result number and the other fields keep their defaults;
// callers add what they know of the file.
ReportRow fileRow(const std::string& path, const char* status, std::string problem)
{
    ReportRow row;
    row.file = path;
    row.status = status;
    row.problem = std::move(problem);
    return row;
}

}  // namespace

void splitCaption(const std::string& text, ReportCaption& c)
{
    // The number stays text, so the report writes it with the decimals it was saved with;
    // captionValue converts it where a calculation needs it. c.text is not touched, which lets
    // callers pass that very field as `text`.
    CaptionNumber n = readCaptionNumber(text);
    c.value = std::move(n.digits);
    c.unit = std::move(n.unit);
}

// A file that cannot be used still gives exactly one row, with its status and problem, so no path
// given by the user vanishes from the report. The tests run from the outside in: refused, not
// opened, wrong first line, damaged further down.
std::vector<ReportRow> reportSavedFile(const std::string& path)
{
    Run run;
    const SavedFileCheck check = readSavedRun(path, run);
    // A FIFO or a device, which would block the read or never end, and a file larger than
    // any saved evaluation.
    if (!check.refusal.empty()) return {fileRow(path, "unreadable", check.refusal)};
    if (!check.opened)
        return {fileRow(path, "unreadable", std::string("cannot be read: ") + std::strerror(check.error))};
    if (!check.firstLineRight)
        return {fileRow(path, "damaged", "line 1: not \"DTA measure, Saved\": no saved evaluation")};
    // The identification and info read from a damaged file are still given, to help recognise it,
    // but none of its results are decoded.
    if (check.damaged) {
        ReportRow row = fileRow(path, "damaged",
                                "line " + std::to_string(check.line) + ": " + check.damage);
        row.identification = run.ident;
        row.info = run.info;
        return {row};
    }

    return reportRowsOfRun(run, path);
}

namespace {

// The area's sum over the saved curve between its marks (the area routine's own), where it
// rounds to the caption's text; NaN otherwise.
double areaSumOnCurve(const Run& run, const ReportRow& row)
{
    // Looks for the report's own caption name, so the row's captions must be filled before this is
    // called.
    const auto area = std::find_if(row.captions.begin(), row.captions.end(),
                                   [](const ReportCaption& c) { return c.name == "area"; });
    if (row.marks.size() != 2 || area == row.captions.end()) return kNaN;
    // The marks may be saved in either order; the sum needs the lower row first.
    const int32_t i1 = std::min(row.marks[0], row.marks[1]), i2 = std::max(row.marks[0], row.marks[1]);
    // Rows count from 1, so the last valid one is run.rows itself.
    if (i1 < 1 || i2 > run.rows) return kNaN;
    const double summ = leftRectangleSum(run.time, run.dT, i1, i2);
    double shown = 0;
    if (std::from_chars(area->value.data(), area->value.data() + area->value.size(), shown).ec != std::errc())
        return kNaN;
    // The caption's own decimals set how far the sum may differ. "-283.48" has its point at index
    // 4 of 7 characters, so 2 decimals and a tolerance of 0.005: a sum of -283.4836 is accepted,
    // one of -283.4871 is not.
    const std::size_t dot = area->value.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(area->value.size() - dot - 1);
    // The factor just above 1 lets a sum lying exactly half a last digit away pass despite
    // floating-point error.
    const bool same = std::fabs(summ - shown) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
    return same ? summ : kNaN;
}

}  // namespace

// One row per decoded result, in the order decodeRun gives them. Marks outside the data leave the
// status at "ok" and fill the problem, so later steps that index by mark must check the range
// themselves.
std::vector<ReportRow> reportRowsOfRun(const Run& run, const std::string& path,
                                       std::optional<double> heatingRate)
{
    std::vector<ReportRow> rows;
    // Worked out once, since it belongs to the run and not to a result. A rate passed in replaces
    // the one derived from the time and reference temperature columns.
    const double rate = heatingRate ? *heatingRate : heatingRateOf(run.time, run.refTemp);
    const std::vector<Result> results = decodeRun(run);
    for (std::size_t g = 0; g < results.size(); ++g) {
        const Result& result = results[g];
        const TEXTSTYPE& t = result.captions;
        ReportRow row = fileRow(path, "ok", "");
        row.identification = run.ident;
        row.info = run.info;
        // Results are numbered from 1; the writers and calibrateReport take 0 as "no result in
        // this row".
        row.result = static_cast<int>(g) + 1;
        row.resultKind = result.kind;
        row.heatingRate = rate;
        row.peakTemperature = result.kind == ResultKind::Area ? result.peakTemperature : kNaN;
        const std::optional<KindNames> kind = namesOf(result.kind);
        row.kind = kind ? kind->name : "unknown";
        row.marks = result.marks;
        if (!kind) {
            row.problem = "a kind of result this program does not know (its caption \"" +
                          trimmed(std::string_view(t.HEAD[1])) + "\"): its marks are not known";
        } else if (std::any_of(row.marks.begin(), row.marks.end(), [&](int32_t m) { return m < 1 || m > run.rows; })) {
            const bool one = row.marks.size() == 1;
            // marks[0] exists here, because any_of over an empty list is false and would not have
            // led into this branch.
            std::string rowsText = std::to_string(row.marks[0]);
            for (std::size_t m = 1; m < row.marks.size(); ++m) rowsText += " and " + std::to_string(row.marks[m]);
            row.problem = std::string(one ? "its mark (row " : "its marks (rows ") + rowsText +
                          (one ? ") lies" : ") lie") + " outside the file's " + std::to_string(run.rows) +
                          " data rows";
        }
        // The saved captions count from 1 and the names and row.captions from 0, hence k - 1. The
        // name table has four places, so a known kind must not have more than four captions.
        for (int k = 1; k <= result.captionCount; ++k) {
            ReportCaption c;
            c.name = kind && kind->captions[k - 1][0] ? kind->captions[k - 1]
                                                       : trimmed(std::string_view(t.HEAD[k]));
            // An unknown kind is named by its saved head, which may end in an equals sign: "Tx = "
            // becomes "Tx".
            if (!kind) {
                while (!c.name.empty() && (c.name.back() == '=' || c.name.back() == ' ')) c.name.pop_back();
            }
            c.text = t.STR[k];
            splitCaption(c.text, c);
            c.placed = t.B[k];
            row.captions.push_back(std::move(c));
        }
        // Has to follow the caption loop, because the sum is compared with the "area" caption. An
        // empty problem also means that the marks have been found inside the rows.
        row.areaSum = result.kind == ResultKind::Area && row.problem.empty() ? areaSumOnCurve(run, row) : kNaN;
        rows.push_back(std::move(row));
    }
    // A sound file without results still gets a row, of kind "none" and without a result number,
    // so that it can be told from a file that was not read.
    if (rows.empty()) {
        ReportRow row = fileRow(path, "ok", "");
        row.identification = run.ident;
        row.info = run.info;
        row.kind = "none";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ReportRow> reportPaths(const std::vector<std::string>& paths,
                                   std::vector<std::string>* emptyFolders)
{
    namespace fs = std::filesystem;
    std::vector<ReportRow> rows;
    for (const std::string& path : paths) {
        std::error_code ec;
        // With an error code this gives false for a missing path instead of throwing, so such a
        // path goes on to reportSavedFile and comes back as a row that says why.
        if (!fs::is_directory(path, ec)) {
            auto more = reportSavedFile(path);
            rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
            continue;
        }
        // Folders are not searched deeper: subfolders fail the regular file test below. Files that
        // do not begin as a saved evaluation are passed over silently here, whereas one named
        // directly in `paths` gets a "damaged" row.
        std::vector<std::string> names;
        fs::directory_iterator it(path, ec);
        if (ec) {
            rows.push_back(fileRow(path, "unreadable", "cannot be read: " + ec.message()));
            continue;
        }
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec) break;
            // Kept apart from `ec`, which must go on telling about the iteration alone; one entry
            // whose type cannot be found out does not end the listing.
            std::error_code typeError;
            // The type is tested first, so that a FIFO or a device in the folder is not opened,
            // which could block.
            if (it->is_regular_file(typeError) && firstLineOf(it->path().string()) == "DTA measure, Saved")
                names.push_back(it->path().filename().string());
        }
        // A directory is listed in no particular order; sorting by bytes makes the report the same
        // each time.
        std::sort(names.begin(), names.end());
        if (names.empty() && emptyFolders) emptyFolders->push_back(path);
        for (const auto& name : names) {
            auto more = reportSavedFile((fs::path(path) / name).string());
            rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
        }
    }
    return rows;
}

namespace {

// A number, possibly followed by a unit: "-283.48°Cs/mg", "+5", "-1.5E+003 [°C]",
// "12,5 s". The unit holds letters, blanks, "/", "%", ".", brackets and any non-ASCII
// character, never an operator a spreadsheet would compute with ("-1+2", "-2*A1").
bool numberWithUnit(std::string_view s)
{
    // Reads from left to right: sign, digits, decimals, exponent, unit. "-1.5E+003 [°C]" passes
    // each step and leaves " [°C]" for the unit, while "-1+2" stops at the second sign and is
    // refused.
    std::size_t i = 0;
    // Moves past a run of digits and tells whether there was at least one.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        return i > from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
    // The separator counts when a digit follows. In "12,5 s" the comma is taken here; a comma left
    // over is refused below, while a full stop may be part of a unit.
    if (i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && isDigit(s[i + 1])) {
        ++i;
        digits();
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Remembers where the "E" stands, so that it can be given back to the unit when no digits
        // follow it.
        const std::size_t mantissaEnd = i++;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) i = mantissaEnd;  // "5 Eh" reads as 5 with the unit "Eh"
    }
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Bytes from 0x80 up are accepted, as they are parts of UTF-8 characters: the degree sign
        // is the two bytes C2 B0.
        if (!letter && c < 0x80 && c != ' ' && c != '/' && c != '%' && c != '.' && c != '[' &&
            c != ']')
            return false;
    }
    return true;
}

// A text that a spreadsheet would take for a formula (it begins with "=", "+", "-", "@",
// a tab or a carriage return) gets a leading "'", which shows it as text; numbers with
// their units stay as they are.
bool formulaLike(std::string_view s)
{
    // "=", "@", a tab or a carriage return cannot begin a number, so these texts are guarded every
    // time; with "+" or "-" the rest decides. "-283.48°Cs/mg" stays as it is and "-2*A1" is
    // guarded.
    if (s.empty() || std::string_view("=+-@\t\r").find(s[0]) == std::string_view::npos) return false;
    return !numberWithUnit(s);
}

void csvField(std::string& out, std::string_view s)
{
    // Quotes are put round a field that needs them, and a quote inside is doubled: a"b,c is
    // written as "a""b,c". Without them a comma or line break in the text would shift the columns
    // that follow.
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += s;
        return;
    }
    out += '"';
    for (const char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A text field of a file's contents or name: guarded against formulas unless `raw`.
void csvText(std::string& out, std::string_view s, bool raw)
{
    if (raw || !formulaLike(s)) {
        csvField(out, s);
        return;
    }
    // The apostrophe goes in before the quoting, so that it lands inside the quotes and belongs to
    // the field's text.
    csvField(out, "'" + std::string(s));
}

// The bytes of `s` in base64 (RFC 4648, with "=" padding).
std::string base64(std::string_view s)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < s.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, s.size() - i);
        uint32_t v = 0;
        // Missing bytes at the end count as zero, and n bytes need n + 1 characters; the rest is
        // padding. "Ma" is 0x4D6100 here, its first three groups are 19, 22 and 4, and the output
        // is "TWE=".
        for (std::size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<unsigned char>(s[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

}  // namespace

std::string reportCsv(const std::vector<ReportRow>& rows, bool raw, bool calibrated)
{
    // The header and the rows are written separately, so a column added, dropped or moved here
    // must be changed in the row loop too.
    std::string out = "file,status,problem,identification,info,result,kind,mark_row_1,mark_row_2";
    for (int k = 1; k <= 4; ++k) {
        const std::string c = ",caption_" + std::to_string(k);
        out += c + "_name" + c + "_text" + c + "_value" + c + "_unit" + c + "_placed";
    }
    if (calibrated) {
        out += ",calibration,calibration_date";
        for (int k = 1; k <= 4; ++k)
            out += ",calibrated_value_" + std::to_string(k) + ",calibrated_unit_" + std::to_string(k);
        out += ",calibration_warning";
    }
    out += "\r\n";
    for (const ReportRow& r : rows) {
        csvText(out, r.file, raw);
        out += ',';
        csvField(out, r.status);
        out += ',';
        csvText(out, r.problem, raw);
        out += ',';
        csvText(out, r.identification, raw);
        out += ',';
        csvText(out, r.info, raw);
        out += ',';
        // A row about a whole file leaves this cell empty; the JSON has null in its place.
        if (r.result > 0) out += std::to_string(r.result);
        out += ',';
        csvField(out, r.kind);
        // Two mark cells are written whatever the number of marks, because each record must have
        // as many fields as the header.
        for (std::size_t m = 0; m < 2; ++m) {
            out += ',';
            if (m < r.marks.size()) out += std::to_string(r.marks[m]);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            if (k < r.captions.size()) {
                const ReportCaption& c = r.captions[k];
                out += ',';
                csvText(out, c.name, raw);
                out += ',';
                csvText(out, c.text, raw);
                out += ',';
                out += c.value;
                out += ',';
                csvText(out, c.unit, raw);
                out += c.placed ? ",yes" : ",no";
            } else {
                // Five commas stand for the five empty cells of a caption that the result does not
                // have.
                out += ",,,,,";
            }
        }
        if (calibrated) {
            // The calibration's own texts come from its JSON, where "\u0000" or "\u001b"
            // is a valid string: escaped as a message escapes them.
            out += ',';
            csvText(out, printable(r.calibration), raw);
            out += ',';
            csvText(out, printable(r.calibrationDate), raw);
            for (std::size_t k = 0; k < 4; ++k) {
                out += ',';
                // Empty unless calibrateReport has filled it, so that function has to run before
                // the calibrated columns are written.
                if (k < r.captions.size()) out += r.captions[k].calibratedValue;
                out += ',';
                if (k < r.captions.size()) csvText(out, r.captions[k].calibratedUnit, raw);
            }
            out += ',';
            csvText(out, r.calibrationWarning, raw);
        }
        out += "\r\n";
    }
    return out;
}

// Carries the same rows as the CSV but with lists of any length for marks and captions. No formula
// guard is applied here: the texts go out as they are, escaped as JSON strings.
std::string reportJson(const std::vector<ReportRow>& rows, bool calibrated)
{
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReportRow& r = rows[i];
        out += i ? ",\n  {" : "\n  {";
        out += "\"file\": ";
        jsonString(out, r.file);
        // A name that is no UTF-8 shows U+FFFD in "file"; its bytes reopen the file.
        out += ", \"file_bytes\": ";
        out += isUtf8(r.file) ? "null" : '"' + base64(r.file) + '"';
        out += ", \"status\": ";
        jsonString(out, r.status);
        out += ", \"problem\": ";
        jsonString(out, r.problem);
        out += ", \"identification\": ";
        jsonString(out, r.identification);
        out += ", \"info\": ";
        jsonString(out, r.info);
        out += ", \"result\": ";
        out += r.result > 0 ? std::to_string(r.result) : "null";
        out += ", \"kind\": ";
        // Rows of unreadable or damaged files have no kind, which is different from the "none" of
        // a file without results.
        if (r.kind.empty()) out += "null";
        else jsonString(out, r.kind);
        out += ", \"marks\": [";
        for (std::size_t m = 0; m < r.marks.size(); ++m)
            out += (m ? ", " : "") + std::to_string(r.marks[m]);
        out += "], \"captions\": [";
        for (std::size_t k = 0; k < r.captions.size(); ++k) {
            const ReportCaption& c = r.captions[k];
            out += k ? ", {\"name\": " : "{\"name\": ";
            jsonString(out, c.name);
            out += ", \"text\": ";
            jsonString(out, c.text);
            out += ", \"value\": ";
            // The digits are written as a JSON number without quotes or conversion, so they must
            // already be in a form that JSON allows.
            out += c.value.empty() ? "null" : c.value;
            out += ", \"unit\": ";
            jsonString(out, c.unit);
            out += c.placed ? ", \"placed\": true" : ", \"placed\": false";
            if (calibrated) {
                out += ", \"calibrated_value\": ";
                out += c.calibratedValue.empty() ? "null" : c.calibratedValue;
                out += ", \"calibrated_unit\": ";
                jsonString(out, c.calibratedUnit);
            }
            out += '}';
        }
        out += ']';
        if (calibrated) {
            out += ", \"calibration\": ";
            jsonString(out, r.calibration);
            out += ", \"calibration_date\": ";
            jsonString(out, r.calibrationDate);
            out += ", \"calibration_warning\": ";
            jsonString(out, r.calibrationWarning);
        }
        out += '}';
    }
    // No rows give "[]"; otherwise the closing bracket stands on its own line.
    out += rows.empty() ? "]\n" : "\n]\n";
    return out;
}

// The caption's number for calculations. An empty text, one that does not begin with a number and
// one too large for a double all give NaN, so callers need a single test.
double captionValue(const ReportCaption& c)
{
    double v = kNaN;
    if (c.value.empty() ||
        std::from_chars(c.value.data(), c.value.data() + c.value.size(), v).ec != std::errc())
        return kNaN;
    return v;
}

// Fills the calibrated fields of the rows in place and leaves the saved values alone. The returned
// notes name file and result for each result with a value that could not be calibrated; the same
// reason goes into the row's warning.
std::vector<std::string> calibrateReport(std::vector<ReportRow>& rows, const Calibration& calibration,
                                         const CalibrationFits& fits)
{
    std::vector<std::string> notes;
    for (ReportRow& r : rows) {
        // Unreadable and damaged files and files without results have nothing to calibrate, and
        // their calibration cells stay as they were.
        if (r.status != "ok" || r.result == 0) continue;
        r.calibration = calibration.name;
        r.calibrationDate = calibration.date;
        double resultTemperature = kNaN;  // the one the span warning is about
        std::string notCalibrated;             // why a value is not calibrated
        for (ReportCaption& c : r.captions) {
            const double v = captionValue(c);
            if (std::isnan(v)) continue;
            // The literal is in two pieces because "C" is a hexadecimal digit: written together,
            // the escape would swallow it.
            if (c.unit == "\xc2\xb0" "C") {
                const double t = fits.correct(v);
                // A caption of 300 digits corrects to no finite number, which no JSON holds.
                if (!std::isfinite(t)) {
                    notCalibrated = c.name + " " + c.value.substr(0, 12) + "\xe2\x80\xa6 \xc2\xb0" "C lies beyond the calibration";
                    continue;
                }
                c.calibratedValue = pointFixed(t, 2);
                c.calibratedUnit = "\xc2\xb0" "C (ITS-90)";
                // Other temperatures, such as a glass transition's, are corrected as well but do
                // not set the temperature passed on for the warnings.
                if (c.name == "onset temperature" || c.name == "peak temperature") resultTemperature = t;
            } else if (r.resultKind == ResultKind::Area && c.name == "area") {
                const std::string unit = areaPerMassUnit(calibration.signalUnit);
                // The units are compared before any calculation, since the calibration's factor
                // holds for areas in its own signal unit; an area in another unit would give a
                // plausible but wrong enthalpy.
                if (c.unit != unit) {
                    notCalibrated = "the area is in " + c.unit + ", the calibration takes areas in " + unit +
                               " (of runs whose signal is in " + dtUnitSymbol(calibration.signalUnit) + ")";
                } else if (!std::isfinite(r.peakTemperature)) {
                    notCalibrated = "the area's peak temperature is not known (its marks are not in the file, or lie "
                                    "outside its rows)";
                } else if (!std::isfinite(fits.enthalpyOf(v, r.peakTemperature))) {
                    notCalibrated = "the area " + c.value.substr(0, 12) + "\xe2\x80\xa6 gives no finite enthalpy";
                } else {
                    // The sum over the curve has more digits than the rounded caption, so the
                    // enthalpy does not inherit that rounding. Where the sum did not agree with
                    // the caption, areaSum is NaN and the caption's number is used.
                    const double area = std::isfinite(r.areaSum) ? r.areaSum : v;
                    c.calibratedValue = pointFixed(fits.enthalpyOf(area, r.peakTemperature), 2);
                    c.calibratedUnit = "J/g";
                    // An area is judged at the corrected temperature of its peak, the place where
                    // its enthalpy was worked out.
                    resultTemperature = fits.correct(r.peakTemperature);
                }
            }
        }
        if (r.resultKind == ResultKind::Calibrated || r.resultKind == ResultKind::CalibratedTg) continue;  // a group of calibrated values already
        std::string warnings;
        if (!notCalibrated.empty()) {
            warnings = (r.resultKind == ResultKind::Area ? "area not calibrated: " : "not calibrated: ") + notCalibrated;
            notes.push_back(r.file + ": result " + std::to_string(r.result) + ": not calibrated: " + notCalibrated);
        }
        // Stays NaN up to here when no caption gave a temperature to judge. The texts are joined
        // by "; ", after the reason for a missing calibration if there is one.
        for (const std::string& w : calibrationWarnings(calibration, fits, r.heatingRate, resultTemperature))
            warnings += (warnings.empty() ? "" : "; ") + w;
        r.calibrationWarning = std::move(warnings);
    }
    return notes;
}

// --- Text helpers shared with the series (kinetics and statistics) output ---
std::string jsonText(std::string_view s)
{
    std::string out;
    jsonString(out, s);
    return out;
}

// A single cell with the formula guard on; the caller still adds the separators.
std::string csvCell(std::string_view s)
{
    std::string out;
    csvText(out, s, false);
    return out;
}

// ---- Partial areas of the saved areas (`calorvex report --partial`) ----

std::string reportPartialCsv(const std::vector<ReportRow>& rows, bool raw,
                             std::vector<std::string>* withoutArea, std::vector<std::string>* notes)
{
    // The notes are optional, so a null pointer drops them without changing the CSV.
    const auto note = [&](const ReportRow& r, const std::string& why) {
        if (notes) notes->push_back(r.file + ": result " + std::to_string(r.result) + ": " + why);
    };
    // The columns of the file last read, indexed by row as the evaluation indexes them; on
    // the heap, and each file's rows are written before they are read.
    const auto timeColumn = workColumn(), tempColumn = workColumn(), curveColumn = workColumn();
    X_VECTOR& time = *timeColumn;
    X_VECTOR& temp = *tempColumn;
    X_VECTOR& curve = *curveColumn;
    // The file whose columns are loaded. Rows of one file that follow each other share a single
    // read; if files alternate, the result is the same but each change reads again.
    std::string readPath;
    bool readWhole = false;
    int32_t rowsRead = 0;
    std::string out = "file,result,temperature,time,alpha\r\n";
    std::vector<std::string> withArea, okFiles;
    for (const ReportRow& r : rows) {
        if (r.status != "ok") continue;
        // Comparing with the last entry is enough to list a file once while its rows are adjacent,
        // as reportPaths delivers them for each file.
        if (okFiles.empty() || okFiles.back() != r.file) okFiles.push_back(r.file);
        if (r.resultKind != ResultKind::Area || r.marks.size() != 2) continue;
        if (r.file != readPath) {
            Run run;
            readPath = r.file;
            const SavedFileCheck check = readSavedRun(r.file, run);
            // The file is opened anew here, possibly long after its row was made, so all four
            // conditions are tested again before its columns are used.
            readWhole = check.opened && check.firstLineRight && !check.damaged && check.refusal.empty();
            // The run's columns count from 0 and the work columns from 1, so that a mark can be
            // used as an index directly.
            for (int32_t i = 1; readWhole && i <= run.rows; ++i) {
                time[i] = run.time[i - 1];
                temp[i] = run.sampleTemp[i - 1];
                curve[i] = run.dT[i - 1];
            }
            rowsRead = readWhole ? run.rows : 0;
        }
        // Leaves before the file is put in withArea, so a file that no longer reads is named in
        // withoutArea.
        if (!readWhole) continue;
        const int32_t m1 = r.marks[0], m2 = r.marks[1];
        // Entered before the marks are checked: a file whose areas all fail below has its reasons
        // in the notes and is not also listed as having no area.
        if (withArea.empty() || withArea.back() != r.file) withArea.push_back(r.file);
        // An "ok" row may carry marks outside the data, and they would index the columns here. The
        // limit is the row count just read, not the one from when the report was made.
        if (m1 < 1 || m2 < 1 || m1 > rowsRead || m2 > rowsRead) {
            note(r, "its marks, rows " + std::to_string(m1) + " and " + std::to_string(m2) + ", lie outside its " +
                        std::to_string(rowsRead) + " rows: no partial areas");
            continue;
        }
        if (m1 == m2) {
            note(r, "its two marks lie on one row (" + std::to_string(m1) +
                        "): an area of one row has no partial areas; evaluate Area again between two rows");
            continue;
        }
        const std::vector<PartialRow> partial = partialAreas(time, temp, curve, m1, m2);
        if (partial.empty()) {
            note(r, "its area between rows " + std::to_string(std::min(m1, m2)) + " and " +
                        std::to_string(std::max(m1, m2)) + " is 0 or no number: no partial areas");
            continue;
        }
        // The file and result cells are the same for each line of this area, so they are quoted
        // and guarded once.
        const std::string lead = [&] {
            std::string l;
            csvText(l, r.file, raw);
            return l + "," + std::to_string(r.result) + ",";
        }();
        for (const PartialRow& p : partial) {
            out += lead;
            appendPartialFields(out, p);
            out += "\r\n";
        }
    }
    // Files are named in the order of the rows. Unreadable and damaged ones were not put in
    // okFiles and so do not appear.
    if (withoutArea)
        for (const std::string& f : okFiles)
            if (std::find(withArea.begin(), withArea.end(), f) == withArea.end())
                withoutArea->push_back(f);
    return out;
}
