#!/usr/bin/env python3
"""The region watch of the real brimlet on a private X server, over a real window of another program whose
halves flip between black and white on SIGUSR1 (left) and SIGUSR2 (right):
    region_watch_test.py <brimlet> <watch target> <case> <screenshots>

watch    the Shortcuts tab's "Vigiar trecho" tile lays the picker over each of two monitors; a real drag over the
         window's left half starts the watch; a flip of the right half raises nothing, a flip of the left half one
         "Mudou"; the window unmapped pauses the watch, and killed ends it.
wayland  with WAYLAND_DISPLAY set the tile shows the permission form, "Tentar de novo" its hint, and nothing is
         picked or captured."""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, pointer, run, wait_for  # noqa: E402

brimlet, target_binary, case, shots = sys.argv[1:5]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed"}
LOGS = ["com.vardel.brimlet.regionwatch.debug=true"]
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# The fourth tool tile of the open island's grid (stay-awake, mirror, teleprompter, watch), on the one screen and
# on the 1200-point primary monitor of the two.
WATCH_TILE = (946, 90)
WATCH_TILE_ON_TWO = (586, 90)
SHORTCUTS_TAB_ON_TWO = (437, 13)
# The watched window, left of and below the island.
TARGET = (100, 400, 400, 200)


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def click(at):
    pointer(*at)
    run("xdotool", "click", "1")


def open_tab(app):
    app.panel()
    opened, _ = app.wait_log(r"^expanded=1$", timeout=WAIT)
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + 3, WAIT, "the island to settle")
    return opened


def window_of(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                         text=True).stdout.split()
    return out[0] if out else None


def watch():
    # Two monitors side by side on the one screen, as xrandr gives them.
    run("xrandr", "--setmonitor", "left", "1200/318x1080/286+0+0", "screen")
    run("xrandr", "--setmonitor", "right", "720/190x1080/286+1200+0", "none")
    target = subprocess.Popen([target_binary, *map(str, TARGET)], stdout=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: window_of(target.pid), WAIT, "the watched window")
        with App(brimlet, ["--abrir", "shortcuts"], SEEN, logging=LOGS) as app:
            opened = open_tab(app)
            shot("region-watch-tab")
            click(WATCH_TILE_ON_TWO)
            app.wait_log(r"^phase=picking$", timeout=WAIT)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 1.5, WAIT, "the picker to show")
            run("xdotool", "mousemove", "110", "390", "mousedown", "1")
            run("xdotool", "mousemove", "200", "450")
            run("xdotool", "mousemove", "280", "470")
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 1, WAIT, "the drag to draw")
            shot("region-watch-dragging")
            run("xdotool", "mouseup", "1")
            t, line = app.wait_log(r"^target=", timeout=WAIT)
            check(line == "target=WatchTarget region=10,0,170x70", "the target: " + line)
            t, _ = app.wait_log(r"^phase=watching$", timeout=WAIT)
            # The press outside the island closed it (on a loaded machine, well before the watch began); the watch
            # goes on, and the tab shows its card again.
            closed, _ = app.wait_log(r"^expanded=0$", timeout=WAIT, after=opened)
            app.launch_again("brimlet://open")
            app.wait_log(r"^expanded=1$", timeout=WAIT, after=closed)
            click(SHORTCUTS_TAB_ON_TWO)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 2.5, WAIT, "the first capture")
            shot("region-watch-card")

            target.send_signal(signal.SIGUSR2)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 6.5, WAIT, "three cycles")
            check(not [m for _, m in app.log() if m == "event=changed"], "a change outside the region was told")

            target.send_signal(signal.SIGUSR1)
            app.wait_log(r"^event=changed$", timeout=WAIT)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 1.5, WAIT, "the card to redraw")
            shot("region-watch-changed")

            run("xdotool", "windowunmap", window)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 4.5, WAIT, "two cycles")
            shot("region-watch-hidden")
            run("xdotool", "windowmap", window)

            target.kill()
            target.wait()
            app.wait_log(r"^event=windowGone$", timeout=WAIT)
            app.wait_log(r"^phase=gone$", timeout=WAIT)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 1, WAIT, "the card to redraw")
            shot("region-watch-gone")
            warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
            check(not warnings, "the views warn: " + "; ".join(warnings[:3]))
    finally:
        if target.poll() is None:
            target.kill()
            target.wait()


def wayland():
    os.environ["WAYLAND_DISPLAY"] = "wayland-test"
    with App(brimlet, ["--abrir", "shortcuts"], SEEN, logging=LOGS) as app:
        open_tab(app)
        click(WATCH_TILE)
        app.wait_log(r"^phase=needsPermission$", timeout=WAIT)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 1.5, WAIT, "the card to show")
        shot("region-watch-wayland")
        check(not [m for _, m in app.log() if m == "phase=picking"], "a picker showed")


{"watch": watch, "wayland": wayland}[case]()
