// An evaluation as a value: the columns of one run and the annotation tables its results
// go into. The evaluation on screen lives in the workflow's SharedState (core/model/state.h); any other is a value
// of its own, and the analysis routines take whichever they are given. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/result.h"
#include "core/model/signalunit.h"

// One data column. Rows 1..DATANUM1 hold a measurement; row 0 is never data.
constexpr int32_t kCapacity = 20000;
using X_VECTOR = std::array<double, kCapacity + 1>;

// A working column on the heap (a column is too large for a thread's stack), its values
// unset: a routine writes the rows it reads.
inline std::unique_ptr<X_VECTOR> workColumn() { return std::make_unique_for_overwrite<X_VECTOR>(); }

// Capacity of each annotation table (TEXTS, MARKERS, LINES), indexed 1..kTableSize.
constexpr int32_t kTableSize = 50;

// The columns of one run as the evaluation works on them, rows 1..DATANUM1.
struct RunColumns {
    int32_t DATANUM1 = 0;        // number of rows; 0 when the file is unreadable
    double MASS1 = 0;            // sample mass, mg; 1 when the header value is unreadable
    DtUnit DTUNIT = DtUnit::Celsius;  // unit of A1 (before the division by the mass)
    X_VECTOR T1{};               // time, s
    X_VECTOR A1{};               // dT, °C; (dT - baseline) / mass, °C/mg, after the difference
    X_VECTOR A2{};               // baseline under A1; zero after the difference
    X_VECTOR TEMP1{};            // sample temperature, °C
    X_VECTOR TEMP2{};            // reference temperature, °C; x of the temperature view
};

// What the results of an evaluation leave behind: ticks, segments and caption groups,
// each table indexed 1..kTableSize and filled up to its pointer. Undo keeps whole copies.
struct AnnotationTables {
    std::string TEMPUNIT;        // unit of the temperature captions: "[°C]" after the first load
    std::array<TEXTSTYPE, kTableSize + 1> TEXTS{};
    int32_t TEXTSP = 0;
    std::array<int32_t, kTableSize + 1> MARKERS{};
    int32_t MARKERSP = 0;
    std::array<LINESTYPE, kTableSize + 1> LINES{};
    int32_t LINESP = 0;
    // The results the caption groups show, TEXTS[1..TEXTSP] in order: their kinds, numbers
    // and marks. Text Out places the groups in TEXTS; these keep the groups as made.
    std::vector<Result> results;

    bool operator==(const AnnotationTables&) const = default;
};

// One evaluation held apart from the screen: a run's columns and its tables. It is large
// (five columns); keep it on the heap.
struct Evaluation : RunColumns, AnnotationTables {};
