#!/usr/bin/python3
"""`calorvex kinetics --method vyazovkin` against the same computation in numpy/scipy.

Writes 6 saved evaluations of 20,000 rows each (a first-order reaction, E = 80 kJ/mol,
A = 1e10 1/min, at 1, 2, 4, 8, 16 and 32 K/min, the Area result over every row), then times
  - the program: `calorvex kinetics --method vyazovkin --json` on the 6 files, wall time of
    the whole process (median of 7), and with --method kas, which reads the same;
  - numpy/scipy in this process: the files read (numpy.loadtxt on their rows), α by the
    left rectangle rule, the crossings of the 19 values of α interpolated between rows,
    J by trapezoids over each run's own temperature from α - 0.02 to α, Φ minimised with
    scipy.optimize.minimize_scalar (bounded) and the 95 % interval from scipy.stats.f and
    scipy.optimize.brentq (median of 7), with and without the reading;
and prints both with the largest difference of their E.

  /usr/bin/python3 bench/kinetics_compare.py build/calorvex
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy import optimize, stats

R = 8.314462618
E_TRUE, A_TRUE = 80e3, 1e10  # J/mol, 1/min
RATES = (1, 2, 4, 8, 16, 32)
ROWS = 20000
T0, T1 = 30.0, 250.0  # C
STEP = 0.02
ALPHAS = [0.05 + 0.05 * k for k in range(19)]


def real(v):
    """A real as the saved file writes it: 24 characters, three exponent digits."""
    m, e = f"{v:.16E}".split("E")
    return f"{' ' if v >= 0 else ''}{m}E{'+' if int(e) >= 0 else '-'}{abs(int(e)):03d}"


def model_rows(rate):
    T = np.linspace(T0, T1, ROWS)
    TK = T + 273.15
    k = np.exp(-E_TRUE / (R * TK))
    # ∫ exp(-E/RT) dT by trapezoids on a grid ten times finer, taken at the rows.
    fine = np.linspace(T0, T1, (ROWS - 1) * 10 + 1) + 273.15
    f = np.exp(-E_TRUE / (R * fine))
    integral = np.concatenate([[0], np.cumsum((f[1:] + f[:-1]) / 2 * np.diff(fine))])[::10]
    left = np.exp(-A_TRUE / rate * integral)
    speed = A_TRUE / 60 * k * left  # dα/dt, 1/s
    t = (T - T0) / rate * 60
    return t, speed, T, T


def write_saved(path, rate):
    t, y, Ts, Tr = model_rows(rate)
    lines = ["DTA measure, Saved", f"model run at {rate} K/min", "bench", "", "Number of data", str(ROWS), "",
             "time [s] dt [C]     temp.sample [C]  temp.ref [C]"]
    lines += [f"{real(a)} {real(b)} {real(c)} {real(d)}" for a, b, c, d in zip(t, y, Ts, Tr)]
    lines += ["", "Number of markers", "2", "1", str(ROWS), "", "Number of lines", "0", "", "Number of texts", "1"]
    group = [("From ", "30.00 [°C]", 1), ("to ", "250.00 [°C]", ROWS), ("int dT/m=", "1.00°Cs/mg", ROWS // 2),
             ("t=", "1.00 s", ROWS // 2)]
    for head, text, index in group:
        lines += [head, text, str(index), real(0.5), "1"]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def read_saved(path):
    d = np.loadtxt(path, skiprows=8, max_rows=ROWS)
    return d[:, 0], d[:, 1], d[:, 2] + 273.15, d[:, 3]


def conversion(t, y):
    run = np.concatenate([[0.0], np.cumsum(np.diff(t) * y[:-1])])
    return run / run[-1]


def crossing(t, T, alpha, reach, a):
    k = int(np.searchsorted(reach, a, side="left"))
    if k == 0:
        return 0, t[0], T[0]
    f = (a - alpha[k - 1]) / (alpha[k] - alpha[k - 1])
    return k, t[k - 1] + f * (t[k] - t[k - 1]), T[k - 1] + f * (T[k] - T[k - 1])


def segment(t, T, alpha, reach, a0, a1):
    k0, t0, T0_ = crossing(t, T, alpha, reach, a0)
    k1, t1, T1_ = crossing(t, T, alpha, reach, a1)
    return np.concatenate([[t0], t[k0:k1], [t1]]), np.concatenate([[T0_], T[k0:k1], [T1_]])


def vyazovkin(runs):
    out = []
    n = len(runs)
    for a in ALPHAS:
        segs = [segment(t, T, al, rc, max(0.0, a - STEP), a) for t, T, al, rc in runs]
        inv_ref = np.mean([1 / s[1][-1] for s in segs])

        def phi(e):
            J = np.array([np.trapz(np.exp(-e / R * (1 / T - inv_ref)), t) for t, T in segs])
            return J.sum() * (1 / J).sum() - n

        res = optimize.minimize_scalar(phi, bounds=(1e3, 2e6), method="bounded", options={"xatol": 1e-6})
        least = phi(res.x)
        level = n * (n - 1) + stats.f.ppf(0.95, n - 1, n - 1) * max(0.0, least - n * (n - 1))
        g = lambda e: phi(e) - level
        lo = optimize.brentq(g, 1e3, res.x) if g(1e3) > 0 and g(res.x) < 0 else res.x
        hi = optimize.brentq(g, res.x, 2e6) if g(2e6) > 0 and g(res.x) < 0 else res.x
        out.append((a, res.x / 1000, lo / 1000, hi / 1000))
    return out


def numpy_run(paths, read=True, cache={}):
    if read or "runs" not in cache:
        runs = []
        for p in paths:
            t, y, T, _ = read_saved(p)
            alpha = conversion(t, y)
            runs.append((t, T, alpha, np.maximum.accumulate(alpha)))
        cache["runs"] = runs
    return vyazovkin(cache["runs"])


def median_time(f, n=7):
    times = []
    for _ in range(n):
        start = time.perf_counter()
        result = f()
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times), max(times), result


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/calorvex"
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for rate in RATES:
            paths.append(os.path.join(folder, f"run{rate:02d}.da$"))
            write_saved(paths[-1], rate)
        command = [exe, "kinetics", "--method", "vyazovkin", "--json"] + paths
        prog = median_time(lambda: subprocess.run(command, check=True, capture_output=True).stdout)
        # The same files with KAS only: the reading and a line per α, for the share of the reading.
        kas = median_time(lambda: subprocess.run(command[:3] + ["kas"] + command[4:], check=True,
                                                 capture_output=True).stdout)
        numpy_whole = median_time(lambda: numpy_run(paths, read=True))
        numpy_compute = median_time(lambda: numpy_run(paths, read=False))
        points = json.loads(prog[3])["isoconversional"]["methods"][0]["points"]
        ours = [p["E_kJ_per_mol"] for p in points]
        theirs = [e for _, e, _, _ in numpy_compute[3]]
        diff = max(abs(a - b) for a, b in zip(ours, theirs))
        width = max(abs((p["E_high"] - p["E_low"]) - (hi - lo)) for p, (_, _, lo, hi) in zip(points, numpy_compute[3]))
        print(f"6 runs x {ROWS} rows, {len(ALPHAS)} values of alpha, delta alpha = {STEP}")
        print("| computation | median | min–max |")
        print("|---|---|---|")
        for name, (med, lo, hi, _) in (("calorvex kinetics --method vyazovkin (whole process)", prog),
                                       ("calorvex kinetics --method kas (whole process: mostly the reading)", kas),
                                       ("numpy/scipy: read with loadtxt + compute", numpy_whole),
                                       ("numpy/scipy: compute alone", numpy_compute)):
            print(f"| {name} | {med * 1000:.1f} ms | {lo * 1000:.1f}–{hi * 1000:.1f} ms |")
        print(f"largest difference of E: {diff:.2e} kJ/mol; of the interval's width: {width:.2e} kJ/mol")
        print("E at 0.05, 0.50, 0.95: " + ", ".join(f"{ours[i]:.4f}" for i in (0, 9, 18)))


if __name__ == "__main__":
    main()
