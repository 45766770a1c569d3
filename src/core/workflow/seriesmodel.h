// What the series window holds and shows: any number of runs (measurement files and saved
// evaluations) overlaid on one chart against reference temperature or time, which of them
// are shown, the results of their saved evaluations with replicate statistics, and the
// kinetics over their peak temperatures. Qt-free: the window forwards each press here and
// draws what this computes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/isoconversional.h"
#include "core/analysis/kinetics.h"
#include "core/io/isoseries.h"
#include "core/io/report.h"
#include "core/io/series.h"
#include "core/model/run.h"
#include "core/workflow/calibrated.h"

// One row of the results table: a number from a saved evaluation's result.
struct SeriesResultRow {
    std::string run;         // the saved evaluation's file name
    std::string kind;        // the caption's name: "area", "peak temperature", ...
    std::string value;       // as the caption shows it ("-2.85")
    std::string unit;        // "°Cs/mg", "°C", "s"
    std::string calibrated;  // the calibrated value and unit where a calibration is in force
                             // ("-85.09 J/g", "350.00 °C (ITS-90)"); "" otherwise
};

// A rectangle of data values that maps onto the chart's 0..1 square.
struct SeriesRange {
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    double xc(double x) const { return (x - xMin) / (xMax - xMin); }
    double yc(double y) const { return (y - yMin) / (yMax - yMin); }
};

struct SeriesMember {
    std::string path;     // full path of the file read
    std::string name;     // its file name, as the legend shows it
    Run run;              // as read when it was added
    bool shown = true;    // drawn, and taken into the statistics
    int colour = 0;       // index into the window's palette, kept while the run stays
    int peakChoice = 0;   // the Temp result the kinetics take, from 1; 0 for the last
};

class SeriesModel {
public:
    std::vector<SeriesMember> members;
    bool temperatureAxis = true;  // x: reference temperature (°C), else time (s)
    bool xZoomed = false, yZoomed = false;  // the zoom below is in force
    SeriesRange zoom;                       // the ranges the user typed

    // Reads each file and adds it; a file that is neither a measurement nor a saved
    // evaluation, or cannot be read, is refused. The reply for the window's message line:
    // "" when every file was added, else each refused file with why, one a line. A file
    // already in the series is not added twice.
    std::string add(const std::vector<std::string>& paths);
    void remove(std::size_t i);
    void setShown(std::size_t i, bool shown);
    // Which Temp result of member i the kinetics take (from 1; 0 the last).
    void setPeakChoice(std::size_t i, int choice);

    // The data range of the shown runs on the current x axis, y widened by a tenth on both
    // sides so that no curve touches the frame; 0..1 when nothing is shown. A zoom set by
    // setXRange or setYRange takes the place of the data's.
    SeriesRange dataRange() const;
    SeriesRange range() const;
    // Zoom as the main chart's range edits do it: a range is taken only when its minimum
    // lies below its maximum (false, and nothing changed, otherwise); the x zoom belongs
    // to the axis it was set on and is dropped when the axis changes. clearZoom goes back
    // to the data's range.
    bool setXRange(double min, double max);
    bool setYRange(double min, double max);
    void clearZoom();
    void toggleAxis();
    // The x and y values of member i's rows on the current x axis: reference temperature or
    // time, and dT (a measurement) or dT per mass (a saved evaluation, as saved).
    std::span<const double> xValues(std::size_t i) const;
    std::span<const double> yValues(std::size_t i) const;
    // The y axis's title: "dT [°C]", "dT/m [°C/mg]", or both where the shown runs mix them.
    std::string yTitle() const;
    std::string xTitle() const;

    // The calibration in force, for the results' calibrated column; setting it refreshes.
    void setCalibration(std::optional<ActiveCalibration> c);
    std::optional<ActiveCalibration> calibration;

    // Reads the saved evaluations of the series again (a measurement: the one beside it)
    // for the results, the statistics and the kinetics. A file removed from disk meanwhile
    // is named in `problems`; its curve stays in the series.
    void refresh();
    std::vector<SeriesResultRow> results;             // of every run, shown or not
    std::vector<ReplicateStatistics> statistics;      // over the shown runs
    KineticsSeries kinetics;                          // over the shown runs
    // The isoconversional method the window shows, and its E(α) over the shown runs on
    // the default grid of α (each run's α from its last Area result).
    IsoMethod isoMethod = IsoMethod::Friedman;
    IsoSeries iso;
    void setIsoMethod(IsoMethod m);
    std::vector<std::string> problems;                // "name: what", one per file

    // The table as the window lists it (results, then statistics, then the kinetics: each
    // run's rate and peak, the runs left out, E(α) of the method shown, both fits), as
    // tab-separated text for the clipboard and as CSV (CR LF) for a spreadsheet: columns
    // run, kind, value, unit, calibrated, count, mean, sd, rsd_percent.
    std::string tableTsv() const;
    std::string tableCsv() const;
    // Writes tableCsv() as kSeriesExportName into `folder`, whole or not at all; the path
    // written, or the reason it was not, in `said` (for the message line). True when written.
    bool exportCsv(const std::string& folder, std::string& said) const;
    // The rows of that table, each a list of cells, the header first. Without both fits
    // the kinetics give one row that says why, and no number.
    std::vector<std::vector<std::string>> tableRows() const;

    // Why there are no fits ("" when both are made): no runs, none shown, or the
    // kinetics' refusal.
    std::string kineticsMissing() const;
    // The kinetics as one text for the window: both fits' E and A, or why there are none;
    // then how many runs were left out.
    std::string kineticsSummary() const;

    // The kinetics plot: ln(β/T_p²) against 1000/T_p, with the Kissinger line; the points'
    // values and the range they span (widened by a tenth).
    struct KineticsPlot {
        std::vector<double> x, y;   // 1000/T_p [1/K], ln(β/T_p²)
        double lineX0 = 0, lineY0 = 0, lineX1 = 0, lineY1 = 0;  // the fitted line over the points
        SeriesRange range;
        bool fitted = false;
    };
    KineticsPlot kineticsPlot() const;

    // The plot of E against α of the method shown: a point and an error bar (E ± its
    // error) per α that gives an E; α from 0 to 1 across, the bars' range (widened by a
    // tenth) up.
    struct IsoPlot {
        std::vector<double> alpha, E, low, high;  // kJ/mol
        SeriesRange range;
    };
    IsoPlot isoPlot() const;
    // E(α) in one text for the window: its range over α and the warning of more than one
    // step, or why there is none.
    std::string isoSummary() const;

private:
    // The table's rows of E(α): the runs left out of it, each α's E, the warning; none
    // where no run has an Area result.
    void isoRows(std::vector<std::vector<std::string>>& rows) const;
};

inline constexpr const char* kSeriesExportName = "series_results.csv";

// The files of `folder` a series can hold (first line "DTA measure" or "DTA measure,
// Saved"), their names in byte order.
std::vector<std::string> seriesFiles(const std::string& folder);

// A legend entry taken for evaluation: a saved evaluation is drawn, a measurement loaded.
inline bool isSavedEvaluation(const SeriesMember& m) { return m.run.source == Run::Source::SavedEvaluation; }
