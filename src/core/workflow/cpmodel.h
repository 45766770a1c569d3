// The specific-heat window's numbers: the measurement files of a folder, which is the
// blank, the sapphire and the sample as the user chose them, their masses, the c_p found,
// the mean over a stretch, the plot's range and the CSV. Qt-free; the window only shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/cp.h"
#include "core/model/signalunit.h"
#include "core/workflow/seriesmodel.h"

class CpModel {
public:
    // Lists the measurement files of `folder` (the load window's), in name order. The runs
    // chosen stay chosen while their files are listed.
    void setFolder(const std::string& folder);
    const std::string& folder() const { return folder_; }
    std::vector<std::string> files;  // names in the folder

    // Which file (an index into files) is the blank, the sapphire, the sample; -1: none.
    // Choosing a sapphire or a sample takes the mass its header gives (0 when none).
    void choose(CpRole role, int file);
    int chosen(CpRole role) const { return chosen_[index(role)]; }
    std::string chosenName(CpRole role) const;  // "" when none
    double sapphireMass = 0;  // mg
    double sampleMass = 0;    // mg

    // Reads the three runs and finds c_p; `said` is the summary or why not. The stretch
    // becomes the whole table.
    bool evaluate(std::string& said);
    CpOutcome outcome;
    DtUnit unit = DtUnit::Celsius;
    bool evaluated() const { return outcome.ok() && (!outcome.rows.empty() || !outcome.steps.empty()); }

    // The stretch whose mean c_p is shown, °C, either order; its mean and the text saying it.
    double stretchFrom = 0, stretchTo = 0;
    void setStretch(double from, double to);
    std::optional<CpMean> mean() const { return meanCp(outcome, stretchFrom, stretchTo); }
    std::string meanText() const;

    // What is plotted: c_p against temperature, and the range that holds it with a tenth
    // of room on each side.
    std::vector<double> xValues() const;
    std::vector<double> yValues() const;
    SeriesRange range() const;

    // The CSV for the sample, written into `folder` as <sample>_cp.csv. An existing file is
    // replaced only with `replace`; `exists` tells that one was in the way.
    bool exportCsv(const std::string& folder, bool replace, std::string& said, bool& exists) const;
    std::string csvPath(const std::string& folder) const;

private:
    static std::size_t index(CpRole role) { return static_cast<std::size_t>(role); }
    std::string path(CpRole role) const;
    std::string folder_;
    std::array<int, 3> chosen_{-1, -1, -1};
};
