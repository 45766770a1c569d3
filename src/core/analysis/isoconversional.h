// Isoconversional kinetics: the activation energy E as a function of the conversion α,
// from the α(t, T) of several runs at different heating rates (Friedman, Kissinger–
// Akahira–Sunose, Ozawa–Flynn–Wall with Doyle's approximation and with the iterative
// correction of ASTM E1641, and Vyazovkin's advanced method). Qt-free; every sum is
// taken in the order written here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One run's conversion, row by row: the rows of its area from the lower mark (α = 0) to
// the upper one (α = 1).
struct ConversionCurve {
    double rate = 0;            // β, K/min
    std::vector<double> time;   // s
    std::vector<double> temp;   // sample temperature, K
    std::vector<double> alpha;  // the fraction of the area reached, 0 .. 1
    std::vector<double> speed;  // dα/dt, 1/s: the signal over the whole area
};

// The conversion of the area of the signal `y` (its baseline already subtracted) over rows
// first..last (indices into the columns, either order): α by the left rectangle rule the
// peak area uses, in its order, so α is the α(T) of the partial areas to the last bit;
// dα/dt on row i is y[i] / the whole area. Temperatures are taken in °C and kept in K.
// nullopt where the rows are one, or the whole area is 0 or no number.
std::optional<ConversionCurve> conversionOfArea(std::span<const double> time, std::span<const double> tempC,
                                                std::span<const double> y, std::size_t first, std::size_t last,
                                                double rate);

enum class IsoMethod {
    Friedman,   // ln(dα/dt) against 1/T_α (on a steady ramp the same as ln(β·dα/dT))
    Kas,        // ln(β/T_α²) against 1/T_α
    OfwDoyle,   // ln β against 1/T_α, E = −R·slope / 1.052 (Doyle)
    OfwE1641,   // the same line, E corrected by ASTM E1641's iteration on log10 p(E/RT)
    Vyazovkin,  // Vyazovkin's advanced method over each step of Δα
};
inline constexpr IsoMethod kIsoMethods[] = {IsoMethod::Friedman, IsoMethod::Kas, IsoMethod::OfwDoyle,
                                            IsoMethod::OfwE1641, IsoMethod::Vyazovkin};
// "friedman", "kas", "ofw_doyle", "ofw_e1641", "vyazovkin": the method's key in JSON and CSV.
const char* isoMethodKey(IsoMethod m);
// "Friedman", "KAS", "OFW (Doyle)", "OFW (ASTM E1641)", "Vyazovkin": for people.
const char* isoMethodName(IsoMethod m);
// What is fitted, "ln(dα/dt) against 1/Tα", or for Vyazovkin what is minimised.
const char* isoMethodLine(IsoMethod m);

// Doyle's approximation in its ln form: ln p(x) ≈ −5.331 − 1.052·x.
inline constexpr double kDoyleSlope = 1.052;
// The step of α over which Vyazovkin's method integrates: E at α takes the rows from
// α − 0.02 to α. A wider step averages E over more of α, and on a rising E(α) it comes
// out lower: on two parallel reactions whose E rises from 86 to 112 kJ/mol, 0.9 % lower at
// α = 0.1 for a step of 0.05 and 2.8 % for 0.1.
inline constexpr double kVyazovkinStep = 0.02;
// The confidence level of Vyazovkin's interval.
inline constexpr double kVyazovkinConfidence = 0.95;
// E varying across the grid by more than this fraction of its mean ((max − min) / mean)
// means more than one step.
inline constexpr double kMultiStepSpread = 0.20;

// The grid of α from `from` to `to` by `step`: from, from + step, ... up to `to` (a last
// point within a millionth of a step of `to` counts as `to`). Refused, with the reason in
// `why`, where α leaves 0 < α < 1, `to` is not above `from`, the step is not positive or
// the grid holds fewer than two points.
std::optional<std::vector<double>> alphaGrid(double from, double to, double step, std::string& why);
// The default grid: 0.05 to 0.95 by 0.05, 19 points.
std::vector<double> defaultAlphaGrid();

// One α of one method.
struct IsoPoint {
    double alpha = 0;
    bool ok = false;    // false: fewer than 3 distinct rates reach this α, or no E found
    int runs = 0;       // runs that reach this α
    double E = 0;       // kJ/mol
    double seE = 0;     // kJ/mol: the standard error of the line's E; for Vyazovkin half the
                        // width of the 95 % confidence interval
    double lowE = 0, highE = 0;  // Vyazovkin: the 95 % confidence interval, kJ/mol
    double r2 = 0;      // of the line; NaN for Vyazovkin
    double meanT = 0;   // 1 / mean(1/T_α), K
    int iterations = 0; // ASTM E1641: the steps of its iteration
};

struct IsoResult {
    IsoMethod method = IsoMethod::Friedman;
    std::vector<IsoPoint> points;  // one per α of the grid
    double spread = 0;   // (max − min) / mean of E over the points that are ok; NaN for fewer
                         // than two
    bool multiStep = false;  // spread > kMultiStepSpread
};

// Each method over the grid `alphas` (ascending, within 0..1) on the curves.
std::vector<IsoResult> isoconversional(std::span<const ConversionCurve> curves, std::span<const IsoMethod> methods,
                                       std::span<const double> alphas);

// Vyazovkin's Φ(E) = Σ_i Σ_j≠i J_i(E) / J_j(E) for one step of α (from a0 to a1), with
// J_i = ∫ exp(−E/(R·T_i(t))) dt over run i's own rows (trapezoids, the ends interpolated).
// E in J/mol. For a check of the minimum; NaN where a run does not reach a1.
double vyazovkinPhi(std::span<const ConversionCurve> curves, double a0, double a1, double eJ);

// The `p` quantile of the F distribution with d1 and d2 degrees of freedom.
double fQuantile(double p, double d1, double d2);
