// Marker rows, straight and curved baselines, the baseline difference and the filter.
#pragma once

#include <cstdint>

#include "app/state.h"

// The first row among 1..DATANUM1-1 whose x lies strictly right of chart position X;
// DATANUM1-1 when none does; row 1 for fewer than two rows.
int32_t GETMARKER(double X);

// Keeps a row on which a step places a marker within 1..DATANUM1 (1 for an empty run).
int32_t clampRow(int32_t r);

// Keeps INDEX1 and INDEX2 within the data rows, orders them and writes the straight line
// over time between them into A2 (slope 0 for equal times). False (nothing written) when
// the two rows are equal.
bool straightBaseline();

// One cubic B-spline subdivision from row X0 to row X1 into BY; BINDEX1/2 := X0/X1.
void COURVELINE_0(int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
                  double Y34);
// Repeats COURVELINE_0 until BY passes within 0.01 of Y12 at the middle row (20 at most);
// the number of passes run.
int COURVELINE(int32_t X0, int32_t X1, double Y0, double Y1, double Y14, double Y12,
               double Y34);

// Builds the curved baseline between INDEX1 and INDEX2 (kept within the data rows and
// ordered first) with its handle rows and values; CURVEVALID tells whether it did. False
// when the rows are fewer than four apart: no curve, and Set writes nothing.
bool curvedBaseline();

// Recomputes the curve (COURVELINE) from the three handle points, in chart units, of a
// drag: the outer handles turn the end tangents, the middle one sets the middle value.
// The number of subdivision passes run.
int curvedBaselineDrag(double p0x, double p0y, double p1x, double p1y, double p2x,
                       double p2y);

// Copies BY into A2 on rows BINDEX1+1..BINDEX2. False (nothing copied) when no curve was
// computed for the current measurement.
bool curvedBaselineFinish();

// A1 := (A1 - A2) / MASS1 and A2 := 0 on every row, BASELINEB := true; nothing when
// BASELINEB is already set. The caller checks the mass first.
void subtractBaseline();

// The 11-point moving mean of Y over rows 1..N into Y1, ends clamped.
void FILT(int32_t N, const X_VECTOR& Y, X_VECTOR& Y1);
// Smooths A1, then A2, over rows 1..DATANUM1.
void FILTERP();
