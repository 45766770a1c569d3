// Calibration against reference materials.
#include "core/analysis/calibration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "core/model/numbers.h"

// Built anew and returned by value on each call. The names are lower case because findStandard
// lowers its input before comparing. The last three enthalpies are divided out already:
// aluminium's 10.71 kJ/mol over 26.98 g/mol gives 396.9 J/g.
std::vector<Standard> referenceStandards()
{
    // Temperatures: indium, tin, zinc and aluminium at their ITS-90 freezing points;
    // bismuth and lead at their melting points as recommended for the calibration of
    // thermal analysers (ICTAC/GEFTA). Enthalpies of fusion: indium, tin and zinc as the
    // reference metals for heat calibration are certified (28.62, 60.2, 107.5 J/g); bismuth,
    // lead and aluminium from the molar enthalpies of fusion in the CRC Handbook of
    // Chemistry and Physics (11.145, 4.774 and 10.71 kJ/mol) over their molar masses.
    return {
        {"indium", 156.5985, 28.62},
        {"tin", 231.928, 60.2},
        {"bismuth", 271.402, 53.33},
        {"lead", 327.462, 23.04},
        {"zinc", 419.527, 107.5},
        {"aluminium", 660.323, 396.9},
    };
}

// Takes a full name or a symbol in either case, but matches it whole: "Sn" becomes "sn", then
// "tin", and a name with a blank around it finds nothing.
std::optional<Standard> findStandard(std::string_view name)
{
    const std::array<std::pair<std::string_view, std::string_view>, 7> symbols = {{
        {"in", "indium"}, {"sn", "tin"}, {"bi", "bismuth"}, {"pb", "lead"},
        {"zn", "zinc"},   {"al", "aluminium"}, {"aluminum", "aluminium"},
    }};
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 are where char is signed.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Going on after a match does no harm, since no full name is itself a key of the table.
    for (const auto& [symbol, full] : symbols)
        if (lower == symbol) lower = full;
    for (const Standard& s : referenceStandards())
        if (s.name == lower) return s;
    return std::nullopt;
}

// Writes the constant first with its own sign, then each higher term behind a separator. `minus`
// must bring its own blanks, as " + " does: with " - ", the coefficients 1.5 and -0.02 read "1.5 -
// 0.02·x".
std::string PolynomialFit::text(std::string_view x, std::string_view minus) const
{
    std::string s;
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        const double c = coefficients[k];
        if (k == 0) {
            s += pointGeneral(c, 7);
            continue;
        }
        s += c < 0 ? std::string(minus) : std::string(" + ");
        // The separator already carries the sign, so only the magnitude follows. The escapes are
        // the UTF-8 bytes of the middle dot and the superscript two.
        s += pointGeneral(std::fabs(c), 7) + "\xc2\xb7" + std::string(x) + (k == 2 ? "\xc2\xb2" : "");
    }
    return s;
}

// Horner's scheme from the highest power down: coefficients 1, 2, 3 at x = 2 give 3, then 3·2 + 2
// = 8, then 8·2 + 1 = 17. No coefficients give 0.
double PolynomialFit::at(double x) const
{
    double y = 0;
    for (std::size_t k = coefficients.size(); k-- > 0;) y = y * x + coefficients[k];
    return y;
}

// Least squares of degree 0 to 2, coefficients in rising powers. Returns nothing for another
// degree, for lists of unequal length, for too few points or distinct x values, and when a sum or
// a result is not finite.
std::optional<PolynomialFit> fitPolynomial(const std::vector<double>& x,
                                           const std::vector<double>& y, int degree)
{
    const std::size_t n = x.size();
    const std::size_t m = static_cast<std::size_t>(degree) + 1;
    if (degree < 0 || degree > 2 || y.size() != n || n < m) return std::nullopt;
    std::vector<double> distinct(x);
    std::sort(distinct.begin(), distinct.end());
    // Repeated x values add no condition on the curve: 100, 100, 200 are three points but only two
    // distinct values, which leaves a quadratic undetermined and its matrix singular.
    if (static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin()) < m)
        return std::nullopt;

    // Normal equations in x shifted by the points' mean, which keeps them well conditioned
    // at temperatures of several hundred degrees; solved by elimination with pivoting.
    double mean = 0;
    for (double v : x) mean += v;
    mean /= static_cast<double>(n);
    // One row for each coefficient; column m holds the right-hand side, hence four columns for the
    // three rows of a quadratic.
    std::array<std::array<double, 4>, 3> a{};
    for (std::size_t i = 0; i < n; ++i) {
        const double u = x[i] - mean;
        std::array<double, 3> p{1, u, u * u};
        for (std::size_t r = 0; r < m; ++r) {
            for (std::size_t c = 0; c < m; ++c) a[r][c] += p[r] * p[c];
            a[r][m] += p[r] * y[i];
        }
    }
    // Sums that overflowed (or points that are no numbers) fix no polynomial.
    for (std::size_t r = 0; r < m; ++r)
        for (std::size_t c = 0; c <= m; ++c)
            if (!std::isfinite(a[r][c])) return std::nullopt;
    // Clears each column above the pivot as well as below it, so that only the diagonal is left
    // and no back substitution is needed.
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // Swaps whole rows, right-hand side included, so the equations stay intact and the
        // unknowns keep their order.
        std::swap(a[col], a[pivot]);
        if (a[col][col] == 0) return std::nullopt;
        for (std::size_t r = 0; r < m; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c <= m; ++c) a[r][c] -= f * a[col][c];
        }
    }
    // Starts at zero so that the terms in b[1] and b[2] below vanish for the lower degrees.
    std::array<double, 3> b{};
    for (std::size_t r = 0; r < m; ++r) b[r] = a[r][m] / a[r][r];
    // Back from powers of (x − mean) to powers of x.
    PolynomialFit fit;
    fit.coefficients.assign(m, 0);
    // Expands b0 + b1(x − mean) + b2(x − mean)². With mean 2 and b = 5, 3, 1 the coefficients
    // become 3, -1, 1, and x² − x + 3 at x = 2 gives 5 again, which is b0.
    fit.coefficients[0] = b[0] - b[1] * mean + b[2] * mean * mean;
    if (m > 1) fit.coefficients[1] = b[1] - 2 * b[2] * mean;
    if (m > 2) fit.coefficients[2] = b[2];
    // Measured minus fitted, in the order of the points; at() needs the final coefficients, so
    // this follows the shift back.
    for (std::size_t i = 0; i < n; ++i) fit.residuals.push_back(y[i] - fit.at(x[i]));
    // The shift back and the residuals can still overflow after finite sums, so the results are
    // checked too.
    for (const auto* values : {&fit.coefficients, &fit.residuals})
        for (double v : *values)
            if (!std::isfinite(v)) return std::nullopt;
    return fit;
}

// The absolute value keeps the factor positive whichever way the peak points; an area of 0 gives
// infinity.
double sensitivityAt(const Standard& s, double areaPerMass) { return s.enthalpy / std::fabs(areaPerMass); }

double enthalpy(const PolynomialFit& sensitivity, double temperature, double areaPerMass)
{
    // The sign of the area carries over to the enthalpy, because the sensitivity itself is fitted
    // to positive values.
    return sensitivity.at(temperature) * areaPerMass;
}

// ---- A calibration ----------------------------------------------------------------------

const char* fitName(TemperatureFitKind k)
{
    // These words appear in the messages and are also what temperatureFitKind compares with, so
    // changing one changes the names that are accepted.
    switch (k) {
    case TemperatureFitKind::Offset: return "offset";
    case TemperatureFitKind::Line: return "line";
    case TemperatureFitKind::Quadratic: return "quadratic";
    default: return "automatic";
    }
}

const char* fitName(SensitivityFitKind k)
{
    switch (k) {
    case SensitivityFitKind::Constant: return "constant";
    case SensitivityFitKind::Line: return "line";
    case SensitivityFitKind::Quadratic: return "quadratic";
    default: return "automatic";
    }
}

std::optional<TemperatureFitKind> temperatureFitKind(std::string_view name)
{
    // Goes through fitName, so names and kinds cannot drift apart, but a new kind must be added to
    // this list to be found. The match is case-sensitive.
    for (auto k : {TemperatureFitKind::Automatic, TemperatureFitKind::Offset,
                   TemperatureFitKind::Line, TemperatureFitKind::Quadratic})
        if (name == fitName(k)) return k;
    return std::nullopt;
}

std::optional<SensitivityFitKind> sensitivityFitKind(std::string_view name)
{
    for (auto k : {SensitivityFitKind::Automatic, SensitivityFitKind::Constant,
                   SensitivityFitKind::Line, SensitivityFitKind::Quadratic})
        if (name == fitName(k)) return k;
    return std::nullopt;
}

double Calibration::heatingRate() const
{
    // Without points the rate is 0, which calibrationWarnings takes as no rate to compare with.
    if (points.empty()) return 0;
    double sum = 0;
    for (const auto& p : points) sum += p.heatingRate;
    return sum / static_cast<double>(points.size());
}

double CalibrationFits::correct(double measured) const
{
    // An offset fit holds the difference to add, the others the corrected temperature itself: for
    // a measured 157.1, an offset of -0.5 and a line that yields 156.6 mean the same.
    return temperatureIsOffset ? measured + temperature.at(measured) : temperature.at(measured);
}

double CalibrationFits::enthalpyOf(double areaPerMass, double measuredPeak) const
{
    // The peak is corrected first because the sensitivity is fitted over reference temperatures,
    // not measured ones.
    return enthalpy(sensitivity, correct(measuredPeak), areaPerMass);
}

namespace {

// Takes a copy, since it sorts. Values count as equal only when they are exactly so: 156.5 and
// 156.6 are two.
std::size_t distinctCount(std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    return static_cast<std::size_t>(std::unique(x.begin(), x.end()) - x.begin());
}

// Why `degree` cannot be fitted to `x`, or nothing when it can.
std::optional<std::string> tooFew(const char* what, const char* kind, int degree,
                                  const std::vector<double>& x)
{
    const std::size_t need = static_cast<std::size_t>(degree) + 1;
    // The plain count comes first so that each shortage gets its own message: for a line, one
    // point fails here, while two points at the same temperature pass here and fail the next
    // check.
    if (x.size() < need)
        return std::string("the ") + what + " as a " + kind + " needs " + std::to_string(need) +
               " standards; " + std::to_string(x.size()) + " given";
    if (distinctCount(x) < need)
        return std::string("the ") + what + " as a " + kind + " needs " + std::to_string(need) +
               " standards at different temperatures; the points lie at " +
               std::to_string(distinctCount(x)) + " temperature" + (distinctCount(x) == 1 ? "" : "s");
    return std::nullopt;
}

// A temperature correction maps measured onsets on reference temperatures: it needs as
// many different reference temperatures as it has coefficients. Two runs of one metal
// whose onsets differ would otherwise give a line of slope 0 that calibrates every onset
// to that metal's temperature.
std::optional<std::string> tooFewReferences(const char* kind, int degree, const std::vector<double>& reference)
{
    const std::size_t need = static_cast<std::size_t>(degree) + 1;
    const std::size_t have = distinctCount(reference);
    if (have >= need) return std::nullopt;
    return std::string("the temperature correction as a ") + kind + " needs standards of " +
           std::to_string(need) + " different reference temperatures; the points give " +
           std::to_string(have) + ": add a standard of another metal" +
           (degree == 1 ? ", or fit an offset" : "");
}

// The point as a message names it: "indium (point 2, /data/in.da$)".
std::string pointName(const CalibrationPoint& p, std::size_t i)
{
    return p.standard + " (point " + std::to_string(i + 1) + (p.source.empty() ? "" : ", " + p.source) + ")";
}

// What a point holds that no fit can use, or nothing.
std::optional<std::string> unusable(const CalibrationPoint& p, std::size_t i)
{
    // Written as a negated range so that a NaN counts as outside; both limits themselves are
    // allowed.
    const auto outside = [](double t) { return !(t >= kLowestOnset && t <= kHighestOnset); };
    const std::string name = pointName(p, i);
    if (!std::isfinite(p.areaPerMass) || p.areaPerMass == 0)
        return "the area of " + name + " is 0: it gives no sensitivity";
    if (!std::isfinite(p.sensitivity()))
        return "the area of " + name + ", " + pointGeneral(p.areaPerMass, 4) + ", gives no finite sensitivity";
    // The negated comparison also rejects a NaN enthalpy; infinity passes it and needs the
    // separate test.
    if (!std::isfinite(p.onset) || !std::isfinite(p.referenceTemperature) || !(p.referenceEnthalpy > 0) ||
        !std::isfinite(p.referenceEnthalpy))
        return "the point of " + name + " holds no usable numbers";
    // The literal is split before "C" because C is a hexadecimal digit and would otherwise be read
    // as part of the \xb0 escape.
    if (outside(p.onset))
        return "the onset of " + name + ", " + pointGeneral(p.onset, 6) + " \xc2\xb0" "C, lies outside " +
               pointFixed(kLowestOnset, 0) + "\xe2\x80\xa6" + pointFixed(kHighestOnset, 0) + " \xc2\xb0" "C";
    if (outside(p.referenceTemperature))
        return "the reference temperature of " + name + ", " + pointGeneral(p.referenceTemperature, 6) +
               " \xc2\xb0" "C, lies outside " + pointFixed(kLowestOnset, 0) + "\xe2\x80\xa6" +
               pointFixed(kHighestOnset, 0) + " \xc2\xb0" "C";
    if (!std::isfinite(p.peakTemperature))
        return "the point of " + name + " holds no peak temperature: take Temp at its peak and save again";
    // One NaN rate would make the mean of Calibration::heatingRate NaN, and the comparison in
    // calibrationWarnings would then never warn.
    if (!std::isfinite(p.heatingRate))
        return "the point of " + name + " holds no heating rate: its run needs two rows or more of a ramp";
    return std::nullopt;
}

// The point whose value lies farthest from the others': the one that made a fit's sums
// overflow.
std::size_t largest(const std::vector<double>& v)
{
    // Compares magnitudes, so -900 outranks 500; of equal ones the earliest stays. The result
    // indexes the points, so the list must not be empty.
    std::size_t at = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!(std::fabs(v[i]) <= std::fabs(v[at]))) at = i;
    return at;
}

}  // namespace

// Checks each point, then fits the temperature correction, then the sensitivity, and stops at the
// first failure with its message. A result holds either the fits and an empty message or no fits
// and the reason.
CalibrationFitResult fitCalibration(const Calibration& c)
{
    const std::size_t n = c.points.size();
    if (n == 0) return {std::nullopt, "a calibration needs at least one standard"};
    // These lists run parallel to c.points, which lets `overflow` name a point by the index of its
    // value.
    std::vector<double> measured, reference, kValues;
    for (std::size_t i = 0; i < n; ++i) {
        const CalibrationPoint& p = c.points[i];
        if (auto why = unusable(p, i)) return {std::nullopt, *why};
        measured.push_back(p.onset);
        reference.push_back(p.referenceTemperature);
        kValues.push_back(p.sensitivity());
    }

    CalibrationFits fits;
    TemperatureFitKind tk = c.temperatureFit;
    // Both sides need two distinct values for a line: two indium runs with onsets 156.1 and 156.4
    // share one reference, min(2, 1) = 1, and get an offset. A quadratic is fitted only on
    // request.
    if (tk == TemperatureFitKind::Automatic)
        tk = std::min(distinctCount(measured), distinctCount(reference)) >= 2 ? TemperatureFitKind::Line
                                                                              : TemperatureFitKind::Offset;
    const auto overflow = [&](const char* fit, const std::vector<double>& values, const char* what) {
        const std::size_t i = largest(values);
        return CalibrationFitResult{std::nullopt, std::string("the ") + fit + " cannot be fitted: its sums " +
                                                      "overflow at " + pointName(c.points[i], i) + ", whose " +
                                                      what + " is " + pointGeneral(values[i], 6)};
    };
    if (tk == TemperatureFitKind::Offset) {
        std::vector<double> difference(n);
        for (std::size_t i = 0; i < n; ++i) difference[i] = reference[i] - measured[i];
        // A fit of degree 0 is the mean of the differences: 0.5 and 0.2 give an offset of 0.35.
        auto offset = fitPolynomial(measured, difference, 0);
        if (!offset) return overflow("temperature correction", measured, "onset");
        fits.temperature = std::move(*offset);
        // Tells correct() to add the fitted value; without it the offset would be returned as the
        // temperature.
        fits.temperatureIsOffset = true;
    } else {
        const int degree = tk == TemperatureFitKind::Line ? 1 : 2;
        // Both checks come before the fit so that a shortage of points is reported as such and not
        // as an overflow.
        if (auto why = tooFew("temperature correction", fitName(tk), degree, measured))
            return {std::nullopt, *why};
        if (auto why = tooFewReferences(fitName(tk), degree, reference)) return {std::nullopt, *why};
        auto line = fitPolynomial(measured, reference, degree);
        if (!line) return overflow("temperature correction", measured, "onset");
        fits.temperature = std::move(*line);
    }

    SensitivityFitKind sk = c.sensitivityFit;
    // Counts reference temperatures because these are the x values of this fit; onsets that differ
    // for one metal do not help.
    if (sk == SensitivityFitKind::Automatic)
        sk = distinctCount(reference) >= 2 ? SensitivityFitKind::Line : SensitivityFitKind::Constant;
    const int sDegree = sk == SensitivityFitKind::Constant ? 0 : sk == SensitivityFitKind::Line ? 1 : 2;
    if (auto why = tooFew("sensitivity", fitName(sk), sDegree, reference)) return {std::nullopt, *why};
    auto sensitivity = fitPolynomial(reference, kValues, sDegree);
    if (!sensitivity) return overflow("sensitivity", kValues, "sensitivity");
    fits.sensitivity = std::move(*sensitivity);

    fits.spanLow = *std::min_element(reference.begin(), reference.end());
    fits.spanHigh = *std::max_element(reference.begin(), reference.end());
    // K must stay above zero over the span: at its ends, at every point, and at the
    // vertex of a quadratic that lies within it.
    std::vector<double> probes = reference;
    probes.push_back(fits.spanLow);
    probes.push_back(fits.spanHigh);
    // Between its ends a line cannot dip below both of them, but a quadratic can: 5 − 0.04t +
    // 0.0001t² has its vertex at 0.04 / 0.0002 = 200, where K is only 1.
    if (sDegree == 2 && fits.sensitivity.coefficients[2] != 0) {
        const double vertex = -fits.sensitivity.coefficients[1] / (2 * fits.sensitivity.coefficients[2]);
        if (vertex > fits.spanLow && vertex < fits.spanHigh) probes.push_back(vertex);
    }
    for (double t : probes) {
        const double k = fits.sensitivity.at(t);
        // Negated so that a NaN sensitivity is refused as well.
        if (!(k > 0))
            return {std::nullopt, "the sensitivity falls to " + pointGeneral(k, 4) + " at " +
                                      pointFixed(t, 1) + " °C: K must stay above 0"};
    }
    return {std::move(fits), {}};
}

std::vector<std::string> calibrationWarnings(const Calibration& c, const CalibrationFits& fits,
                                             double runRate, double temperature)
{
    std::vector<std::string> warnings;
    const double rate = c.heatingRate();
    // More than a fifth off the calibrated rate warns: at 10 K/min a run at 12.5 does, one at 12
    // does not. A run without a finite rate is passed over.
    if (std::isfinite(runRate) && rate != 0 && std::fabs(runRate - rate) > 0.2 * std::fabs(rate))
        warnings.push_back("heating rate " + pointFixed(runRate, 1) +
                           " K/min, calibrated at " + pointFixed(rate, 1) + " K/min");
    // A tenth of the span is tolerated on each side: 156.6 to 419.6 spans 263, so warnings start
    // below 130.3 and above 445.9. With a single reference temperature the span is 0, and every
    // other finite temperature warns.
    const double span = fits.spanHigh - fits.spanLow;
    if (std::isfinite(temperature) &&
        (temperature < fits.spanLow - 0.1 * span || temperature > fits.spanHigh + 0.1 * span))
        warnings.push_back(pointFixed(temperature, 1) + " °C outside the calibrated " +
                           pointFixed(fits.spanLow, 1) + "–" +
                           pointFixed(fits.spanHigh, 1) + " °C");
    return warnings;
}
