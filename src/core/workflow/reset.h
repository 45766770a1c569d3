// Preparing a loaded measurement: the reset of the evaluation state, the data ranges,
// the monotonic-temperature test and the axis titles.
#pragma once

#include <string>

// Ends every evaluation of the current curve (flags, counts, evaluated range) and forgets
// any curved baseline computed for the previous curve.
void RESETPARAM();

struct Ranges {
    double TIMEMIN, TIMEMAX, QMIN, QMAX, TEMPMIN, TEMPMAX;
    bool anyRow;  // BIMIN..BIMAX held at least one row; otherwise only start values
};

// The ranges of rows BIMIN..BIMAX: strict comparisons, NaN never changes a range, the
// temperature range covers both temperatures, the dT range covers A1 and A2 and is
// widened by 20 % about its centre with a half-width of at least 0.01.
Ranges dataRanges();

// MONOTONB := the reference temperature reaches its first maximum at the end of the run.
void MONOTONTEMP();

struct AxisTitles {
    std::string dT;    // title of the dT axis
    std::string temp;  // title of both temperature axes
};

// Sets TEMPUNIT and returns the axis titles for the current BASELINEB.
AxisTitles axisTitles();
