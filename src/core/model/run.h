// A run as a value: its columns, header lines, mass and where it came from, with the
// annotation tables of a saved evaluation. Any number of runs may be held at once; the
// evaluation works on the active one, whose copy lives in the workflow's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/signalunit.h"
#include "core/model/state.h"

// What a saved evaluation holds beside its curve, in table order: element 0 is
// MARKERS[1], LINES[1], TEXTS[1] once the run is active.
struct RunEvaluation {
    std::vector<int32_t> markers;    // data rows of the marks
    std::vector<LINESTYPE> lines;    // straight segments
    std::vector<TEXTSTYPE> texts;    // caption groups, one per result

    bool operator==(const RunEvaluation&) const = default;
};

struct Run {
    enum class Source {
        MeasurementFile,  // a file of the station ("DTA measure")
        SavedEvaluation,  // a file written by Save ("DTA measure, Saved")
    };

    // Where it came from.
    Source source = Source::MeasurementFile;
    std::string path;      // full path of the file read
    std::string listName;  // the file's name as the load window lists it

    // The header.
    std::string ident;     // identification line (IDENT11)
    std::string info;      // one-line info text built from the header (IDENT21)
    double mass = 1;       // sample mass, mg; 1 when the header's value is unreadable. A saved
                           // evaluation holds none: its activation keeps MASS1.

    // The rows: element i of a column is row i + 1, and every column holds `rows` values.
    int32_t rows = 0;
    std::vector<double> time;        // s
    std::vector<double> dT;          // °C; a saved evaluation: the curve as it was saved
    std::vector<double> sampleTemp;  // sample temperature, °C
    std::vector<double> refTemp;     // reference temperature, °C
    std::vector<double> fifth;       // fifth column of a measurement row; kept, used nowhere.
                                     // Empty for a saved evaluation.

    DtUnit dtUnit = DtUnit::Celsius;  // the signal's unit, from the column-name line

    RunEvaluation evaluation;  // a saved evaluation's tables; empty for a measurement

    bool operator==(const Run&) const = default;
};

// Puts `run` into an evaluation's columns and tables as a load or Draw puts a file there:
// DATANUM1, DTUNIT and the columns of rows 1..rows. A measurement also sets MASS1 and the
// baseline A2 := A1; a saved evaluation sets A2 := 0 on its rows and the annotation tables
// with their counts. Rows beyond the run and TEMPUNIT are left as they are.
void putRun(const Run& run, RunColumns& columns, AnnotationTables& tables);

// Makes `run` the one the evaluation works on by copying it into `ev` as a load or Draw puts
// a file there: DATANUM1, IDENT11, IDENT21 and the columns of rows 1..rows. A measurement
// also sets MASS1, TEMPF and the baseline A2 := A1; a saved evaluation sets A2 := 0 on its
// rows and its annotation tables with their counts. Rows beyond the run, the file names
// and every flag are left as they are: the load window and the load or Draw set those.
void activate(SharedState& ev, const Run& run);

// The evaluation on screen as a run, as Save would write it: the rows 1..DATANUM1 of the
// time, the curve, both temperatures, the annotation tables and the signal's unit. Its
// source is a saved evaluation and its path empty.
Run runOfState(const SharedState& ev);
// The same for any evaluation, with its header lines `ident` and `info`.
Run runOfEvaluation(const std::string& ident, const std::string& info, const RunColumns& columns,
                    const AnnotationTables& tables);
