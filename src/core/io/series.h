// Several runs at once: each run's saved evaluation, heating rate and peak temperatures,
// the kinetics over them, and the results of all their saved evaluations with replicate
// statistics. Used by `calorvex kinetics` and by the series window. The shared state is
// not touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/isoconversional.h"
#include "core/analysis/kinetics.h"
#include "core/io/filebytes.h"  // firstLineOf, for the series window
#include "core/io/report.h"

// One run of a series as the kinetics sees it.
struct SeriesRun {
    std::string path;       // as given: a measurement file or a saved evaluation
    std::string savedPath;  // the saved evaluation read; "" when none was found or read
    std::string problem;    // why the run is left out of the kinetics; "" when it takes part
    bool fileFault = false; // the problem is a file that cannot be read, is damaged or is no
                            // measurement (rather than a run without Temp or a steady ramp)
    int32_t rows = 0;       // of the saved evaluation read
    HeatingRate rate;       // of the reference temperature
    std::vector<int32_t> peakRows;  // the mark rows of its Temp results, in result order
    std::vector<double> peaks;      // sample temperature at each of those rows, °C; NaN for
                                    // a row outside the run
    int chosen = -1;                // index into peaks of the one used; -1 when none is
    // The conversion of its last Area result, read only when asked for; and why the run
    // takes no part in the isoconversional methods ("" when it does, or when not asked).
    std::optional<ConversionCurve> conversion;
    std::string conversionProblem;
};

// Reads the run given by `path`. A measurement file stands for the saved evaluation beside
// it (savedFileName); a saved evaluation is read itself. `peakChoice` picks the Temp
// result used, counted from 1; 0 takes the last. The peak temperature is the sample
// temperature at the result's mark row (from the mark table, which Text Out leaves alone;
// the caption's own row where the marks are unknown), not its two-decimal caption.
// With `conversion` the α of its last Area result is read as well (the rows of a run's
// area are kept then; without, a series of a thousand runs keeps only peaks and rates).
SeriesRun readSeriesRun(const std::string& path, int peakChoice = 0, bool conversion = false);

struct Run;
// Why the heating of `run` gives no heating rate the kinetics can take ("" when it does):
// fewer than two rows, a time or reference temperature that is no number, no steady
// ramp, or a cooling run.
std::string rampProblem(const Run& run, const HeatingRate& rate);

// The saved evaluation that stands for `path` in a series: the file itself when it is a
// saved evaluation, the one beside it (savedFileName) when it is a measurement; "" when
// there is none. A measurement and its saved evaluation are one run.
std::string evaluationOf(const std::string& path);
// True when the two paths name one file (the same text, or links to one file).
bool sameFile(const std::string& a, const std::string& b);

// Chooses Temp result `index` (from 0) of a run read with readSeriesRun. Refused, with the
// run's problem saying why, where it has none of that number, where its row lies outside
// the run, and where its sample temperature is no number or lies below 0 K.
void chooseSeriesPeak(SeriesRun& run, int index);

// The kinetics of a series: the runs that take part give one point each; a run whose
// saved evaluation an earlier run has read already is left out, so that no run counts twice.
struct KineticsSeries {
    std::vector<SeriesRun> runs;
    std::vector<KineticsPoint> points;    // β in K/min, T_p in K
    std::vector<std::size_t> pointRuns;   // the run of each point
    KineticsFit kissinger, e698;
    std::string refusal;  // why no fit was made ("" when both fits are made)
    bool anyFileFault() const;
};
KineticsSeries kineticsOfRuns(std::vector<SeriesRun> runs);

// The kinetics for a terminal (a table of runs, the runs left out, both fits) and as a
// JSON object. Numbers are written with "." whatever the locale.
// `kissinger` and `e698` leave out the other fit's line.
std::string kineticsText(const KineticsSeries& k, bool kissinger = true, bool e698 = true);
std::string kineticsJson(const KineticsSeries& k);

// Every result of saved evaluations as one value per caption that holds a number:
// kind = the caption's name ("area", "peak temperature", "onset time" ...). Rows of
// damaged or unreadable files give none.
std::vector<ReplicateValue> resultValues(const std::vector<ReportRow>& rows);

// The statistics as CSV (header: kind, unit, count, mean, sd, rsd_percent; CR LF line
// ends as the report's); sd and rsd are empty where they are undefined.
std::string statisticsCsv(const std::vector<ReplicateStatistics>& stats);

// A number in fixed notation with `decimals` decimals and "." ("" for NaN), and in
// scientific notation ("8.680e+09").
std::string fixedText(double v, int decimals);
std::string scientificText(double v, int decimals);
