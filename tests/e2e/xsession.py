"""A private X server for driving the real program: Xvfb on a free display, xdotool for
keys and the mouse, screenshots read as plain RGB, and colour searches on them.

Screen coordinates are named x, y (pixels of the whole Xvfb screen); a Shot keeps the
screen's pixels row by row, three bytes per pixel.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import time

IMPORT = "/usr/bin/import"    # ImageMagick; the `convert` first on PATH may be another one
CONVERT = "/usr/bin/convert"

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


class Timeout(Exception):
    pass


def die_with_parent():
    """For Popen's preexec_fn: the child is killed when this test process ends, however it
    ends (a CTest timeout kills it without a word)."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def missing_tools():
    """Names of the programs a session needs that are not installed."""
    need = ["Xvfb", "xdotool", IMPORT, CONVERT]
    return [n for n in need if not (shutil.which(n) or os.access(n, os.X_OK))]


class Shot:
    """One screenshot: width, height and the RGB bytes, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        # P6 header: magic, width, height, maximum value, each followed by white space.
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not m or int(m.group(3)) != 255:
            raise ValueError("not an 8-bit PPM image")
        w, h = int(m.group(1)), int(m.group(2))
        return cls(w, h, data[m.end():m.end() + 3 * w * h])

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        return self.rgb[3 * (y * self.width + x0):3 * (y * self.width + x1)]

    def columns_in_row(self, colour, y, x0, x1):
        """Columns x0 <= x < x1 of row y that have the colour."""
        line, want, found = self.row(y, x0, x1), bytes(colour), []
        i = line.find(want)
        while i >= 0:
            if i % 3 == 0:
                found.append(x0 + i // 3)
            i = line.find(want, i + 1)
        return found

    def columns_of(self, colour, rect, min_count):
        """Columns of rect (x, y, w, h) holding at least min_count pixels of the colour,
        counted on every second row."""
        x0, y0, w, h = rect
        want = bytes(colour)
        counts = [0] * w
        for y in range(y0, y0 + h, 2):
            line = self.row(y, x0, x0 + w)
            i = line.find(want)
            while i >= 0:
                if i % 3 == 0:
                    counts[i // 3] += 1
                i = line.find(want, i + 1)
        return [x0 + k for k, c in enumerate(counts) if c >= min_count]

    def count_of(self, colour, rect):
        x0, y0, w, h = rect
        want = bytes(colour)
        n = 0
        for y in range(y0, y0 + h):
            line = self.row(y, x0, x0 + w)
            i = line.find(want)
            while i >= 0:
                if i % 3 == 0:
                    n += 1
                i = line.find(want, i + 1)
        return n

    def rows_with_other_than(self, colour, rect):
        """How many rows of rect hold a pixel of another colour."""
        x0, y0, w, h = rect
        plain = bytes(colour) * w
        return sum(self.row(y, x0, x0 + w) != plain for y in range(y0, y0 + h))

    def differs(self, other, rect):
        x0, y0, w, h = rect
        return any(self.row(y, x0, x0 + w) != other.row(y, x0, x0 + w) for y in range(y0, y0 + h))


def find_plot_frame(shot, window):
    """The plot frame of a chart inside window (x, y, w, h): the rectangle drawn in black
    whose sides are the longest black lines. Returns (left, top, right, bottom), the
    columns and rows of its four lines, in screen coordinates. Curves drawn over the frame
    and axis ticks on its corners may cover some of its pixels."""
    wx, wy, ww, wh = window
    rows = [y for y in range(wy, wy + wh)
            if len(shot.columns_in_row(BLACK, y, wx, wx + ww)) >= 400]
    if len(rows) < 2:
        raise AssertionError("no plot frame found in the chart")
    top, bottom = rows[0], rows[-1]
    samples = range(top + 1, bottom, 3)
    candidates = set()
    for y in (top + (bottom - top) // 4, (top + bottom) // 2, bottom - (bottom - top) // 4):
        candidates.update(shot.columns_in_row(BLACK, y, wx, wx + ww))
    sides = sorted(x for x in candidates
                   if sum(shot.pixel(x, y) == BLACK for y in samples) >= 0.6 * len(samples))
    if len(sides) < 2:
        raise AssertionError("plot frame without its two sides")
    return sides[0], top, sides[-1], bottom


class XSession:
    """Xvfb on a display number it picks itself, plus the programs started on it."""

    def __init__(self, width=1280, height=1024):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 30
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                c = f.read(1)
                if not c:
                    break
                number += c
        if not number.strip():
            self.xvfb.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)

    def close(self):
        self.xvfb.terminate()
        try:
            self.xvfb.wait(10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()

    # xdotool ---------------------------------------------------------------------------

    def xdo(self, *args, check=True, timeout=30):
        p = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                           text=True, timeout=timeout)
        if check and p.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {p.stderr.strip()}")
        return p.stdout

    def visible_windows(self, name, prefix=False):
        """Ids of the mapped windows whose title is exactly name (or starts with it)."""
        pattern = f"^{re.escape(name)}" + ("" if prefix else "$")
        p = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           env=self.env, capture_output=True, text=True, timeout=30)
        return [int(w) for w in p.stdout.split()]

    def wait_window(self, name, timeout=30, prefix=False):
        """Waits until a window titled name (or, with prefix, a title starting with it) is
        mapped; returns its id. (A search can fail while another window is being destroyed:
        it is simply repeated.)"""
        deadline = time.monotonic() + timeout
        while True:
            found = self.visible_windows(name, prefix)
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise Timeout(f"no window '{name}' within {timeout} s")
            time.sleep(0.1)

    def wait_gone(self, name, timeout=30):
        deadline = time.monotonic() + timeout
        while self.visible_windows(name):
            if time.monotonic() > deadline:
                raise Timeout(f"window '{name}' still open after {timeout} s")
            time.sleep(0.1)

    def geometry(self, wid):
        """(x, y, width, height) of a window on the screen."""
        out = self.xdo("getwindowgeometry", "--shell", wid)
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def type_into(self, wid, text):
        """Gives the window the keyboard focus (there is no window manager to do it), types
        the text and presses Return."""
        self.xdo("windowfocus", "--sync", wid)
        self.xdo("key", "ctrl+a")
        self.xdo("type", "--delay", 20, text)
        self.xdo("key", "Return")

    def click(self, x, y):
        self.xdo("mousemove", x, y, "click", 1)

    def drag(self, x0, y0, x1, y1, steps=12):
        """Left-button drag in small steps, so the program sees the grab and every move."""
        args = ["mousemove", x0, y0, "sleep", 0.1, "mousedown", 1, "sleep", 0.1]
        for k in range(1, steps + 1):
            args += ["mousemove", round(x0 + (x1 - x0) * k / steps), round(y0 + (y1 - y0) * k / steps),
                     "sleep", 0.03]
        args += ["sleep", 0.15, "mouseup", 1]
        self.xdo(*args)

    # Screenshots -------------------------------------------------------------------------

    def shot(self):
        p = subprocess.run([IMPORT, "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                           env=self.env, capture_output=True, timeout=60)
        if p.returncode != 0:
            raise RuntimeError(f"import: {p.stderr.decode(errors='replace').strip()}")
        return Shot.from_ppm(p.stdout)

    def save_png(self, path, rect):
        """Saves the rect (x, y, w, h) of the screen as a PNG file."""
        x, y, w, h = rect
        subprocess.run([IMPORT, "-display", self.display, "-window", "root",
                        "-crop", f"{w}x{h}+{x}+{y}", "+repage", path],
                       env=self.env, check=True, capture_output=True, timeout=60)

    def wait_stable(self, rect, what, timeout=30):
        """Screenshots until rect looks the same on two in a row (a repaint has ended)."""
        deadline = time.monotonic() + timeout
        last = self.shot()
        while True:
            time.sleep(0.1)
            s = self.shot()
            if not s.differs(last, rect):
                return s
            if time.monotonic() > deadline:
                raise Timeout(f"{what}: still changing after {timeout} s")
            last = s

    def wait_shot(self, condition, what, timeout=30):
        """Screenshots until condition(shot) holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while True:
            s = self.shot()
            if condition(s):
                return s
            if time.monotonic() > deadline:
                raise Timeout(f"{what}: not seen within {timeout} s")
            time.sleep(0.15)
