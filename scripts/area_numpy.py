#!/usr/bin/python3
"""The comparison script of `scripts/evaluate_compare.py`: reads each measurement file with
numpy and computes the peak area per mass that `calorvex evaluate` computes with the same
recipe (a straight baseline between two points over time, subtracted and divided by the
sample mass, then the left rectangle rule between two points), one CSV line per file.

    /usr/bin/python3 scripts/area_numpy.py BASELINE_FROM BASELINE_TO AREA_FROM AREA_TO FILE...

Points are times in s; each takes the first row whose time lies strictly beyond it, as a
dropped marker does (never the last row)."""
import sys

import numpy as np


def row(t, value):
    """Index of the first row among all but the last whose time exceeds value."""
    i = int(np.searchsorted(t[:-1], value, side="right"))
    return min(i, len(t) - 2)


def area(path, b1, b2, a1, a2):
    with open(path, encoding="latin-1") as f:
        head = [next(f) for _ in range(10)]
        data = np.loadtxt(f, usecols=(0, 1))
    mass = float(head[7].split("=")[1].split("mg")[0])
    t, dT = data[:, 0], data[:, 1]
    i1, i2 = sorted((row(t, b1), row(t, b2)))
    base = dT.copy()
    base[i1:i2 + 1] = (t[i1:i2 + 1] - t[i1]) * ((dT[i2] - dT[i1]) / (t[i2] - t[i1])) + dT[i1]
    y = (dT - base) / mass
    j1, j2 = sorted((row(t, a1), row(t, a2)))
    return float(np.sum((t[j1 + 1:j2 + 1] - t[j1:j2]) * y[j1:j2]))


def main():
    b1, b2, a1, a2 = (float(v) for v in sys.argv[1:5])
    out = sys.stdout
    for path in sys.argv[5:]:
        out.write(f"{path},{area(path, b1, b2, a1, a2):.6f}\n")


if __name__ == "__main__":
    main()
