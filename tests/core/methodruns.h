// Runs made for the purity, crystallinity and OIT tests: a melting that follows the van 't
// Hoff law, and an isothermal trace that breaks into an exotherm at a known time.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/analysis/purity.h"
#include "core/model/evaluation.h"

namespace methodruns {

// A melting that follows T = T0 − k/F, with k = R·T0²·x2/ΔHf, heated at a steady rate
// from where 2 % has melted to 0.5 K past the end. The sample's own temperature rises
// steadily; the thermocouple reads it R0·Φ high, Φ the heat flow into the sample. Each
// row's signal is the mean heat flow until the next row, so that the area's partial sums
// are the enthalpy melted to the row. The area starts where `unseen` has melted: the
// curve there has not visibly left the baseline. Temperatures are rounded to 1 mK and the
// signal to 10⁻⁵ mW/mg, as a station writes them.
struct Melting {
    double impurity;        // x2, mole fraction
    double r0 = 0;          // K/mW
    double unseen = 0.05;   // fraction melted before the area's lower limit
    double t0 = 134.5;      // °C
    double molarMass = 180; // g/mol
    double enthalpy = 28000;  // J/mol
    double mass = 3;        // mg
    double rate = 0.5;      // K/min
    double dt = 0.5;        // s per row
};

struct MeltingRun {
    std::unique_ptr<Evaluation> ev = std::make_unique<Evaluation>();
    int32_t first = 0, last = 0;  // the area's rows
    double unseen = 0;            // fraction melted at the first row
};

inline double rounded(double v, double unit) { return std::round(v / unit) * unit; }

inline MeltingRun meltingRun(const Melting& m)
{
    const double t0K = m.t0 + kKelvinOffset;
    const double k = kGasConstant * t0K * t0K * m.impurity / m.enthalpy;
    const double specific = m.enthalpy / m.molarMass;  // J/g
    const double start = m.t0 - k / 0.02, end = m.t0 - k + 0.5;
    const auto fraction = [&](double temp) { return temp >= m.t0 - k ? 1.0 : k / (m.t0 - temp); };
    const auto temperature = [&](int32_t i) { return start + m.rate / 60 * (i - 1) * m.dt; };
    MeltingRun run;
    Evaluation& e = *run.ev;
    e.DTUNIT = DtUnit::Milliwatt;
    e.MASS1 = m.mass;
    e.DATANUM1 = static_cast<int32_t>((end - start) / (m.rate / 60) / m.dt) + 1;
    EXPECT_LE(e.DATANUM1, kCapacity);
    e.DATANUM1 = std::min(e.DATANUM1, kCapacity);
    for (int32_t i = 1; i <= e.DATANUM1; ++i) {
        const double flow = m.mass * specific * (fraction(temperature(i + 1)) - fraction(temperature(i))) / m.dt;
        e.T1[i] = (i - 1) * m.dt;
        e.A1[i] = -rounded(flow / m.mass, 1e-5);  // an endotherm points down
        e.TEMP1[i] = rounded(temperature(i) + m.r0 * flow, 1e-3);
        e.TEMP2[i] = rounded(temperature(i), 1e-3);
        if (!run.first && fraction(temperature(i)) >= m.unseen) {
            run.first = i;
            run.unseen = fraction(temperature(i));
        }
    }
    run.last = e.DATANUM1;
    return run;
}

// Rows every `dt` s from 0 to 4000 s: a baseline level + drift·t, from `breakTime` on a
// rise of `rise` per s up to the peak at 3000 s, then a fall back at a third of that.
struct Trace {
    double breakTime;
    double drift = 0;
    double rise = 2e-3;  // per s; below 0 for an exotherm that points down
    double dt = 0.5;
};

inline std::unique_ptr<Evaluation> isothermalRun(const Trace& tr)
{
    auto e = std::make_unique<Evaluation>();
    e->DATANUM1 = static_cast<int32_t>(4000 / tr.dt) + 1;
    e->MASS1 = 5;
    e->TEMPUNIT = "[\xc2\xb0" "C]";
    const double peak = 3000;
    for (int32_t i = 1; i <= e->DATANUM1; ++i) {
        const double t = (i - 1) * tr.dt;
        double a = 0.1 + tr.drift * t;
        if (t > tr.breakTime) a += tr.rise * (std::min(t, peak) - tr.breakTime);
        if (t > peak) a -= tr.rise / 3 * (t - peak);
        e->T1[i] = t;
        e->A1[i] = a;
        e->TEMP1[i] = e->TEMP2[i] = 200;
    }
    return e;
}

}  // namespace methodruns
