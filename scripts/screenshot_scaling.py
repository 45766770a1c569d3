#!/usr/bin/python3
"""Screenshots of the main window fitted to common screens at 100 %, 150 % and 200 %
scaling: the real program in a private X server of the screen's size, with Qt's scale
factor set, a measurement loaded and the load window and the baseline chooser opened over
it. Each picture is cropped to the main window (with the child window on top).

Usage: scripts/screenshot_scaling.py CALORVEX MEASUREMENT_DIR OUT_DIR
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import XSession, WHITE, die_with_parent  # noqa: E402

# screen (device pixels), Qt scale factor
SETUPS = [((1366, 768), 1), ((1920, 1080), 1.5), ((2560, 1440), 2)]
OLIVE, SILVER, AQUA = (128, 128, 0), (192, 192, 192), (0, 255, 255)


def shoot(program, measures, out, screen, factor):
    x = XSession(*screen)
    home = tempfile.mkdtemp(prefix="calorvex-home-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(x.env, HOME=home, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               QT_SCALE_FACTOR=str(factor))
    app = subprocess.Popen([program], env=env, preexec_fn=die_with_parent,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    name = f"scaled-{screen[0]}x{screen[1]}-at-{int(factor * 100)}"
    try:
        x.type_into(x.wait_window("Select directory", timeout=60, prefix=True), measures)
        window = x.geometry(x.wait_window("Calorvex"))
        wx, wy, ww, wh = window
        # The design drawn at the layout factor, in device pixels, centred.
        f = min(ww / 1191, wh / 804)
        ox, oy = wx + (ww - 1191 * f) / 2, wy + (wh - 804 * f) / 2

        def at(dx, dy):
            return round(ox + dx * f), round(oy + dy * f)

        x.wait_shot(lambda s: s.pixel(*at(1080, 752)) == OLIVE, "main window painted")
        x.click(*at(66, 28))                                  # New
        load = x.geometry(x.wait_window("Load"))
        x.wait_shot(lambda s: s.pixel(*at(514 + 500, 157 + 356)) == SILVER, "load window painted")
        x.save_png(os.path.join(out, f"{name}-load.png"), window)
        x.click(*at(514 + 64 + 40, 157 + 64 + 8))             # the first entry
        x.wait_gone("Load")
        x.wait_stable((wx, wy, ww, wh), "curves drawn")
        x.click(*at(1114, 124))                                # Baseline
        x.wait_window("baseline")
        x.wait_shot(lambda s: s.pixel(*at(884 + 20, 104 + 88)) == AQUA, "chooser painted")
        x.save_png(os.path.join(out, f"{name}-chooser.png"), window)
        print(f"{name}: screen {screen[0]} x {screen[1]}, window {ww} x {wh} device pixels "
              f"at {wx},{wy}, layout factor {f / factor:.3f}, load window {load[2]} x {load[3]}")
        x.click(*at(1104, 764))                                # Quit
        app.wait(30)
    finally:
        if app.poll() is None:
            app.kill()
        x.close()


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program, measures, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for screen, factor in SETUPS:
        shoot(program, os.path.abspath(measures), out, screen, factor)
    return 0


if __name__ == "__main__":
    sys.exit(main())
