// Calibration against reference materials: the built-in standards, the temperature
// correction T = f(T measured) and the sensitivity K(T), each a least-squares polynomial
// through the standards' points with its residuals. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A reference material: its transition temperature on ITS-90 and its enthalpy of fusion.
struct Standard {
    std::string_view name;
    double temperature;  // °C
    double enthalpy;     // J/g
};

// Indium, tin and zinc.
const std::vector<Standard>& referenceStandards();
// The standard of that name, case ignored ("indium", "In").
std::optional<Standard> findStandard(std::string_view name);

// A polynomial y = c[0] + c[1]·x + c[2]·x² of degree 0, 1 or 2, fitted by least squares.
struct PolynomialFit {
    std::vector<double> coefficients;  // lowest power first
    std::vector<double> residuals;     // y − fit at each point, in the points' order
    double at(double x) const;
};

// The polynomial of `degree` through the points (x[i], y[i]) by least squares, or nothing
// when the points cannot fix it: fewer points than coefficients, or fewer distinct x
// than coefficients. Two points give a line exactly, one point a constant.
std::optional<PolynomialFit> fitPolynomial(const std::vector<double>& x,
                                           const std::vector<double>& y, int degree);

// A heat calibration turns an area per mass into an enthalpy: K = ΔH_ref / |A/m| at each
// standard, fitted against the standard's temperature; ΔH = K(T)·A/m keeps the area's
// sign (an endothermic peak on heating has a negative area and a negative ΔH).
double sensitivityAt(const Standard& s, double areaPerMass);
double enthalpy(const PolynomialFit& sensitivity, double temperature, double areaPerMass);
