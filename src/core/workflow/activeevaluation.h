// The result routines on the evaluation on screen, G: each passes G's columns, marker rows
// and tables to its routine in core/analysis, and sets the workflow's flags and rows from
// the outcome. Qt-free.
#pragma once

#include <cstdint>
#include <optional>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/results.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"

// Whether the tables of G have room for the result and `groupsAfter` groups after it.
bool roomForArea(int groupsAfter = 0);
bool roomForOnset(int groupsAfter = 0);
bool roomForTmax(int groupsAfter = 0);
bool roomForGlass(int groupsAfter = 0);
bool roomForSplit();

// The area, onset or peak temperature on rows INDEX1..INDEX2 (INDEX1 for the peak
// temperature). The area and the onset clear AREAPROCB or ONSETPROCB and INTEGRATIONINDEX2B,
// the peak temperature TMAXPROCB, whatever the outcome; INDEX1 <= INDEX2 afterwards unless
// the tables were full.
EvalOutcome areaResult(int groupsAfter = 0);
EvalOutcome onsetResult(int groupsAfter = 0);
EvalOutcome tmaxResult(int groupsAfter = 0);

// The glass transition on rows INDEX1..INDEX2 with the stretches GLASSBEFORE and
// GLASSAFTER; clears GLASSPROCB and INTEGRATIONINDEX2B whatever the outcome, and puts the
// bracket into INDEX1 and INDEX2 when it is stored.
EvalOutcome glassResult(GlassOutcome& construction, int groupsAfter = 0);

// Splits the last area stored (rows AREAROW1..AREAROW2) at row `row`; clears SPLITPROCB and
// INTEGRATIONINDEX1B whatever the outcome.
EvalOutcome splitResult(int32_t row, SplitOutcome::Status& why);

// The sigmoidal baseline between INDEX1 and INDEX2, which are kept within the data rows and
// ordered; with `write`, a converged baseline goes into A2.
SigmoidOutcome sigmoidalBaselineOfMarkers(bool write);

// The straight baseline between INDEX1 and INDEX2, which are kept within the data rows and
// ordered first; false (nothing written) when they are equal.
bool straightBaseline();
// The baseline subtracted from the curve, BASELINEB := true; nothing when it is set already.
void subtractBaseline();
// The Filter on A1 and A2 of G.
void FILTERP();

// The markers on the view on screen: XAXISPOINTER's column of G and its axis's map.
MarkerView markerView();
int32_t GETMARKER(double X);
std::optional<double> markerPositionOfRow(int32_t r);
std::optional<MarkerStep> stepMarker(double position, int32_t steps);
std::optional<MarkerStep> stepMarkerFromRow(int32_t row, int32_t steps);
std::optional<MarkerStep> rowOneOnEdge();
std::optional<MarkerStep> firstMarkerRow();
std::optional<MarkerStep> lastMarkerRow();
std::optional<MarkerStep> nearestMarkerRow(double x);
