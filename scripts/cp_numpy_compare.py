#!/usr/bin/python3
"""A three-run specific heat of 20,000 rows each in Calorvex (the bench row
BM_SpecificHeat20000) beside the same arithmetic in numpy, and the two results compared.

    /usr/bin/python3 scripts/cp_numpy_compare.py [BUILD_DIR] [--rounds N]

The script makes a blank, sapphire and sample run of one programme (1000 s at 100 C,
5 C/min for 8000 s, 999.5 s hold; 0.5 s rows) with the cell model of
scripts/make_examples.py, writes them as station files into a temporary folder, and
  - times the numpy version of the ratio on the three runs' columns (median of N rounds;
    reading the files is not timed), the steps being those of core/analysis/cp.cpp: each
    row's slope over 60 rows by running sums, the holds and ramps, each hold's level over
    its second half, the signals referred to the line through those levels, averaged over
    2 K, aligned on the sample temperature by linear interpolation, and divided;
  - runs `calorvex cp --json` on the files and compares its c_p with numpy's row by row;
  - runs the bench row (same size, the C++ tests' model) for Calorvex's time.
Needs Debian's python3-numpy.
"""
import argparse
import json
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
A = [1.12705, 0.23260, -0.21704, 0.26410, -0.23778, -0.10023, 0.15393, 0.54579, -0.47824, -0.37623, 0.34407]
K, C_PAN, NOISE = 0.01, 0.05, 0.0015
WINDOW = 60


def sapphire_cp(T_c):
    x = (np.asarray(T_c) + 273.15 - 650.0) / 550.0
    return np.polynomial.polynomial.polyval(x, A)


def furnace(t):
    return 100.0 + 5.0 / 60.0 * min(max(t - 1000.0, 0.0), 8000.0)


def simulate(m_mg, cp, offset, drift, seed):
    rnd = random.Random(seed)
    m = m_mg * 1e-3
    rows, h = 20000, 0.05
    T_r = T_s = 100.0
    out = []
    for k in range(rows):
        t = k * 0.5
        if k:
            for j in range(10):
                tf = furnace(t - 0.5 + j * h)
                c_s = C_PAN + (m * cp(T_s) if m else 0.0)
                T_r += h * K * (tf - T_r) / C_PAN
                T_s += h * K * (tf - T_s) / c_s
        out.append((t, T_s - T_r + offset + drift * t + rnd.gauss(0, NOISE), T_s, T_r, furnace(t)))
    return out


def write(path, ident, mass, rows):
    with open(path, "w", newline="\n") as f:
        f.write(f"DTA measure\ncp comparison\n{ident}\nStart temperature = 100 C\nEnd temperature = 767 C\n"
                f"Rate = 5 C/min\nMeasuring time = 10000 s\nSample mass = {mass:.2f} mg\nNumber of points = {len(rows)}\n"
                "time[s] dT[C] Tsample[C] Tref[C] Tfurnace[C]\n")
        for t, dT, Ts, Tr, Tf in rows:
            f.write(f"{t:.1f} {dT:.5f} {Ts:.3f} {Tr:.3f} {Tf:.3f}\n")


def segments(t, ref):
    """Holds and heating ramps of a run, as (kind, first, last): the row slopes over 60 rows."""
    n = len(t)
    a, b = t - t[0], ref - ref[0]
    z = np.zeros(1)
    st, sy = np.concatenate([z, np.cumsum(a)]), np.concatenate([z, np.cumsum(b)])
    stt, sty = np.concatenate([z, np.cumsum(a * a)]), np.concatenate([z, np.cumsum(a * b)])
    k = np.arange(n)
    lo, hi = np.maximum(k - WINDOW // 2, 0), np.minimum(k + WINDOW // 2, n)
    m = (hi - lo).astype(float)
    dt, dy = st[hi] - st[lo], sy[hi] - sy[lo]
    slope = (m * (sty[hi] - sty[lo]) - dt * dy) / (m * (stt[hi] - stt[lo]) - dt * dt)
    mag = np.abs(slope)
    rate = np.median(mag[mag >= mag.max() / 2])
    kind = np.where(slope > rate / 2, 1, np.where(slope < -rate / 2, -1, 0))
    edges = np.flatnonzero(np.diff(kind)) + 1
    firsts, lasts = np.concatenate([[0], edges]), np.concatenate([edges - 1, [n - 1]])
    segs = []
    for f, l in zip(firsts, lasts):
        brief = l - f + 1 < WINDOW // 2
        if segs and (brief or segs[-1][0] == kind[f]):
            segs[-1][2] = l
        elif len(segs) == 1 and segs[0][2] - segs[0][1] + 1 < WINDOW // 2:
            segs[0] = [kind[f], segs[0][1], l]
        else:
            segs.append([kind[f], f, l])
    return segs, rate


def prepared(run):
    t, dT, Ts, Tr = run
    segs, rate = segments(t, Tr)
    assert [s[0] for s in segs] == [0, 1, 0], segs
    levels = []
    for kind, f, l in (segs[0], segs[2]):
        s = f + (l - f + 1) // 2
        levels.append((dT[s:l + 1].mean(), t[s:l + 1].mean()))
    (l1, c1), (l2, c2) = levels
    f, l = segs[1][1], segs[1][2]
    referred = dT[f:l + 1] - (l1 + (l2 - l1) * (t[f:l + 1] - c1) / (c2 - c1))
    return referred, f, l, rate


def smoothed(x, half):
    n = len(x)
    s = np.concatenate([[0.0], np.cumsum(x)])
    k = np.arange(n)
    lo, hi = np.maximum(k - half, 0), np.minimum(k + half + 1, n)
    return (s[hi] - s[lo]) / (hi - lo)


def numpy_cp(blank, sapphire, sample, m_sap, m):
    (rb, fb, _, _), (rz, fz, _, _), (rs, fs, ls, rate) = prepared(blank), prepared(sapphire), prepared(sample)
    n = ls - fs + 1
    step = (sample[0][ls] - sample[0][fs]) / (n - 1)
    half = int(round(1.0 / abs(rate * step)))
    sb, sz, ss = smoothed(rb, half), smoothed(rz, half), smoothed(rs, half)
    first, end = math.ceil(0.10 * n), n - math.ceil(0.05 * n)
    T = sample[2][fs + first:fs + end]
    Tb, Tz = blank[2][fb:fb + len(rb)], sapphire[2][fz:fz + len(rz)]
    keep = (T >= max(Tb[0], Tz[0])) & (T <= min(Tb[-1], Tz[-1]))
    T = T[keep]
    b, z = np.interp(T, Tb, sb), np.interp(T, Tz, sz)
    s = ss[first:end][keep]
    return T, sapphire_cp(T) * (m_sap / m) * (s - b) / (z - b)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    p.add_argument("--rounds", type=int, default=20)
    args = p.parse_args()
    work = tempfile.mkdtemp(prefix="calorvex-cp-")
    runs = {}
    for name, mass, cp, offset, drift, seed in (
            ("blank", 0, lambda T: 0.0, 0.020, 2e-5, 31),
            ("sapphire", 25, lambda T: float(sapphire_cp(T)), -0.010, -3e-5, 32),
            ("sample", 15, lambda T: 1.2 + 0.4 * (T - 100) / 300, 0.005, 4e-5, 33)):
        write(os.path.join(work, name + ".dat"), name, mass, simulate(mass, cp, offset, drift, seed))
        data = np.loadtxt(os.path.join(work, name + ".dat"), skiprows=10)
        runs[name] = (data[:, 0].copy(), data[:, 1].copy(), data[:, 2].copy(), data[:, 3].copy())
    times = []
    for _ in range(args.rounds):
        start = time.perf_counter()
        T, c = numpy_cp(runs["blank"], runs["sapphire"], runs["sample"], 25, 15)
        times.append(time.perf_counter() - start)
    out = subprocess.run([os.path.join(args.build, "calorvex"), "cp", "--json", "--sapphire-mass", "25",
                          "--blank", os.path.join(work, "blank.dat"), "--sapphire", os.path.join(work, "sapphire.dat"),
                          "-o", work, os.path.join(work, "sample.dat")], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("calorvex cp: " + out.stderr)
    ours = json.loads(out.stdout)[0]["rows"]
    T_ours = np.array([r["temperature"] for r in ours])
    c_ours = np.array([r["cp"] for r in ours])
    same = len(T_ours) == len(T) and np.array_equal(T_ours, T)
    diff = np.max(np.abs(c_ours - c)) if same else float("nan")
    bench = subprocess.run([os.path.join(args.build, "bench", "calorvex_bench"), "--benchmark_filter=BM_SpecificHeat20000",
                            "--benchmark_format=json", "--benchmark_repetitions=5",
                            "--benchmark_report_aggregates_only=true"],
                           capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    rows = [b for b in json.loads(bench.stdout)["benchmarks"] if b.get("aggregate_name") == "median"]
    ms = rows[0]["cpu_time"] if rows else float("nan")
    print(f"rows per run: 20000; c_p rows: numpy {len(T)}, calorvex {len(T_ours)}; same temperatures: {same}; "
          f"largest c_p difference {diff:.3g} J/(g K)")
    print(f"numpy arithmetic: median {statistics.median(times) * 1e3:.2f} ms over {args.rounds} rounds "
          f"(min {min(times) * 1e3:.2f} ms)")
    print(f"calorvex BM_SpecificHeat20000: median {ms:.2f} ms CPU (5 repetitions)")


if __name__ == "__main__":
    main()
