// The results of an evaluation: peak area, onset and peak temperature. Each appends to
// the annotation tables and returns the text of the message line. Qt-free.
#pragma once

#include <cstdint>
#include <string>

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
    // (for an area, 0: its caller finds the row of largest |signal| only when it needs it).
    double value = 0;
    int32_t row = 0;
    double peakTemperature = 0;
};

// True when `groups` more caption groups, `markers` more ticks and `lines` more
// segments fit into TEXTS, MARKERS and LINES.
bool tablesHaveRoom(int groups, int markers, int lines);
// What each evaluation appends, and `groupsAfter` caption groups its caller appends after
// it (the calibrated value), which must fit as well.
inline bool roomForArea(int groupsAfter = 0) { return tablesHaveRoom(1 + groupsAfter, 2, 0); }
inline bool roomForOnset(int groupsAfter = 0) { return tablesHaveRoom(1 + groupsAfter, 2, 1); }
inline bool roomForTmax(int groupsAfter = 0) { return tablesHaveRoom(1 + groupsAfter, 1, 0); }

// Orders INDEX1 <= INDEX2 and integrates A1 over time on rows INDEX1..INDEX2-1 by the
// left rectangle rule; appends two ticks and a group of four captions. Clears AREAPROCB
// and INTEGRATIONINDEX2B whatever the outcome.
EvalOutcome areaResult(int groupsAfter = 0);

// Orders INDEX1 <= INDEX2, fits a straight line against time to rows INDEX1..INDEX2-2
// and takes the onset where it meets zero; appends two ticks, the tangent segment and a
// group of two captions. Clears ONSETPROCB and INTEGRATIONINDEX2B whatever the outcome.
EvalOutcome onsetResult(int groupsAfter = 0);

// Appends one tick and a group of two captions for row INDEX1; clears TMAXPROCB.
EvalOutcome tmaxResult(int groupsAfter = 0);

// The row of largest |A1| on rows i1..i2 (i1 <= i2), the earliest of equal ones: where most
// of an area's heat flows.
int32_t largestSignalRow(int32_t i1, int32_t i2);

// The onset row: the first row whose time is at or after `t0`, row 1 for an onset
// before the first row or a NaN, row DATANUM1 for an onset after the last row.
int32_t onsetRow(double t0);
