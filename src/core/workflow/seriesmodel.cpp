// The series window's state and everything it shows, computed without Qt.
#include "core/workflow/seriesmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/io/atomicwrite.h"
#include "core/io/measfile.h"
#include "core/io/printable.h"
#include "core/io/savedfile.h"
#include "core/workflow/messages.h"

namespace {

// Keeps a list of runs read from disk and derives from it result rows, replicate statistics,
// kinetic fits, plot data and the tables for copying and export. Changes to the members, their
// shown state, their peak choice or the calibration end in refresh, which rebuilds those results
// from the members' paths. The curves come instead from the run each member read when it was
// added. Tables, summaries and plots only read what the last refresh or setIsoMethod left behind.
// Zoom and axis choice affect the curve view alone and need no refresh.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The saved evaluation that holds a member's results: itself, or the one beside a
// measurement; "" when there is none.
std::string savedPathOf(const SeriesMember& m)
{
    // A saved evaluation stands for itself. For a measurement, the name savedFileName gives is
    // looked for in the same folder, and the error code makes a place that cannot be asked count
    // as "none" instead of throwing.
    if (isSavedEvaluation(m)) return m.path;
    const std::filesystem::path beside = std::filesystem::path(m.path).parent_path() / savedFileName(m.name);
    std::error_code ec;
    return std::filesystem::is_regular_file(beside, ec) ? beside.string() : std::string();
}

}  // namespace

// Files are chosen by their first line, whatever their extension. The names come back without the
// folder and sorted, since a directory walk has no promised order; a folder that cannot be opened
// gives an empty list.
std::vector<std::string> seriesFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return names;
    // Stepping with an error code keeps a failing walk from throwing; the names found up to then
    // are still returned.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string first = firstLineOf(it->path().string());
        if (first == "DTA measure" || first == "DTA measure, Saved") names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each path is checked against the members, including those added earlier in the same call. A
// refused file adds one line to the returned text and does not stop the others; "" means nothing
// was refused.
std::string SeriesModel::add(const std::vector<std::string>& paths)
{
    std::string refused;
    for (const std::string& path : paths) {
        // A path already in the series, letter for letter, is passed over without a message.
        if (std::any_of(members.begin(), members.end(), [&](const SeriesMember& m) { return m.path == path; }))
            continue;
        // A measurement and its saved evaluation are one run: both in the series would
        // count its results and its peak twice.
        const std::string evaluation = evaluationOf(path);
        // Catches the same run under another path: either both paths lead to one file, or both
        // belong to one evaluation. The check for an empty name keeps runs without an evaluation
        // from matching each other through it.
        const auto same = std::find_if(members.begin(), members.end(), [&](const SeriesMember& m) {
            return sameFile(m.path, path) || (!evaluation.empty() && sameFile(evaluationOf(m.path), evaluation));
        });
        if (same != members.end()) {
            refused += printable(fileName(path)) + ": the same run as " + printable(same->name) +
                       ", which is in the series already\n";
            continue;
        }
        SeriesMember m;
        m.path = path;
        m.name = fileName(path);
        // The first line decides which reader fills the run. Any other first line is refused, with
        // separate reasons for a file of another kind and one that cannot be read.
        const std::string first = firstLineOf(path);
        std::string why;
        if (first == "DTA measure") {
            if (readMeasurement(path, m.run) != ReadResult::Read) why = "its rows cannot be read";
        } else if (first == "DTA measure, Saved") {
            const SavedFileCheck check = readSavedRun(path, m.run);
            if (check.damaged) why = "damaged at line " + std::to_string(check.line) + ": " + check.damage;
        } else {
            std::error_code ec;
            why = std::filesystem::is_regular_file(path, ec)
                      ? "neither a measurement (\"DTA measure\") nor a saved evaluation (\"DTA measure, Saved\")"
                      : "cannot be read";
        }
        // Asked only while no other reason stands, so that the more exact one is kept. Every run
        // let in here therefore has at least one row.
        if (m.run.rows < 1 && why.empty()) why = "holds no rows";
        if (!why.empty()) {
            refused += printable(m.name) + ": " + why + "\n";
            continue;
        }
        // The first colour no member uses, so a run keeps its colour when another leaves.
        for (m.colour = 0;; ++m.colour)
            if (std::none_of(members.begin(), members.end(), [&](const SeriesMember& o) { return o.colour == m.colour; }))
                break;
        members.push_back(std::move(m));
    }
    // One refresh after the loop serves all added files, since each refresh goes through every
    // member again.
    refresh();
    // Each refusal ends in a line break; the last one is dropped.
    if (!refused.empty()) refused.pop_back();
    return refused;
}

void SeriesModel::remove(std::size_t i)
{
    if (i >= members.size()) return;
    // Later members move down by one, so an index kept from before the removal may now mean
    // another run.
    members.erase(members.begin() + static_cast<long>(i));
    refresh();
}

// A hidden run stays a member and keeps its rows among the results, but leaves the statistics, the
// kinetics, the axis titles and the data range.
void SeriesModel::setShown(std::size_t i, bool shown)
{
    if (i >= members.size() || members[i].shown == shown) return;
    members[i].shown = shown;
    refresh();
}

// The choice takes effect through refresh, which hands it to readSeriesRun for this member.
void SeriesModel::setPeakChoice(std::size_t i, int choice)
{
    if (i >= members.size() || choice < 0 || members[i].peakChoice == choice) return;
    members[i].peakChoice = choice;
    refresh();
}

// Gives a view into the member's own column, cut to its row count, so it must not be kept across
// an add or remove. The index is not checked: the caller must pass one below the member count.
std::span<const double> SeriesModel::xValues(std::size_t i) const
{
    const Run& r = members[i].run;
    return std::span<const double>(temperatureAxis ? r.refTemp : r.time).first(static_cast<std::size_t>(r.rows));
}

std::span<const double> SeriesModel::yValues(std::size_t i) const
{
    const Run& r = members[i].run;
    return std::span<const double>(r.dT).first(static_cast<std::size_t>(r.rows));
}

// Each axis is replaced by its zoom on its own; the flags decide, since zoom may still hold limits
// from before.
SeriesRange SeriesModel::range() const
{
    SeriesRange r = dataRange();
    if (xZoomed) r.xMin = zoom.xMin, r.xMax = zoom.xMax;
    if (yZoomed) r.yMin = zoom.yMin, r.yMax = zoom.yMax;
    return r;
}

bool SeriesModel::setXRange(double min, double max)
{
    // The negated comparison also turns away NaN, for which every comparison is false. A refused
    // range leaves the zoom as it was.
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max)) return false;
    zoom.xMin = min, zoom.xMax = max;
    xZoomed = true;
    return true;
}

bool SeriesModel::setYRange(double min, double max)
{
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max)) return false;
    zoom.yMin = min, zoom.yMax = max;
    yZoomed = true;
    return true;
}

void SeriesModel::clearZoom() { xZoomed = yZoomed = false; }

void SeriesModel::toggleAxis()
{
    temperatureAxis = !temperatureAxis;
    // Limits in seconds mean nothing on the temperature axis, and the other way round. The y zoom
    // stays, as the y values do not change.
    xZoomed = false;
}

SeriesRange SeriesModel::dataRange() const
{
    SeriesRange r;
    bool any = false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!members[i].shown) continue;
        const auto x = xValues(i), y = yValues(i);
        for (std::size_t k = 0; k < x.size(); ++k) {
            // A row counts only when both its values are finite, as a single NaN or infinity could
            // spoil the limits.
            if (!std::isfinite(x[k]) || !std::isfinite(y[k])) continue;
            if (!any) {
                // Starting from the first finite point, not from zeros, keeps 0 out of the range
                // unless the data reach it.
                r = {x[k], x[k], y[k], y[k]};
                any = true;
            }
            r.xMin = std::min(r.xMin, x[k]);
            r.xMax = std::max(r.xMax, x[k]);
            r.yMin = std::min(r.yMin, y[k]);
            r.yMax = std::max(r.yMax, y[k]);
        }
    }
    if (!any) return {};
    // A single x value gets a width of 1, so that the range is never empty.
    if (!(r.xMax > r.xMin)) r.xMax = r.xMin + 1;
    // A tenth of the height goes on each side: y from 2 to 12 becomes 1 to 13. A flat curve at 5
    // gets 4 to 6.
    const double margin = r.yMax > r.yMin ? (r.yMax - r.yMin) / 10 : 1;
    r.yMin -= margin;
    r.yMax += margin;
    return r;
}

// The literal is split before the C because C is a hex digit and would otherwise be read as part
// of the escape.
std::string SeriesModel::xTitle() const { return temperatureAxis ? "Tref [\xc2\xb0" "C]" : "time [s]"; }

std::string SeriesModel::yTitle() const
{
    // Only shown members count. Both kinds together give both units; with nothing shown the title
    // is that of a measurement.
    bool measured = false, saved = false;
    for (const SeriesMember& m : members) {
        if (!m.shown) continue;
        (isSavedEvaluation(m) ? saved : measured) = true;
    }
    if (measured && saved) return "dT [\xc2\xb0" "C], dT/m [\xc2\xb0" "C/mg]";
    return saved ? "dT/m [\xc2\xb0" "C/mg]" : "dT [\xc2\xb0" "C]";
}

void SeriesModel::setCalibration(std::optional<ActiveCalibration> c)
{
    calibration = std::move(c);
    refresh();
}

// The order of the last three steps matters: the isoconversional result is computed from
// kinetics.runs, so the kinetics must be renewed first.
void SeriesModel::refresh()
{
    results.clear();
    problems.clear();
    std::vector<ReportRow> shownRows;
    std::vector<SeriesRun> runs;
    for (const SeriesMember& m : members) {
        std::error_code ec;
        // A vanished file gives no result rows, but while shown it still goes into the kinetics
        // input.
        if (!std::filesystem::exists(m.path, ec)) {
            problems.push_back(printable(m.name) + ": no longer on disk; its curve stays as it was read");
            if (m.shown) runs.push_back(readSeriesRun(m.path, m.peakChoice, true));
            continue;
        }
        const std::string saved = savedPathOf(m);
        if (!saved.empty()) {
            std::vector<ReportRow> rows = reportSavedFile(saved);
            // Done before the rows are used, so that both the result list and the rows kept for
            // the statistics carry the calibrated values.
            if (calibration) calibrateReport(rows, calibration->calibration, calibration->fits);
            for (const ReportRow& row : rows) {
                // A row that is not "ok" is reported as a problem and adds no results.
                if (row.status != "ok") {
                    problems.push_back(printable(fileName(saved)) + ": " + row.problem);
                    continue;
                }
                for (const ReportCaption& c : row.captions) {
                    if (c.value.empty()) continue;
                    std::string calibrated;
                    if (!c.calibratedValue.empty()) calibrated = c.calibratedValue + " " + c.calibratedUnit;
                    if (!calibrated.empty() && !row.calibrationWarning.empty())
                        calibrated += " (" + row.calibrationWarning + ")";
                    results.push_back({fileName(saved), c.name, c.value, c.unit, calibrated});
                }
            }
            // The results above are listed for hidden members too; only shown ones feed the
            // statistics.
            if (m.shown) shownRows.insert(shownRows.end(), rows.begin(), rows.end());
        }
        if (m.shown) runs.push_back(readSeriesRun(m.path, m.peakChoice, true));
    }
    statistics = replicateStatistics(resultValues(shownRows));
    kinetics = kineticsOfRuns(std::move(runs));
    iso = isoconversionalOfRuns(kinetics.runs, {isoMethod}, defaultAlphaGrid());
}

void SeriesModel::setIsoMethod(IsoMethod m)
{
    // The same method is computed again only while no result exists yet. A new method works on the
    // runs of the last refresh.
    if (m == isoMethod && !iso.methods.empty()) return;
    isoMethod = m;
    iso = isoconversionalOfRuns(kinetics.runs, {isoMethod}, defaultAlphaGrid());
}

std::vector<std::vector<std::string>> SeriesModel::tableRows() const
{
    std::vector<std::vector<std::string>> rows;
    // Every row below must have these nine cells in this order, with "" where a column does not
    // apply, or the exported columns shift.
    rows.push_back({"run", "kind", "value", "unit", "calibrated", "count", "mean", "sd", "rsd_percent"});
    for (const SeriesResultRow& r : results) rows.push_back({r.run, r.kind, r.value, r.unit, r.calibrated, "", "", "", ""});
    for (const ReplicateStatistics& s : statistics)
        rows.push_back({"shown runs", s.kind, "", s.unit, "", std::to_string(s.count), fixedText(s.mean, 4),
                        fixedText(s.sd, 4), fixedText(s.rsd, 2)});
    const KineticsSeries& k = kinetics;
    for (const std::size_t i : k.pointRuns) {
        const SeriesRun& r = k.runs[i];
        const std::string name = fileName(r.savedPath);
        rows.push_back({name, "heating rate", fixedText(r.rate.rate, 4), "K/min", "", "", "", "", ""});
        // The chosen peak is shifted by kKelvinOffset to be written in K. pointRuns holds indices
        // into the runs, and chosen an index into that run's peaks.
        rows.push_back({name, "peak temperature", fixedText(r.peaks[static_cast<std::size_t>(r.chosen)] + kKelvinOffset, 3),
                        "K", "", "", "", "", ""});
    }
    for (const SeriesRun& r : k.runs)
        if (!r.problem.empty()) rows.push_back({fileName(r.path), "left out", r.problem, "", "", "", "", "", ""});
    // Added before the check for missing fits, so that these rows appear even when the two fits
    // are refused.
    isoRows(rows);
    if (const std::string missing = kineticsMissing(); !missing.empty()) {
        rows.push_back({"kinetics", "refused", missing, "", "", "", "", "", ""});
        return rows;
    }
    const auto fit = [&rows](const std::string& method, const KineticsFit& f) {
        // For the fits the "sd" column carries the standard error.
        rows.push_back({"kinetics", method + " E", fixedText(f.E, 3), "kJ/mol", "", "", "", fixedText(f.seE, 3), ""});
        rows.push_back({"kinetics", method + " A", scientificText(f.A, 4), "1/min", "", "", "", "", ""});
        rows.push_back({"kinetics", method + " ln A", fixedText(f.lnA, 4), "", "", "", "", fixedText(f.seLnA, 4), ""});
        rows.push_back({"kinetics", method + " r\xc2\xb2", fixedText(f.r2, 6), "", "", "", "", "", ""});
    };
    fit("Kissinger", k.kissinger);
    fit("ASTM E698", k.e698);
    rows.push_back({"kinetics", "ASTM E698 E before the iteration", fixedText(k.e698.uncorrectedE, 3), "kJ/mol", "",
                    "", "", "", ""});
    return rows;
}

void SeriesModel::isoRows(std::vector<std::vector<std::string>>& rows) const
{
    // The loop below reads leftOut and the runs by the same index, so unequal lengths must end
    // here.
    if (iso.leftOut.size() != kinetics.runs.size() ||
        std::none_of(members.begin(), members.end(), [](const SeriesMember& m) { return m.shown; }))
        return;
    // A series without any Area result (runs evaluated for their peaks alone) keeps its
    // table as it was: the label under the plot says why there is no E(α).
    if (iso.curveRuns.empty()) return;
    const std::string name = isoMethodName(isoMethod);
    for (std::size_t i = 0; i < kinetics.runs.size(); ++i)
        if (!iso.leftOut[i].empty())
            rows.push_back({fileName(kinetics.runs[i].path), "left out of " + name, iso.leftOut[i], "", "", "", "", "",
                            ""});
    if (!iso.refusal.empty()) {
        rows.push_back({"kinetics", name + " refused", iso.refusal, "", "", "", "", "", ""});
        return;
    }
    for (const IsoResult& r : iso.results) {
        // A grid point without an E keeps its row and its run count, with value and error left
        // empty.
        for (const IsoPoint& p : r.points)
            rows.push_back({"kinetics", name + " E at \xce\xb1 = " + fixedText(p.alpha, 2), p.ok ? fixedText(p.E, 3) : "",
                            "kJ/mol", "", std::to_string(p.runs), "", p.ok ? fixedText(p.seE, 3) : "", ""});
        if (const std::string w = multiStepWarning(r); !w.empty())
            rows.push_back({"kinetics", name + " warning", w, "", "", "", "", "", ""});
    }
}

// Gives the first reason that applies, from the most general to the fits themselves. "" promises
// that both fits are ok, which the table and the summary rely on before they print numbers.
std::string SeriesModel::kineticsMissing() const
{
    if (members.empty()) return msg::kSeriesNoRuns;
    if (std::none_of(members.begin(), members.end(), [](const SeriesMember& m) { return m.shown; }))
        return msg::kSeriesNoneShown;
    if (!kinetics.refusal.empty()) return kinetics.refusal;
    // Not refreshed since the runs changed: no fit to show either.
    if (!kinetics.kissinger.ok || !kinetics.e698.ok) return msg::kSeriesNoRuns;
    return "";
}

std::string SeriesModel::kineticsSummary() const
{
    const KineticsSeries& k = kinetics;
    std::string text = kineticsMissing();
    if (text.empty())
        text = "Kissinger: E = " + fixedText(k.kissinger.E, 2) + " \xc2\xb1 " + fixedText(k.kissinger.seE, 2) +
               " kJ/mol, A = " + scientificText(k.kissinger.A, 3) + " 1/min, r\xc2\xb2 = " +
               fixedText(k.kissinger.r2, 5) + "\nASTM E698: E = " + fixedText(k.e698.E, 2) + " \xc2\xb1 " +
               fixedText(k.e698.seE, 2) + " kJ/mol (" + fixedText(k.e698.uncorrectedE, 2) +
               " before the iteration), A = " + scientificText(k.e698.A, 3) + " 1/min";
    // The count of left-out runs follows a refusal as well as a fit: "1 run left out", "2 runs
    // left out".
    int left = 0;
    for (const SeriesRun& r : k.runs) left += r.problem.empty() ? 0 : 1;
    if (left > 0) text += "\n" + std::to_string(left) + " run" + (left == 1 ? "" : "s") + " left out: see the table";
    return text;
}

std::string SeriesModel::tableTsv() const
{
    std::string s;
    for (const auto& row : tableRows()) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) s += '\t';
            // A tab or a line break inside a cell would split it.
            for (const char ch : row[c]) s += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
        }
        s += '\n';
    }
    return s;
}

// Writes the same rows as the tab-separated text, but leaves the care of special characters to
// csvCell and ends lines with CR LF.
std::string SeriesModel::tableCsv() const
{
    std::string s;
    for (const auto& row : tableRows()) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) s += ',';
            s += csvCell(row[c]);
        }
        s += "\r\n";
    }
    return s;
}

// An existing table of that name in the folder is replaced. The message is set on success and
// failure alike, with the system's reason when the write fails.
bool SeriesModel::exportCsv(const std::string& folder, std::string& said) const
{
    const std::string path = (std::filesystem::path(folder) / kSeriesExportName).string();
    AtomicWrite how;
    how.existing = ExistingFile::ReplaceKeepingModes;
    const int error = writeFileAtomically(path, tableCsv(), how);
    said = error == 0 ? "Table written to " + printable(path)
                      : "Table not written to " + printable(path) + ": " + std::strerror(error);
    return error == 0;
}

SeriesModel::KineticsPlot SeriesModel::kineticsPlot() const
{
    KineticsPlot p;
    for (const KineticsPoint& k : kinetics.points) {
        // The Kissinger axes: a peak of 500 at a rate of 10 gives x = 1000 / 500 = 2 and y = ln(10
        // / 250000), about -10.13.
        p.x.push_back(1000 / k.peak);
        p.y.push_back(std::log(k.rate / (k.peak * k.peak)));
    }
    // Must come before the search for the limits, which has nothing to point at in an empty list.
    if (p.x.empty()) return p;
    const auto [xMin, xMax] = std::minmax_element(p.x.begin(), p.x.end());
    const auto [yMin, yMax] = std::minmax_element(p.y.begin(), p.y.end());
    // A tenth of the spread, or a fixed margin when all points share one value, as a single point
    // does.
    const double dx = *xMax > *xMin ? (*xMax - *xMin) / 10 : 0.01;
    const double dy = *yMax > *yMin ? (*yMax - *yMin) / 10 : 0.1;
    p.range = {*xMin - dx, *xMax + dx, *yMin - dy, *yMax + dy};
    p.fitted = kinetics.kissinger.ok;
    if (p.fitted) {
        // y = intercept + slope / T = intercept + slope / 1000 * x
        const KineticsFit& f = kinetics.kissinger;
        // The line spans the points only, not the margin around them.
        p.lineX0 = *xMin;
        p.lineX1 = *xMax;
        p.lineY0 = f.intercept + f.slope / 1000 * p.lineX0;
        p.lineY1 = f.intercept + f.slope / 1000 * p.lineX1;
    }
    return p;
}

SeriesModel::IsoPlot SeriesModel::isoPlot() const
{
    IsoPlot p;
    for (const IsoResult& r : iso.results)
        for (const IsoPoint& q : r.points) {
            if (!q.ok) continue;
            p.alpha.push_back(q.alpha);
            p.E.push_back(q.E);
            // Vyazovkin brings its own lower and upper limits, which need not lie evenly around E;
            // the other methods get E plus and minus the standard error.
            p.low.push_back(r.method == IsoMethod::Vyazovkin ? q.lowE : q.E - q.seE);
            p.high.push_back(r.method == IsoMethod::Vyazovkin ? q.highE : q.E + q.seE);
        }
    // The x range stays 0 to 1, the whole span of α; the y range given here holds only while there
    // is no E.
    p.range = {0, 1, 0, 1};
    if (p.E.empty()) return p;
    const double lo = *std::min_element(p.low.begin(), p.low.end());
    const double hi = *std::max_element(p.high.begin(), p.high.end());
    // When all limits coincide the margin is a tenth of the value, but at least 1: 50 gives 45 to
    // 55, and 5 gives 4 to 6.
    const double margin = hi > lo ? (hi - lo) / 10 : std::max(1.0, std::fabs(hi) / 10);
    p.range.yMin = lo - margin;
    p.range.yMax = hi + margin;
    return p;
}

std::string SeriesModel::isoSummary() const
{
    const std::string name = isoMethodName(isoMethod);
    if (members.empty()) return msg::kSeriesNoRuns;
    if (!iso.refusal.empty()) return name + ": " + iso.refusal;
    // Taken from the plot's points, so that the text covers just the values drawn. The span is
    // that of E itself, without the error limits.
    const IsoPlot p = isoPlot();
    if (p.E.empty()) return name + ": no E at any \xce\xb1 of the grid";
    const auto [lo, hi] = std::minmax_element(p.E.begin(), p.E.end());
    std::string text = name + ": E from " + fixedText(*lo, 1) + " to " + fixedText(*hi, 1) + " kJ/mol over \xce\xb1 = " +
                       fixedText(p.alpha.front(), 2) + "\xe2\x80\x93" + fixedText(p.alpha.back(), 2);
    for (const IsoResult& r : iso.results)
        if (const std::string w = multiStepWarning(r); !w.empty()) text += "\n" + w;
    return text;
}
