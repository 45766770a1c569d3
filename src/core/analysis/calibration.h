// Calibration against reference materials: the built-in standards, the temperature
// correction T = f(T measured) and the sensitivity K(T), each a least-squares polynomial
// through the standards' points with its residuals. Qt-free.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/signalunit.h"

// A reference material: its transition temperature on ITS-90 and its enthalpy of fusion.
struct Standard {
    std::string_view name;
    double temperature;  // °C
    double enthalpy;     // J/g
};

// Indium, tin, zinc, bismuth, lead and aluminium, in order of temperature.
std::vector<Standard> referenceStandards();
// The standard of that name, case ignored ("indium", "In", "aluminum").
std::optional<Standard> findStandard(std::string_view name);

// A polynomial y = c[0] + c[1]·x + c[2]·x² of degree 0, 1 or 2, fitted by least squares.
struct PolynomialFit {
    std::vector<double> coefficients;  // lowest power first
    std::vector<double> residuals;     // y − fit at each point, in the points' order
    double at(double x) const;
    // "-0.5944828 + 0.9969924·Tm": the coefficients with seven significant digits and
    // "." whatever the locale, `x` the variable's name, `minus` written before a negative
    // coefficient after the first.
    std::string text(std::string_view x, std::string_view minus = " - ") const;
};

// The polynomial of `degree` through the points (x[i], y[i]) by least squares, or nothing
// when the points cannot fix it: fewer points than coefficients, fewer distinct x than
// coefficients, or sums, coefficients or residuals that are no finite numbers (a value
// of 1e200 overflows them). Two points give a line exactly, one point a constant.
std::optional<PolynomialFit> fitPolynomial(const std::vector<double>& x,
                                           const std::vector<double>& y, int degree);

// A heat calibration turns an area per mass into an enthalpy: K = ΔH_ref / |A/m| at each
// standard, fitted against the standard's temperature; ΔH = K(T)·A/m keeps the area's
// sign (an endothermic peak on heating has a negative area and a negative ΔH).
double sensitivityAt(const Standard& s, double areaPerMass);
double enthalpy(const PolynomialFit& sensitivity, double temperature, double areaPerMass);

// ---- A calibration: its points and the two fits made from them ----------------------

// How the temperature correction T = f(T measured) is fitted. Automatic: an offset for one
// point, a line for two or more.
enum class TemperatureFitKind { Automatic, Offset, Line, Quadratic };
// How the sensitivity K(T) is fitted. Automatic: a constant for one point, a line for two
// or more.
enum class SensitivityFitKind { Automatic, Constant, Line, Quadratic };

const char* fitName(TemperatureFitKind k);  // "automatic", "offset", "line", "quadratic"
const char* fitName(SensitivityFitKind k);  // "automatic", "constant", "line", "quadratic"
std::optional<TemperatureFitKind> temperatureFitKind(std::string_view name);
std::optional<SensitivityFitKind> sensitivityFitKind(std::string_view name);

// One standard measured: what its saved evaluation gave.
struct CalibrationPoint {
    std::string standard;             // the standard's name ("indium")
    double referenceTemperature = 0;  // ITS-90, °C
    double referenceEnthalpy = 0;     // J/g
    double onset = 0;                 // extrapolated onset as measured, °C
    double areaPerMass = 0;           // signal unit · s/mg, with its sign
    double peakTemperature = 0;       // sample temperature at the peak as measured, °C
    double heatingRate = 0;           // K/min, the slope of the steady ramp
    std::string source;               // the saved evaluation it came from

    // K = ΔH_ref / |A/m| of this standard (infinite for an area of 0).
    double sensitivity() const { return referenceEnthalpy / std::fabs(areaPerMass); }
    bool operator==(const CalibrationPoint&) const = default;
};

struct Calibration {
    std::string name;
    std::string date;        // "2026-12-17"
    std::string instrument;  // free text naming the instrument
    DtUnit signalUnit = DtUnit::Celsius;  // of the runs it was made from, and applies to
    TemperatureFitKind temperatureFit = TemperatureFitKind::Automatic;
    SensitivityFitKind sensitivityFit = SensitivityFitKind::Automatic;
    std::vector<CalibrationPoint> points;
    // The cell's thermal lag R0, K per signal unit: the slope of the sample temperature
    // against the heat flow on the leading edge of `lagStandard`'s melting
    // (leadingEdgeR0, core/analysis/purity.h), which a purity corrects its temperatures
    // by. None where it was not measured; a file without it reads so.
    std::string lagStandard = "indium";
    std::optional<double> lagR0;

    // The mean of the points' heating rates, K/min.
    double heatingRate() const;
    bool operator==(const Calibration&) const = default;
};

// The two fits of a calibration.
struct CalibrationFits {
    // T = f(T measured). For an offset, `temperature` holds the one constant c of
    // T = T measured + c, and its residuals are those of T − T measured.
    PolynomialFit temperature;
    bool temperatureIsOffset = false;
    // K(T) in mW per signal unit against the ITS-90 temperature.
    PolynomialFit sensitivity;
    double spanLow = 0, spanHigh = 0;  // lowest and highest reference temperature, °C

    // The calibrated (ITS-90) temperature of a measured one.
    double correct(double measured) const;
    // The enthalpy per mass, J/g, of an area per mass whose peak lies at `measuredPeak`:
    // K is taken at the peak's calibrated temperature, and the area keeps its sign.
    double enthalpyOf(double areaPerMass, double measuredPeak) const;
};

// Measured onsets and reference temperatures a calibration takes, °C.
inline constexpr double kLowestOnset = -200;
inline constexpr double kHighestOnset = 2000;

// The fits, or why they cannot be made (`error`, one sentence, naming the point where one
// is at fault): no points, too few points, distinct onsets or distinct reference
// temperatures for the kind asked, an area of zero, a number that is missing (peak
// temperature, heating rate) or not finite, an onset or reference temperature outside
// kLowestOnset…kHighestOnset, sums that overflow, a sensitivity of zero or below anywhere
// in the calibrated span.
struct CalibrationFitResult {
    std::optional<CalibrationFits> fits;
    std::string error;
};
CalibrationFitResult fitCalibration(const Calibration& calibration);

// The warnings for a calibrated value: a run whose heating rate (K/min; NaN when unknown)
// differs from the calibration's by more than 20 %, and a calibrated temperature outside
// the calibrated span by more than 10 % of that span.
std::vector<std::string> calibrationWarnings(const Calibration& calibration,
                                             const CalibrationFits& fits, double runRate,
                                             double temperature);
