#!/usr/bin/python3
"""End-to-end run of the real program in a private X server, as a user works with it.

It prepares a measurement directory with the indium sample and a home folder of its own,
starts the program, answers the start-up directory dialog, takes the sample with New,
narrows the evaluated range with Lower Limit and Upper Limit, sets a straight baseline by
dragging both markers, evaluates the peak area and the onset with two marker drags each
and the peak temperature with one, places every caption with Text Out, saves the evaluation, writes the chart image, draws
the saved evaluation again from the directory it was saved into, and quits. Then it checks the saved evaluation file against the values the evaluation must
give for the rows the markers were dropped on, the JPEG, the parameter file and the exit
code.

Markers and the plot frame are found on screenshots by their colours; drop positions are
computed from the frame and the time range of the rows on show. Buttons are clicked at
the places the main window's layout gives them, after checking their fill colour there.

Usage: test_workflow.py CALORVEX MEASUREMENT_FILE OUT_DIR
Screenshots of every step stay in OUT_DIR/screens. Exit code 0 when every check passes.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from evaluation import Measurement, SavedEvaluation, number_in  # noqa: E402
from xsession import XSession, Shot, Timeout, find_plot_frame, die_with_parent, CONVERT, WHITE  # noqa: E402

# Buttons of the main window: left, top, width, height within the window, and fill colour.
AQUA, RED, OLIVE, SILVER = (0, 255, 255), (255, 0, 0), (128, 128, 0), (192, 192, 192)
BUTTONS = {
    "New": ((16, 8, 100, 40), AQUA),
    "Lower Limit": ((664, 712, 100, 40), AQUA),
    "Upper Limit": ((816, 712, 100, 40), AQUA),
    "Baseline": ((1064, 104, 100, 40), AQUA),
    "Set baseline": ((1048, 104, 60, 40), AQUA),
    "Area": ((1064, 256, 100, 40), AQUA),
    "Onset/Melt": ((1064, 304, 100, 40), AQUA),
    "Temp (peak)": ((1064, 352, 100, 40), AQUA),
    "Text Out": ((1064, 408, 100, 40), AQUA),
    "Set text": ((1048, 408, 60, 40), AQUA),
    "Save": ((1064, 464, 100, 40), AQUA),
    "Image": ((1064, 520, 100, 40), AQUA),
    "Draw": ((1064, 632, 100, 40), AQUA),
    "Quit": ((1072, 744, 64, 40), OLIVE),
}
START_COLOURS = {  # every button of the main window as it must look at start
    "New": ((16, 8), AQUA), "Y axis": ((8, 72), (192, 220, 192)), "Time": ((64, 712), (255, 255, 0)),
    "dT": ((280, 712), (0, 202, 0)), "Temp": ((480, 712), RED), "Lower Limit": ((664, 712), AQUA),
    "Upper Limit": ((816, 712), AQUA), "Time/Temp": ((960, 712), (192, 220, 192)),
    "Baseline": ((1064, 104), AQUA), "Filter": ((1064, 160), AQUA), "Difference": ((1064, 208), AQUA),
    "Area": ((1064, 256), AQUA), "Onset/Melt": ((1064, 304), AQUA), "Temp (peak)": ((1064, 352), AQUA),
    "Text Out": ((1064, 408), AQUA), "Save": ((1064, 464), AQUA), "Image": ((1064, 520), AQUA),
    "Print": ((1064, 576), AQUA), "Draw": ((1064, 632), AQUA), "Quit": ((1072, 744), OLIVE),
}
NAVY, PURPLE = (0, 0, 128), (128, 0, 128)

# Where the user drops the markers, in seconds of the indium run (peak from 345 s to
# about 400 s; the leading edge runs from 345 s to 354 s).
RANGE = (290.0, 450.0)
BASELINE = (325.0, 430.0)
AREA = (330.0, 425.0)
ONSET = (346.6, 353.6)

# Where the user drags each caption (s, °C/mg), in the order Text Out offers them: the
# area's from, to, area and duration, the onset temperature and time, then the peak
# temperature and time; clear of the curves on the chart narrowed to RANGE.
CAPTION_PLACES = [(320.0, 0.014), (430.0, 0.014), (410.0, -0.20), (410.0, -0.23),
                  (321.0, -0.10), (321.0, -0.13), (366.0, -0.27), (366.0, -0.30)]

# Tolerances: a caption carries two decimals, so it lies within half a unit of the last
# digit of the value the evaluation gives for its rows (the fit may differ from ours in
# the last bits); the model behind the sample puts in -2.86 °C·s/mg and 156.6 °C, which an
# evaluation recovers to about 1 % through the noise.
CAPTION_TOL = 0.005 + 1e-6
MODEL_AREA, MODEL_AREA_TOL = -2.86, 0.05 * 2.86
MODEL_ONSET, MODEL_ONSET_TOL = 156.6, 0.3

started = time.monotonic()


def log(text):
    print(f"[{time.monotonic() - started:6.1f} s] {text}", flush=True)


class Run:
    def __init__(self, program, sample, out):
        self.program, self.out = program, os.path.abspath(out)
        shutil.rmtree(self.out, ignore_errors=True)
        self.screens = os.path.join(self.out, "screens")
        self.home = os.path.join(self.out, "home")
        self.measures = os.path.join(self.out, "measures")
        self.evaluations = os.path.join(self.out, "evaluations")
        for d in (self.screens, self.home, self.measures, self.evaluations):
            os.makedirs(d)
        self.sample_name = os.path.basename(sample)
        shutil.copy(sample, os.path.join(self.measures, self.sample_name))
        self.m = Measurement(sample)
        self.x = XSession()
        log(f"Xvfb on display {self.x.display}")
        env = dict(self.x.env, HOME=self.home, LC_ALL="C.UTF-8", LANG="C.UTF-8",
                   QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=os.path.join(self.out, "runtime"))
        for k in ("XDG_CONFIG_HOME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"):
            env.pop(k, None)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        self.app_log = open(os.path.join(self.out, "calorvex.log"), "w")
        self.app = subprocess.Popen([program], env=env, stdout=self.app_log, stderr=subprocess.STDOUT,
                                    preexec_fn=die_with_parent)
        self.shot_number = 0
        # Rows of the evaluated range (Lower Limit, Upper Limit): the time axis shows them.
        self.bimin, self.bimax = 1, self.m.n

    def close(self):
        if self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.x.close()
        self.app_log.close()

    # Screens and buttons ---------------------------------------------------------------

    def screenshot(self, name, rect=None):
        if rect is None and hasattr(self, "frame"):
            left, top, right, bottom = self.frame
            self.x.wait_stable((left, top, right - left + 1, bottom - top + 1), f"chart still for {name}")
        self.shot_number += 1
        path = os.path.join(self.screens, f"{self.shot_number:02d}-{name}.png")
        self.x.save_png(path, rect or self.window)
        log(f"screenshot {os.path.relpath(path, self.out)}")
        return path

    def at(self, wx, wy):
        return self.window[0] + wx, self.window[1] + wy

    def check_colour(self, shot, what, wx, wy, colour):
        got = shot.pixel(*self.at(wx + 5, wy + 5))
        if got != colour:
            raise AssertionError(f"{what}: fill {got} at its corner, expected {colour}")

    def press(self, name):
        (bx, by, bw, bh), colour = BUTTONS[name]
        self.check_colour(self.x.shot(), f"button {name}", bx, by, colour)
        self.x.click(*self.at(bx + bw // 2, by + bh // 2))
        log(f"pressed {name}")

    def marker_columns(self, shot, colour):
        left, top, right, bottom = self.frame
        # A marker at either end of the axis covers the frame's side.
        return shot.columns_of(colour, (left, top + 1, right - left + 1, bottom - top - 1),
                               (bottom - top) // 6)

    def wait_marker(self, colour, what):
        shot = self.x.wait_shot(lambda s: self.marker_columns(s, colour), what)
        cols = self.marker_columns(shot, colour)
        return (cols[0] + cols[-1]) / 2

    def wait_no_markers(self, what):
        self.x.wait_shot(lambda s: not self.marker_columns(s, NAVY) and not self.marker_columns(s, PURPLE),
                         what)

    # Time axis ----------------------------------------------------------------------------

    def time_range(self):
        ts = self.m.t[self.bimin:self.bimax + 1]
        return min(ts), max(ts)

    def drop_column(self, time):
        """The screen column nearest to a time on the axis, moved by a pixel when its time
        lies too close to a row for the row to be sure; and the row the marker then takes."""
        left, _, right, _ = self.frame
        tmin, tmax = self.time_range()
        width = right - left
        x = round(left + (time - tmin) / (tmax - tmin) * width)
        for dx in (0, 1, -1, 2, -2):
            v = tmin + (x + dx - left) / width * (tmax - tmin)
            gaps = [abs(v - t) for t in self.m.t[1:]]
            if min(gaps) > 0.03:
                return x + dx, self.m.row_right_of(v)
        raise AssertionError(f"no safe column near {time} s")

    def drag_marker(self, colour, time, what):
        at = self.wait_marker(colour, f"{what}: marker")
        x, row = self.drop_column(time)
        y = (self.frame[1] + self.frame[3]) // 2
        self.x.drag(round(at), y, x, y)
        log(f"{what}: marker dragged from x={at:.1f} to x={x} ({time} s, row {row})")
        return row

    # The workflow ---------------------------------------------------------------------

    def start(self):
        dialog = self.x.wait_window("Select directory", timeout=60)
        log("start-up directory dialog is open")
        self.screenshot("startup-dialog", self.x.geometry(dialog))
        self.x.type_into(dialog, self.measures)
        main = self.x.wait_window("Calorvex")
        self.window = self.x.geometry(main)
        if self.window[2:] != (1191, 804):
            raise AssertionError(f"main window is {self.window[2]} x {self.window[3]}, not 1191 x 804")
        shot = self.x.wait_shot(lambda s: s.pixel(*self.at(1072 + 5, 744 + 5)) == OLIVE, "main window painted")
        self.frame = find_plot_frame(shot, self.window)
        log(f"main window at {self.window}, plot frame {self.frame}")
        for name, ((bx, by), colour) in START_COLOURS.items():
            self.check_colour(shot, f"button {name}", bx, by, colour)
        self.screenshot("main-window-at-start")

    def load(self):
        self.press("New")
        load = self.x.wait_window("Load")
        lx, ly, lw, lh = self.x.geometry(load)
        if (lx, ly, lw, lh) != (514, 157, 647, 432):
            raise AssertionError(f"load window is {lw} x {lh} at {lx},{ly}, not 647 x 432 at 514,157")
        self.x.wait_shot(lambda s: s.pixel(lx + 496 + 5, ly + 352 + 5) == SILVER, "load window painted")
        shot = self.x.shot()
        self.check_colour(shot, "New while the load window is open", 16, 8, RED)
        self.screenshot("load-window", (lx, ly, lw, lh))
        # The first entry is previewed on opening, so one click takes it.
        self.x.click(lx + 64 + 40, ly + 64 + 8)
        self.x.wait_gone("Load")
        left, top, right, bottom = self.frame
        inside = (left + 1, top + 1, right - left - 1, bottom - top - 1)
        self.x.wait_shot(lambda s: s.rows_with_other_than(WHITE, inside) > (bottom - top) // 2,
                         "curves drawn")
        log(f"{self.sample_name} loaded")
        self.screenshot("sample-loaded")

    def narrow_range(self):
        self.press("Lower Limit")
        self.bimin = self.drag_marker(NAVY, RANGE[0], "lower limit")
        self.wait_no_markers("lower limit taken")
        self.press("Upper Limit")
        self.bimax = self.drag_marker(NAVY, RANGE[1], "upper limit")
        self.wait_no_markers("upper limit taken")
        self.screenshot("range-narrowed")

    def baseline(self):
        self.press("Baseline")
        chooser = self.x.wait_window("baseline")
        cx, cy, cw, ch = self.x.geometry(chooser)
        if (cw, ch) != (172, 216):
            raise AssertionError(f"baseline chooser is {cw} x {ch}, not 172 x 216")
        self.x.wait_shot(lambda s: s.pixel(cx + 16 + 5, cy + 84 + 5) == AQUA, "baseline chooser painted")
        self.screenshot("baseline-chooser", (cx, cy, cw, ch))
        self.x.click(cx + 16 + 70, cy + 84 + 24)   # StraightBaseline
        self.x.wait_gone("baseline")
        b1 = self.drag_marker(NAVY, BASELINE[0], "lower baseline point")
        b2 = self.drag_marker(PURPLE, BASELINE[1], "upper baseline point")
        self.screenshot("baseline-points")
        self.press("Set baseline")
        self.wait_no_markers("baseline set")
        self.screenshot("baseline-set")
        return b1, b2

    def two_marker_result(self, button, times, what):
        self.press(button)
        r1 = self.drag_marker(NAVY, times[0], f"{what}, marker 1")
        r2 = self.drag_marker(PURPLE, times[1], f"{what}, marker 2")
        self.wait_no_markers(f"{what} evaluated")
        self.screenshot(what.replace(" ", "-"))
        return r1, r2

    def peak_temperature(self, time):
        self.press("Temp (peak)")
        row = self.drag_marker(NAVY, time, "peak temperature")
        self.wait_no_markers("peak temperature evaluated")
        self.screenshot("peak-temperature")
        return row

    def text_out(self, moves):
        """Places every caption with Set, each first dragged from where it is shown to where
        the user wants it; moves are ((t, q) shown, (t, q) wanted) in s and dT units.
        Returns the (row, height) each caption must be stored with."""
        gap = self.at(1114, 428)   # between Set and Esc, inside Text Out
        self.press("Text Out")
        self.x.wait_shot(lambda s: s.pixel(*gap) != AQUA, "Set and Esc of Text Out shown")
        left, top, right, bottom = self.frame
        plot = (left, top, right - left, bottom - top)
        stored = []
        for k, ((t0, q0), (t1, q1)) in enumerate(moves, start=1):
            x0, y0 = self.pixel_of(t0, q0)
            x1, row = self.drop_column(t1)
            y1 = self.pixel_of(t1, q1)[1]
            self.x.drag(x0, y0, x1, y1)
            stored.append((row, self.q_of(y1)))
            before = self.x.shot()
            self.press("Set text")
            log(f"caption {k} dragged to {t1} s, {q1} and set")
            if k < len(moves):
                self.x.wait_shot(lambda s: s.differs(before, plot), f"caption {k} placed")
        self.x.wait_shot(lambda s: s.pixel(*gap) == AQUA, "Text Out button back")
        self.screenshot("captions-placed")
        return stored

    # The dT axis, once the curve is (dT - baseline) / mass and the baseline zero.

    def q_range(self):
        lo, hi = 500.0, -500.0
        for v in self.curve[self.bimin:self.bimax + 1] + [0.0]:
            lo, hi = min(lo, v), max(hi, v)
        h = max((hi - lo) * 0.5 * 1.2, 0.01)
        c = (hi + lo) * 0.5
        return c - h, c + h

    def pixel_of(self, t, q):
        left, top, right, bottom = self.frame
        tmin, tmax = self.time_range()
        qmin, qmax = self.q_range()
        return (round(left + (t - tmin) / (tmax - tmin) * (right - left)),
                round(bottom - (q - qmin) / (qmax - qmin) * (bottom - top)))

    def q_of(self, y):
        _, top, _, bottom = self.frame
        qmin, qmax = self.q_range()
        return qmin + (bottom - y) / (bottom - top) * (qmax - qmin)

    def save(self):
        self.press("Save")
        dialog = self.x.wait_window("Select directory")
        self.x.type_into(dialog, self.evaluations)
        self.x.wait_gone("Select directory")
        path = os.path.join(self.evaluations, self.sample_name[:-1] + "$")
        wait_file(path, "saved evaluation")
        log(f"saved {os.path.relpath(path, self.out)}")
        return path

    def chart_on_screen(self, shot):
        """The chart as the screen shows it: from the plot frame outwards to where the
        window's own background begins (captions may stand in the chart's margins).
        Returns (x, y, w, h)."""
        left, top, right, bottom = self.frame
        background = shot.pixel(self.window[0] + 1, self.window[1] + 1)

        def edge(x, y, dx, dy):
            while any(shot.pixel(x + k * dx, y + k * dy) != background for k in (1, 2, 3)):
                x, y = x + dx, y + dy
            return x, y

        x0 = edge(left, top - 3, -1, 0)[0]
        x1 = edge(right, top - 3, 1, 0)[0]
        y0 = edge(right + 3, top, 0, -1)[1]
        y1 = edge(right + 3, bottom, 0, 1)[1]
        return x0, y0, x1 - x0 + 1, y1 - y0 + 1

    def image(self):
        before = set(os.listdir(self.measures))
        self.chart_shot = self.x.shot()
        self.chart_rect = self.chart_on_screen(self.chart_shot)
        self.press("Image")
        deadline = time.monotonic() + 20
        while True:
            new = [f for f in set(os.listdir(self.measures)) - before if f.endswith("_image.jpg")]
            if new:
                break
            if time.monotonic() > deadline:
                raise Timeout("no image written within 20 s")
            time.sleep(0.1)
        path = os.path.join(self.measures, new[0])
        wait_file(path, "image")
        log(f"image {new[0]}")
        return path

    def draw_saved(self):
        """Draw lists the saved evaluations of a directory: the one they were saved into is
        chosen in the load window, and the first entry is taken."""
        before = self.x.shot()
        self.press("Draw")
        load = self.x.wait_window("Load")
        lx, ly, lw, lh = self.x.geometry(load)
        self.x.wait_shot(lambda s: s.pixel(lx + 496 + 5, ly + 352 + 5) == SILVER, "load window painted")
        self.check_colour(self.x.shot(), "Draw while the load window is open", 1064, 632, RED)
        self.x.click(lx + 64 + 88, ly + 8 + 20)   # Select measues directory
        dialog = self.x.wait_window("Select directory")
        self.x.type_into(dialog, self.evaluations)
        self.x.wait_gone("Select directory")
        # The list now holds the saved file, previewed and drawn red.
        cream = (255, 251, 240)
        first_entry = (lx + 66, ly + 66, 170, 14)
        self.x.wait_shot(lambda s: s.rows_with_other_than(cream, first_entry) > 4, "saved file listed")
        self.screenshot("load-window-draw-mode", (lx, ly, lw, lh))
        self.x.click(lx + 64 + 40, ly + 64 + 8)
        self.x.wait_gone("Load")
        left, top, right, bottom = self.frame
        self.x.wait_shot(lambda s: s.differs(before, (left, top, right - left, bottom - top)), "saved file drawn")
        shot = self.x.shot()
        self.check_colour(shot, "Draw after a saved file was taken", 1064, 632, AQUA)
        log("saved evaluation drawn")
        self.screenshot("saved-evaluation-drawn")

    def quit(self):
        self.press("Quit")
        try:
            code = self.app.wait(30)
        except subprocess.TimeoutExpired:
            raise Timeout("the program did not end within 30 s of Quit")
        log(f"program ended with exit code {code}")
        return code


def wait_file(path, what, timeout=20):
    """Waits until the file exists and its size has stopped changing."""
    deadline, last = time.monotonic() + timeout, -1
    while True:
        size = os.path.getsize(path) if os.path.exists(path) else -1
        if size > 0 and size == last:
            return
        if time.monotonic() > deadline:
            raise Timeout(f"{what} {path} not written within {timeout} s")
        last = size
        time.sleep(0.2)


def jpeg_size(path):
    """Width and height from the JPEG's start-of-frame segment."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        raise AssertionError("the image is no JPEG")
    i = 2
    while i + 4 <= len(data):
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + length
    raise AssertionError("the JPEG has no frame header")


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, what, got, expected):
        ok = got == expected
        print(f"  {'ok  ' if ok else 'FAIL'} {what}: {got!r}" + ("" if ok else f", expected {expected!r}"))
        if not ok:
            self.failures.append(what)

    def near(self, what, got, expected, tol):
        ok = abs(got - expected) <= tol
        print(f"  {'ok  ' if ok else 'FAIL'} {what}: {got} (expected {expected:.4f} ± {tol:.4f})")
        if not ok:
            self.failures.append(what)

    def true(self, what, ok, detail=""):
        print(f"  {'ok  ' if ok else 'FAIL'} {what}{': ' + detail if detail else ''}")
        if not ok:
            self.failures.append(what)


def check_results(run, saved_path, image_path, code, rows, c):
    m = run.m
    b1, b2 = rows["baseline"]
    a1, a2 = sorted(rows["area"])
    o1, o2 = sorted(rows["onset"])

    print("The program")
    c.equal("exit code", code, 0)
    param = os.path.join(run.home, ".config", "Calorvex", "Calorvex.dat")
    c.true("parameter file written", os.path.exists(param), param)
    if os.path.exists(param):
        with open(param, encoding="utf-8") as f:
            # The directory last chosen in the load window: the one Draw was shown.
            c.equal("parameter file", f.read(), run.evaluations + "\n")

    print("The image")
    name = os.path.basename(image_path)
    c.true("image name", re.fullmatch(r"\d{4}_\d{1,2}_\d{1,2}:\d{1,2}_\d{1,2}_1_image\.jpg", name) is not None, name)
    c.equal("image size", jpeg_size(image_path), (1032, 544))
    p = subprocess.run([CONVERT, image_path, "-depth", "8", "ppm:-"], capture_output=True)
    c.true("image decodes", p.returncode == 0 and p.stdout.startswith(b"P6"),
           p.stderr.decode(errors="replace").strip())
    c.equal("chart size on the screen", run.chart_rect[2:], (1032, 544))
    if p.returncode == 0 and run.chart_rect[2:] == (1032, 544):
        # The image is the chart as shown: the same pixels but for JPEG's small errors.
        jpeg = Shot.from_ppm(p.stdout)
        x0, y0, w, h = run.chart_rect
        total = 0
        for y in range(h):
            a, b = jpeg.row(y), run.chart_shot.row(y0 + y, x0, x0 + w)
            total += sum(abs(u - v) for u, v in zip(a, b))
        mean = total / (3 * w * h)
        c.true("image shows the chart as on the screen", mean < 4, f"mean difference {mean:.2f} of 255")

    print("The saved evaluation", os.path.relpath(saved_path, run.out))
    s = SavedEvaluation(saved_path)
    c.equal("first line", s.first, "DTA measure, Saved")
    c.equal("identification", s.ident, m.ident)
    c.equal("data rows", (s.n, len(s.rows)), (m.n, m.n))
    c.equal("column header", s.column_header, "time [s] dt [C]     temp.sample [C]  temp.ref [C]")
    curve = m.corrected(b1, b2)
    worst = max(abs(r[1] - curve[i]) for i, r in enumerate(s.rows, start=1))
    c.true("saved curve is (dT - baseline) / mass for the baseline dropped on rows "
           f"{b1} and {b2}", worst <= 1e-12, f"largest difference {worst:.3g}")
    worst_t = max(abs(r[0] - m.t[i]) + abs(r[2] - m.Ts[i]) + abs(r[3] - m.Tr[i])
                  for i, r in enumerate(s.rows, start=1))
    c.true("saved times and temperatures are the measured ones", worst_t == 0, f"{worst_t:.3g}")
    p = rows["peak"]
    c.equal("markers", s.markers, [a1, a2, o1, o2, p])
    c.equal("tangent segments", len(s.segments), 1)
    c.equal("caption groups", len(s.groups), 3)
    if len(s.groups) != 3 or len(s.segments) != 1:
        return

    area, onset, peak = s.groups
    expected_area = m.area(curve, a1, a2)
    c.equal("area captions", [g["head"] for g in area], ["From ", "to ", "int dT/m=", "t="])
    c.near("area, °C·s/mg", number_in(area[2]["str"]), expected_area, CAPTION_TOL)
    c.true("area unit", area[2]["str"].endswith("°Cs/mg"), area[2]["str"])
    c.near("area against the model", expected_area, MODEL_AREA, MODEL_AREA_TOL)
    c.near("area from, °C", number_in(area[0]["str"]), m.Tr[a1], CAPTION_TOL)
    c.near("area to, °C", number_in(area[1]["str"]), m.Tr[a2], CAPTION_TOL)
    c.near("area duration, s", number_in(area[3]["str"]), m.t[a2] - m.t[a1], CAPTION_TOL)

    t0, j, temp0 = m.onset(curve, o1, o2)
    c.equal("onset captions", [g["head"] for g in onset[:2]], [" Onset T=", "t= "])
    c.near("onset temperature, °C", number_in(onset[0]["str"]), temp0, CAPTION_TOL)
    c.near("onset time, s", number_in(onset[1]["str"]), t0, CAPTION_TOL)
    c.near("onset against the melting point", temp0, MODEL_ONSET, MODEL_ONSET_TOL)
    seg = s.segments[0]
    c.near("tangent starts at the onset time", seg[0], t0, 1e-6)
    c.equal("tangent starts on the baseline", seg[2], 0.0)

    c.equal("peak captions", [g["head"] for g in peak[:2]], [" T= ", "t= "])
    c.near("peak sample temperature, °C", number_in(peak[0]["str"]), m.Ts[p], CAPTION_TOL)
    c.near("peak time, s", number_in(peak[1]["str"]), m.t[p], CAPTION_TOL)
    c.equal("peak marker on the lowest point of the peak", p,
            min(range(a1, a2 + 1), key=lambda i: curve[i]))

    c.equal("captions placed", [[g["placed"] for g in grp] for grp in s.groups],
            [[True] * 4, [True, True, False, False], [True, True, False, False]])
    places = [(g["index"], g["y"]) for g in area + onset[:2] + peak[:2]]
    c.equal("caption rows where they were dropped", [p[0] for p in places], [r for r, _ in rows["captions"]])
    worst = max(abs(p[1] - q) for p, (_, q) in zip(places, rows["captions"]))
    c.true("caption heights where they were dropped", worst < 1e-9, f"largest difference {worst:.3g}")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program, sample, out = sys.argv[1:]
    run = Run(program, sample, out)
    rows = {}
    try:
        run.start()
        run.load()
        run.narrow_range()
        rows["baseline"] = run.baseline()
        rows["area"] = run.two_marker_result("Area", AREA, "peak area")
        rows["onset"] = run.two_marker_result("Onset/Melt", ONSET, "onset")
        m = run.m
        run.curve = m.corrected(*rows["baseline"])
        lowest = min(range(1, m.n + 1), key=lambda i: run.curve[i])
        rows["peak"] = run.peak_temperature(m.t[lowest] - 0.25)
        a1, a2 = sorted(rows["area"])
        mid = (a1 + a2) // 2
        j = m.onset(run.curve, *rows["onset"])[1]
        p = rows["peak"]
        shown = [(m.t[a1], 0.0), (m.t[a2], 0.0), (m.t[mid], run.curve[mid]), (m.t[mid], 0.0),
                 (m.t[j], 0.0), (m.t[j], 0.0), (m.t[p], run.curve[p]), (m.t[p], 0.0)]
        rows["captions"] = run.text_out(list(zip(shown, CAPTION_PLACES)))
        saved = run.save()
        image = run.image()
        run.screenshot("evaluated-peak")
        run.draw_saved()
        code = run.quit()
    except Exception:
        try:
            run.screenshot("at-failure", (0, 0, 1280, 1024))
        except Exception as e:  # the X server may be gone too
            print("no screenshot at the failure:", e)
        run.close()
        with open(os.path.join(run.out, "calorvex.log"), errors="replace") as f:
            print("The program's output:\n" + f.read())
        raise
    run.close()
    c = Checks()
    check_results(run, saved, image, code, rows, c)
    if c.failures:
        print(f"{len(c.failures)} check(s) failed: " + "; ".join(c.failures))
        return 1
    print(f"All checks passed; screenshots in {run.screens}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
