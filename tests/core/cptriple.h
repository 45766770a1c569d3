// A heat-flux cell in a few lines, for the specific-heat tests and the benchmark: a blank,
// sapphire and a sample run of one programme, with drift, an isothermal offset and noise.
//
//   reference   C_pan dT_r/dt = K (T_f − T_r)
//   sample      (C_pan + m c_p(T_s)) dT_s/dt = K (T_f − T_s)
//   written     dT = T_s − T_r + offset + drift · t + noise,  T_s, T_r, T_f
//
// so a ramp at β shows dT ≈ −m c_p β / K, and a step's dT area is −m ∫c_p dT / K.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/cp.h"
#include "core/model/run.h"

namespace cptriple {

constexpr double kConductance = 0.01;  // W/K
constexpr double kPan = 0.05;          // J/K

// A programme: the start temperature and (duration s, rate K/min) pieces.
struct Programme {
    double start = 100;
    std::vector<std::pair<double, double>> pieces;
    double furnace(double t) const
    {
        double T = start;
        for (const auto& [duration, rate] : pieces) {
            const double step = std::min(t, duration);
            T += rate / 60 * step;
            t -= step;
            if (t <= 0) break;
        }
        return T;
    }
    double seconds() const
    {
        double s = 0;
        for (const auto& p : pieces) s += p.first;
        return s;
    }
};

// Hold 300 s, ramp from..to at `rate` K/min, hold 300 s.
inline Programme ramp(double from, double to, double rate = 10)
{
    return {from, {{300, 0}, {(to - from) / rate * 60, rate}, {300, 0}}};
}

// `steps` ramps of `each` K at 10 K/min between holds of 240 s.
inline Programme stepped(double from, int steps, double each)
{
    Programme p{from, {{240, 0}}};
    for (int i = 0; i < steps; ++i) {
        p.pieces.push_back({each * 6, 10});
        p.pieces.push_back({240, 0});
    }
    return p;
}

struct Extras {
    double offset = 0;  // °C on dT
    double drift = 0;   // °C/s on dT
    double noise = 0;   // standard deviation on dT, °C
    unsigned seed = 1;
};

using Cp = std::function<double(double celsius)>;

// Sapphire, its polynomial held at its ends beyond them.
inline double sapphire(double celsius) { return *sapphireCp(std::clamp(celsius + 273.15, kSapphireLowK, kSapphireHighK)); }
// The sample of the tests: c_p rising linearly from 1.2 at 100 °C to 1.6 J/(g K) at 400 °C.
inline double rising(double celsius) { return 1.2 + 0.4 * (celsius - 100) / 300; }

// A run of `programme` in rows of 0.5 s with `mass` mg of a material of `cp` (no mass: the
// empty crucibles). Its header mass is `mass`.
inline Run simulate(const Programme& programme, double mass, const Cp& cp, const Extras& extras,
                    const std::string& path = "")
{
    constexpr double row = 0.5;
    constexpr int substeps = 10;
    std::mt19937 random(extras.seed);
    std::normal_distribution<double> noise(0, extras.noise > 0 ? extras.noise : 1);
    Run r;
    r.path = path;
    r.mass = mass;
    const int rows = static_cast<int>(programme.seconds() / row) + 1;
    double Tr = programme.start, Ts = programme.start;
    const double m = mass * 1e-3, h = row / substeps;
    for (int k = 0; k < rows; ++k) {
        const double t = k * row;
        if (k > 0)
            for (int j = 0; j < substeps; ++j) {
                const double Tf = programme.furnace(t - row + j * h);
                const double cs = kPan + (m > 0 ? m * cp(Ts) : 0);
                Tr += h * kConductance * (Tf - Tr) / kPan;
                Ts += h * kConductance * (Tf - Ts) / cs;
            }
        const double dT = Ts - Tr + extras.offset + extras.drift * t + (extras.noise > 0 ? extras.noise * noise(random) : 0);
        r.time.push_back(t);
        r.dT.push_back(dT);
        r.sampleTemp.push_back(Ts);
        r.refTemp.push_back(Tr);
        r.fifth.push_back(programme.furnace(t));
    }
    r.rows = rows;
    return r;
}

// The three runs of the tests: blank, 25 mg of sapphire and 15 mg of the sample, each with
// its own offset, drift and noise.
struct Triple {
    Run blank, sapphire, sample;
};
inline Triple triple(const Programme& p, const Cp& sampleCp = rising, double sampleMass = 15, double noise = 0.0015)
{
    return {simulate(p, 0, sapphire, {0.020, 2e-5, noise, 11}, "blank.dat"),
            simulate(p, 25, sapphire, {-0.010, -3e-5, noise, 12}, "sapphire.dat"),
            simulate(p, sampleMass, sampleCp, {0.005, 4e-5, noise, 13}, "sample.dat")};
}

}  // namespace cptriple
