// Calibration against reference materials.
#include "core/analysis/calibration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

const std::vector<Standard>& referenceStandards()
{
    // Temperatures: the ITS-90 freezing points of the metals. Enthalpies of fusion: the
    // values of the high-purity calibration metals used for heat calibration (ASTM E968).
    // Bismuth, lead and aluminium join the table once their values are checked against
    // their certificates.
    static const std::vector<Standard> standards = {
        {"indium", 156.5985, 28.62},
        {"tin", 231.928, 60.2},
        {"zinc", 419.527, 107.5},
    };
    return standards;
}

std::optional<Standard> findStandard(std::string_view name)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 3> symbols = {{
        {"in", "indium"}, {"sn", "tin"}, {"zn", "zinc"},
    }};
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [symbol, full] : symbols)
        if (lower == symbol) lower = full;
    for (const Standard& s : referenceStandards())
        if (s.name == lower) return s;
    return std::nullopt;
}

double PolynomialFit::at(double x) const
{
    double y = 0;
    for (std::size_t k = coefficients.size(); k-- > 0;) y = y * x + coefficients[k];
    return y;
}

std::optional<PolynomialFit> fitPolynomial(const std::vector<double>& x,
                                           const std::vector<double>& y, int degree)
{
    const std::size_t n = x.size();
    const std::size_t m = static_cast<std::size_t>(degree) + 1;
    if (degree < 0 || degree > 2 || y.size() != n || n < m) return std::nullopt;
    std::vector<double> distinct(x);
    std::sort(distinct.begin(), distinct.end());
    if (static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin()) < m)
        return std::nullopt;

    // Normal equations in x shifted by the points' mean, which keeps them well conditioned
    // at temperatures of several hundred degrees; solved by elimination with pivoting.
    double mean = 0;
    for (double v : x) mean += v;
    mean /= static_cast<double>(n);
    std::array<std::array<double, 4>, 3> a{};
    for (std::size_t i = 0; i < n; ++i) {
        const double u = x[i] - mean;
        std::array<double, 3> p{1, u, u * u};
        for (std::size_t r = 0; r < m; ++r) {
            for (std::size_t c = 0; c < m; ++c) a[r][c] += p[r] * p[c];
            a[r][m] += p[r] * y[i];
        }
    }
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        if (a[col][col] == 0) return std::nullopt;
        for (std::size_t r = 0; r < m; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c <= m; ++c) a[r][c] -= f * a[col][c];
        }
    }
    std::array<double, 3> b{};
    for (std::size_t r = 0; r < m; ++r) b[r] = a[r][m] / a[r][r];
    // Back from powers of (x − mean) to powers of x.
    PolynomialFit fit;
    fit.coefficients.assign(m, 0);
    fit.coefficients[0] = b[0] - b[1] * mean + b[2] * mean * mean;
    if (m > 1) fit.coefficients[1] = b[1] - 2 * b[2] * mean;
    if (m > 2) fit.coefficients[2] = b[2];
    for (std::size_t i = 0; i < n; ++i) fit.residuals.push_back(y[i] - fit.at(x[i]));
    return fit;
}

double sensitivityAt(const Standard& s, double areaPerMass) { return s.enthalpy / std::fabs(areaPerMass); }

double enthalpy(const PolynomialFit& sensitivity, double temperature, double areaPerMass)
{
    return sensitivity.at(temperature) * areaPerMass;
}
