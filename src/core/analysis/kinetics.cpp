// Heating rates, Kissinger and ASTM E698 fits, and replicate statistics.
#include "core/analysis/kinetics.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Derives activation energies and pre-exponential factors from peak temperatures at several
// heating rates, and condenses replicate results into mean and scatter. kissinger and astmE698
// each hand an ordinate to fitAgainstInverseT, which screens the points, fits them with fitLine
// and copies the line into the result. They then work out E, ln A and their standard errors,
// astmE698 after refining E through iterateTemperatureIntegral. heatingRate and
// replicateStatistics stand apart from that path. The functions share no state.
HeatingRate heatingRate(std::span<const double> t, std::span<const double> refTemp)
{
    HeatingRate h;
    const std::size_t n = std::min(t.size(), refTemp.size());
    if (n < 2) return h;
    h.ramp = steadyRamp(t.first(n), refTemp.first(n));
    h.rate = h.ramp.rate * 60;
    h.span = std::fabs(h.ramp.rate * (t[h.ramp.last] - t[h.ramp.first]));
    double squares = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double e = refTemp[k] - (h.ramp.intercept + h.ramp.rate * t[k]);
        squares += e * e;
    }
    h.rms = std::sqrt(squares / static_cast<double>(n));
    // A ramp spanning 500 K may have an rms of up to 5 K. The test on the span comes first because
    // a flat run with rms 0 would otherwise pass as 0 <= 0.
    h.steady = h.span > 0 && h.rms <= kSteadyFraction * h.span;
    return h;
}

int distinctRates(std::span<const KineticsPoint> points)
{
    std::vector<double> rates;
    for (const KineticsPoint& p : points) rates.push_back(p.rate);
    std::sort(rates.begin(), rates.end());
    int distinct = 0;
    double last = 0;
    for (const double r : rates) {
        // Each rate is compared with the first one of its group, not with its neighbour, so a slow
        // drift cannot chain into one rate: of 10, 10.15 and 10.3 the second joins 10, while the
        // third, 0.3 away against a limit of 0.206, counts as new.
        if (distinct == 0 || std::fabs(r - last) > kSameRateFraction * std::max(std::fabs(r), std::fabs(last))) {
            ++distinct;
            last = r;
        }
    }
    return distinct;
}

LineFit fitLine(std::span<const double> x, std::span<const double> y)
{
    LineFit l;
    l.n = x.size();
    if (l.n < 3) return l;
    const double n = static_cast<double>(l.n);
    for (std::size_t k = 0; k < l.n; ++k) {
        l.xMean += x[k];
        l.yMean += y[k];
    }
    l.xMean /= n;
    l.yMean /= n;
    double sxy = 0, syy = 0;
    for (std::size_t k = 0; k < l.n; ++k) {
        const double dx = x[k] - l.xMean, dy = y[k] - l.yMean;
        l.sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // Written as a negation so that a NaN sum is refused along with 0.
    if (!(l.sxx > 0)) return l;
    l.slope = sxy / l.sxx;
    l.intercept = l.yMean - l.slope * l.xMean;
    double ssr = 0;
    for (std::size_t k = 0; k < l.n; ++k) {
        const double e = y[k] - (l.intercept + l.slope * x[k]);
        ssr += e * e;
    }
    // With all y alike the level line fits exactly, and 0/0 is avoided.
    l.r2 = syy > 0 ? 1 - ssr / syy : 1;
    // Two coefficients are estimated, hence n − 2; the early return for n < 3 keeps this divisor
    // at 1 or more.
    l.s2 = ssr / (n - 2);
    l.seSlope = std::sqrt(l.s2 / l.sxx);
    l.seIntercept = std::sqrt(l.s2 * (1 / n + l.xMean * l.xMean / l.sxx));
    // The intercept is yMean − slope·xMean and yMean is uncorrelated with the slope, which leaves
    // −xMean times the slope's variance.
    l.covariance = -l.xMean * l.s2 / l.sxx;
    l.ok = std::isfinite(l.slope) && std::isfinite(l.intercept);
    return l;
}

namespace {

bool usable(std::span<const KineticsPoint> points)
{
    // Distinct rates are counted, not points: 5, 5, 10, 10 K/min are four points but two rates,
    // too few. The sign and finiteness tests below keep the logarithms and 1/T_p defined.
    if (distinctRates(points) < kMinimumRates) return false;
    return std::all_of(points.begin(), points.end(), [](const KineticsPoint& p) {
        return p.rate > 0 && p.peak > 0 && std::isfinite(p.rate) && std::isfinite(p.peak);
    });
}

// The line of y(point) against 1/T_p with its slope, intercept and r² copied into `f`;
// not ok (and `f` untouched) for unusable points or a line that does not fall.
template <class Y>
LineFit fitAgainstInverseT(std::span<const KineticsPoint> points, Y y, KineticsFit& f)
{
    if (!usable(points)) return {};
    std::vector<double> xs, ys;
    for (const KineticsPoint& p : points) {
        xs.push_back(1 / p.peak);
        ys.push_back(y(p));
    }
    LineFit l = fitLine(xs, ys);
    // A level or rising line would give E <= 0 and leave ln(−slope) undefined in kissinger, so it
    // is dropped before anything reaches the caller's fit.
    if (!(l.slope < 0)) l.ok = false;
    if (!l.ok) return l;
    f.slope = l.slope;
    f.intercept = l.intercept;
    f.r2 = l.r2;
    return l;
}

}  // namespace

KineticsFit kissinger(std::span<const KineticsPoint> points)
{
    KineticsFit f;
    const auto y = [](const KineticsPoint& p) { return std::log(p.rate / (p.peak * p.peak)); };
    const LineFit l = fitAgainstInverseT(points, y, f);
    if (!l.ok) return f;
    // A slope of −20000 K gives about 166 kJ/mol.
    const double eJ = -kGasConstant * l.slope;  // J/mol
    f.E = eJ / 1000;
    f.seE = kGasConstant * l.seSlope / 1000;
    // ln A = intercept + ln(E/R) = intercept + ln(−slope)
    f.lnA = l.intercept + std::log(-l.slope);
    f.A = std::exp(f.lnA);
    const double dSlope = 1 / l.slope;  // d ln A / d slope; d ln A / d intercept = 1
    // First-order error propagation. With x = 1/T_p positive the covariance is negative, and so is
    // dSlope, so the cross term adds to the variance; leaving it out would understate the error.
    f.seLnA = std::sqrt(l.seIntercept * l.seIntercept + dSlope * dSlope * l.seSlope * l.seSlope +
                        2 * dSlope * l.covariance);
    f.ok = true;
    return f;
}

double temperatureIntegralSlope(double x)
{
    // dp/dx = −e^−x / x², so −d ln p/dx = e^−x / (x² p(x)) exactly; with the Senum-Yang
    // form p(x) = e^−x / x · π(x) this is 1 / (x π(x)).
    const double pi = (((x + 18) * x + 86) * x + 96) / ((((x + 20) * x + 120) * x + 240) * x + 120);
    // Dividing by ln 10 turns the natural-log slope into a log10 slope. At x = 40 the result is
    // about 0.4555, close to Doyle's constant 0.4567.
    return 1 / (x * pi * std::log(10.0));
}

double iterateTemperatureIntegral(double slope10, double tMean, double eJ, int& iterations, double& b)
{
    b = temperatureIntegralSlope(eJ / (kGasConstant * tMean));
    for (int i = 1; i <= 100; ++i) {
        const double next = -kGasConstant * slope10 / b;
        iterations = i;
        const bool settled = std::fabs(next - eJ) <= 1e-12 * std::fabs(next);
        eJ = next;
        // Leaving before b is refreshed keeps b the very divisor that produced eJ, which astmE698
        // then uses for the standard error.
        if (settled) break;
        b = temperatureIntegralSlope(eJ / (kGasConstant * tMean));
    }
    return eJ;
}

KineticsFit astmE698(std::span<const KineticsPoint> points)
{
    KineticsFit f;
    const auto y = [](const KineticsPoint& p) { return std::log10(p.rate); };
    const LineFit l = fitAgainstInverseT(points, y, f);
    if (!l.ok) return f;
    const double tMean = 1 / l.xMean;  // K
    // Doyle: log10 p(x) ≈ −2.315 − 0.4567 x, so E ≈ −R/0.4567 · slope = −2.19 R · slope.
    double eJ = -2.19 * kGasConstant * l.slope;
    f.uncorrectedE = eJ / 1000;
    double b = 0;
    eJ = iterateTemperatureIntegral(l.slope, tMean, eJ, f.iterations, b);
    f.E = eJ / 1000;
    // b is held constant here, so only the scatter of the slope enters the error of E.
    f.seE = kGasConstant * l.seSlope / b / 1000;
    const double u = eJ / (kGasConstant * tMean);
    // ln A = ln β̄ + ln E − ln R − 2 ln T̄ + E/(R T̄); β̄ and the slope are independent.
    f.lnA = l.yMean * std::log(10.0) + std::log(eJ / (kGasConstant * tMean * tMean)) + u;
    f.A = std::exp(f.lnA);
    // The error of the mean log10 β, converted to natural logarithms.
    const double seLnRate = std::log(10.0) * std::sqrt(l.s2 / static_cast<double>(l.n));
    // The derivative of ln A by E: 1/E from ln E, and 1/(R·T̄) from the exponent. The factor 1000
    // brings seE back to J/mol. At 150 kJ/mol and 600 K, an error of 1 kJ/mol moves ln A by about
    // 0.21.
    const double dE = (1 / eJ + 1 / (kGasConstant * tMean)) * f.seE * 1000;
    f.seLnA = std::sqrt(seLnRate * seLnRate + dE * dE);
    f.ok = true;
    return f;
}

std::vector<ReplicateStatistics> replicateStatistics(std::span<const ReplicateValue> values)
{
    std::vector<ReplicateStatistics> stats;
    for (const ReplicateValue& v : values) {
        auto s = std::find_if(stats.begin(), stats.end(),
                              [&](const ReplicateStatistics& e) { return e.kind == v.kind; });
        if (s == stats.end()) {
            stats.push_back({v.kind, v.unit, 0, 0, 0, 0});
            // push_back may move the storage, so the iterator has to be taken afresh.
            s = stats.end() - 1;
        }
        ++s->count;
        s->mean += v.value;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (ReplicateStatistics& s : stats) {
        // Until here mean held the plain sum. The squares need the finished mean, hence a second
        // pass over the values.
        s.mean /= s.count;
        double squares = 0;
        for (const ReplicateValue& v : values)
            if (v.kind == s.kind) squares += (v.value - s.mean) * (v.value - s.mean);
        // Values 10, 12 and 14 give a mean of 12, sd 2 and rsd 16.7 %.
        s.sd = s.count > 1 ? std::sqrt(squares / (s.count - 1)) : nan;
        s.rsd = s.count > 1 && s.mean != 0 ? 100 * s.sd / std::fabs(s.mean) : nan;
    }
    return stats;
}
