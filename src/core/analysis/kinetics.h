// Results across several runs: the heating rate of a run, activation energy and
// pre-exponential factor from peak temperatures at several heating rates (Kissinger, and
// the log-rate method of ASTM E698 with its iteration), and statistics over replicates.
// Qt-free; every sum is taken in the order written here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/ramp.h"
#include "core/model/physical.h"

// A run's heating rate: the least-squares slope of the reference temperature over its
// steady ramp, and whether the whole run follows that line. A heat-cool cycle has a steady
// heating half, but its cooling half strays far from the line: it is not one ramp.
struct HeatingRate {
    SteadyRamp ramp;    // the steady stretch and its line (rate in °C/s)
    double rate = 0;    // β, K/min
    double rms = 0;     // RMS residual of every row's reference temperature about the line, K
    double span = 0;    // the ramp's temperature span, |rate| x its duration, K
    bool steady = false;  // rms <= kSteadyFraction x span, and span > 0
};
// How far (as a fraction of the ramp's span) a run's temperatures may stray from its line.
inline constexpr double kSteadyFraction = 0.01;

// The heating rate of reference temperatures `refTemp` (°C) taken at times `t` (s).
HeatingRate heatingRate(std::span<const double> t, std::span<const double> refTemp);

// One run's point: heating rate β (K/min) and peak temperature T_p (K).
struct KineticsPoint {
    double rate = 0;
    double peak = 0;
};

// Rates closer than this fraction of the larger one count as one rate (replicates).
inline constexpr double kSameRateFraction = 0.02;
// A fit needs at least this many distinct rates.
inline constexpr int kMinimumRates = 3;
int distinctRates(std::span<const KineticsPoint> points);

// A straight line fitted through the points, with the activation energy E and the
// pre-exponential factor A it gives.
struct KineticsFit {
    bool ok = false;        // false: fewer than kMinimumRates distinct rates, or no line
    double slope = 0;       // of y against x = 1/T_p (K)
    double intercept = 0;
    double r2 = 0;          // coefficient of determination
    double E = 0;           // kJ/mol
    double seE = 0;         // its standard error, kJ/mol
    double A = 0;           // 1/min
    double lnA = 0;
    double seLnA = 0;       // standard error of ln A
    // ASTM E698 only: E from Doyle's constant before the iteration, and the steps taken.
    double uncorrectedE = 0;  // kJ/mol
    int iterations = 0;
};

// Kissinger: y = ln(β/T_p²) = ln(A·R/E) − E/(R·T_p), fitted by least squares against
// x = 1/T_p. E = −R·slope, A = E/R·e^intercept. The error of ln A takes the covariance of
// slope and intercept into account.
KineticsFit kissinger(std::span<const KineticsPoint> points);

// ASTM E698: y = log10 β against x = 1/T_p. First E ≈ −2.19·R·slope (Doyle's linear
// approximation of log10 p(E/RT), slope −0.4567); then E = −R·slope / b(E/(R·T̄)), where
// b(x) = −d log10 p(x)/dx is the slope of the log of the temperature integral at the mean
// peak temperature T̄ = 1/mean(1/T_p), repeated until E no longer changes. p(x) is taken in
// the Senum-Yang form (relative error below 1e-5 for x > 10). A = β̄·E/(R·T̄²)·e^(E/(R·T̄)),
// with log10 β̄ = mean(log10 β), the fitted line's rate at T̄.
KineticsFit astmE698(std::span<const KineticsPoint> points);

// −d log10 p(x)/dx of the temperature integral p(x), x = E/(R·T).
double temperatureIntegralSlope(double x);
// E (J/mol) from the slope of log10 β against 1/T (`slope10`) at the mean temperature
// `tMean` (K): E = −R·slope10 / b(E/(R·tMean)), iterated from `eJ` until E no longer
// changes (100 steps at most). The steps taken and the last b are returned beside it.
double iterateTemperatureIntegral(double slope10, double tMean, double eJ, int& iterations, double& b);

// Least squares of y on x, with sums about the means; not ok for fewer than 3 points or
// x all alike.
struct LineFit {
    bool ok = false;
    std::size_t n = 0;
    double xMean = 0, yMean = 0, sxx = 0;
    double slope = 0, intercept = 0, r2 = 0;
    double s2 = 0;  // residual variance, n − 2 degrees of freedom
    double seSlope = 0, seIntercept = 0;
    double covariance = 0;  // of slope and intercept
};
LineFit fitLine(std::span<const double> x, std::span<const double> y);

// Statistics of one kind of result over replicate runs.
struct ReplicateValue {
    std::string kind;  // "area", "peak temperature", ...
    std::string unit;  // "°Cs/mg", "°C", ...
    double value = 0;
};
struct ReplicateStatistics {
    std::string kind;
    std::string unit;  // of the first value of the kind
    int count = 0;
    double mean = 0;
    double sd = 0;   // sample standard deviation (n − 1); NaN for a single value
    double rsd = 0;  // relative standard deviation, % of |mean|; NaN where sd is or mean is 0
};
// One entry per kind, in the order the kinds first appear.
std::vector<ReplicateStatistics> replicateStatistics(std::span<const ReplicateValue> values);
