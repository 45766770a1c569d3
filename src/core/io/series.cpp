// Several runs at once: reading each run's saved evaluation for the kinetics, the fits
// over them, their output, and the values for replicate statistics.
#include "core/io/series.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include <sys/stat.h>

#include "core/analysis/resultcodec.h"
#include "core/io/filebytes.h"
#include "core/io/isoseries.h"
#include "core/io/printable.h"
#include "core/io/savedfile.h"
#include "core/model/numbers.h"
#include "core/model/run.h"

namespace {

// Turns several evaluated runs into kinetic fits and flattens report rows into values for
// replicate statistics. Each path is resolved to its saved evaluation, read into a short-lived run
// and reduced to the peaks, rate and conversion that a SeriesRun keeps. Trouble with a run does
// not stop the series: it is noted in the run's `problem`, and a run with a problem gives no
// point. kineticsOfRuns must come before the text and JSON writers, which rely on the `pointRuns`
// and fits it fills.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string fileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Leaves the run out of the fits through a non-empty `problem`; a later call replaces the earlier
// reason. `fileFault` separates an unusable file from a run that merely lacks a usable result, and
// feeds anyFileFault.
void leaveOut(SeriesRun& r, std::string problem, bool fileFault)
{
    r.problem = std::move(problem);
    r.fileFault = fileFault;
}

}  // namespace

// NaN and infinities become an empty text, so they never appear as words in a message or table.
std::string fixedText(double v, int decimals) { return std::isfinite(v) ? pointFixed(v, decimals) : ""; }

// 12345 with 2 decimals gives "1.23e+04". NaN, infinities and a number of decimals too large for
// the buffer give an empty text.
std::string scientificText(double v, int decimals)
{
    if (!std::isfinite(v)) return "";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

namespace {

// The shortest text that reads back to `v`, or null for NaN and infinities.
std::string jsonNumber(double v)
{
    if (!std::isfinite(v)) return "null";
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the result code needs no check here.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

}  // namespace

// Chooses a Temp result by its index from 0, and either sets `chosen` or sets it to -1 with a
// reason. It works only on what the SeriesRun keeps, so the choice can be changed later without
// reading the file again. A run without peaks stays as it is.
void chooseSeriesPeak(SeriesRun& r, int index)
{
    if (r.peaks.empty()) return;
    if (index < 0 || index >= static_cast<int>(r.peaks.size())) {
        // Index 2 on a run with two results reads "it holds 2 Temp results, not a result 3": the
        // index counts from 0, the message from 1.
        r.chosen = -1;
        leaveOut(r, "it holds " + std::to_string(r.peaks.size()) + " Temp result" +
                        (r.peaks.size() == 1 ? "" : "s") + ", not a result " + std::to_string(index + 1),
                 false);
        return;
    }
    // A choice mends only the problem a choice made.
    if (r.problem.rfind("its Temp result ", 0) == 0 || r.problem.rfind("it holds ", 0) == 0) r.problem.clear();
    const auto chosen = static_cast<std::size_t>(index);
    const int32_t row = r.peakRows[chosen];
    const double peak = r.peaks[chosen];
    const std::string result = "its Temp result " + std::to_string(index + 1) + " of " +
                               std::to_string(r.peaks.size());
    // Tested before the temperature, because readSeriesRun stores NaN for a row outside the run,
    // and the message should name the row rather than the missing number.
    if (row < 1 || row > r.rows) {
        r.chosen = -1;
        leaveOut(r, result + " lies on row " + std::to_string(row) + ", outside its " + std::to_string(r.rows) +
                        " rows: take Temp at the peak anew and Save",
                 false);
    } else if (!(peak + kKelvinOffset > 0)) {
        // The negated comparison brings NaN here along with temperatures at or below 0 K. The fits
        // need 1/Tp and the logarithm of Tp, so neither may become a point.
        r.chosen = -1;
        leaveOut(r, result + " gives a sample temperature of " +
                        (std::isfinite(peak) ? fixedText(peak, 2) + " \xc2\xb0" "C, below 0 K" : std::string("no number")) +
                        " on row " + std::to_string(row) + ": its sample temperature column is wrong",
                 false);
    } else {
        r.chosen = index;
    }
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Equal texts need no look at the disk. Otherwise equivalent() recognises one file under two
    // spellings or through a link; with the error code it returns false on failure instead of
    // throwing.
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// A saved evaluation stands for itself, and a measurement for the file beside it: run07.dat gives
// run07.da$ where that is a regular file. Anything else gives an empty text.
std::string evaluationOf(const std::string& path)
{
    const std::string first = firstLineOf(path);
    if (first == "DTA measure, Saved") return path;
    if (first != "DTA measure") return "";
    const std::filesystem::path beside = std::filesystem::path(path).parent_path() / savedFileName(fileName(path));
    std::error_code ec;
    return std::filesystem::is_regular_file(beside, ec) ? beside.string() : "";
}

// Returns the first reason why the ramp cannot serve the kinetics, or an empty text. The order
// matters: the row count and finite values come first, since the rate means nothing without them.
std::string rampProblem(const Run& run, const HeatingRate& rate)
{
    if (run.rows < 2)
        return "it holds " + std::to_string(run.rows) + " data row" + (run.rows == 1 ? "" : "s") +
               ": a heating rate needs two or more";
    // The index counts from 0 and the message from 1. An index that is not below the row count
    // means every value is finite.
    if (const std::size_t bad = firstRowNotFinite(run.time, run.refTemp); bad < static_cast<std::size_t>(run.rows))
        return "its time or reference temperature on row " + std::to_string(bad + 1) +
               " is no number: its heating rate cannot be found";
    if (!rate.steady)
        return "its heating is not one steady ramp: the reference temperature strays " + fixedText(rate.rms, 2) +
               " K (RMS) from the ramp's line, more than 1 % of the " + fixedText(rate.span, 1) +
               " K the ramp spans";
    // The fits take the logarithm of the rate, so zero and NaN are refused here as well as a
    // negative rate.
    if (!(rate.rate > 0)) return "it cools (" + fixedText(rate.rate, 3) + " K/min): the kinetics take heating runs";
    return "";
}

// `peakChoice` counts from 1, and 0 or less takes the last Temp result. Failures are not thrown:
// the run comes back with its `problem` set and whatever was read up to then.
SeriesRun readSeriesRun(const std::string& path, int peakChoice, bool conversion)
{
    SeriesRun r;
    r.path = path;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        leaveOut(r, std::string("cannot be read: ") + std::strerror(errno), true);
        return r;
    }
    if (const std::string what = notRegularFile(path); !what.empty()) {
        leaveOut(r, what, true);
        return r;
    }
    bool readable = false;
    const std::string first = firstLineOf(path, &readable);
    if (!readable) {
        leaveOut(r, std::string("cannot be read: ") + std::strerror(errno), true);
        return r;
    }
    if (first == "DTA measure") {
        const std::filesystem::path beside =
            std::filesystem::path(path).parent_path() / savedFileName(fileName(path));
        std::error_code ec;
        // No file fault: the measurement itself is in order and only has no evaluation yet.
        if (!std::filesystem::is_regular_file(beside, ec)) {
            leaveOut(r, "no saved evaluation beside it (" + beside.filename().string() +
                            "): load it with New, set a baseline, take Temp at the peak (and an Area over "
                            "it for the conversion) and Save it into its own folder, or evaluate it "
                            "by a recipe (calorvex evaluate)",
                     false);
            return r;
        }
        r.savedPath = beside.string();
    } else if (first == "DTA measure, Saved") {
        r.savedPath = path;
    } else {
        leaveOut(r, "neither a measurement (\"DTA measure\") nor a saved evaluation "
                    "(\"DTA measure, Saved\")",
                 true);
        return r;
    }

    // The run is read here and let go: a series of a thousand runs keeps only their peaks
    // and rates.
    Run run;
    const SavedFileCheck check = readSavedRun(r.savedPath, run);
    if (!check.refusal.empty() || !check.opened || !check.firstLineRight || check.damaged) {
        // The refusal goes first because readSavedRun sets `error` to 0 with it, which would give
        // a meaningless system message. A wrong first line goes before damage, since it explains
        // more about a foreign file.
        const std::string what = !check.refusal.empty() ? check.refusal
                                 : !check.opened ? std::string("cannot be read: ") + std::strerror(check.error)
                                 : !check.firstLineRight ? std::string("is no saved evaluation")
                                                         : "damaged at line " + std::to_string(check.line) +
                                                               ": " + check.damage;
        leaveOut(r, r.savedPath == path ? what : "its saved evaluation " + r.savedPath + " " + what, true);
        // Cleared only after the message has used it. kineticsJson takes an empty `savedPath` to
        // mean that no rate was found, and writes null.
        r.savedPath.clear();
        return r;
    }
    r.rows = run.rows;

    // The mark rows of the Temp results, as the report finds them, or where the mark is
    // not known the row of the result's caption. A row outside the run keeps its place in
    // the count, so that --peak N still names the N-th result.
    r.rate = heatingRate(run.time, run.refTemp);
    const std::vector<Result> results = decodeRun(run);
    // Done before the peaks are looked at, so a run without a Temp result can still have a
    // conversion.
    if (conversion) r.conversion = conversionOfRun(run, results, r.rate, r.conversionProblem);
    for (const Result& result : results) {
        if (result.kind != ResultKind::PeakTemperature) continue;
        const int32_t mark = result.marks.empty() ? result.captions.INDEX[1] : result.marks[0];
        r.peakRows.push_back(mark);
        // Marks count rows from 1 and the column from 0, so row 1 reads sampleTemp[0]. Row 0 or
        // one beyond the run gives NaN, which chooseSeriesPeak then reports.
        r.peaks.push_back(mark >= 1 && mark <= run.rows ? run.sampleTemp[mark - 1] : kNaN);
    }

    if (r.peaks.empty()) {
        leaveOut(r, "no Temp result: load the measurement with New, set a baseline, take Temp at "
                    "the peak and Save (a drawn evaluation cannot be evaluated)",
                 false);
        return r;
    }
    // With three Temp results, a choice of 0 gives index 2 and a choice of 2 gives index 1.
    chooseSeriesPeak(r, peakChoice <= 0 ? static_cast<int>(r.peaks.size()) - 1 : peakChoice - 1);
    if (!r.problem.empty()) return r;
    // Reached only with a good peak, so a reason from the peak choice is not overwritten by one
    // about the ramp.
    if (const std::string why = rampProblem(run, r.rate); !why.empty()) leaveOut(r, why, false);
    return r;
}

bool KineticsSeries::anyFileFault() const
{
    for (const SeriesRun& r : runs)
        if (r.fileFault) return true;
    return false;
}

// Builds `points` and `pointRuns` side by side: points[n] belongs to runs[pointRuns[n]], so the
// two must grow together. Runs left out stay in `runs` with their reason.
KineticsSeries kineticsOfRuns(std::vector<SeriesRun> runs)
{
    KineticsSeries k;
    k.runs = std::move(runs);
    for (std::size_t i = 0; i < k.runs.size(); ++i) {
        SeriesRun& r = k.runs[i];
        if (!r.problem.empty() || r.chosen < 0) continue;
        // Compares the saved files, not the given paths, so run07.dat and its run07.da$ count as
        // one run. The first one given takes part; counting it twice would give it double weight
        // in the fits.
        const auto earlier = std::find_if(k.pointRuns.begin(), k.pointRuns.end(), [&](std::size_t j) {
            return sameFile(k.runs[j].savedPath, r.savedPath);
        });
        if (earlier != k.pointRuns.end()) {
            leaveOut(r, "the same run as " + k.runs[*earlier].path + ": a run counts once", false);
            continue;
        }
        // Rate in K/min and peak in kelvins, as the fits take them; `peaks` itself stays in °C.
        k.points.push_back({r.rate.rate, r.peaks[static_cast<std::size_t>(r.chosen)] + kKelvinOffset});
        k.pointRuns.push_back(i);
    }
    // Rates are counted, not points: replicates at one rate add points but do not help to reach
    // the minimum.
    const int distinct = distinctRates(k.points);
    if (distinct < kMinimumRates) {
        k.refusal = "The kinetics need runs at " + std::to_string(kMinimumRates) +
                    " distinct heating rates or more; the runs that take part give " +
                    std::to_string(distinct) + ".";
        return k;
    }
    k.kissinger = kissinger(k.points);
    k.e698 = astmE698(k.points);
    if (!k.kissinger.ok || !k.e698.ok)
        k.refusal = "The peak temperatures do not rise with the heating rate: no activation energy "
                    "can be fitted.";
    return k;
}

namespace {

std::string fitLines(const char* name, const char* line, const KineticsFit& f)
{
    std::string s = std::string(name) + " (" + line + "): E = " + fixedText(f.E, 2) + " \xc2\xb1 " +
                    fixedText(f.seE, 2) + " kJ/mol";
    // The uncorrected energy and the steps appear only for a fit that iterated.
    if (f.iterations > 0)
        s += " (" + fixedText(f.uncorrectedE, 2) + " before the iteration, " + std::to_string(f.iterations) +
             " steps)";
    s += ", A = " + scientificText(f.A, 3) + " min\xe2\x81\xbb\xc2\xb9 (ln A = " + fixedText(f.lnA, 3) +
         " \xc2\xb1 " + fixedText(f.seLnA, 3) + "), r\xc2\xb2 = " + fixedText(f.r2, 6) + "\n";
    return s;
}

// A failed fit is null as a whole. `e698` adds the energy before the iteration and the number of
// steps.
std::string fitJson(const KineticsFit& f, bool e698)
{
    if (!f.ok) return "null";
    std::string s = "{\"E_kJ_per_mol\": " + jsonNumber(f.E) + ", \"E_se\": " + jsonNumber(f.seE);
    if (e698)
        s += ", \"E_uncorrected_kJ_per_mol\": " + jsonNumber(f.uncorrectedE) +
             ", \"iterations\": " + std::to_string(f.iterations);
    s += ", \"A_per_min\": " + jsonNumber(f.A) + ", \"lnA\": " + jsonNumber(f.lnA) +
         ", \"lnA_se\": " + jsonNumber(f.seLnA) + ", \"r2\": " + jsonNumber(f.r2) +
         ", \"slope\": " + jsonNumber(f.slope) + ", \"intercept\": " + jsonNumber(f.intercept) + "}";
    return s;
}

}  // namespace

std::string kineticsText(const KineticsSeries& k, bool kissinger, bool e698)
{
    // The literal is split before "C" because C is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    std::string s = "run\trate [K/min]\tpeak [\xc2\xb0" "C]\tpeak [K]\tTemp result\n";
    for (const std::size_t i : k.pointRuns) {
        const SeriesRun& r = k.runs[i];
        // Indexing by `chosen` needs no check: kineticsOfRuns puts only runs with a chosen peak
        // into `pointRuns`.
        const double peak = r.peaks[static_cast<std::size_t>(r.chosen)];
        s += printable(r.savedPath) + "\t" + fixedText(r.rate.rate, 4) + "\t" + fixedText(peak, 3) + "\t" +
             fixedText(peak + kKelvinOffset, 3) + "\t" + std::to_string(r.chosen + 1) + " of " +
             std::to_string(r.peaks.size()) + "\n";
    }
    bool header = false;
    for (const SeriesRun& r : k.runs) {
        if (r.problem.empty()) continue;
        if (!header) s += "\nLeft out:\n";
        header = true;
        s += printable(r.path) + ": " + printable(r.problem) + "\n";
    }
    s += "\n";
    // A refusal takes the place of both fit lines, even if one of the fits succeeded.
    if (!k.refusal.empty()) return s + k.refusal + "\n";
    if (kissinger) s += fitLines("Kissinger", "ln(\xce\xb2/Tp\xc2\xb2) against 1/Tp", k.kissinger);
    if (e698) s += fitLines("ASTM E698", "log10 \xce\xb2 against 1/Tp", k.e698);
    return s;
}

// Lists all runs in the given order, those left out too, with null for what is not known. Unlike
// the text, it writes each fit by its own `ok`, so a refusal can stand beside a fit that
// succeeded.
std::string kineticsJson(const KineticsSeries& k)
{
    std::string s = "{\"runs\": [";
    for (std::size_t i = 0; i < k.runs.size(); ++i) {
        const SeriesRun& r = k.runs[i];
        s += i ? ",\n  {" : "\n  {";
        s += "\"file\": " + jsonText(r.path) + ", \"saved\": ";
        s += r.savedPath.empty() ? "null" : jsonText(r.savedPath);
        s += ", \"rate_K_per_min\": " + (r.savedPath.empty() ? "null" : jsonNumber(r.rate.rate));
        s += ", \"ramp_rms_K\": " + (r.savedPath.empty() ? "null" : jsonNumber(r.rate.rms));
        s += ", \"temp_results\": [";
        for (std::size_t p = 0; p < r.peaks.size(); ++p)
            s += (p ? ", " : "") + std::string("{\"row\": ") + std::to_string(r.peakRows[p]) +
                 ", \"peak_C\": " + jsonNumber(r.peaks[p]) + "}";
        // Counted from 1, as `peakChoice` is, while `chosen` counts from 0.
        s += "], \"chosen\": " + (r.chosen >= 0 ? std::to_string(r.chosen + 1) : std::string("null"));
        s += ", \"peak_K\": " +
             (r.chosen >= 0 ? jsonNumber(r.peaks[static_cast<std::size_t>(r.chosen)] + kKelvinOffset)
                            : std::string("null"));
        s += ", \"left_out\": " + (r.problem.empty() ? std::string("null") : jsonText(r.problem)) + "}";
    }
    s += k.runs.empty() ? "]" : "\n]";
    s += ",\n \"kissinger\": " + fitJson(k.kissinger, false);
    s += ",\n \"astm_e698\": " + fitJson(k.e698, true);
    s += ",\n \"refusal\": " + (k.refusal.empty() ? std::string("null") : jsonText(k.refusal)) + "}\n";
    return s;
}

// Flattens the rows to one value per caption with a number, labelled by the caption's name and
// unit. Rows that are not "ok" are passed over, so a damaged file adds nothing to the statistics.
std::vector<ReplicateValue> resultValues(const std::vector<ReportRow>& rows)
{
    std::vector<ReplicateValue> values;
    for (const ReportRow& row : rows) {
        if (row.status != "ok") continue;
        for (const ReportCaption& c : row.captions) {
            if (c.value.empty()) continue;
            double v = 0;
            // from_chars ignores the locale and expects "." as decimal point, which splitCaption
            // has already put into `value`.
            const auto r = std::from_chars(c.value.data(), c.value.data() + c.value.size(), v);
            if (r.ec != std::errc()) continue;
            values.push_back({c.name, c.unit, v});
        }
    }
    return values;
}

std::string statisticsCsv(const std::vector<ReplicateStatistics>& stats)
{
    std::string s = "kind,unit,count,mean,sd,rsd_percent\r\n";
    for (const ReplicateStatistics& st : stats) {
        // The spreads are tested first because jsonNumber would write "null" for NaN; a spread
        // that is not finite leaves its cell empty.
        s += csvCell(st.kind) + "," + csvCell(st.unit) + "," + std::to_string(st.count) + "," +
             jsonNumber(st.mean) + "," + (std::isfinite(st.sd) ? jsonNumber(st.sd) : "") + "," +
             (std::isfinite(st.rsd) ? jsonNumber(st.rsd) : "") + "\r\n";
    }
    return s;
}
