// Isoconversional kinetics: E(α) by Friedman, KAS, OFW (Doyle, ASTM E1641) and Vyazovkin.
#include "core/analysis/isoconversional.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/analysis/kinetics.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

std::optional<ConversionCurve> conversionOfArea(std::span<const double> time, std::span<const double> tempC,
                                                std::span<const double> y, std::size_t first, std::size_t last,
                                                double rate)
{
    if (first > last) std::swap(first, last);
    if (first == last || last >= time.size() || last >= tempC.size() || last >= y.size()) return std::nullopt;
    ConversionCurve c;
    c.rate = rate;
    const std::size_t n = last - first + 1;
    c.alpha.resize(n);
    // The running area as the peak area sums it: area[k + 1] = area[k] + (t[k + 1] − t[k])·y[k].
    double summ = 0;
    c.alpha[0] = 0;
    for (std::size_t i = first; i < last; ++i) {
        summ = summ + (time[i + 1] - time[i]) * y[i];
        c.alpha[i - first + 1] = summ;
    }
    const double whole = summ;
    if (whole == 0 || !std::isfinite(whole)) return std::nullopt;
    c.time.reserve(n);
    c.temp.reserve(n);
    c.speed.reserve(n);
    for (std::size_t i = first; i <= last; ++i) {
        const std::size_t k = i - first;
        // + 0.0 turns the −0 of a negative peak's first row into 0.
        c.alpha[k] = c.alpha[k] / whole + 0.0;
        c.time.push_back(time[i]);
        c.temp.push_back(tempC[i] + kKelvinOffset);
        c.speed.push_back(y[i] / whole);
    }
    return c;
}

namespace {

// Per method, in the order of IsoMethod: its key, its name and what it fits.
struct MethodTexts {
    // Arrays, not pointers: the table then needs no relocation and stays read-only data.
    char key[16], name[24], line[96];
};
constexpr MethodTexts kMethodTexts[] = {
    {"friedman", "Friedman", "ln(d\xce\xb1/dt) against 1/T\xce\xb1"},
    {"kas", "KAS", "ln(\xce\xb2/T\xce\xb1\xc2\xb2) against 1/T\xce\xb1"},
    {"ofw_doyle", "OFW (Doyle)", "ln \xce\xb2 against 1/T\xce\xb1, E = \xe2\x88\x92R\xc2\xb7slope/1.052"},
    {"ofw_e1641", "OFW (ASTM E1641)", "ln \xce\xb2 against 1/T\xce\xb1, iterated on log10 p(E/RT)"},
    {"vyazovkin", "Vyazovkin", "\xce\xa3\xce\xa3 J(E, Ti)/J(E, Tj) least over each \xce\x94\xce\xb1 = 0.02"},
};

const MethodTexts& textsOf(IsoMethod m) { return kMethodTexts[static_cast<std::size_t>(m)]; }

}  // namespace

const char* isoMethodKey(IsoMethod m) { return textsOf(m).key; }
const char* isoMethodName(IsoMethod m) { return textsOf(m).name; }
const char* isoMethodLine(IsoMethod m) { return textsOf(m).line; }

std::optional<std::vector<double>> alphaGrid(double from, double to, double step, std::string& why)
{
    const auto inside = [](double a) { return a > 0 && a < 1; };
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
        why = "FROM, TO and STEP must be numbers";
        return std::nullopt;
    }
    if (!inside(from) || !inside(to)) {
        why = "\xce\xb1 must lie between 0 and 1 (0 and 1 themselves excluded)";
        return std::nullopt;
    }
    if (!(to > from)) {
        why = "TO must lie above FROM: a grid needs two points or more";
        return std::nullopt;
    }
    if (!(step > 0)) {
        why = "STEP must be above 0";
        return std::nullopt;
    }
    std::vector<double> grid;
    for (int k = 0;; ++k) {
        const double a = from + k * step;
        if (a > to + 1e-6 * step) break;
        grid.push_back(std::min(a, to));
        if (grid.size() > 100000) break;
    }
    if (grid.size() < 2) {
        why = "the grid from FROM to TO by STEP holds one point: a grid needs two points or more";
        return std::nullopt;
    }
    if (grid.size() > 100000) {
        why = "the grid holds more than 100,000 points: take a larger STEP";
        return std::nullopt;
    }
    return grid;
}

std::vector<double> defaultAlphaGrid()
{
    std::string why;
    return *alphaGrid(0.05, 0.95, 0.05, why);
}

namespace {

// Where a run reaches α = a: between rows k − 1 and k at the fraction f, with time,
// temperature and dα/dt interpolated linearly there. The first crossing counts: a row
// where α falls back (noise on the baseline) does not reach a again.
struct Crossing {
    bool found = false;
    std::size_t k = 0;
    double t = 0, temp = 0, speed = 0;
};

// The running maximum of α, for a binary search of the first crossing.
std::vector<double> runningMaximum(const ConversionCurve& c)
{
    std::vector<double> m(c.alpha.size());
    double top = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < c.alpha.size(); ++i) m[i] = top = std::max(top, c.alpha[i]);
    return m;
}

Crossing crossing(const ConversionCurve& c, const std::vector<double>& reach, double a)
{
    Crossing x;
    const auto it = std::lower_bound(reach.begin(), reach.end(), a);
    if (it == reach.end()) return x;
    x.found = true;
    x.k = static_cast<std::size_t>(it - reach.begin());
    if (x.k == 0) {
        x.t = c.time[0], x.temp = c.temp[0], x.speed = c.speed[0];
        return x;
    }
    const std::size_t j = x.k - 1;
    const double d = c.alpha[x.k] - c.alpha[j];
    const double f = d > 0 ? (a - c.alpha[j]) / d : 1;
    x.t = c.time[j] + f * (c.time[x.k] - c.time[j]);
    x.temp = c.temp[j] + f * (c.temp[x.k] - c.temp[j]);
    x.speed = c.speed[j] + f * (c.speed[x.k] - c.speed[j]);
    return x;
}

// J = ∫ exp(−E/(R·T)) dt from crossing p0 to crossing p1 over the rows between, by
// trapezoids; scaled by exp(E/(R·tRef)) so that neither end of the range of E under- or
// overflows (the factor is common to every run and cancels in Φ).
double integralJ(const ConversionCurve& c, const Crossing& p0, const Crossing& p1, double eOverR, double invRef)
{
    const auto g = [&](double temp) { return std::exp(-eOverR * (1 / temp - invRef)); };
    double sum = 0;
    double tPrev = p0.t, gPrev = g(p0.temp);
    for (std::size_t i = p0.k; i < p1.k; ++i) {
        const double gi = g(c.temp[i]);
        sum += 0.5 * (gPrev + gi) * (c.time[i] - tPrev);
        tPrev = c.time[i];
        gPrev = gi;
    }
    const double gEnd = g(p1.temp);
    sum += 0.5 * (gPrev + gEnd) * (p1.t - tPrev);
    return sum;
}

struct Step {
    std::vector<const ConversionCurve*> curves;
    std::vector<Crossing> from, to;
    double invRef = 0;  // 1 / the mean temperature at the step's end
};

// Φ(E) = Σ_i Σ_j≠i J_i/J_j = (Σ_i J_i)(Σ_j 1/J_j) − n.
double phi(const Step& s, double eJ)
{
    const double eOverR = eJ / kGasConstant;
    double sumJ = 0, sumInverse = 0;
    for (std::size_t i = 0; i < s.curves.size(); ++i) {
        const double j = integralJ(*s.curves[i], s.from[i], s.to[i], eOverR, s.invRef);
        sumJ += j;
        sumInverse += 1 / j;
    }
    return sumJ * sumInverse - static_cast<double>(s.curves.size());
}

// The minimum of a unimodal f on [lo, hi] by golden sections, to a relative width of 1e-12.
template <class F>
double goldenMinimum(F f, double lo, double hi)
{
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = lo, b = hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < 200 && (b - a) > 1e-12 * std::fabs(b + a); ++i) {
        if (fc <= fd) {
            b = d, d = c, fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c, c = d, fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}

// Where f, rising from x0 (f(x0) < level) towards x1, reaches `level`: bisection.
template <class F>
double levelCrossing(F f, double x0, double x1, double level)
{
    if (!(f(x1) >= level)) return x1;
    for (int i = 0; i < 200 && std::fabs(x1 - x0) > 1e-12 * std::fabs(x0 + x1); ++i) {
        const double m = (x0 + x1) / 2;
        (f(m) < level ? x0 : x1) = m;
    }
    return (x0 + x1) / 2;
}

// Vyazovkin's E between a0 and a1 on the runs that reach a1, with the confidence interval:
// (Φ(E) − n(n − 1)) / (Φ_min − n(n − 1)) follows the F distribution with n − 1 and n − 1
// degrees of freedom.
void vyazovkinPoint(const Step& s, IsoPoint& p)
{
    const auto f = [&](double eJ) { return phi(s, eJ); };
    constexpr double lo = 1e3, hi = 2e6;  // J/mol
    const double eJ = goldenMinimum(f, lo, hi);
    const double n = static_cast<double>(s.curves.size());
    const double least = f(eJ);
    if (!std::isfinite(least) || eJ <= lo * 1.0001 || eJ >= hi * 0.9999) return;
    const double floor = n * (n - 1);
    const double level = floor + fQuantile(kVyazovkinConfidence, n - 1, n - 1) * std::max(0.0, least - floor);
    p.E = eJ / 1000;
    p.lowE = levelCrossing(f, eJ, lo, level) / 1000;
    p.highE = levelCrossing(f, eJ, hi, level) / 1000;
    p.seE = (p.highE - p.lowE) / 2;
    p.r2 = kNaN;
    p.ok = true;
}

// The line's E for a regression method; x = 1/T_α.
void linePoint(IsoMethod m, const std::vector<double>& x, const std::vector<double>& y, IsoPoint& p)
{
    const LineFit l = fitLine(x, y);
    if (!l.ok) return;
    p.r2 = l.r2;
    double factor = 1;  // E = −R·slope / factor
    if (m == IsoMethod::OfwDoyle) factor = kDoyleSlope;
    if (m == IsoMethod::OfwE1641) {
        if (!(l.slope < 0)) return;
        // The line of ln β is log10 β's times ln 10; the iteration starts from Doyle's E.
        const double slope10 = l.slope / std::log(10.0);
        double b = 0;
        const double eJ = iterateTemperatureIntegral(slope10, p.meanT, -kGasConstant * l.slope / kDoyleSlope,
                                                     p.iterations, b);
        p.E = eJ / 1000;
        p.seE = kGasConstant * l.seSlope / std::log(10.0) / b / 1000;
        p.ok = std::isfinite(p.E);
        return;
    }
    p.E = -kGasConstant * l.slope / factor / 1000;
    p.seE = kGasConstant * l.seSlope / factor / 1000;
    p.ok = std::isfinite(p.E);
}

}  // namespace

double vyazovkinPhi(std::span<const ConversionCurve> curves, double a0, double a1, double eJ)
{
    Step s;
    double inverseSum = 0;
    for (const ConversionCurve& c : curves) {
        const std::vector<double> reach = runningMaximum(c);
        const Crossing from = crossing(c, reach, a0), to = crossing(c, reach, a1);
        if (!from.found || !to.found) return kNaN;
        s.curves.push_back(&c);
        s.from.push_back(from);
        s.to.push_back(to);
        inverseSum += 1 / to.temp;
    }
    if (s.curves.empty()) return kNaN;
    s.invRef = inverseSum / static_cast<double>(s.curves.size());
    return phi(s, eJ);
}

std::vector<IsoResult> isoconversional(std::span<const ConversionCurve> curves, std::span<const IsoMethod> methods,
                                       std::span<const double> alphas)
{
    std::vector<std::vector<double>> reach;
    reach.reserve(curves.size());
    for (const ConversionCurve& c : curves) reach.push_back(runningMaximum(c));

    std::vector<IsoResult> results;
    for (const IsoMethod m : methods) {
        IsoResult r;
        r.method = m;
        for (const double a : alphas) {
            IsoPoint p;
            p.alpha = a;
            Step s;
            std::vector<KineticsPoint> rates;
            std::vector<double> x, y;
            double inverseSum = 0;
            for (std::size_t i = 0; i < curves.size(); ++i) {
                const ConversionCurve& c = curves[i];
                const Crossing at = crossing(c, reach[i], a);
                if (!at.found || !(at.temp > 0) || !(c.rate > 0)) continue;
                rates.push_back({c.rate, at.temp});
                inverseSum += 1 / at.temp;
                x.push_back(1 / at.temp);
                if (m == IsoMethod::Friedman) y.push_back(std::log(at.speed * 60));
                else if (m == IsoMethod::Kas) y.push_back(std::log(c.rate / (at.temp * at.temp)));
                else y.push_back(std::log(c.rate));
                if (m == IsoMethod::Vyazovkin) {
                    s.curves.push_back(&c);
                    s.from.push_back(crossing(c, reach[i], std::max(0.0, a - kVyazovkinStep)));
                    s.to.push_back(at);
                }
            }
            p.runs = static_cast<int>(rates.size());
            if (p.runs > 0) p.meanT = static_cast<double>(p.runs) / inverseSum;
            if (distinctRates(rates) >= kMinimumRates) {
                if (m == IsoMethod::Vyazovkin) {
                    s.invRef = 1 / p.meanT;
                    vyazovkinPoint(s, p);
                } else {
                    linePoint(m, x, y, p);
                }
            }
            r.points.push_back(p);
        }
        double lo = 0, hi = 0, sum = 0;
        int count = 0;
        for (const IsoPoint& p : r.points) {
            if (!p.ok) continue;
            lo = count ? std::min(lo, p.E) : p.E;
            hi = count ? std::max(hi, p.E) : p.E;
            sum += p.E;
            ++count;
        }
        r.spread = count >= 2 && sum != 0 ? (hi - lo) / std::fabs(sum / count) : kNaN;
        r.multiStep = r.spread > kMultiStepSpread;
        results.push_back(std::move(r));
    }
    return results;
}

namespace {

// The regularised incomplete beta function I_x(a, b), by its continued fraction.
double betaFraction(double a, double b, double x)
{
    constexpr double tiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= 300; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-15) break;
    }
    return h;
}

double incompleteBeta(double a, double b, double x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

}  // namespace

double fQuantile(double p, double d1, double d2)
{
    // The distribution function F(x) = I_{d1·x/(d1·x + d2)}(d1/2, d2/2), inverted by
    // bisection on the beta variable u = d1·x/(d1·x + d2) in 0..1.
    double lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const double u = (lo + hi) / 2;
        (incompleteBeta(d1 / 2, d2 / 2, u) < p ? lo : hi) = u;
    }
    const double u = (lo + hi) / 2;
    return d2 * u / (d1 * (1 - u));
}
