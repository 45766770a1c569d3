#!/usr/bin/python3
"""Times `calorvex import` on the 19,000-row TA export against pandas.read_csv on the same
file, in one run, and prints the medians:

    /usr/bin/python3 scripts/import_compare.py BUILD_DIR

In process: the import's conversion in memory and the whole import to a file on disk
(Google Benchmark rows BM_ImportConvert_Real/0 and BM_ImportFile_Real/0), against
pandas.read_csv alone and read_csv with the same work (drop the -1 rows, minutes to
seconds, write the station rows with to_csv). As whole processes: `calorvex import`
against a Python process that imports pandas and does that work.
Needs Debian's python3-pandas and the bench (libbenchmark-dev).
"""
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXPORT = os.path.join(ROOT, "..", "shared", "realdata", "exports", "eicosane_ta2920.txt")
HEADER_LINES = 31  # the keyword header up to StartOfData


def median_ms(fn, runs):
    """Median wall and CPU time of fn in ms (CPU time stays fair on a busy machine)."""
    fn()  # warm
    wall, cpu = [], []
    for _ in range(runs):
        t0, c0 = time.perf_counter(), time.process_time()
        fn()
        wall.append((time.perf_counter() - t0) * 1000)
        cpu.append((time.process_time() - c0) * 1000)
    return statistics.median(wall), statistics.median(cpu)


def bench_rows(build):
    exe = os.path.join(build, "bench", "calorvex_bench")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run(
        [exe, "--benchmark_filter=BM_Import.*_Real/0", "--benchmark_format=json",
         "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True, env=env).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            medians[b["run_name"]] = (b["real_time"] * scale, b["cpu_time"] * scale)
    return medians


def pandas_work(pd, out_path=None):
    df = pd.read_csv(EXPORT, sep="\t", skiprows=HEADER_LINES, header=None,
                     encoding="cp437", engine="c")
    if out_path is None:
        return df
    df = df[df[0] != -1.0]
    station = pd.DataFrame({"t": df[0] * 60, "dT": df[2], "ts": df[1], "tr": df[1], "f": 0})
    station.to_csv(out_path, sep=" ", header=False, index=False)
    return station


PANDAS_PROCESS = """
import sys, pandas as pd
df = pd.read_csv(sys.argv[1], sep="\\t", skiprows=%d, header=None, encoding="cp437", engine="c")
df = df[df[0] != -1.0]
pd.DataFrame({"t": df[0] * 60, "dT": df[2], "ts": df[1], "tr": df[1], "f": 0}).to_csv(
    sys.argv[2], sep=" ", header=False, index=False)
""" % HEADER_LINES


def process_ms(cmd, runs=7):
    """Median wall and CPU (user + system) time of a whole process in ms."""
    wall, cpu = [], []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        subprocess.run(cmd, check=True, capture_output=True)
        wall.append((time.perf_counter() - t0) * 1000)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu.append((after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000)
    return statistics.median(wall), statistics.median(cpu)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    if not os.path.exists(EXPORT):
        sys.exit("no real export at " + EXPORT)
    import pandas as pd

    rows = bench_rows(build)
    with tempfile.TemporaryDirectory() as tmp:
        out_csv = os.path.join(tmp, "pandas.dat")
        py = {
            "pandas.read_csv": median_ms(lambda: pandas_work(pd), 9),
            "pandas.read_csv + drop -1 + min->s + to_csv": median_ms(lambda: pandas_work(pd, out_csv), 9),
        }
        calorvex = os.path.join(build, "calorvex")
        proc_import = process_ms([calorvex, "import", "--force", "-o", tmp, EXPORT])
        proc_pandas = process_ms(["/usr/bin/python3", "-c", PANDAS_PROCESS, EXPORT, out_csv])

    print("Import of eicosane_ta2920.txt (19,004 rows, 19,000 kept), medians in ms, one run;")
    print("load average %.1f, pandas %s" % (os.getloadavg()[0], pd.__version__))
    print()
    print("| in process | wall ms | CPU ms |")
    print("|---|---:|---:|")
    table = [
        ("calorvex: convert in memory (decode, parse, write the text)", rows["BM_ImportConvert_Real/0"]),
        ("calorvex: whole import to a file (read, convert, write, fsync)", rows["BM_ImportFile_Real/0"]),
    ] + list(py.items())
    for name, (wall, cpu) in table:
        print("| %s | %.2f | %.2f |" % (name, wall, cpu))
    print()
    print("| whole process | wall ms | CPU ms |")
    print("|---|---:|---:|")
    print("| calorvex import | %.1f | %.1f |" % proc_import)
    print("| python3 + pandas doing the same | %.1f | %.1f |" % proc_pandas)

if __name__ == "__main__":
    main()
