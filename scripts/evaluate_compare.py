#!/usr/bin/python3
"""`calorvex evaluate --jobs 2` on many 20,000-row runs beside the numpy comparison script
(scripts/area_numpy.py) that reads each file and computes the same area, both as whole
processes under /usr/bin/time -v: wall time and peak memory. The runs are hard links to
examples/zinc_20000.dat in a scratch folder; the saved evaluations go to another.

    /usr/bin/python3 scripts/evaluate_compare.py BUILD_DIR [--runs 1000] [--jobs 2] [--work DIR]
"""
import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
POINTS = ("1200", "1700", "1250", "1650")  # baseline and area, s
RECIPE = """{"format": "calorvex-recipe", "version": 1, "name": "zinc area", "axis": "time",
 "baseline": {"kind": "straight", "points": [%s, %s]},
 "results": [{"kind": "area", "points": [%s, %s]}]}
""" % POINTS


def timed(cmd, stdout):
    """Runs cmd under /usr/bin/time -v; (wall seconds, peak resident MB)."""
    r = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdout=stdout, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(cmd[:4]), r.stderr[-2000:]))
    wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", r.stderr)
    h, m, s = wall.groups()
    seconds = int(h or 0) * 3600 + int(m) * 60 + float(s)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr).group(1)) / 1024
    return seconds, rss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=1000)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--work", default=None)
    a = ap.parse_args()
    work = a.work or tempfile.mkdtemp(prefix="calorvex-evaluate-")
    runs, saved = os.path.join(work, "runs"), os.path.join(work, "saved")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(runs)
    source = os.path.join(ROOT, "examples", "zinc_20000.dat")
    paths = []
    for k in range(a.runs):
        p = os.path.join(runs, "run%04d.dat" % k)
        os.link(source, p)
        paths.append(p)
    recipe = os.path.join(work, "zinc.json")
    with open(recipe, "w") as f:
        f.write(RECIPE)
    exe = os.path.join(a.build, "calorvex")
    with open(os.path.join(work, "evaluate.csv"), "w") as out:
        c_wall, c_rss = timed([exe, "evaluate", "--recipe", recipe, "--jobs", str(a.jobs), "-o", saved] + paths, out)
    with open(os.path.join(work, "numpy.csv"), "w") as out:
        p_wall, p_rss = timed(["/usr/bin/python3", os.path.join(HERE, "area_numpy.py"), *POINTS] + paths, out)
    # Both give the same area (the CSV's caption has two decimals).
    with open(os.path.join(work, "evaluate.csv"), encoding="utf-8", newline="") as f:
        values = [float(r["caption_3_value"]) for r in csv.DictReader(f) if r["kind"] == "area"]
    theirs = [float(l.rsplit(",", 1)[1]) for l in open(os.path.join(work, "numpy.csv"))]
    assert len(values) == len(theirs) == a.runs, (len(values), len(theirs))
    assert all(abs(x - y) < 0.006 for x, y in zip(values, theirs)), (values[0], theirs[0])
    print("| %d runs of 20,000 rows | wall | peak memory |" % a.runs)
    print("|---|---|---|")
    print("| `calorvex evaluate --jobs %d` (evaluated and saved) | %.2f s | %.1f MB |" % (a.jobs, c_wall, c_rss))
    print("| numpy script (read, same area) | %.2f s | %.1f MB |" % (p_wall, p_rss))
    print("ratio (numpy / calorvex): %.2f; area %.2f both ways" % (p_wall / c_wall, values[0]))
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
