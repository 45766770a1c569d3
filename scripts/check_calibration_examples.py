#!/usr/bin/python3
"""Evaluates the calibration examples (examples/calibration/*.dat) the way a user would and
compares the results with the figures each file's identification line states.

Per file: a straight baseline through the dT means of 20 rows around two points, 25 C
(sample reading) before the stated onset and 35 C (reference reading) after it; the area
per mass of dT - baseline over time between them by the left rectangle rule; the onset as
the zero of a straight line fitted against time to the leading edge (the rows whose
baseline-subtracted dT lies between 20 % and 80 % of the peak's depth, before the peak),
read as the sample temperature of the first row at or after that time.

Passes when every area is within 1 % and every onset within 0.3 C of the stated figures;
exit code 1 otherwise. Run with /usr/bin/python3 scripts/check_calibration_examples.py
from the repository's top folder after scripts/make_examples.py.
"""

import glob
import os
import re
import sys

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "calibration")
STATED = re.compile(r"onset (-?[\d.]+) C, area/m (-?[\d.]+) C\*s/mg")


def read(path):
    with open(path) as f:
        lines = f.read().splitlines()
    mass = float(lines[7].split("=")[1].split("mg")[0])
    rows = [tuple(map(float, line.split()[:5])) for line in lines[10:]]
    return lines[2], mass, rows


def mean_dT(rows, centre, half=10):
    part = rows[max(centre - half, 0):centre + half]
    return sum(r[1] for r in part) / len(part)


def evaluate(mass, rows, stated_onset):
    t = [r[0] for r in rows]
    lo = next(i for i, r in enumerate(rows) if r[2] >= stated_onset - 25.0)
    hi = next(i for i, r in enumerate(rows) if r[3] >= stated_onset + 35.0)
    b_lo, b_hi = mean_dT(rows, lo), mean_dT(rows, hi)

    def baseline(i):
        return b_lo + (b_hi - b_lo) * (t[i] - t[lo]) / (t[hi] - t[lo])

    y = [(rows[i][1] - baseline(i)) / mass for i in range(len(rows))]
    area = sum((t[i + 1] - t[i]) * y[i] for i in range(lo, hi))

    tip = min(range(lo, hi), key=lambda i: y[i])
    edge = [i for i in range(lo, tip) if 0.8 * y[tip] <= y[i] <= 0.2 * y[tip]]
    n = len(edge)
    mx = sum(t[i] for i in edge) / n
    my = sum(y[i] for i in edge) / n
    slope = sum((t[i] - mx) * (y[i] - my) for i in edge) / sum((t[i] - mx) ** 2 for i in edge)
    t0 = mx - my / slope
    j = next(i for i in range(len(rows)) if t[i] >= t0)
    return area, rows[j][2], t0, n


def main():
    ok = True
    for path in sorted(glob.glob(os.path.join(FOLDER, "*.dat"))):
        ident, mass, rows = read(path)
        stated = STATED.search(ident)
        onset_s, area_s = float(stated.group(1)), float(stated.group(2))
        area, onset, t0, n = evaluate(mass, rows, onset_s)
        d_area = (area - area_s) / abs(area_s) * 100
        d_onset = onset - onset_s
        good = abs(d_area) <= 1.0 and abs(d_onset) <= 0.3
        ok = ok and good
        print(f"{os.path.basename(path):16} area/m {area:8.3f} (stated {area_s:8.3f}, {d_area:+.2f} %)"
              f"  onset {onset:7.2f} C at t = {t0:6.1f} s from {n} rows"
              f" (stated {onset_s:.2f}, {d_onset:+.2f} C)  {'ok' if good else 'OFF'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
