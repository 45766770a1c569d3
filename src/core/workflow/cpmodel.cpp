// The specific-heat window's numbers: its folder's files, the runs chosen, the ratio, the
// stretch's mean, the plot's range and the CSV.
#include "core/workflow/cpmodel.h"

#include <algorithm>
#include <filesystem>

#include "core/io/cpfile.h"
#include "core/io/measfile.h"
#include "core/io/printable.h"
#include "core/model/numbers.h"
#include "core/workflow/messages.h"

// The chosen names are read before files is replaced, because chosenName looks the old indices up
// in the old list. Each name is then searched for in the new list: the third of a, b, c becomes
// index 1 when the folder now lists b, c. A name that is gone, or was never chosen, gives -1. The
// masses are left as they are.
void CpModel::setFolder(const std::string& folder)
{
    std::array<std::string, 3> names;
    for (std::size_t i = 0; i < 3; ++i) names[i] = chosenName(static_cast<CpRole>(i));
    folder_ = folder;
    files = recognisedFiles(folder, "*.*", FileKinds{true, false}, "/");
    for (std::size_t i = 0; i < 3; ++i) {
        const auto at = std::find(files.begin(), files.end(), names[i]);
        chosen_[i] = names[i].empty() || at == files.end() ? -1 : static_cast<int>(at - files.begin());
    }
}

// The index is checked against files as it is now, so -1 or an index past the end gives an empty
// name instead of a read outside the list.
std::string CpModel::chosenName(CpRole role) const
{
    const int i = chosen_[index(role)];
    return i >= 0 && i < static_cast<int>(files.size()) ? files[static_cast<std::size_t>(i)] : std::string();
}

// With no file chosen the name is empty and only the folder is left, so evaluate checks all three
// choices before it asks for a path.
std::string CpModel::path(CpRole role) const
{
    return (std::filesystem::path(folder_) / chosenName(role)).string();
}

void CpModel::choose(CpRole role, int file)
{
    // An index outside the list leaves the earlier choice and its mass alone; -1 therefore does
    // not clear a choice.
    if (file < 0 || file >= static_cast<int>(files.size())) return;
    chosen_[index(role)] = file;
    if (role == CpRole::Blank) return;
    // The run is read here only for the mass in its header, which overwrites whatever mass was set
    // before; a run that cannot be read sets it to 0. evaluate reads the file again.
    const CpRunRead r = readCpRun(path(role));
    (role == CpRole::Sapphire ? sapphireMass : sampleMass) = r.error.empty() ? r.headerMass : 0;
}

bool CpModel::evaluate(std::string& said)
{
    // Cleared first, so that a refusal further down does not leave the previous table to be
    // plotted or exported.
    outcome = {};
    if (std::any_of(chosen_.begin(), chosen_.end(), [](int i) { return i < 0; })) {
        said = msg::kCpChooseAll;
        outcome.refusal = said;
        return false;
    }
    const CpRunRead blank = readCpRun(path(CpRole::Blank)), sapphire = readCpRun(path(CpRole::Sapphire)),
                    sample = readCpRun(path(CpRole::Sample));
    // Checked in the order blank, sapphire, sample; the first run with an error gives the message,
    // and nothing is computed.
    for (const CpRunRead* r : {&blank, &sapphire, &sample})
        if (!r->error.empty()) {
            said = msg::cpRefused(r->error, false);
            outcome.refusal = said;
            return false;
        }
    // The masses are the fields as they stand now, which may differ from what the headers gave
    // when the runs were chosen.
    outcome = specificHeat(blank.run, sapphire.run, sample.run, sapphireMass, sampleMass);
    unit = sample.run.dtUnit;
    if (!outcome.ok()) {
        said = msg::cpRefused(outcome.refusal, outcome.missingMass.has_value());
        return false;
    }
    const std::vector<double> x = xValues();
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    setStretch(*lo, *hi);
    said = cpSummary(outcome);
    // Only the first line of the summary is kept, with the mean over the stretch after it; without
    // a line break find gives npos and substr keeps the whole text.
    said = said.substr(0, said.find('\n')) + "; " + meanText();
    return true;
}

// The bounds may come in either order: 150 and 50 are stored as 50 to 150.
void CpModel::setStretch(double from, double to)
{
    stretchFrom = std::min(from, to);
    stretchTo = std::max(from, to);
}

std::string CpModel::meanText() const
{
    const auto m = mean();
    if (!m) return msg::kCpNoneInStretch;
    return "mean c_p " + pointFixed(m->cp, 4) + " J/(g K) from " + pointFixed(stretchFrom, 1) + " to " +
           pointFixed(stretchTo, 1) + " \xc2\xb0" "C (" + std::to_string(m->count) + (outcome.stepped ? " steps)" : " rows)");
}

// Rows come before steps here and in yValues; both must keep that order, since the two vectors are
// matched by index.
std::vector<double> CpModel::xValues() const
{
    std::vector<double> x;
    for (const CpRow& r : outcome.rows) x.push_back(r.temperature);
    for (const CpStep& s : outcome.steps) x.push_back(s.temperature);
    return x;
}

std::vector<double> CpModel::yValues() const
{
    std::vector<double> y;
    for (const CpRow& r : outcome.rows) y.push_back(r.cp);
    for (const CpStep& s : outcome.steps) y.push_back(s.cp);
    return y;
}

SeriesRange CpModel::range() const
{
    const std::vector<double> x = xValues(), y = yValues();
    // With no points there is no minimum to dereference, so a fixed range is returned.
    if (x.empty()) return {0, 1, 0, 2};
    const auto [xl, xh] = std::minmax_element(x.begin(), x.end());
    const auto [yl, yh] = std::minmax_element(y.begin(), y.end());
    // A single step, or a flat c_p, still gets room about it.
    const double dx = *xh > *xl ? (*xh - *xl) / 10 : 10, dy = *yh > *yl ? (*yh - *yl) / 10 : 0.1;
    // Temperatures from 50 to 150 give 40 to 160. A single point at 100 with a c_p of 1.2 gives 90
    // to 110 and 1.1 to 1.3, so neither axis has zero length.
    return {*xl - dx, *xh + dx, *yl - dy, *yh + dy};
}

std::string CpModel::csvPath(const std::string& folder) const { return cpCsvPath(path(CpRole::Sample), folder); }

// When a file is in the way, exists is set and nothing is written, which lets the caller tell this
// case from other failures and call again with replace.
bool CpModel::exportCsv(const std::string& folder, bool replace, std::string& said, bool& exists) const
{
    exists = false;
    if (!evaluated()) {
        said = msg::kCpNothingToExport;
        return false;
    }
    const std::string target = csvPath(folder);
    std::error_code ec;
    // With the error code the check does not throw; if the file system cannot answer, it counts as
    // no file and the attempt goes on to writeCpCsv.
    if (!replace && std::filesystem::exists(target, ec)) {
        exists = true;
        said = printable(target) + " exists already";
        return false;
    }
    const std::string why = writeCpCsv(target, cpCsv(outcome, unit), replace);
    said = why.empty() ? "c_p written to " + printable(target) : "c_p not written to " + printable(target) + ": " + why;
    return why.empty();
}
