// Conversion curves of model reactions computed here, not read from files: parallel
// first-order steps heated at a constant rate, α(T) of each step from the integral of its
// Arrhenius rate (3-point Gauss–Legendre on every row's interval), dα/dt from the model.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "core/analysis/isoconversional.h"
#include "core/analysis/kinetics.h"

// One first-order step of a model: its share of the whole, A in 1/min, E in J/mol.
struct ModelStep {
    double weight = 1, A = 1e10, E = 80e3;
};

// Rows every `dT` K from T0 to T1 (K) at β = `rate` K/min.
inline ConversionCurve modelCurve(double rate, std::span<const ModelStep> steps, double T0 = 250, double T1 = 650,
                                  double dT = 0.02)
{
    ConversionCurve c;
    c.rate = rate;
    const int rows = static_cast<int>(std::lround((T1 - T0) / dT)) + 1;
    std::vector<double> integral(steps.size(), 0.0);  // ∫ exp(−E/RT) dT from T0, K
    const double g = std::sqrt(3.0 / 5.0);
    for (int k = 0; k < rows; ++k) {
        const double T = T0 + k * dT;
        if (k > 0) {
            const double mid = T - dT / 2, half = dT / 2;
            for (std::size_t s = 0; s < steps.size(); ++s) {
                const auto f = [&](double x) { return std::exp(-steps[s].E / (kGasConstant * x)); };
                integral[s] += half * (5 * f(mid - g * half) + 8 * f(mid) + 5 * f(mid + g * half)) / 9;
            }
        }
        double alpha = 0, speed = 0;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const double left = std::exp(-steps[s].A / rate * integral[s]);  // 1 − α of the step
            alpha += steps[s].weight * (1 - left);
            speed += steps[s].weight * steps[s].A / 60 * std::exp(-steps[s].E / (kGasConstant * T)) * left;
        }
        c.time.push_back((T - T0) / rate * 60);
        c.temp.push_back(T);
        c.alpha.push_back(alpha);
        c.speed.push_back(speed);
    }
    return c;
}

inline std::vector<ConversionCurve> modelCurves(std::span<const double> rates, std::span<const ModelStep> steps)
{
    std::vector<ConversionCurve> curves;
    for (const double r : rates) curves.push_back(modelCurve(r, steps));
    return curves;
}
