// Marker rows, straight and curved baselines, the baseline difference and the filter.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model/curvecone.h"
#include "core/model/evaluation.h"

// The x the markers move along: the view's column (T1 over time, TEMP2 over the reference
// temperature) on rows 1..rows (DATANUM1), and the map of that axis onto chart units,
// xc = scale·x + offset (TIMESCALE and TIMEOFFSET, or TEMPSCALE and TEMPOFFSET).
struct MarkerView {
    const X_VECTOR& x;
    int32_t rows;
    double scale, offset;
    double toData(double xc) const { return (xc - offset) / scale; }
    double toXc(double v) const { return scale * v + offset; }   // not clamped to the plot
};

// The first row among 1..DATANUM1-1 whose x lies strictly right of chart position X;
// DATANUM1-1 when none does; row 1 for fewer than two rows.
int32_t GETMARKER(const MarkerView& v, double X);

// Row r kept within 1..rows (1 for no rows).
inline int32_t clampRow(int32_t r, int32_t rows)
{
    if (r > rows) r = rows;
    if (r < 1) r = 1;
    return r;
}

// Rows for the keys. GETMARKER gives row r for the data x in [before(r), x[r]), where
// before(r) is the largest x among rows 1..r-1 (NaN rows left out); the last row it gives,
// DATANUM1-1, takes every x from before(DATANUM1-1) on. A key step counts only the rows
// whose x lies strictly right of every x before it, on the plot (0..1); on a view whose
// rows run back now and then, the rows that fall back never are (a drop at the right edge
// still gives DATANUM1-1 by GETMARKER's rule):
//
//   row:   1   2   3   4   5   6   7       (DATANUM1 = 7)
//   x:    10  20  15  30  25  40  45
//   GETMARKER gives rows 1, 2, 4 and 6; never 3 and 5 (they fall back), never 7.
//
// A chart position within the plot at which GETMARKER gives exactly row r, if any; it lies
// inside r's stretch (midway where rounding allows), so a marker there stands left of r.
std::optional<double> markerPositionOfRow(const MarkerView& v, int32_t r);

// Where a marker key step lands: the row GETMARKER gives and the position that gives it.
struct MarkerStep {
    int32_t row = 1;
    double position = 0;
};
// From the row GETMARKER gives at `position`, |steps| reachable rows to the right
// (steps > 0) or to the left, stopping at the last one on the plot; nullopt when the
// marker cannot move that way.
std::optional<MarkerStep> stepMarker(const MarkerView& v, double position, int32_t steps);
// The same from row `row` (0: from left of every row).
std::optional<MarkerStep> stepMarkerFromRow(const MarkerView& v, int32_t row, int32_t steps);
// Row 1 where its x lies on the plot's left edge, so that no position on the plot gives it
// (a range narrowed to start at row 1): the keys may still set it; its position is its x.
std::optional<MarkerStep> rowOneOnEdge(const MarkerView& v);
// The first and the last row the keys reach on the plot (Home and End).
std::optional<MarkerStep> firstMarkerRow(const MarkerView& v);
std::optional<MarkerStep> lastMarkerRow(const MarkerView& v);
// The reachable row whose x (time or reference temperature, as the view shows) lies
// nearest to data x `x`; the leftmost of equally near ones.
std::optional<MarkerStep> nearestMarkerRow(const MarkerView& v, double x);

// Keeps rows i1 and i2 within the data rows, orders them and writes the straight line
// over time between them into A2 (slope 0 for equal times). False (nothing written) when
// the two rows are equal.
bool straightBaseline(RunColumns& run, int32_t i1, int32_t i2);

// Where a curved baseline is built: the working nodes BA, the candidate BY with its rows
// BINDEX1..BINDEX2, and the steps of its middle value, kept between calls.
struct CurveStore {
    X_VECTOR& BA;
    X_VECTOR& BY;
    int32_t& BINDEX1;
    int32_t& BINDEX2;
    MiddleCone& cone;
};

// One cubic B-spline subdivision from row X0 to row X1 into BY; BINDEX1/2 := X0/X1.
void COURVELINE_0(CurveStore& c, int32_t X0, int32_t X1, double Y0, double Y1, double Y14,
                  double Y12, double Y34);
// Repeats COURVELINE_0 until BY passes within 0.01 of Y12 at the middle row (20 at most);
// the number of passes run.
int COURVELINE(CurveStore& c, int32_t X0, int32_t X1, double Y0, double Y1, double Y14,
               double Y12, double Y34);

// The rows and the three handles of a curved baseline (X0DRAG … Y2DRAG, rows and values in
// the units of A1), and whether a curve was built (CURVEVALID).
struct CurveHandles {
    bool valid = false;
    int32_t first = 0, last = 0;   // the marker rows, kept within the data and ordered
    int32_t X0DRAG = 0, X1DRAG = 0, X2DRAG = 0;
    double Y0DRAG = 0, Y1DRAG = 0, Y2DRAG = 0;
};

// Builds the curved baseline between rows i1 and i2 of the run (kept within the data rows
// and ordered first) into the store, with its handle rows and values. Not valid when the
// rows are fewer than four apart: no curve, and Set writes nothing.
CurveHandles curvedBaseline(const RunColumns& run, CurveStore& c, int32_t i1, int32_t i2);

// Recomputes the curve (COURVELINE) from the three handle points, in chart units, of a
// drag: the outer handles turn the end tangents, the middle one sets the middle value.
// `view` maps the x of the handles, qScale and qOffset their y (yc = qScale·dT + qOffset);
// i1, i2 are the marker rows. The handles' values go into `h`; the number of subdivision
// passes run.
int curvedBaselineDrag(const RunColumns& run, CurveStore& c, const MarkerView& view,
                       double qScale, double qOffset, int32_t i1, int32_t i2, CurveHandles& h,
                       double p0x, double p0y, double p1x, double p1y, double p2x, double p2y);

// Copies `curve` into A2 on rows b1+1..b2.
void curvedBaselineFinish(RunColumns& run, const X_VECTOR& curve, int32_t b1, int32_t b2);

// A1 := (A1 - A2) / MASS1 and A2 := 0 on every row. The caller checks the mass first, and
// that the baseline was not subtracted already.
void subtractBaseline(RunColumns& run);

// The 11-point moving mean of Y over rows 1..N into Y1, ends clamped.
void FILT(int32_t N, const X_VECTOR& Y, X_VECTOR& Y1);
// Smooths A1, then A2, over rows 1..DATANUM1.
void FILTERP(RunColumns& run);
