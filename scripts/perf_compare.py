#!/usr/bin/python3
"""Runs the Calorvex benchmarks beside the same work done the way a lab script would do it
(numpy.loadtxt and pandas.read_csv to read, matplotlib to plot seven 20,000-point curves
into a 1032 x 544 JPEG), and writes the table of medians and ratios to
docs/performance.md.

    /usr/bin/python3 scripts/perf_compare.py [BUILD_DIR] [--rounds N]
                                             [--compare-with OTHER_BUILD_DIR]

A shared machine's load changes from minute to minute, so one long bench run followed by
the Python side gives ratios that tell more about the load than about the code. The work
is done in rounds instead. Each round runs the whole bench once, then every pair of the
side-by-side table back to back: our step (a short bench run of that row) and at once the
alternative on the same file. A ratio is formed per round; the table gives the median of
the per-round ratios with their spread, and the median over the rounds of every time.

With --compare-with, each round also runs the whole bench of the other build (in turn
first and second), and a section lists every row's median ratio of the two builds.

Needs Debian's python3-numpy, python3-pandas and python3-matplotlib (bench only), and gdb
to name glibc's memmove and memset variants (left out without it).
"""
import argparse
import io
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(ROOT, "examples", "zinc_20000.dat")

TARGETS = {
    "BM_READDATA": "within 2 x of the bare from_chars floor",
    "BM_RedrawAndPaint": "< 5 ms",
    "BM_SaveToFile/3": "< 5 ms",
    "BM_MarkerDragEvent": "< 4 ms",
    "BM_CurvedBaselineDrag": "within 1.3 x of the 20-pass subdivision floor",
    "BM_HandleDragEventAndPaint": "< 4 ms",
    "BM_HandleDragMouseEvent/0": "< 4 ms",
    "BM_Filterp": "< 1 ms",
    "BM_SubtractBaseline": "< 1 ms",
    "BM_AreaResult": "< 1 ms",
    "BM_Polifit20000": "< 1 ms",
    "BM_SeriesRedrawAndPaint": "< 16.7 ms (one frame)",
}

WHAT = {
    "BM_READDATA": "READDATA, 20,000-row sample",
    "BM_FromCharsBare": "bare read() + from_chars loop over the same bytes (floor)",
    "BM_ReadMeasurementRun": "the 20,000-row sample read into a Run (shared state untouched)",
    "BM_ActivateRun": "a 20,000-row Run made active (its copy into the shared state)",
    "BM_READDATA_Real/0": "READDATA, eicosane (19,000 rows)",
    "BM_READDATA_Real/1": "READDATA, steel (13,002 rows)",
    "BM_LOADFILES": "LOADFILES end to end, 20,000-row sample",
    "BM_LOADFILES_Real/0": "LOADFILES end to end, eicosane",
    "BM_LOADFILES_Real/1": "LOADFILES end to end, steel",
    "BM_Redraw": "REDRAW alone, 20,000 rows",
    "BM_RedrawAndPaint": "REDRAW + full paint 1032 x 544",
    "BM_PaintAnnotated/3": "paint with a typical evaluation (3 results placed)",
    "BM_PaintAnnotated/50": "paint with full tables (50 results, 200 captions)",
    "BM_SaveToFile/0": "Image: paint + JPEG encode + write, no annotations",
    "BM_SaveToFile/3": "Image: paint + JPEG encode + write, typical evaluation",
    "BM_SaveToFile/50": "Image: paint + JPEG encode + write, full tables",
    "BM_MarkerDragEvent": "one marker drag event + repaint",
    "BM_CurvedBaselineDrag": "one handle drag event, whole run (20 passes, preview refilled)",
    "BM_SubdivisionFloor": "bare recurrence of 20 whole subdivision passes over 20,000 rows (floor)",
    "BM_HandleDragEventAndPaint": "one handle drag event + repaint, whole run (20 passes)",
    "BM_HandleDragEventAndPaintTypical": "one handle drag event + repaint, typical curve",
    "BM_HandleDragMouseEvent/0": "handle drag by mouse events on the shown window, whole run",
    "BM_HandleDragMouseEvent/1": "handle drag by mouse events on the shown window, typical curve",
    "BM_FilterPress": "Filter press (smoothing, rescan, redraw)",
    "BM_Filterp": "smoothing alone (FILTERP)",
    "BM_SubtractBaseline": "baseline subtraction alone",
    "BM_DIFFERENCEP": "DIFFERENCEP with its rescans and redraw",
    "BM_AreaResult": "area over 20,000 rows",
    "BM_Polifit20000": "POLIFIT, straight line over 20,000 points",
    "BM_SAVEP": "SAVEP of a 20,000-row evaluation (fsync included)",
    "BM_SavedFileText": "formatting the saved file alone",
    "BM_DRAWP": "DRAWP of a 20,000-row evaluation",
    "BM_RecognisedFiles10000": "listing a folder of 10,000 entries",
    # The series window.
    "BM_SeriesRedrawAndPaint": "series window: 20 runs of 20,000 rows rebuilt + paint 600 x 400",
    "BM_SeriesPaint": "series window: paint alone, 20 runs of 20,000 rows",
    # The isoconversional methods.
    "BM_IsoconversionalVyazovkin": "Vyazovkin E(\u03b1), 6 runs of 20,000 rows, 19 values of \u03b1",
    "BM_IsoconversionalEveryMethod": "every isoconversional method, 6 runs of 20,000 rows, 19 values of \u03b1",
}

# The side-by-side pairs: (work, our bench row, alternative, what the alternative is).
READ_ROWS = ["BM_READDATA", "BM_FromCharsBare"]
PLOT_ROWS = ["BM_RedrawAndPaint", "BM_SaveToFile/0", "BM_SeriesRedrawAndPaint"]
DRAG_ROWS = ["BM_CurvedBaselineDrag", "BM_SubdivisionFloor"]
PAIRS = [
    ("read 20,000 rows", "BM_READDATA", "numpy.loadtxt"),
    ("read 20,000 rows", "BM_READDATA", "pandas.read_csv"),
    ("read 20,000 rows", "BM_READDATA", "BM_FromCharsBare"),
    ("handle drag event, whole run, no repaint", "BM_CurvedBaselineDrag", "BM_SubdivisionFloor"),
    ("plot 7 curves of 20,000 points", "BM_RedrawAndPaint", "matplotlib plot + JPEG"),
    ("chart as JPEG", "BM_SaveToFile/0", "matplotlib plot + JPEG"),
    ("20 runs of 20,000 points overlaid", "BM_SeriesRedrawAndPaint", "matplotlib 20 curves"),
]
ALT_NAME = {
    "numpy.loadtxt": "numpy.loadtxt",
    "pandas.read_csv": "pandas.read_csv",
    "BM_FromCharsBare": "bare read() + from_chars loop (floor)",
    "BM_SubdivisionFloor": "bare 20-pass subdivision recurrence (floor)",
    "matplotlib plot + JPEG": "matplotlib (Agg), plot + JPEG",
    "matplotlib 20 curves": "matplotlib (Agg), 20 curves drawn to a 600 x 400 canvas",
}


# ------------------------------------------------------------------------------ measuring

def bench_exe(build):
    return os.path.join(build, "bench", "calorvex_bench")


def run_bench(build, rows=None, min_time=None, repetitions=1):
    """One bench run: {row: (wall ms, CPU ms)} (the median of the repetitions) and the
    bench's context."""
    cmd = [bench_exe(build), "--benchmark_format=json"]
    if rows:
        cmd.append("--benchmark_filter=^(" + "|".join(re.escape(r) for r in rows) + ")$")
    if min_time:
        cmd.append(f"--benchmark_min_time={min_time}")
    if repetitions > 1:
        cmd += [f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    data = json.loads(out)
    times = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        if repetitions > 1 and b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        times[b["run_name"]] = (b["real_time"] * scale, b["cpu_time"] * scale)
    return times, data.get("context", {})


def median_ms(fn, runs):
    """Median wall and CPU time of `runs` calls after one warm call."""
    fn()
    wall, cpu = [], []
    for _ in range(runs):
        w0, c0 = time.perf_counter(), time.process_time()
        fn()
        wall.append((time.perf_counter() - w0) * 1000)
        cpu.append((time.process_time() - c0) * 1000)
    return statistics.median(wall), statistics.median(cpu)


class PythonSide:
    def __init__(self, path):
        import numpy as np
        import pandas as pd
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        self.np, self.pd, self.plt, self.path = np, pd, plt, path
        data = np.loadtxt(path, skiprows=10, usecols=range(5))
        self.t, self.dT, self.ts, self.tr = data[:, 0], data[:, 1], data[:, 2], data[:, 3]

    def loadtxt(self):
        return median_ms(lambda: self.np.loadtxt(self.path, skiprows=10, usecols=range(5)), 7)

    def read_csv(self):
        return median_ms(lambda: self.pd.read_csv(self.path, sep=r"\s+", skiprows=10,
                                                  header=None, usecols=range(5), engine="c"), 7)

    def plot(self):
        plt, t, dT, ts, tr = self.plt, self.t, self.dT, self.ts, self.tr

        def once():
            fig = plt.figure(figsize=(10.32, 5.44), dpi=100)
            ax = fig.add_subplot(111)
            for y in (dT, dT - 0.01, ts, tr):
                ax.plot(t, y, linewidth=1)
            for y in (dT, dT - 0.01, ts):
                ax.plot(tr, y, linewidth=1)
            buf = io.BytesIO()
            fig.savefig(buf, format="jpg")
            plt.close(fig)

        return median_ms(once, 3)

    def plot_series(self):
        """The series window's work: 20 curves of 20,000 points overlaid, drawn once."""
        plt, np = self.plt, self.np
        t = np.arange(20000) * 0.5
        curves = []
        for k in range(20):
            temp = 50 + (2.0 + k) / 60 * t
            curves.append((temp, 0.01 * np.sin(np.arange(20000) * 0.37)
                           + 0.3 * np.exp(-((temp - 150 - k) / 8) ** 2)))

        def once():
            fig = plt.figure(figsize=(6, 4), dpi=100)
            ax = fig.add_subplot(111)
            for x, y in curves:
                ax.plot(x, y, linewidth=1)
            fig.canvas.draw()
            plt.close(fig)

        return median_ms(once, 3)


def memory(build):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([bench_exe(build), "--memory"], capture_output=True, text=True,
                         env=env).stdout
    return next((l for l in out.splitlines() if l.startswith("memory:")), "memory: not measured")


def processor():
    fields = {}
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if not line.strip():
                    break
                key, _, value = line.partition(":")
                fields[key.strip()] = value.strip()
    except OSError:
        pass
    flags = fields.get("flags", "").split()
    wide = [f for f in ("avx2", "avx512f", "avx512vl", "avx512bw") if f in flags]
    return (f"{fields.get('model name', platform.processor() or '?')} (family "
            f"{fields.get('cpu family', '?')}, model {fields.get('model', '?')}, stepping "
            f"{fields.get('stepping', '?')}; {', '.join(wide) or 'no AVX2'})")


def string_routines(build):
    """glibc's memmove and memset variants as the bench's GOT holds them once resolved:
    the bench runs one row under gdb, which stops at exit and names the targets."""
    if not shutil.which("gdb"):
        return None
    script = ("set pagination off\nset breakpoint pending on\nbreak exit\nrun\n"
              "info symbol *(void**)&'memmove@got.plt'\n"
              "info symbol *(void**)&'memcpy@got.plt'\n"
              "info symbol *(void**)&'memset@got.plt'\nkill\n")
    with tempfile.NamedTemporaryFile("w", suffix=".gdb", delete=False) as f:
        f.write(script)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        out = subprocess.run(["gdb", "-q", "-batch", "-x", f.name, "--args", bench_exe(build),
                              "--benchmark_filter=^BM_LOADFILES$", "--benchmark_min_time=0.01"],
                             capture_output=True, text=True, env=env, timeout=300).stdout
    except subprocess.TimeoutExpired:
        return None
    finally:
        os.unlink(f.name)
    names = re.findall(r"^(__mem\w+) in section", out, re.M)
    return sorted(set(names)) or None


# ------------------------------------------------------------------------------ statistics

def med(values):
    return statistics.median(values) if values else None


def spread(values, digits=1, unit=" x"):
    if not values:
        return ""
    return f"{min(values):.{digits}f}–{max(values):.{digits}f}{unit}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.2,
                        help="seconds per bench row and round (Google Benchmark's min_time)")
    parser.add_argument("--compare-with", help="another build folder, timed in the same rounds")
    args = parser.parse_args()

    load_start = os.getloadavg()
    started = time.gmtime()
    py = PythonSide(SAMPLE)
    ours = {}                                  # row -> [(wall, cpu) per round]
    other = {}                                 # the other build's rows, likewise
    pair_ours = {r: [] for r in READ_ROWS + PLOT_ROWS + DRAG_ROWS}
    pair_alt = {a: [] for _, _, a in PAIRS if not a.startswith("BM_")}
    ratios = {(w, o, a): [] for w, o, a in PAIRS}
    cpu_ratios = {(w, o, a): [] for w, o, a in PAIRS}
    build_ratios = {}                          # row -> [other / ours per round]
    context = {}
    loads = []
    for r in range(args.rounds):
        loads.append(os.getloadavg()[0])
        print(f"round {r + 1} of {args.rounds}, load {loads[-1]:.1f}", flush=True)
        builds = [("ours", args.build)]
        if args.compare_with:
            builds.append(("other", args.compare_with))
            if r % 2:
                builds.reverse()
        for which, build in builds:
            times, ctx = run_bench(build, min_time=args.min_time)
            context = context or ctx
            for row, t in times.items():
                (ours if which == "ours" else other).setdefault(row, []).append(t)
        if args.compare_with:
            for row in ours:
                if row in other and len(other[row]) == len(ours[row]):
                    build_ratios.setdefault(row, []).append(other[row][-1][1] / ours[row][-1][1])

        # The pairs, back to back: our rows, then the alternatives at once.
        round_alt = {}
        reads, _ = run_bench(args.build, READ_ROWS, args.min_time, repetitions=3)
        round_alt["numpy.loadtxt"] = py.loadtxt()
        round_alt["pandas.read_csv"] = py.read_csv()
        plots, _ = run_bench(args.build, PLOT_ROWS, args.min_time, repetitions=3)
        round_alt["matplotlib plot + JPEG"] = py.plot()
        round_alt["matplotlib 20 curves"] = py.plot_series()
        drags, _ = run_bench(args.build, DRAG_ROWS, args.min_time, repetitions=3)
        round_ours = {**reads, **plots, **drags}
        round_alt["BM_FromCharsBare"] = round_ours.get("BM_FromCharsBare")
        round_alt["BM_SubdivisionFloor"] = round_ours.get("BM_SubdivisionFloor")
        for row, t in round_ours.items():
            pair_ours[row].append(t)
        for alt, t in round_alt.items():
            if alt in pair_alt and t:
                pair_alt[alt].append(t)
        for key in ratios:
            _, o, a = key
            if round_ours.get(o) and round_alt.get(a):
                ratios[key].append(round_alt[a][0] / round_ours[o][0])
                cpu_ratios[key].append(round_alt[a][1] / round_ours[o][1])

    mem = memory(args.build)
    routines = string_routines(args.build)

    def wall(samples):
        return med([s[0] for s in samples])

    def cpu(samples):
        return med([s[1] for s in samples])

    lines = [
        "# Performance", "",
        "Written by `scripts/perf_compare.py`: Google Benchmark for Calorvex and the same work "
        "done by the Python tools a lab would otherwise use, measured in rounds on this "
        "machine. Each round runs the whole bench once and then, for every pair of the "
        "side-by-side table, our step and the alternative back to back on the same file. "
        "Times are the medians over the rounds; ratios are the medians of the per-round "
        "ratios, with the lowest and highest round beside them. Wall-clock times follow the "
        "machine's load; the CPU times and the ratios are the figures to compare.", "",
        f"- machine: {platform.machine()}, {os.cpu_count()} cores, "
        f"{context.get('mhz_per_cpu', '?')} MHz, {platform.platform()}",
        f"- processor: {processor()}",
        "- glibc " + (os.confstr("CS_GNU_LIBC_VERSION").split()[-1]
                      if hasattr(os, "confstr") else "?") + ", string routines in use: " +
        (", ".join(f"`{n}`" for n in routines) if routines else "not determined (no gdb)") +
        " (read under gdb from the bench's resolved GOT entries of memmove, memcpy and memset)",
        f"- load average {load_start[0]:.1f} / {load_start[1]:.1f} / {load_start[2]:.1f} "
        f"(1 / 5 / 15 min) at the start; 1-min load at the rounds: "
        + ", ".join(f"{l:.1f}" for l in loads),
        f"- date: {time.strftime('%Y-%m-%d %H:%M UTC', started)}, {args.rounds} rounds, "
        f"{args.min_time} s per bench row and round",
        "- sample: `examples/zinc_20000.dat` (20,000 rows); real runs from "
        "`../shared/realdata`", "",
        "## Calorvex", "",
        "| step | wall [ms] | CPU [ms] | CPU, lowest–highest round | target |",
        "|---|---:|---:|---:|---|"]
    for name, what in WHAT.items():
        if name in ours:
            cpus = [s[1] for s in ours[name]]
            lines.append(f"| {what} | {wall(ours[name]):.3f} | {cpu(ours[name]):.3f} | "
                         f"{spread(cpus, 3, '')} | {TARGETS.get(name, '')} |")
    lines += ["", f"- {mem} (target: difference under 20 MB)", "",
              "## Side by side", "",
              "Our step and the alternative timed back to back in each round; the times are "
              "the medians over the rounds, the ratios the medians of the per-round ratios "
              "(alternative / Calorvex, above 1 means Calorvex is faster).", "",
              "| work | Calorvex [ms] | alternative | alternative [ms] | ratio | "
              "lowest–highest round | ratio of CPU times |",
              "|---|---:|---|---:|---:|---:|---:|"]
    for key in ratios:
        work, o, a = key
        if not ratios[key]:
            continue
        alt_samples = pair_ours[a] if a.startswith("BM_") else pair_alt[a]
        lines.append(f"| {work} | {wall(pair_ours[o]):.3f} | {ALT_NAME[a]} | "
                     f"{wall(alt_samples):.3f} | {med(ratios[key]):.1f} x | "
                     f"{spread(ratios[key])} | {med(cpu_ratios[key]):.1f} x |")
    floor_key = ("read 20,000 rows", "BM_READDATA", "BM_FromCharsBare")
    if ratios[floor_key]:
        per_round = [1 / x for x in ratios[floor_key]]
        lines += ["", f"READDATA takes {med(per_round):.2f} x the time of the bare floor "
                  f"(rounds {spread(per_round, 2)}; target: within 2 x)."]
    drag_key = ("handle drag event, whole run, no repaint", "BM_CurvedBaselineDrag",
                "BM_SubdivisionFloor")
    if ratios[drag_key]:
        per_round = [1 / x for x in ratios[drag_key]]
        lines += ["", f"The whole-run handle drag event without its repaint takes "
                  f"{med(per_round):.2f} x the time of the bare 20-pass subdivision "
                  f"(rounds {spread(per_round, 2)}; target: within 1.3 x)."]
    if args.compare_with:
        lines += ["", "## Against another build", "",
                  f"Every row of the build in `{args.compare_with}` timed in the "
                  "same rounds as this build, each build first in every other round. Ratio: "
                  "the other build's CPU time / this build's, median of the rounds (above 1: "
                  "this build is faster); a row moved when the ratio is off 1 by more than "
                  "10 % in every round.", "",
                  "| step | other, CPU [ms] | this, CPU [ms] | ratio | lowest–highest round "
                  "| moved |",
                  "|---|---:|---:|---:|---:|---|"]
        for name, what in WHAT.items():
            rs = build_ratios.get(name)
            if not rs:
                continue
            moved = ("faster" if min(rs) > 1.1 else "slower" if max(rs) < 1 / 1.1 else "")
            lines.append(f"| {what} | {cpu(other[name]):.3f} | {cpu(ours[name]):.3f} | "
                         f"{med(rs):.2f} x | {spread(rs, 2)} | {moved} |")
    pandas_ms = wall(pair_alt["pandas.read_csv"]) or float("nan")
    pandas_ratio = (med(ratios[("read 20,000 rows", "BM_READDATA", "pandas.read_csv")])
                    or float("nan"))
    floor_ratio = med([1 / x for x in ratios[floor_key]]) if ratios[floor_key] else float("nan")
    lines += ["", "## Notes", "",
              "- Some library routines leave the upper halves of the ymm registers in use. "
              "Qt's AVX2 fill of the chart's background does: under gdb, ymm0's upper half "
              "held the white fill pattern right after QPainter::fillRect, written by an AVX2 "
              "loop in libQt6Gui that ends in a plain ret. Where glibc picks its AVX2 string "
              "routines, their own vzeroupper clears that state in passing; its AVX-512 "
              "variants (chosen on processors with AVX-512, as here) work in registers 16..31 "
              "and never do, and neither do its SSE2 ones. Until the next vzeroupper the "
              "program's SSE2 code runs several times slower on some processors: on this AMD "
              "EPYC a 20-pass subdivision over 20,000 rows took 38 ms instead of 3 ms, and one "
              "handle drag event with its repaint 19 ms of CPU time. When this was found, the "
              "old build took 5.4 ms with GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX512F,-AVX512VL,"
              "-AVX512BW,-AVX512DQ and 19 ms again with -AVX2,-AVX added; the new build took "
              "the same in all three settings.",
              "- The long loops (the subdivision, the baselines, the difference, the filter, "
              "the fit, the evaluations, the file readers and writer, REDRAW) and the paint "
              "(after the fill, per series and at the end) start with one vzeroupper where "
              "the processor has AVX (core/model/vectorstate.h). It touches no bit that SSE2 code "
              "uses, so every value stays the same; the 20-pass golden curves over 20,000 "
              "rows in the core tests pin that.",
              "- The handle drag rows: the worst case is the whole run as the span with the "
              "middle handle 2.5 dT units off, so COURVELINE runs all 20 passes over 20,000 "
              "rows; the typical curve spans rows 8000..12000 with the handle 0.04 dT units "
              "off (a few passes; each row's label in the bench output gives its passes). "
              "The mouse-event rows press the middle handle on the shown main window and send "
              "it mouse moves; the event loop delivers the window's own repaint through its "
              "backing store, and the row fails unless every move was painted.",
              "- The subdivision floor is the bare recurrence a worst-case drag would run "
              "as written: 20 whole in-place passes over 20,000 rows, each seeded with the "
              "middle value of the pass before, without the copy into BY and the preview. The "
              "drag runs below it: between its passes COURVELINE reads only the middle value, "
              "and that value depends on a small cone of a pass's steps (73 of 65,522 over "
              "20,000 rows). So the passes before the last run only that cone, and the last "
              "one runs whole; the cone makes the same steps in the same order, so every "
              "value is the same to the bit. The cone is largest on spans just above a power "
              "of two (about half a pass), so no drag does more than about half the work of "
              "the passes as written. What remains of the drag is one whole pass, the copy "
              "into BY and the refill of the 20,000-point preview.",
              "- The pandas target (8 x) was derived from an anchor of 20.6 ms for "
              f"pandas.read_csv; pandas reads this file in about {pandas_ms:.0f} ms here, so "
              f"with READDATA at {floor_ratio:.1f} x the floor the ratio is about "
              f"{pandas_ratio:.1f} x. READDATA cannot get much closer to the floor: what it "
              "does beyond the bare loop is the format's own rules.",
              "- Full annotation tables (50 results, 200 placed captions, 25,000 tangent "
              "dots) are the extreme case. Most of their paint is glyph drawing of the 200 "
              "captions (each text is laid out once and kept) and the dots (one batch of "
              "points per colour).",
              "- DIFFERENCEP, Filter and LOADFILES include their rescans and one redraw of "
              "the 140,000 points of the seven data series; the arithmetic alone (subtraction, "
              "FILTERP, area, POLIFIT) is listed separately.",
              "- Memory: the columns are fixed arrays in the shared state, and the series "
              "reserve their capacity once. The resident size grows by about 12 MB when a "
              "20,000-row run is loaded, evaluated, painted and exported."]
    text = "\n".join(lines) + "\n"
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    with open(os.path.join(ROOT, "docs", "performance.md"), "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
