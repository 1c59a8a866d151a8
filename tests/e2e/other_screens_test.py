#!/usr/bin/env python3
"""The island with two monitors side by side, "A" (the main one, 0 to 960) and "B" (960 to 1920), made with
RandR on one private display: the island on one, a presence on the other that brings it over, side docks kept per
screen across a restart, and screens or full-screen windows that go away. Run by ctest on a private display:
other_screens_test.py <brimlet> <case>."""

import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from concealment_test import SHELL_LOG, activate, client, make_active, stop, visible, window_manager  # noqa: E402
from harness import (App, BOUND, Screenshot, check, geometry, pointer, preferences_window, run,  # noqa: E402
                     shape_extents, wait_for)
from island_screen_test import near, read_preferences, wait_drawn, wait_geometry, wait_shape  # noqa: E402

# The closed island's window at the top centre of each 960-point half, and the open one's on B.
ON_A = (90, 0, 780, 31)
ON_B = (1050, 0, 780, 31)
OPEN_ON_B = (1050, 0, 780, 348)
PRESENCE_ON_A = (380, 0, 200, 28)
PRESENCE_ON_B = (1340, 0, 200, 28)
# The 140 × 18 mini notch at the top centre of a presence.
MINI_NOTCH = (30, 0, 140, 18)


def two_monitors():
    run("xrandr", "--setmonitor", "A", "960/254x1080/286+0+0", "screen")
    run("xrandr", "--setmonitor", "B", "960/254x1080/286+960+0", "none")


def windows(app):
    """Geometry of each of the app's mapped windows."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                         capture_output=True, text=True).stdout.split()
    out = {}
    for window in ids:
        try:
            out[window] = geometry(window)
        except subprocess.CalledProcessError:  # gone between the search and the look
            pass
    return out


def window_at(app, wanted, what, timeout=BOUND):
    """The app's window with exactly that geometry."""
    def find():
        return next((w for w, g in windows(app).items() if g == wanted), None)
    return wait_for(find, timeout, f"{what}: a window at {wanted}, have {sorted(windows(app).values())}")


def island_on_a(app, what):
    """The island's window, found where it first sits: closed under A's notch."""
    app.panel()
    return window_at(app, ON_A, what, timeout=BOUND)


def presence(binary):
    """The island sits on the main monitor and the other one shows a mini notch; resting on it for the open delay
    brings the island over, open, and the monitor it left gets the presence; leaving the island closes it."""
    two_monitors()
    with App(binary, preferences={"screenMode": "all"}) as app:
        island = island_on_a(app, "the island on A")
        handle = window_at(app, PRESENCE_ON_B, "the presence on B")
        wait_shape(handle, MINI_NOTCH, "the mini notch")
        wait_drawn(lambda shot: shot.dark_extent(5, 1200, 1700) == (1371, 1508) and shot.dark_depth(1440) == 17,
                   "the mini notch drawn 140 × 18 at (1370, 0)")

        pointer(1440, 5)
        entered, _ = app.wait_log(r"^presence entered B$")
        moved, _ = app.wait_log(r"^moved to B$", after=entered - 0.001)
        near(moved - entered, 0.09, "the open delay on the presence")
        app.wait_log(r"^expanded=1$", after=moved - 0.001)
        wait_geometry(island, OPEN_ON_B, "the island open on B")
        window_at(app, PRESENCE_ON_A, "the presence on A")
        check(not any(g == PRESENCE_ON_B for g in windows(app).values()), "B has no presence any more")

        left = time.monotonic()
        pointer(1440, 700)
        app.wait_log(r"^hover out$", after=moved)
        app.wait_log(r"^expanded=0$", after=moved)
        check(time.monotonic() - left < 5, "the island opened by the presence closed once left")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the presences' views warn: " + "; ".join(warnings[:3]))


def dock(binary):
    """A drag from the island on A to B's right edge docks it there, for B; after a restart the island is back on
    the main monitor under its notch, and a click on B's presence brings it to B's right edge again."""
    two_monitors()
    preferences = {"screenMode": "all", "openOnHover": False}
    with App(binary, preferences=preferences) as app:
        island = island_on_a(app, "the island on A")
        pointer(480, 8)
        run("xdotool", "mousedown", "1")
        pointer(500, 60)
        pointer(1912, 300)
        time.sleep(0.3)
        pointer(1913, 300)
        run("xdotool", "mouseup", "1")
        app.wait_log(r"^dropped on B right$")
        wait_for(lambda: geometry(island)[0] == 1920 - 28 and geometry(island)[2:] == (28, 96), BOUND,
                 f"a 28 × 96 tab at B's right edge, is {geometry(island)}")
        window_at(app, PRESENCE_ON_A, "the presence on A")
        stored = read_preferences(app)["sideDock"]
        check(re.fullmatch(r'\{"byScreen":\{"B":\{"side":\{"centerY":[0-9.]+,"edge":"right"\}\}\}\}', stored),
              f"the dock stored for B: {stored}")
        docked = geometry(island)

    with App(binary, preferences={**preferences, "sideDock": stored}) as app:
        island = island_on_a(app, "back on the main monitor, under the notch")
        run("xdotool", "mousemove", "1440", "10", "click", "1")
        app.wait_log(r"^moved to B$")
        # Open against B's right edge, then the tab again once the pointer has left.
        wait_for(lambda: sum(geometry(island)[0::2]) == 1920, BOUND, f"open at B's right edge, is {geometry(island)}")
        pointer(400, 700)
        wait_geometry(island, docked, "the tab where it was docked")
        check(read_preferences(app)["sideDock"] == stored, "the stored docks unchanged")


def gone(binary):
    """A stored dock for a monitor that is not there leaves the island under the main notch and stays stored; a
    monitor that goes away in the middle of a drag gives the island back to the main monitor, and a drop keeps
    every other screen's dock."""
    two_monitors()
    elsewhere = '"Elsewhere":{"side":{"centerY":500,"edge":"left"}}'
    stored = '{"byScreen":{' + elsewhere + '}}'
    preferences = {"screenMode": "all", "openOnHover": False, "sideDock": stored}
    with App(binary, preferences=preferences) as app:
        island = island_on_a(app, "under A's notch")
        # To B by its presence, then a drag from there, during which B goes away.
        run("xdotool", "mousemove", "1440", "10", "click", "1")
        moved, _ = app.wait_log(r"^moved to B$")
        # Once open there; a pointer that leaves before the island has opened only calls the open off.
        app.wait_log(r"^expanded=1$", after=moved - 0.001)
        pointer(1440, 700)
        app.wait_log(r"^panelOpen=0$", after=moved)
        wait_geometry(island, ON_B, "the island closed on B")
        pointer(1440, 8)
        run("xdotool", "mousedown", "1")
        pointer(1460, 60)
        began, _ = app.wait_log(r"^drag began$", after=moved)
        pointer(1500, 400)
        run("xrandr", "--delmonitor", "B")
        app.wait_log(r"^screens settled$", after=began)
        pointer(1510, 400)
        run("xdotool", "mouseup", "1")
        app.wait_log(r"^dropped on A ")
        wait_for(lambda: geometry(island)[0] + geometry(island)[2] <= 960, BOUND,
                 f"the island on A, is {geometry(island)}")
        now = read_preferences(app)["sideDock"]
        check(elsewhere in now, f"the other screen's dock kept: {now}")


def fullscreen(binary):
    """A full-screen window on A hides the island there while B keeps its presence; once the window closes the
    island is back on A."""
    two_monitors()
    manager = window_manager()
    processes = [manager]
    try:
        player = client("xlogo", name="player")
        processes.insert(0, player)
        other = client("xmessage", "other", name="other")
        processes.insert(1, other)
        run("wmctrl", "-r", "player", "-e", "0,0,0,400,400")
        run("wmctrl", "-r", "player", "-b", "add,fullscreen")
        make_active("other")
        preferences = {"screenMode": "all", "hideInFullscreen": True}
        with App(binary, preferences=preferences, logging=SHELL_LOG) as app:
            island = island_on_a(app, "the island on A")
            handle = window_at(app, PRESENCE_ON_B, "the presence on B")
            activate(app, "player", "hidden")
            wait_for(lambda: PRESENCE_ON_B in windows(app).values() and ON_A not in windows(app).values(), BOUND,
                     f"hidden on A, the presence on B, have {sorted(windows(app).values())}")
            after = app.log()[-1][0]
            player.terminate()
            player.wait()
            app.wait_log(r"^concealment shown$", timeout=BOUND, after=after)
            wait_for(lambda: ON_A in windows(app).values(), BOUND, "the island back on A")
            check(geometry(handle) == PRESENCE_ON_B, "the presence on B stayed")
    finally:
        stop(processes)


def preferences(binary):
    """With the island open on B, the preferences come up on B, centred under the open island: the island stays
    open and nothing of it is covered."""
    two_monitors()
    # Without the season's snow, whose flakes would fleck the island's black.
    preferences = {"screenMode": "all", "season.choice": "off"}
    with App(binary, preferences=preferences, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        island = island_on_a(app, "the island on A")
        window_at(app, PRESENCE_ON_B, "the presence on B")
        pointer(1440, 5)
        moved, _ = app.wait_log(r"^moved to B$")
        opened, _ = app.wait_log(r"^expanded=1$", after=moved - 0.001)
        wait_geometry(island, OPEN_ON_B, "the island open on B")
        check(app.launch_again().returncode == 0, "the second launch failed")

        window = preferences_window()
        app.wait_log(r"^preferences shown$", timeout=BOUND)
        # 12 points below the open island's window.
        wait_geometry(window, (960 + 100, 348 + 12, 760, 520), "the preferences under the island on B")
        check(not [m for t, m in app.log() if t > opened and m == "expanded=0"], "the island closed")
        # The island's last rows (from y 280) drawn black across its width, over the white root.
        wait_drawn(lambda shot: all(max(shot.rgb(x, 292)) < 12 for x in (1150, 1700)),
                   "the island's lower edge drawn")


CASES = {f.__name__: f for f in (presence, dock, gone, fullscreen, preferences)}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    subprocess.run(["xdotool", "mousemove", "960", "540"], check=True)
    CASES[case](binary)
    print(f"{case}: passed")
