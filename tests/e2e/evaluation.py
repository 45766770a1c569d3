"""What an evaluation of a measurement must give, worked out here from the file itself, and
a reader of the saved evaluation file to compare it with.

Rows are counted from 1 as in the program: row k is the k-th data row of the file.
"""

import re


class Measurement:
    """A station measurement file: header lines, mass, and the columns t, dT, Ts, Tr."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.header = lines[:10]
        self.ident = lines[2]
        self.mass = float(re.search(r"=\s*([-+0-9.eE]+)\s+mg", lines[7]).group(1))
        n = int(lines[8].split("=", 1)[1])
        rows = [[float(v) for v in line.split()[:5]] for line in lines[10:10 + n]]
        # Index 0 is no row, as in the program's columns.
        self.t = [0.0] + [r[0] for r in rows]
        self.dT = [0.0] + [r[1] for r in rows]
        self.Ts = [0.0] + [r[2] for r in rows]
        self.Tr = [0.0] + [r[3] for r in rows]
        self.n = n

    def row_right_of(self, time):
        """The marker row of a time: the first row, among 1..n-1, whose time is strictly
        greater; n-1 when none is."""
        for i in range(1, self.n - 1):
            if self.t[i] > time:
                return i
        return self.n - 1

    def corrected(self, b1, b2):
        """The curve after a straight baseline between rows b1 and b2 and the difference:
        (dT - baseline) / mass, zero outside the baseline's stretch."""
        b1, b2 = min(b1, b2), max(b1, b2)
        t, a1 = self.t, self.dT
        s = (a1[b2] - a1[b1]) / (t[b2] - t[b1])
        out = [0.0] * (self.n + 1)
        for i in range(b1, b2 + 1):
            base = (t[i] - t[b1]) * s + a1[b1]
            out[i] = (a1[i] - base) / self.mass
        return out

    def area(self, curve, i1, i2):
        """Left rectangle rule over the actual time steps, rows i1 to i2 - 1."""
        i1, i2 = min(i1, i2), max(i1, i2)
        total = 0.0
        for i in range(i1, i2):
            total += (self.t[i + 1] - self.t[i]) * curve[i]
        return total

    def onset(self, curve, i1, i2):
        """Straight line fitted to rows i1 .. i2 - 2 against time, met with zero:
        (onset time, the first row at or after it, the sample temperature of that row)."""
        i1, i2 = min(i1, i2), max(i1, i2)
        xs = self.t[i1:i2 - 1]
        ys = curve[i1:i2 - 1]
        n = len(xs)
        mx, my = sum(xs) / n, sum(ys) / n
        sxx = sum((x - mx) ** 2 for x in xs)
        sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
        slope = sxy / sxx
        intercept = my - slope * mx
        t0 = -intercept / slope
        j = 1
        while j < self.n and self.t[j] < t0:
            j += 1
        return t0, j, self.Ts[j]


class SavedEvaluation:
    """A saved evaluation file read by its layout: header, data rows, markers, tangent
    segments and caption groups."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.text = f.read()
        lines = self.text.split("\n")
        if lines[-1] != "":
            raise AssertionError("the saved file does not end with a line break")
        lines.pop()
        self.lines = lines
        self.first = lines[0]
        self.ident, self.info = lines[1], lines[2]
        if lines[4] != "Number of data":
            raise AssertionError(f"line 5 is {lines[4]!r}")
        self.n = int(lines[5])
        self.column_header = lines[7]
        self.rows = [[float(v) for v in line.split()] for line in lines[8:8 + self.n]]
        k = 8 + self.n

        def section(title):
            nonlocal k
            if lines[k] != "" or lines[k + 1] != title:
                raise AssertionError(f"expected an empty line and {title!r} at line {k + 1}")
            count = int(lines[k + 2])
            k += 3
            return count

        self.markers = [int(lines[k + i]) for i in range(section("Number of markers"))]
        k += len(self.markers)
        self.segments = []
        for _ in range(section("Number of lines")):
            self.segments.append([float(v) for v in lines[k:k + 6]])
            k += 6
        self.groups = []
        for _ in range(section("Number of texts")):
            group = []
            for _ in range(4):
                head, text, index, y, placed = lines[k:k + 5]
                group.append({"head": head, "str": text, "index": int(index), "y": float(y),
                              "placed": placed == "1"})
                k += 5
            self.groups.append(group)
        if k != len(lines):
            raise AssertionError(f"{len(lines) - k} lines after the last caption group")


def number_in(caption):
    """The number a caption starts with, such as -2.87 of "-2.87°Cs/mg"."""
    m = re.match(r"\s*(-?\d+\.\d\d)", caption)
    if not m:
        raise AssertionError(f"no number with two decimals in {caption!r}")
    return float(m.group(1))
