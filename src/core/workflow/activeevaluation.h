// The result routines on an evaluation state: each passes its columns, marker rows
// and tables to its routine in core/analysis, and sets the workflow's flags and rows from
// the outcome. Qt-free.
#pragma once

struct SharedState;

#include <cstdint>
#include <optional>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/results.h"
#include "core/analysis/sigmoid.h"
#include "core/analysis/split.h"

// Whether the tables of the state have room for the result and `groupsAfter` groups after it.
bool roomForArea(SharedState& ev, int groupsAfter = 0);
bool roomForOnset(SharedState& ev, int groupsAfter = 0);
bool roomForTmax(SharedState& ev, int groupsAfter = 0);
bool roomForGlass(SharedState& ev, int groupsAfter = 0);
bool roomForSplit(SharedState& ev);

// The area, onset or peak temperature on rows INDEX1..INDEX2 (INDEX1 for the peak
// temperature). Each ends the step (AREAPROCB, ONSETPROCB, TMAXPROCB), whatever the
// outcome; INDEX1 <= INDEX2 afterwards unless the tables were full.
EvalOutcome areaResult(SharedState& ev, int groupsAfter = 0);
EvalOutcome onsetResult(SharedState& ev, int groupsAfter = 0);
EvalOutcome tmaxResult(SharedState& ev, int groupsAfter = 0);

// The glass transition on rows INDEX1..INDEX2 with the stretches GLASSBEFORE and
// GLASSAFTER; ends the step (GLASSPROCB) whatever the outcome, and puts the
// bracket into INDEX1 and INDEX2 when it is stored.
EvalOutcome glassResult(SharedState& ev, GlassOutcome& construction, int groupsAfter = 0);

// Splits the last area stored (rows AREAROW1..AREAROW2) at row `row`; ends the step
// (SPLITPROCB) whatever the outcome.
EvalOutcome splitResult(SharedState& ev, int32_t row, SplitOutcome::Status& why);

// The sigmoidal baseline between INDEX1 and INDEX2, which are kept within the data rows and
// ordered; with `write`, a converged baseline goes into A2.
SigmoidOutcome sigmoidalBaselineOfMarkers(SharedState& ev, bool write);

// The straight baseline between INDEX1 and INDEX2, which are kept within the data rows and
// ordered first; false (nothing written) when they are equal.
bool straightBaseline(SharedState& ev);
// The baseline subtracted from the curve, BASELINEB := true; nothing when it is set already.
void subtractBaseline(SharedState& ev);
// The Filter on A1 and A2 of the state.
void FILTERP(SharedState& ev);

// The markers on the view on screen: XAXISPOINTER's column of the state and its axis's map.
MarkerView markerView(const SharedState& ev);
int32_t GETMARKER(const SharedState& ev, double X);
std::optional<double> markerPositionOfRow(const SharedState& ev, int32_t r);
std::optional<MarkerStep> stepMarker(const SharedState& ev, double position, int32_t steps);
std::optional<MarkerStep> stepMarkerFromRow(const SharedState& ev, int32_t row, int32_t steps);
std::optional<MarkerStep> rowOneOnEdge(const SharedState& ev);
std::optional<MarkerStep> firstMarkerRow(const SharedState& ev);
std::optional<MarkerStep> lastMarkerRow(const SharedState& ev);
std::optional<MarkerStep> nearestMarkerRow(const SharedState& ev, double x);

// Keeps a row on which a step places a marker within 1..DATANUM1 (1 for an empty run).
int32_t clampRow(const SharedState& ev, int32_t r);

// The curved baseline in the state's store (BA, BY, BINDEX1/2 and its cone).
CurveStore curveStore(SharedState& ev);
void COURVELINE_0(SharedState& ev, int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
                  double Y34);
int COURVELINE(SharedState& ev, int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
               double Y34);
// Between INDEX1 and INDEX2 (kept within the data rows and ordered first), with the handle
// rows and values and CURVEVALID; false when the rows are fewer than four apart.
bool curvedBaseline(SharedState& ev);
// The drag of the handles on the view on screen; the handles' values into Y0DRAG … Y2DRAG.
int curvedBaselineDrag(SharedState& ev, double p0x, double p0y, double p1x, double p1y, double p2x,
                       double p2y);
// BY into A2 on rows BINDEX1+1..BINDEX2; false (nothing copied) when no curve was computed
// for the current measurement.
bool curvedBaselineFinish(SharedState& ev);
