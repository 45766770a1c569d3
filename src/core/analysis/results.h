// The results of an evaluation: peak area, onset and peak temperature. Each works on a
// run's columns, appends to its annotation tables and returns what it found with the text
// of the message line; it sets no flag of the workflow. Qt-free.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/model/evaluation.h"

// What an evaluation left behind.
struct EvalOutcome {
    enum class Status {
        Stored,      // ticks, captions (and the tangent) appended; `message` is the line
        TablesFull,  // an annotation table had no room: nothing appended
        NoTangent,   // the marked stretch gives no line with a finite onset: nothing appended
        Flat,        // the fitted line is level and never meets the baseline: nothing appended
    };
    Status status = Status::Stored;
    std::string message;
    // What was found, unrounded: the area per mass, the onset or the peak's temperature
    // (sample temperature, °C); the row the captions hang on; the temperature of the result
    // (for an area, 0: the Result it stores keeps its row of largest |signal| and the
    // temperature there).
    double value = 0;
    int32_t row = 0;
    double peakTemperature = 0;
    // The rows the result was taken on, ordered (an onset's or a peak temperature's marker
    // rows, a glass transition's bracket); 0 when nothing was stored or tried.
    int32_t first = 0, last = 0;
};

// True when `groups` more caption groups, `markers` more ticks and `lines` more
// segments fit into TEXTS, MARKERS and LINES.
bool tablesHaveRoom(const AnnotationTables& tables, int groups, int markers, int lines);
// What each evaluation appends, and `groupsAfter` caption groups its caller appends after
// it (the calibrated value), which must fit as well.
inline bool roomForArea(const AnnotationTables& t, int groupsAfter = 0)
{
    return tablesHaveRoom(t, 1 + groupsAfter, 2, 0);
}
inline bool roomForOnset(const AnnotationTables& t, int groupsAfter = 0)
{
    return tablesHaveRoom(t, 1 + groupsAfter, 2, 1);
}
inline bool roomForTmax(const AnnotationTables& t, int groupsAfter = 0)
{
    return tablesHaveRoom(t, 1 + groupsAfter, 1, 0);
}

// The peak area's sum, the left rectangle rule: each row's value y holds until the next
// row's time t, and the value at row i2 takes no part. Rows are counted from 1 with row r
// at t[r - 1] and y[r - 1]; i1 <= i2. The area result and the report both sum here, so a
// saved area summed again gives the same bits.
double leftRectangleSum(std::span<const double> t, std::span<const double> y, int32_t i1, int32_t i2);

// Integrates A1 over time on rows min(i1, i2)..max(i1, i2)-1 by the left rectangle rule;
// appends two ticks and a group of four captions.
EvalOutcome areaResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                       int groupsAfter = 0);

// Fits a straight line against time to rows min(i1, i2)..max(i1, i2)-2 and takes the onset
// where it meets zero; appends two ticks, the tangent segment and a group of two captions.
EvalOutcome onsetResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                        int groupsAfter = 0);

// The onset's tangent: the least-squares line A1 = intercept + slope·T1 through rows
// first..last by the polynomial fit. Stored when it holds; NoTangent for fewer than two
// distinct times or a fit that fails, Flat for a slope of exactly 0 (it keeps the line).
struct TangentFit {
    EvalOutcome::Status status = EvalOutcome::Status::NoTangent;
    double intercept = 0, slope = 0;
};
TangentFit fitTangent(const RunColumns& run, int32_t first, int32_t last);

// Appends one tick and a group of two captions for row `row`.
EvalOutcome tmaxResult(const RunColumns& run, AnnotationTables& tables, int32_t row,
                       int groupsAfter = 0);

// The row of largest |a1| on rows i1..i2 (i1 <= i2), the earliest of equal ones: where most
// of an area's heat flows.
int32_t largestSignalRow(const X_VECTOR& a1, int32_t i1, int32_t i2);

// The onset row: the first row whose time is at or after `t0`, row 1 for an onset
// before the first row or a NaN, row DATANUM1 for an onset after the last row.
int32_t onsetRow(const RunColumns& run, double t0);
