// The isoconversional methods over a series of runs: each run's α from its saved area,
// the runs left out and why, E(α) by the methods asked for, and their output as text,
// JSON and CSV for `calorvex kinetics` and the series window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/isoconversional.h"
#include "core/analysis/kinetics.h"

struct KineticsSeries;
struct Result;
struct Run;
struct SeriesRun;

// The conversion of the last Area result of a saved run whose heating rate is `rate`, the
// rows of its saved (baseline-subtracted) curve between the area's marks; nullopt with the
// reason in `problem` where it has no area, its marks lie outside its rows or on one row,
// its area is 0, or its heating gives no rate (rampProblem).
std::optional<ConversionCurve> conversionOfRun(const Run& run, const std::vector<Result>& results,
                                               const HeatingRate& rate, std::string& problem);

struct IsoSeries {
    std::vector<IsoMethod> methods;
    std::vector<double> alphas;
    std::vector<std::size_t> curveRuns;  // the run (index into the series' runs) of each curve
    std::vector<std::string> leftOut;    // per run: why it takes no part; "" when it does
    std::vector<IsoResult> results;      // one per method; empty when refused
    std::string refusal;                 // "" when the methods could be applied
};

// The methods over the grid on the runs read with their conversion (readSeriesRun with
// `conversion`); a run whose saved evaluation an earlier one has read counts once.
IsoSeries isoconversionalOfRuns(const std::vector<SeriesRun>& runs, const std::vector<IsoMethod>& methods,
                                const std::vector<double>& alphas);

// "E varies across α by 24.6 % of its mean (more than 20 %): ..." for a result whose E
// spreads that far; "" otherwise.
std::string multiStepWarning(const IsoResult& r);

// For a terminal: the runs taking part, those left out and why, one table per method
// (α, E, its error, r² or Vyazovkin's interval, runs, mean T_α) and each warning.
std::string isoText(const std::vector<SeriesRun>& runs, const IsoSeries& iso);
// As the value of the JSON key "isoconversional".
std::string isoJson(const std::vector<SeriesRun>& runs, const IsoSeries& iso);
// Every E as one CSV row (CR LF): method, alpha, E and its error, Vyazovkin's interval,
// r², runs, mean T_α, A and ln A (Kissinger, E698), the multi-step flag. The single-E
// fits first where `kissinger` or `e698` are set and made; `iso` may be null.
std::string kineticsCsv(const KineticsSeries& k, bool kissinger, bool e698, const IsoSeries* iso);
