#!/usr/bin/python3
"""Writes the sample measurements in examples/ from a heat-flux DTA model.

Model (an ideal twin heat-flux cell with thermal lag):

  furnace      T_f(t)   follows the temperature programme (linear ramps)
  reference    C_r dT_r/dt = K (T_f - T_r)           empty pan, C_r = 0.05 J/K
  sample       dh/dt       = K (T_f - T_s(h))        pan + sample, enthalpy h in J
               h(T_s) = C_r T_s + m (c_p T_s + sum_i L_i F_i(T_s))

  K = 0.01 W/K is the conductance between furnace and either pan, so the cell's time
  constant is C_r / K = 5 s. m is the sample mass, c_p its specific heat, L_i the specific
  latent heat of transition i and F_i its fraction transformed: a step at T_i for a pure
  metal (the sample stays at T_i while it melts or freezes), a normal distribution function
  of width w_i for a broadened transition. No supercooling.

  Columns written: time [s], dT = T_s - T_r [C], T_s [C], T_r [C], T_f [C].

What the model puts in, per transition: the dT peak area over time is
  integral (dT - baseline) dt = -m L / K,   i.e.  -L / K  per mg of sample,
(negative: endothermic peaks point down on heating; freezing on cooling gives the same
area with a positive sign). With L in J/g and K = 0.01 W/K this is -0.1 * L in C*s/mg:
28.6 J/g of indium gives -2.86 C*s/mg. A pure metal's extrapolated onset is its melting
temperature. Values carry small gaussian noise (fixed seed) and are rounded as a station
writes them, so an evaluation recovers these figures to within about 1 %.

Calibration set (examples/calibration/): indium, tin and zinc at their reference points
and one unknown sample, all at 10 C/min, in a cell that is no longer ideal in two ways:

  conductance   K(T) = K0 (1 - a T),  T in C,  K0 = 0.01 W/K,  a = 3e-4 per C
                each pan's conductance follows that pan's own temperature, so the sample,
                held at T_m while it melts, takes its heat through K(T_m); the reference pan's
                time constant grows from 5.2 s at 100 C to 5.8 s at 475 C
  thermocouples every temperature written (T_s, T_r, T_f) reads T_meas = s T + c,
                s = 1.003, c = 0.6 C (at indium's point 1.07 C high, at zinc's 1.86 C)

  dT is written as the true T_s - T_r: a gain error of the differential signal cannot be
  told apart from K and is part of K(T) here. The header's start and end temperatures are
  the programme's; the furnace column reads s T_f + c from the first row on.

What the model puts in, per calibration run of a pure substance (T_m in C, L in J/g):
  measured onset     s T_m + c                    (the sample reading on its plateau)
  area per mass      -L * 1e-3 / K(T_m)  C*s/mg   (-0.1 L at K = 0.01 W/K)
so a temperature calibration finds T = (T_meas - c) / s, a line, and a heat calibration
finds L / |area per mass| in (J/g)/(C*s/mg) = K(T_m) in mW/K (9.530 at indium's point, 8.741
at zinc's), also a line in T; both are exact through the three standards, and the unknown
(350 C, 85 J/g) comes out of them within the evaluation's error.
Each run's identification line (header line 3) states these figures.

Run with /usr/bin/python3 scripts/make_examples.py from the repository's top folder.
"""

import math
import os
import random

K = 0.01          # W/K, furnace to pan
C_PAN = 0.05      # J/K, each pan
NOISE_DT = 0.0015 # C, standard deviation of the dT noise

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")


class Sample:
    """A sample of mass m_mg with heat capacity c_p (J/(g K)) and transitions
    (T_i in C, L_i in J/g, w_i in C; w_i = 0 for a pure substance)."""

    def __init__(self, m_mg, c_p, transitions, steps=()):
        self.m = m_mg * 1e-3  # g
        self.c = C_PAN + self.m * c_p  # J/K
        self.transitions = transitions
        # Steps of the specific heat (T_j in C, dc_p_j in J/(g K), w_j in C): c_p rises by
        # dc_p_j along a normal distribution function of width w_j, as in a glass
        # transition or across a melting whose melt holds more heat than the crystal.
        self.steps = steps

    def enthalpy(self, T):
        h = self.c * T
        for Ti, Li, wi in self.transitions:
            if wi == 0:
                h += self.m * Li if T >= Ti else 0.0
            else:
                h += self.m * Li * 0.5 * (1 + math.erf((T - Ti) / (wi * math.sqrt(2))))
        for Tj, dcj, wj in self.steps:
            # integral of the normal distribution function: w (z Phi(z) + phi(z))
            z = (T - Tj) / wj
            h += self.m * dcj * wj * (z * 0.5 * (1 + math.erf(z / math.sqrt(2)))
                                      + math.exp(-0.5 * z * z) / math.sqrt(2 * math.pi))
        return h

    def temperature(self, h, guess):
        """Inverse of enthalpy(): the plateaus of pure transitions exactly, broadened ones
        by Newton steps from the previous temperature."""
        if all(wi == 0 for _, _, wi in self.transitions):
            latent = 0.0  # J taken up by the transitions below the current one
            for Ti, Li, _ in sorted(self.transitions):
                start = self.c * Ti + latent
                if h < start:
                    break
                if h <= start + self.m * Li:
                    return Ti
                latent += self.m * Li
            return (h - latent) / self.c
        T = guess
        for _ in range(4):
            cap = self.c
            for Ti, Li, wi in self.transitions:
                z = (T - Ti) / wi
                cap += self.m * Li * math.exp(-0.5 * z * z) / (wi * math.sqrt(2 * math.pi))
            for Tj, dcj, wj in self.steps:
                cap += self.m * dcj * 0.5 * (1 + math.erf((T - Tj) / (wj * math.sqrt(2))))
            T -= (self.enthalpy(T) - h) / cap
        return T


def programme(segments):
    """Furnace temperature over time from (duration s, rate C/min) segments."""
    def T_f(t, start):
        T = start
        for duration, rate in segments:
            step = min(t, duration)
            T += rate / 60.0 * step
            t -= step
            if t <= 0:
                break
        return T
    return T_f


class Cell:
    """A cell whose conductance falls with temperature, K(T) = K0 (1 - a T) in W/K with T
    in C, and whose thermocouples read s T + c for a true temperature T."""

    def __init__(self, K0, a, s, c):
        self.K0, self.a, self.s, self.c = K0, a, s, c

    def conductance(self, T):
        return self.K0 * (1.0 - self.a * T)

    def reading(self, T):
        return self.s * T + self.c

    def describe(self):
        return f"K(T) = {self.K0:g}*(1 - {self.a:g}*T) W/K, thermocouples read {self.s:g}*T + {self.c:g} C"


def simulate(sample, start, segments, rows, dt_row, substeps, seed, cell=None, noise=NOISE_DT):
    """Integrates the model; without a cell, K is the constant K and the temperatures are
    written as they are. With one, each pan's conductance follows its own temperature and
    T_s, T_r and T_f are written as the thermocouples read them; dT stays T_s - T_r."""
    T_f = programme(segments)
    rnd = random.Random(seed)
    T_r = start
    T_s = start
    h = sample.enthalpy(start)
    dt = dt_row / substeps
    out = []
    for k in range(rows):
        t = k * dt_row
        if k > 0:
            for j in range(substeps):
                tf = T_f(t - dt_row + j * dt, start)
                k_r = K if cell is None else cell.conductance(T_r)
                k_s = K if cell is None else cell.conductance(T_s)
                T_r += dt * k_r * (tf - T_r) / C_PAN
                h += dt * k_s * (tf - T_s)
                T_s = sample.temperature(h, T_s)
        dT = T_s - T_r + rnd.gauss(0.0, noise)
        if cell is None:
            out.append((t, dT, T_s, T_r, T_f(t, start)))
        else:
            out.append((t, dT, cell.reading(T_s), cell.reading(T_r), cell.reading(T_f(t, start))))
    return out


def write(name, header, rows, time_decimals, signal="dT[C]"):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(header) + "\n")
        f.write(f"time[s] {signal} Tsample[C] Tref[C] Tfurnace[C]\n")
        for t, dT, Ts, Tr, Tf in rows:
            f.write(f"{t:.{time_decimals}f} {dT:.5f} {Ts:.3f} {Tr:.3f} {Tf:.3f}\n")
    print(f"{name}: {len(rows)} rows")


def station_header(ident, start, end, rate, seconds, mass, rows):
    return [
        "DTA measure",
        "Calorvex example, heat-flux DTA model with thermal lag (scripts/make_examples.py)",
        ident,
        f"Start temperature = {start} C",
        f"End temperature = {end} C",
        f"Rate = {rate} C/min",
        f"Measuring time = {seconds} s",
        f"Sample mass = {mass} mg",
        f"Number of points = {rows}",
    ]


CAL_CELL = Cell(K0=0.01, a=3e-4, s=1.003, c=0.6)
CAL_DIR = "calibration"


def calibration_expected(T_m, L):
    """What an evaluation of a pure substance melting at T_m (C) with L (J/g) in CAL_CELL
    should find: the measured onset in C and the dT area per mass in C*s/mg."""
    return CAL_CELL.reading(T_m), -L * 1e-3 / CAL_CELL.conductance(T_m)


def plain(x):
    """A figure as it is usually written: 156.5985, 60.2, 350."""
    return f"{x:.4f}".rstrip("0").rstrip(".")


def calibration_run(name, label, mass, c_p, T_m, L, start, end, seed):
    """A pure substance heated from start to end C at 10 C/min, 0.5 s rows, in CAL_CELL."""
    seconds = (end - start) * 6
    sample = Sample(mass, c_p, [(T_m, L, 0)])
    rows = simulate(sample, float(start), [(seconds, 10)], seconds * 2, 0.5, 25, seed, CAL_CELL)
    onset, area = calibration_expected(T_m, L)
    ident = (f"{label} {mass:.2f} mg, model: melts at {plain(T_m)} C with {plain(L)} J/g; "
             f"{CAL_CELL.describe()}, K({plain(T_m)} C) = {CAL_CELL.conductance(T_m):.6f} W/K; "
             f"onset {onset:.2f} C, area/m {area:.3f} C*s/mg")
    write(os.path.join(CAL_DIR, name), station_header(
        ident, start, end, 10, seconds, f"{mass:.2f}", len(rows)), rows, 1)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Indium: melts at 156.6 C, 28.6 J/g, c_p 0.233 J/(g K). 100 -> 200 C at 10 C/min.
    indium = Sample(5.21, 0.233, [(156.6, 28.6, 0)])
    rows = simulate(indium, 100.0, [(600, 10)], 1200, 0.5, 25, 1)
    write("indium.dat", station_header(
        "Indium 5.21 mg, model: melts at 156.6 C with 28.6 J/g; onset 156.6 C, area/m -2.86 C*s/mg",
        100, 200, 10, 600, 5.21, len(rows)), rows, 1)

    # Two broadened transitions: 128 C (50 J/g, width 1.0 C) and 334 C (95 J/g, width 2.0 C).
    two = Sample(8.40, 1.2, [(128.0, 50.0, 1.0), (334.0, 95.0, 2.0)])
    rows = simulate(two, 50.0, [(2100, 10)], 4200, 0.5, 25, 2)
    write("two_peaks.dat", station_header(
        "Model sample 8.40 mg, two transitions: 128 C (area/m -5.0 C*s/mg), 334 C (area/m -9.5 C*s/mg)",
        50, 400, 10, 2100, 8.40, len(rows)), rows, 1)

    # Tin heated through its melting point and cooled back: 231.9 C, 60.2 J/g.
    tin = Sample(6.75, 0.228, [(231.9, 60.2, 0)])
    rows = simulate(tin, 150.0, [(660, 10), (660, -10)], 2640, 0.5, 25, 3)
    write("tin_heat_cool.dat", station_header(
        "Tin 6.75 mg, model: heat 150-260 C and cool back at 10 C/min; melts and freezes at 231.9 C, "
        "area/m -6.02 (melt) and +6.02 (freeze) C*s/mg",
        150, 150, "+10 then -10", 1320, 6.75, len(rows)), rows, 1)

    # Zinc, a long slow run at the full 20,000 rows: 419.5 C, 107.5 J/g, 300 -> 500 C.
    zinc = Sample(12.30, 0.388, [(419.5, 107.5, 0)])
    rows = simulate(zinc, 300.0, [(2400, 5)], 20000, 0.12, 6, 4)
    write("zinc_20000.dat", station_header(
        "Zinc 12.30 mg, model: melts at 419.5 C with 107.5 J/g; onset 419.5 C, area/m -10.75 C*s/mg",
        300, 500, 5, 2400, 12.30, len(rows)), rows, 2)

    # --- The polymer and the overlapping peaks (glass transition, sigmoidal baseline,
    # --- partial areas and the peak split) ---

    # A semicrystalline polymer, 10.00 mg, c_p 1.50 J/(g K), 40 -> 200 C at 10 C/min: a glass
    # transition at 105 C (c_p rises by 0.30 J/(g K), width 3 C: a dT step of -0.050 C) and a
    # melting at 165 C (40 J/g, width 2.5 C) across which c_p falls by 0.25 J/(g K) (a dT step
    # of +0.042 C under the peak).
    polymer = Sample(10.00, 1.50, [(165.0, 40.0, 2.5)], [(105.0, 0.30, 3.0), (165.0, -0.25, 2.5)])
    rows = simulate(polymer, 40.0, [(960, 10)], 1920, 0.5, 25, 5)
    write("polymer.dat", station_header(
        "Polymer 10.00 mg, model: glass transition Tg 105 C, dcp 0.30 J/(g K) (dT step -0.050 C); "
        "melts at 165 C with 40 J/g, area/m -4.0 C*s/mg, on a dT step of +0.042 C",
        40, 200, 10, 960, 10.00, len(rows)), rows, 1)

    # Two overlapping broadened peaks, 6.00 mg: 150 C (30 J/g) and 160 C (20 J/g), each
    # 2.5 C wide, 110 -> 200 C at 10 C/min; the signal stays off the baseline between them.
    overlap = Sample(6.00, 1.0, [(150.0, 30.0, 2.5), (160.0, 20.0, 2.5)])
    rows = simulate(overlap, 110.0, [(540, 10)], 1080, 0.5, 25, 6)
    write("overlapping_peaks.dat", station_header(
        "Model sample 6.00 mg, two overlapping transitions: 150 C (area/m -3.0 C*s/mg), "
        "160 C (area/m -2.0 C*s/mg)",
        110, 200, 10, 540, 6.00, len(rows)), rows, 1)
    # Calibration set: the three reference metals and one sample to evaluate with them, in a
    # cell of its own (conductance falling with temperature, thermocouples slightly off).
    calibration_run("cal_indium.dat", "Indium", 6.02, 0.233, 156.5985, 28.62, 100, 210, 5)
    calibration_run("cal_tin.dat", "Tin", 7.48, 0.228, 231.928, 60.2, 175, 285, 6)
    calibration_run("cal_zinc.dat", "Zinc", 9.85, 0.388, 419.527, 107.5, 365, 475, 7)
    calibration_run("cal_unknown.dat", "Unknown sample", 8.30, 0.30, 350.0, 85.0, 295, 405, 8)
    reaction_examples()
    purity_and_oit_examples()
    cp_examples()
    flat_reaction_examples()


# --- Heating-rate kinetics: a first-order reaction run at four heating rates ---
#
# The reaction  d(alpha)/dt = A exp(-E / (R T_s)) (1 - alpha),  E = 80 kJ/mol, A = 1e10 1/min
# (the kinetics committee's reaction 1), releases Q = 300 J/g in a 10.00 mg sample:
#   reference    C_r dT_r/dt = K_R (T_f - T_r)
#   sample       C_s dT_s/dt = K_R (T_f - T_s) + m Q d(alpha)/dt,   C_s = C_r + m c_p
# with K_R = C_r / 1 s: a cell time constant of 1 s rather than the 5 s of the runs above,
# whose lag would shift the peaks by up to 2 K at 20 C/min and bias E by 4-7 %.
# 60 -> 200 C at 2, 5, 10 and 20 C/min, 4,200 rows each (a row every 1/30 K).

R_GAS = 8.314462618        # J/(mol K)
REACTION_E = 80e3          # J/mol
REACTION_A = 1e10 / 60.0   # 1/s
REACTION_TAU = 1.0         # s, cell time constant C_r / K_R


def simulate_heat_release(m_mg, c_p, q, k_r, furnace, speed, rows, dt_row, substeps, seed,
                          noise=NOISE_DT):
    """A sample of m_mg mg that releases q J/g at the rate d(alpha)/dt = speed(t, T_s, alpha)
    while the furnace follows furnace(t), both pans coupled to it by k_r W/K."""
    m = m_mg * 1e-3
    c_s = C_PAN + m * c_p
    dt = dt_row / substeps
    rnd = random.Random(seed)
    T_r = T_s = furnace(0.0)
    alpha = 0.0
    out = []
    for k in range(rows):
        t = k * dt_row
        if k > 0:
            for j in range(substeps):
                tj = t - dt_row + j * dt
                tf = furnace(tj)
                rate_now = speed(tj, T_s, alpha)
                T_r += dt * k_r * (tf - T_r) / C_PAN
                T_s += dt * (k_r * (tf - T_s) + m * q * rate_now) / c_s
                alpha += dt * rate_now
        out.append((t, T_s - T_r + rnd.gauss(0.0, noise), T_s, T_r, furnace(t)))
    return out


def simulate_reaction(m_mg, c_p, q, rate, start, end, seed, noise=NOISE_DT):
    dt_row = 2.0 / rate
    rows = int(round((end - start) / rate * 60.0 / dt_row))
    substeps = max(1, int(round(dt_row / 0.02)))
    return simulate_heat_release(
        m_mg, c_p, q, C_PAN / REACTION_TAU, lambda t: start + rate / 60.0 * t,
        lambda t, T_s, alpha: REACTION_A * math.exp(-REACTION_E / (R_GAS * (T_s + 273.15))) * (1 - alpha),
        rows, dt_row, substeps, seed, noise)


def reaction_examples():
    for seed, rate in enumerate((2, 5, 10, 20), start=11):
        rows = simulate_reaction(10.00, 1.5, 300.0, rate, 60.0, 200.0, seed)
        write(f"reaction_{rate:02d}Kmin.dat", station_header(
            f"Reaction 10.00 mg at {rate} C/min, model: first order, E = 80 kJ/mol, A = 1e10 1/min, "
            "300 J/g released; cell time constant 1 s",
            60, 200, rate, len(rows) * 2 // rate, "10.00", len(rows)), rows, 1)


# --- The same reaction on a flat start, for the isoconversional methods ---
#
# The runs above begin at 60 C, where the reaction already runs at about 6 % of its peak
# rate at 2 C/min, so a straight baseline from their first row to their last tilts the
# fraction reached. These begin at 30 C, where it runs at 0.3 % of it, and on the level the
# cell has settled to: the model is started 10 K lower and the rows before 30 C (the
# cell's start-up transient) are not written. The cell is quieter (dT noise 0.0005 C) so
# that dα/dt, read row by row from the signal, carries little noise at 2 C/min, where the
# peak is lowest. 30 -> 200 C at 2, 5, 10 and 20 C/min, a row every 1/30 K, in
# examples/kinetics/.

FLAT_DIR = "kinetics"
FLAT_NOISE_DT = 0.0005  # C


def simulate_flat_reaction(m_mg, c_p, q, rate, start, end, seed):
    """simulate_reaction from `start` - 10 K, keeping the rows from `start` on with the
    time counted from there."""
    rows = simulate_reaction(m_mg, c_p, q, rate, start - 10.0, end, seed, FLAT_NOISE_DT)
    lead = int(round(10.0 / rate * 60.0 / (2.0 / rate)))
    t0 = rows[lead][0]
    return [(t - t0, dT, Ts, Tr, Tf) for t, dT, Ts, Tr, Tf in rows[lead:]]


def flat_reaction_examples():
    for seed, rate in enumerate((2, 5, 10, 20), start=21):
        rows = simulate_flat_reaction(10.00, 1.5, 300.0, rate, 30.0, 200.0, seed)
        write(os.path.join(FLAT_DIR, f"flat_{rate:02d}Kmin.dat"), station_header(
            f"Reaction 10.00 mg at {rate} C/min from a flat start, model: first order, E = 80 kJ/mol, "
            "A = 1e10 1/min, 300 J/g released; cell time constant 1 s, dT noise 0.0005 C",
            30, 200, rate, len(rows) * 2 // rate, "10.00", len(rows)), rows, 1)
# --- end of the heating-rate kinetics ---


# --- Purity by the van 't Hoff law and the oxidation induction time ---
#
# Purity: a crystalline substance with a small impurity melts over a range; the fraction
# melted at sample temperature T follows the van 't Hoff law
#   F(T) = k / (T0 - T)  below T0 - k, 1 above,   k = R T0^2 x2 / dHf  (T0 in K here)
# so h(T_s) = C T_s + m L F(T_s) in the cell above. Its signal is written as the heat flow
# K (T_s - T_r) in mW (10 mW per C of dT), so an area per mass reads in J/g.
#
# OIT: a sample held at 200 C; at the switch to oxygen its oxidation starts, autocatalytic,
#   d(alpha)/dt = k_ox (alpha + alpha0) (1 - alpha)   from the switch on,
# releasing Q J/g:  C_s dT_s/dt = K (T_f - T_s) + m Q d(alpha)/dt.

PURITY_T0 = 134.5        # C, melting point of the pure substance
PURITY_X2 = 0.005        # mole fraction of impurity
PURITY_M = 179.2         # g/mol
PURITY_DHF = 31400.0     # J/mol
OIT_SWITCH = 300.0       # s, nitrogen to oxygen
OIT_K = 0.02             # 1/s
OIT_ALPHA0 = 1e-9
OIT_Q = 300.0            # J/g


class VantHoffSample(Sample):
    """A substance whose melting follows the van 't Hoff law (no other transition)."""

    def __init__(self, m_mg, c_p, T0, x2, molar_mass, dHf):
        super().__init__(m_mg, c_p, [])
        self.T0 = T0
        self.L = dHf / molar_mass  # J/g
        self.k = R_GAS * (T0 + 273.15) ** 2 * x2 / dHf  # K

    def fraction(self, T):
        return 1.0 if T >= self.T0 - self.k else self.k / (self.T0 - T)

    def enthalpy(self, T):
        return self.c * T + self.m * self.L * self.fraction(T)

    def temperature(self, h, guess):
        """h rises with T everywhere: bisection about the previous temperature."""
        lo, hi = guess - 2.0, guess + 2.0
        for _ in range(60):
            mid = 0.5 * (lo + hi)
            if self.enthalpy(mid) < h:
                lo = mid
            else:
                hi = mid
        return 0.5 * (lo + hi)


def simulate_oit(m_mg, c_p, temp, rows, dt_row, substeps, seed, noise=NOISE_DT):
    def speed(t, T_s, alpha):
        return OIT_K * (alpha + OIT_ALPHA0) * (1 - alpha) if t >= OIT_SWITCH else 0.0
    return simulate_heat_release(m_mg, c_p, OIT_Q, K, lambda t: temp, speed, rows, dt_row, substeps,
                                 seed, noise)


def tangent_onset(rows):
    """Where the tangent at the steepest rise of the noise-free dT meets its level at the
    switch: the OIT's onset by the construction, in s."""
    t = [r[0] for r in rows]
    y = [r[1] for r in rows]
    slopes = [(y[i + 1] - y[i - 1]) / (t[i + 1] - t[i - 1]) for i in range(1, len(y) - 1)]
    i = max(range(len(slopes)), key=lambda j: slopes[j]) + 1
    level = y[int(OIT_SWITCH / (t[1] - t[0]))]
    return t[i] - (y[i] - level) / slopes[i - 1]


def purity_and_oit_examples():
    # 2.00 mg of a model organic substance, 0.50 mol % impurity, 120 -> 140 C at 0.5 C/min,
    # a row each second.
    sample = VantHoffSample(2.00, 1.5, PURITY_T0, PURITY_X2, PURITY_M, PURITY_DHF)
    rows = simulate(sample, 120.0, [(2400, 0.5)], 2400, 1.0, 10, 21)
    flow = [(t, 1000 * K * dT, Ts, Tr, Tf) for t, dT, Ts, Tr, Tf in rows]
    write("purity_melting.dat", station_header(
        f"Model substance 2.00 mg, model: van 't Hoff melting, T0 {PURITY_T0} C, impurity "
        f"{100 * PURITY_X2:.2f} mol %, M {PURITY_M} g/mol, dHf {PURITY_DHF / 1000:.1f} kJ/mol "
        f"({sample.L:.1f} J/g), signal K*dT in mW",
        120, 140, 0.5, 2400, "2.00", len(flow)), flow, 0, "dT[mW]")

    # 5.00 mg of a model polyolefin at 200 C: nitrogen, then oxygen from 300 s.
    quiet = simulate_oit(5.00, 2.0, 200.0, 3600, 1.0, 10, 22, noise=0.0)
    onset = tangent_onset(quiet)
    rows = simulate_oit(5.00, 2.0, 200.0, 3600, 1.0, 10, 22)
    write("oit_isothermal.dat", station_header(
        f"Model polyolefin 5.00 mg at 200 C, model: oxygen from {OIT_SWITCH:.0f} s, autocatalytic "
        f"oxidation k {OIT_K} 1/s, alpha0 {OIT_ALPHA0:g}, {OIT_Q:.0f} J/g; tangent onset "
        f"{onset:.1f} s, OIT {onset - OIT_SWITCH:.1f} s",
        200, 200, 0, 3600, "5.00", len(rows)), rows, 0)
# --- end of purity and OIT ---
# --- Specific heat: a blank, sapphire and sample triple of one programme ---
#
# The cell of the runs above (K = 0.01 W/K, C_pan = 0.05 J/K), with c_p depending on the
# pan's temperature:
#   reference    C_pan dT_r/dt = K (T_f - T_r)
#   sample pan   (C_pan + m c_p(T_s)) dT_s/dt = K (T_f - T_s)
# written as dT = T_s - T_r + offset + drift t + noise, so a ramp at beta shows
# dT = -m c_p beta / K about the isothermal level. The blank holds no sample (m = 0), the
# sapphire 25.00 mg with the ISO 11357-4 polynomial, the sample 15.00 mg whose c_p rises
# linearly from 1.20 J/(g K) at 100 C to 1.60 at 400 C. Each run has its own offset and
# drift, which the holds before and after the ramp take out. Programme: 300 s at 100 C,
# 10 C/min to 400 C, 300 s at 400 C; 0.5 s rows.

SAPPHIRE_A = (1.12705, 0.23260, -0.21704, 0.26410, -0.23778, -0.10023,
              0.15393, 0.54579, -0.47824, -0.37623, 0.34407)


def sapphire_cp(T_c):
    x = (T_c + 273.15 - 650.0) / 550.0
    return sum(a * x ** i for i, a in enumerate(SAPPHIRE_A))


def cp_sample(T_c):
    return 1.20 + 0.40 * (T_c - 100.0) / 300.0


def simulate_cp(m_mg, c_p, offset, drift, seed):
    segments = [(300, 0), (1800, 10), (300, 0)]
    T_f = programme(segments)
    rnd = random.Random(seed)
    m = m_mg * 1e-3
    rows, dt_row, substeps = 4801, 0.5, 10
    dt = dt_row / substeps
    T_r = T_s = 100.0
    out = []
    for k in range(rows):
        t = k * dt_row
        if k > 0:
            for j in range(substeps):
                tf = T_f(t - dt_row + j * dt, 100.0)
                c_s = C_PAN + (m * c_p(T_s) if m > 0 else 0.0)
                T_r += dt * K * (tf - T_r) / C_PAN
                T_s += dt * K * (tf - T_s) / c_s
        dT = T_s - T_r + offset + drift * t + rnd.gauss(0.0, NOISE_DT)
        out.append((t, dT, T_s, T_r, T_f(t, 100.0)))
    return out


def cp_examples():
    expected = "; calorvex cp gives c_p within 1 % of 1.2 + 0.4 (T - 100 C)/300 K: 1.300 at 175 C, 1.400 at 250 C, 1.500 at 325 C"
    for name, label, mass, c_p, offset, drift, seed in (
            ("blank.dat", "Blank, empty crucibles", 0.0, sapphire_cp, 0.020, 2e-5, 21),
            ("sapphire.dat", "Sapphire 25.00 mg", 25.0, sapphire_cp, -0.010, -3e-5, 22),
            ("sample.dat", "Sample 15.00 mg", 15.0, cp_sample, 0.005, 4e-5, 23)):
        rows = simulate_cp(mass, c_p, offset, drift, seed)
        ident = (f"{label}, model: dT offset {offset:g} C, drift {drift:g} C/s; "
                 "c_p of the sample 1.20 J/(g K) at 100 C rising linearly to 1.60 at 400 C" + expected)
        write(os.path.join("cp", name), station_header(
            ident, 100, 400, 10, 2400, f"{mass:.2f}", len(rows)), rows, 1)
# --- end of the specific heat ---


if __name__ == "__main__":
    main()
