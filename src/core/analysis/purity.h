// Purity by the van 't Hoff law (ASTM E928): the mole fraction of impurity of a melting
// from the shape of its peak. Qt-free; works on a run's columns and the rows of an area.
//
//   T(F) = T0 − (R·T0²·x2 / ΔHf) · 1/F        F: fraction melted, T: sample temperature
//
//   T ▲                                     each row of the area gives a point: its
//     │  T0 ·.                              sample temperature less the lag R0·Φ against
//     │        ` · .                        1/F = (A_total + c) / (A + c), A its partial
//     │               ` · .  slope          area; c, the melting before the curve leaves
//     │                      ` · .          the baseline, is chosen so that the points of
//     └──────────────────────────────▶ 1/F  F = 10 … 50 % lie on a straight line.
#pragma once

#include <cstdint>
#include <vector>

#include "core/analysis/calibration.h"
#include "core/analysis/results.h"
#include "core/model/evaluation.h"
#include "core/model/physical.h"


// The method's scope: an impurity of at most 1.5 mol % (a purity of 98.5 mol % or more),
// and a correction c of at most 20 % of the measured area.
inline constexpr double kPurityLowest = 98.5;          // mol %
inline constexpr double kPurityLargestCorrection = 20;  // % of the area
// The fractions melted whose points fix the line.
inline constexpr double kPurityFitLow = 0.10, kPurityFitHigh = 0.50;
// The line needs at least this many rows between them.
inline constexpr int32_t kPurityFitRows = 5;

enum class PurityStatus {
    Found,            // every figure of the outcome holds
    NoMelting,        // the rows give no area: one row, an area of 0 or one not finite
    BadMolarMass,     // the molar mass is 0, below 0 or not finite
    NoEnthalpy,       // the area cannot be turned into J/g (no calibration for its unit)
    FewRows,          // fewer than kPurityFitRows rows between 10 % and 50 % melted
    LargeCorrection,  // c is more than 20 % of the measured area
    OutOfScope,       // the purity is below 98.5 mol %
};

// What the method takes beside the rows.
struct PurityInput {
    double molarMass = 0;  // g/mol of the main component
    // The thermal lag R0: K per signal unit (K/mW for a signal in mW); 0 for no correction.
    // The calibration in force holds one (Calibration::lagR0), or the user gives it.
    double r0 = 0;
    // J/g per unit of the area per mass (per °C·s/mg, µV·s/mg, mW·s/mg): joulesPerArea().
    double joulesPerArea = Result::kUnknown;
};

// One row of the van 't Hoff plot.
struct VantHoffPoint {
    double inverseFraction = 0;  // (A_total + c) / (A + c)
    double temperature = 0;      // sample temperature less R0·Φ, °C
    bool fitted = false;         // the row lies between 10 % and 50 % melted
    bool operator==(const VantHoffPoint&) const = default;
};

struct PurityOutcome {
    PurityStatus status = PurityStatus::NoMelting;
    int32_t first = 0, last = 0;  // the area's rows, ordered
    int32_t peakRow = 0;          // the row of largest |signal|, where the captions hang
    double area = 0;              // the measured area per mass, with its sign
    double correction = 0;        // c, in the units of |area|
    double correctionPercent = 0; // c in % of |area|
    double t0 = 0;                // melting point of the pure substance, °C
    double slope = 0;             // of T against 1/F, K
    double enthalpy = 0;          // ΔHf of A_total + c, J/mol
    double impurity = 0;          // x2, mole fraction
    double purity = 0;            // (1 − x2) in mol %
    // Every row from the first with a partial area above 0 to the last, in row order.
    std::vector<VantHoffPoint> points;
};

// The method on rows i1..i2 (either order) of the run, after the baseline difference: A1
// is the signal per mass, so the heat flow Φ is |A1|·MASS1 in the signal's unit. F is the
// partial area by the area's own rule (runningArea) over the whole; the rows used for the
// line are those whose measured F lies between 10 % and 50 %. The figures are kept where
// the status is LargeCorrection or OutOfScope, to show why.
PurityOutcome vantHoffPurity(const RunColumns& run, int32_t i1, int32_t i2, const PurityInput& input);

// The method on rows i1..i2 (the area's marks) as the evaluation stores it: a group of
// three captions "purity=", "T0=", "c=" hung at the peak row, and no tick. Anything but
// Stored appends nothing, and `purity.status` says why (Found when the tables were full).
EvalOutcome purityResult(const RunColumns& run, AnnotationTables& tables, int32_t i1, int32_t i2,
                         const PurityInput& input, PurityOutcome& purity, int groupsAfter = 0);

// J/g per unit of area per mass for a run whose signal is in `unit`, its peak at the
// measured sample temperature `peakTemperature`: the calibration's sensitivity there when
// one is given for that unit, 1 for an uncalibrated signal in mW (mW·s/mg = J/g), else NaN.
double joulesPerArea(const Calibration* calibration, const CalibrationFits* fits, DtUnit unit,
                     double peakTemperature);

// R0 from the leading edge of a pure standard's melting on rows i1..i2 (an onset's fitted
// stretch, after the difference): the slope of the sample temperature against the heat
// flow |A1|·MASS1, K per signal unit, as the sample holds its melting point while the
// thermocouple runs ahead of it. NaN where the rows give no line.
double leadingEdgeR0(const RunColumns& run, int32_t i1, int32_t i2);

// The rows of the last area (or split part) in the tables: its two marks, ordered; false
// when the tables hold none.
bool lastAreaRows(const AnnotationTables& tables, int32_t& first, int32_t& last);
