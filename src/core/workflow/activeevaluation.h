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

// Keeps a row on which a step places a marker within 1..DATANUM1 (1 for an empty run).
int32_t clampRow(int32_t r);

// The curved baseline in G's store (BA, BY, BINDEX1/2 and its cone).
CurveStore curveStore();
void COURVELINE_0(int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
                  double Y34);
int COURVELINE(int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
               double Y34);
// Between INDEX1 and INDEX2 (kept within the data rows and ordered first), with the handle
// rows and values and CURVEVALID; false when the rows are fewer than four apart.
bool curvedBaseline();
// The drag of the handles on the view on screen; the handles' values into Y0DRAG … Y2DRAG.
int curvedBaselineDrag(double p0x, double p0y, double p1x, double p1y, double p2x,
                       double p2y);
// BY into A2 on rows BINDEX1+1..BINDEX2; false (nothing copied) when no curve was computed
// for the current measurement.
bool curvedBaselineFinish();
