#!/usr/bin/python3
"""Starts an installed Calorvex by a command line (the desktop entry's Exec) in a private X
server, opens a measurement of a directory, saves a screenshot of the main window and
quits; fails unless the program ends with exit code 0.

Usage: start_installed.py "COMMAND" MEASUREMENT_DIR OUT.png
"""

import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, WHITE, die_with_parent, find_plot_frame  # noqa: E402


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    command, measures, out = sys.argv[1:]
    x = XSession()
    home = tempfile.mkdtemp(prefix="calorvex-home-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(x.env, HOME=home, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    env.pop("XDG_CONFIG_HOME", None)
    app = subprocess.Popen(shlex.split(command), env=env, preexec_fn=die_with_parent)
    try:
        # On a first run the title goes on to say where the installed examples are.
        x.type_into(x.wait_window("Select directory", timeout=60, prefix=True), measures)
        window = x.geometry(x.wait_window("Calorvex"))
        frame = find_plot_frame(x.wait_shot(lambda s: s.pixel(window[0] + 1077, window[1] + 749) == (128, 128, 0),
                                            "main window painted"), window)
        x.click(window[0] + 66, window[1] + 28)                    # New
        load = x.geometry(x.wait_window("Load"))
        x.wait_shot(lambda s: s.pixel(load[0] + 501, load[1] + 357) == (192, 192, 192), "load window painted")
        x.click(load[0] + 104, load[1] + 72)                       # the first entry
        x.wait_gone("Load")
        left, top, right, bottom = frame
        inside = (left + 1, top + 1, right - left - 1, bottom - top - 1)
        x.wait_shot(lambda s: s.rows_with_other_than(WHITE, inside) > (bottom - top) // 2, "curves drawn")
        x.save_png(out, window)
        print(f"screenshot {out}")
        x.click(window[0] + 1104, window[1] + 764)                 # Quit
        code = app.wait(30)
    finally:
        if app.poll() is None:
            app.kill()
        x.close()
    print(f"exit code {code}")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
