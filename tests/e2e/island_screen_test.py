#!/usr/bin/env python3
"""The island on a 1920 × 1080 screen without a notch, driven through the real binary: placement, opening on
hover and closing, the launch arguments that open and cycle it, the island size, an activity in the wings,
display changes and the open island's background picture. Run by ctest on a private display:
island_screen_test.py <brimlet> <case>."""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import (App, BOUND, Screenshot, check, geometry, pointer, run, shape_extents, wait_for,  # noqa: E402
                     window_tree)

# Tolerance of measured delays: the app logs its own times, but a loaded machine still jitters.
SLACK = 0.08
# Closed, the window is as wide as the open island and as tall as the closed one with the room it swells into;
# open, the open size with the strip.
CLOSED_PANEL = (570, 0, 780, 31)
OPEN_PANEL = (570, 0, 780, 348)
# A closed idle island on a screen without a notch shows only its 140 × 18 handle ("noNotchBarStyle" "handle").
HANDLE = (320, 0, 140, 18)


# The private display's OpenGL is Mesa's software rasterizer: there the app draws with Qt Quick's software
# adaptation unless QT_QUICK_BACKEND keeps the OpenGL path on, as the opengl cases do. Each case that runs both
# ways checks it drew the way it is named for.
RENDERER = "hardware" if os.environ.get("QT_QUICK_BACKEND") == "rhi" else "software"
START_LOG = "com.vardel.brimlet.start.debug=true"


def check_renderer(app):
    _, line = app.wait_log(r"^renderer \w+ ")
    check(line.split()[1] == RENDERER, f"drawn by the {RENDERER} renderer: {line}")


def near(measured, wanted, what):
    check(abs(measured - wanted) <= SLACK, f"{what}: {measured:.3f} s, wanted {wanted:.3f} s")


def wait_geometry(window, wanted, what, timeout=BOUND):
    wait_for(lambda: geometry(window) == wanted, timeout, f"{what}: window at {wanted}, is {geometry(window)}")


def wait_shape(window, wanted, what, timeout=BOUND):
    wait_for(lambda: shape_extents(window) == wanted, timeout,
             f"{what}: island {wanted} in the window, is {shape_extents(window)}")


def wait_drawn(condition, what, timeout=BOUND):
    """Screenshots until one shows what is wanted: the first frames may still be on their way."""
    wait_for(lambda: condition(Screenshot()), timeout, what)


def placement(binary):
    """Closed and idle: the panel hangs from the top centre and only what the island draws shows: the handle by
    default, the bar when it is always visible, a hairline when only activities show."""
    with App(binary, logging=[START_LOG]) as app:
        window = app.panel()
        check_renderer(app)
        wait_geometry(window, CLOSED_PANEL, "closed panel")
        wait_shape(window, HANDLE, "the handle")
        # Black inside its grey hairline border.
        wait_drawn(lambda shot: shot.dark_extent(5, 500, 1400) == (891, 1028) and shot.dark_depth(960) == 17
                   and not shot.dark(890, 5) and shot.rgb(890, 5) != (255, 255, 255),
                   "the handle drawn 140 × 18 at (890, 0)")
    with App(binary, preferences={"noNotchBarStyle": "alwaysVisible"}) as app:
        window = app.panel()
        # The 200 × 28 bar at (860, 0), its bottom corners round; the room it has to swell shows the screen.
        wait_shape(window, (290, 0, 200, 28), "closed island")
        wait_drawn(lambda shot: shot.dark_extent(5, 500, 1400) == (860, 1059) and shot.dark_depth(960) == 28
                   and not shot.dark(861, 27) and shot.dark(861, 0) and not shot.dark(855, 5),
                   "the closed island drawn 200 × 28 at (860, 0), square above and round below")
    with App(binary, preferences={"noNotchBarStyle": "activityOnly"}) as app:
        window = app.panel()
        wait_shape(window, (284, 0, 212, 1), "a hairline")
        pointer(960, 0)
        app.wait_log(r"^expanded=1$")
        wait_shape(window, (0, 0, 780, 300), "the hairline opens the island")


def hover(binary):
    """The pointer opens the island after the open delay and leaving closes it after the close delay; the panel
    takes its open size as the pointer comes over the closed island, keeps it for half a second after the close
    starts and takes the closed size again soon after. Outside any season, whose sky and stroke are not black."""
    with App(binary, preferences={"season.choice": "off"}) as app:
        window = app.panel()
        wait_shape(window, HANDLE, "closed island")
        pointer(960, 10)
        entered, _ = app.wait_log(r"^hover in$")
        opened, _ = app.wait_log(r"^expanded=1$")
        near(opened - entered, 0.09, "open delay")
        check(not [m for t, m in app.log() if entered < t < opened and m == "hover out"],
              "the window growing under the resting pointer is no leave")
        shown, _ = app.wait_log(r"^contentVisible=1$")
        near(shown - opened, 0.05, "pages after the shell")
        wait_shape(window, (0, 0, 780, 300), "open island")
        # Its top and bottom edges down the middle: the pages' text there is light once it has come in.
        wait_drawn(lambda shot: shot.dark_extent(150, 500, 1400) == (570, 1349)
                   and shot.dark_column_extent(960) == (0, 299), "the open island drawn 780 × 300 at (570, 0)")
        geometry_open = geometry(window)
        check(geometry_open == OPEN_PANEL, f"open, the window has the open size: {geometry_open}")

        pointer(960, 700)
        left, _ = app.wait_log(r"^hover out$")
        closing, _ = app.wait_log(r"^closing=1$")
        near(closing - left, 0.15, "close delay")
        closed, _ = app.wait_log(r"^panelOpen=0$")
        near(closed - closing, 0.5, "panel hold after closing")
        wait_shape(window, HANDLE, "closed again")
        wait_geometry(window, CLOSED_PANEL, "the closed size again")


def hover_frame(binary):
    """Without a compositor the window keeps only the 140 × 18 handle it draws, yet the whole 200 × 28 frame takes
    the pointer: a hover beside the handle opens the island, a click there opens it when hovering does not, and
    the pointer just outside the frame reaches the screen below."""
    with App(binary) as app:
        window = app.panel()
        wait_shape(window, HANDLE, "the handle")
        pointer(855, 22)
        time.sleep(0.3)
        check(not any(m == "hover in" for _, m in app.log()), "the pointer outside the frame hovers the island")
        pointer(870, 22)
        app.wait_log(r"^hover in$")
        app.wait_log(r"^expanded=1$")
        pointer(960, 700)
        app.wait_log(r"^panelOpen=0$")
        wait_shape(window, HANDLE, "the handle again")
        wait_drawn(lambda shot: shot.rgb(870, 22) == (255, 255, 255) and shot.dark(960, 5),
                   "beside the handle the screen shows")
    with App(binary, preferences={"openOnHover": False}) as app:
        window = app.panel()
        wait_shape(window, HANDLE, "the handle")
        run("xdotool", "mousemove", "1050", "25", "click", "1")
        app.wait_log(r"^expanded=1$")


def open_on_tray(binary):
    """"--abrir tray" opens on Tray a second after the island first shows; after a close the tab goes back to Home, or stays with the
    open-tab preference "lastUsed"."""
    for preference, returns in ((None, True), ("lastUsed", False)):
        preferences = {} if preference is None else {"openTabPreference": preference}
        with App(binary, ["--abrir", "tray"], preferences) as app:
            window = app.panel()
            tab, _ = app.wait_log(r"^tab=tray$")
            opened, _ = app.wait_log(r"^expanded=1$")
            after = tab - app.first_frame
            check(0.9 <= after <= 1.5, f"--abrir opened {after:.3f} s after the first frame")
            check(opened >= tab, "the tab is chosen before the island opens")
            wait_shape(window, (0, 0, 780, 300), "open island")
            pointer(960, 10)
            app.wait_log(r"^hover in$")
            pointer(960, 700)
            closing, _ = app.wait_log(r"^closing=1$")
            app.wait_log(r"^panelOpen=0$")
            if returns:
                home, _ = app.wait_log(r"^tab=home$", after=closing)
                near(home - closing, 0.5, "tab back on Home")
            else:
                time.sleep(0.3)
                check(not [m for t, m in app.log() if t > closing and m.startswith("tab=")],
                      "lastUsed keeps the tab")
            pointer(960, 540)


def cycle(binary):
    """"--abrir-fechar 3": three rounds of 0.35 s closed and 0.45 s open."""
    with App(binary, ["--abrir-fechar", "3"]) as app:
        app.panel()
        wait_for(lambda: len([m for _, m in app.log() if m == "closing=1"]) == 3, BOUND, "three closes")
        time.sleep(0.7)
        events = [(t, m) for t, m in app.log() if m in ("expanded=1", "closing=1")]
        kinds = [m for _, m in events]
        check(kinds == ["expanded=1", "closing=1"] * 3, f"rounds: {kinds}")
        times = [t for t, _ in events]
        for i in range(3):
            near(times[2 * i + 1] - times[2 * i], 0.45, f"round {i + 1} open")
            if i:
                near(times[2 * i] - times[2 * i - 1], 0.35, f"round {i + 1} closed")
    with App(binary, ["--abrir-fechar", "0"]) as app:
        app.panel()
        time.sleep(1.2)
        check(not [m for _, m in app.log() if m == "expanded=1"], "a count of 0 does nothing")


def sizes(binary):
    """The island size sets the open window and the closed one's width, the closed one keeps the closed island's
    height; a preference of the wrong type, or a screen that is not there, falls back to the defaults and the main
    screen."""
    cases = [
        ({"islandSize": "half"}, (460, 0, 1000, 588)),
        ({"islandSize": "large"}, (460, 0, 1000, 468)),
        ({"islandSize": 2}, OPEN_PANEL),
        ({"islandSize": "huge", "screenMode": True, "notchRing": "yes"}, OPEN_PANEL),
        ({"screenMode": "choose", "screenName": "HDMI-9"}, OPEN_PANEL),
    ]
    for preferences, wanted in cases:
        with App(binary, preferences=preferences) as app:
            window = app.panel()
            wait_geometry(window, (wanted[0], 0, wanted[2], 31), json.dumps(preferences))
            wait_shape(window, (wanted[2] // 2 - 70, 0, 140, 18), json.dumps(preferences))
            pointer(960, 10)
            app.wait_log(r"^expanded=1$")
            wait_geometry(window, wanted, "open, " + json.dumps(preferences))
            pointer(960, 540)

    # A change while running: the window grows first, then the drawn size follows.
    with App(binary) as app:
        window = app.panel()
        wait_geometry(window, CLOSED_PANEL, "before the change")
        path = os.path.join(app.config, "Brimlet", "preferences.json")
        with open(path) as f:
            stored = json.load(f)
        stored["islandSize"] = "half"
        with open(path + ".new", "w") as f:
            json.dump(stored, f)
        os.replace(path + ".new", path)
        panel_at, _ = app.wait_log(r"^islandSizePanel=half$")
        drawn_at, _ = app.wait_log(r"^islandSize=half$")
        check(drawn_at >= panel_at, "the window grows before the island")
        pointer(960, 10)
        app.wait_log(r"^expanded=1$", after=drawn_at)
        wait_geometry(window, (460, 0, 1000, 588), "open after the change")
        pointer(960, 540)


def activity(binary):
    """An activity widens the closed island by its wings: the agents activity of "--carinha" needs 72 points on
    each side, 344 × 28 at (788, 0)."""
    with App(binary, ["--carinha", "approval"]) as app:
        window = app.panel()
        wait_shape(window, HANDLE, "closed island")
        panel_at, _ = app.wait_log(r"^activityPanel=1$", timeout=BOUND)
        after = panel_at - app.first_frame
        check(1.3 <= after <= 2.5, f"the activity came {after:.3f} s after the first frame")
        visible_at, _ = app.wait_log(r"^activityVisible=1$")
        check(visible_at >= panel_at, "the room comes before the wings")
        wait_shape(window, (218, 0, 344, 28), "island with wings")
        check(geometry(window) == CLOSED_PANEL, f"the wings fit in the closed panel: {geometry(window)}")
        wait_drawn(lambda shot: shot.dark_extent(5, 500, 1400) == (788, 1131), "the wings drawn from 788 to 1131")


def screens(binary):
    """A burst of display changes relayouts at once each time and once more when calm; a chosen screen that goes
    away gives the island back to the main screen."""
    half = "960/254x1080/286+0+0"
    with App(binary, preferences={"screenMode": "choose", "screenName": "left"}) as app:
        window = app.panel()
        wait_geometry(window, CLOSED_PANEL, "before the changes")
        start = app.log()[-1][0]
        run("xrandr", "--setmonitor", "left", half, "screen")
        time.sleep(0.1)
        run("xrandr", "--delmonitor", "left")
        time.sleep(0.1)
        run("xrandr", "--setmonitor", "left", half, "screen")
        last_change = time.monotonic()
        wait_geometry(window, (90, 0, 780, 31), "on the left monitor")
        settled, _ = app.wait_log(r"^screens settled$", after=start)
        time.sleep(max(0.0, 2.0 - (time.monotonic() - last_change)))
        settles = [t for t, m in app.log() if t > start and m == "screens settled"]
        check(len(settles) == 1, f"one relayout per burst, got {len(settles)}")
        placements = [t for t, m in app.log() if t > start and m.startswith("panel ")]
        check(len(placements) >= 3, f"each change relayouts at once: {len(placements)} placements")

        run("xrandr", "--delmonitor", "left")
        wait_geometry(window, CLOSED_PANEL, "the chosen monitor went away")


def chrome(binary):
    """The open island's strip works with the pointer: the gear brightens under it, a tab icon selects its tab, the
    pin keeps the island open after the pointer leaves, the gear shows the preferences window. Nothing the island's
    views draw warns."""
    # The open island fills the panel at (570, 0); the row is 28 high with 16 points of padding on each side.
    row = 14
    tray_icon = 570 + 16 + 51
    gear, pin = 570 + 780 - 16 - 14, 570 + 780 - 16 - 14 - 2 * 40
    with App(binary, ["--abrir", "home"], logging=[START_LOG]) as app:
        app.panel()
        check_renderer(app)
        app.wait_log(r"^contentVisible=1$")
        pointer(960, 10)
        app.wait_log(r"^hover in$")
        # Under the pointer the gear brightens, by a shader or, under the software adaptation, as a picture.
        def gear_light(shot):
            return max(max(shot.rgb(x, y)) for x in range(gear - 10, gear + 10) for y in range(row - 10, row + 10))
        wait_drawn(lambda shot: gear_light(shot) > 100, "the gear drawn")
        plain = gear_light(Screenshot())
        pointer(gear, row)
        wait_drawn(lambda shot: gear_light(shot) >= min(255, plain + 20),
                   f"the gear brighter than {plain} under the pointer")
        run("xdotool", "mousemove", str(tray_icon), str(row), "click", "1")
        app.wait_log(r"^tab=tray$")

        # On Tray the right cluster is pin, assistant and preferences.
        run("xdotool", "mousemove", str(pin), str(row), "click", "1")
        app.wait_log(r"^pinned=1$")
        pointer(960, 700)
        out, _ = app.wait_log(r"^hover out$")
        # Well past the close delay.
        time.sleep(1.0)
        check(not [m for _, m in app.log() if m == "closing=1"], "the pinned island stays open")
        pointer(960, 10)
        app.wait_log(r"^hover in$", after=out)
        run("xdotool", "mousemove", str(gear), str(row), "click", "1")
        wait_for(lambda: "Preferências" in window_tree(), BOUND, "the preferences window")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the island's views warn: " + "; ".join(warnings[:3]))


def read_preferences(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def dock(binary):
    """A press on the closed island dragged to the left edge docks it there as a 28 × 96 tab, stored for the
    screen and kept across a restart; a double click on the tab brings it back under the notch."""
    with App(binary, preferences={"openOnHover": False}) as app:
        window = app.panel()
        wait_geometry(window, CLOSED_PANEL, "at the notch")
        pointer(960, 8)
        run("xdotool", "mousedown", "1")
        pointer(950, 60)
        pointer(10, 300)
        # Resting before the release: the drop is no fling.
        time.sleep(0.3)
        pointer(11, 300)
        run("xdotool", "mouseup", "1")
        app.wait_log(r"^dropped on .* left$")
        wait_for(lambda: geometry(window)[0] == 0 and geometry(window)[2:] == (28, 96), BOUND,
                 f"a 28 × 96 tab at the left edge, is {geometry(window)}")
        stored = read_preferences(app)["sideDock"]
        check(re.fullmatch(r'\{"byScreen":\{"[^"]+":\{"side":\{"centerY":[0-9.]+,"edge":"left"\}\}\}\}', stored),
              f"the dock stored for the screen: {stored}")
        docked = geometry(window)

    with App(binary, preferences={"openOnHover": False, "sideDock": stored}) as app:
        window = app.panel()
        wait_geometry(window, docked, "still docked after a restart")
        wait_shape(window, (0, 0, 28, 96), "the whole tab takes the pointer")
        x, y, w, h = docked
        pointer(x + w // 2, y + h // 2)
        run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        # The first click may have opened the island: it comes back under the notch open or closed.
        wait_for(lambda: geometry(window)[1] == 0 and geometry(window)[0] + geometry(window)[2] // 2 == 960, BOUND,
                 f"back under the notch, is {geometry(window)}")
        check('"side"' not in read_preferences(app)["sideDock"], "the screen's entry is gone")


def near_rgb(pixel, wanted, what, tolerance=8):
    check(all(abs(a - b) <= tolerance for a, b in zip(pixel, wanted)), f"{what}: {pixel}, wanted {wanted}")


def dock_tab(binary):
    """Docked to either edge, the closed island is a 28 × 96 tab in the surface colour, square against the edge
    and round towards the screen, with the accent grip in its middle; the pointer on it reaches the model, and one
    click opens the island, which takes the tab's place."""
    surface = (22, 22, 24)
    # The look's accent at 0.85 over the surface, outside any season.
    grip = tuple(round(0.85 * a + 0.15 * s) for a, s in zip((34, 211, 238), surface))
    for edge in ("left", "right"):
        stored = json.dumps({"byScreen": {"screen": {"side": {"centerY": 300, "edge": edge}}}}, separators=(",", ":"))
        with App(binary, preferences={"openOnHover": False, "season.choice": "off", "sideDock": stored}) as app:
            window = app.panel()
            wait_for(lambda: geometry(window)[2:] == (28, 96), BOUND, f"a 28 × 96 tab, is {geometry(window)}")
            x, y, w, h = geometry(window)
            check(x == (0 if edge == "left" else 1920 - 28), f"the tab at the {edge} edge, is at x {x}")
            against, away = (x, x + w - 1) if edge == "left" else (x + w - 1, x)
            wait_drawn(lambda shot: shot.rgb(x + 13, y + h // 2) != (255, 255, 255), "the tab drawn")
            shot = Screenshot()
            for corner in (y, y + h - 1):
                near_rgb(shot.rgb(against, corner), surface, f"square corner against the {edge} edge at y {corner}")
                check(shot.rgb(away, corner) == (255, 255, 255),
                      f"the screen shows through the round corner at ({away}, {corner}): {shot.rgb(away, corner)}")
            near_rgb(shot.rgb(away, y + h // 2), surface, "the tab's side towards the screen")
            near_rgb(shot.rgb(x + 13, y + h // 2), grip, "the grip")
            near_rgb(shot.rgb(x + 13, y + h // 2 - 20), surface, "above the 28-point grip")

            pointer(x + 14, y + h - 20)
            app.wait_log(r"^hover in$")
            check(not any(m == "expanded=1" for _, m in app.log()), "hovering alone opens nothing here")
            run("xdotool", "click", "1")
            app.wait_log(r"^expanded=1$")
            wait_for(lambda: geometry(window)[2] == 780, BOUND, f"the open island's panel, is {geometry(window)}")
            ox, oy, _, _ = geometry(window)
            wait_drawn(lambda shot: shot.dark(x + 13, y + h // 2) and shot.dark(ox + 390, oy + 299)
                       and not shot.dark(ox, oy + 299) and not shot.dark(ox + 779, oy + 299),
                       "the open island in the tab's place, round below with the screen in its corners")


def dimming(rgb):
    """How much of the island colour lies over a picture whose brightest pixel is `rgb`, so that the island's
    light text keeps a contrast of 4.5 on it."""
    def linear(c):
        s = c / 255
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4

    def luminance(r, g, b):
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)

    allowed = (luminance(245, 245, 247) + 0.05) / 4.5 - 0.05
    m = luminance(*rgb)
    return min(max(1 - allowed / m if allowed < m else 0, 0.35), 1)


def fill_colour(shot):
    """The colour the open island's fill shows most along two rows low in the island, where the page leaves it
    uncovered."""
    seen = {}
    for y in (286, 292):
        for x in range(600, 1320, 2):
            pixel = shot.rgb(x, y)
            seen[pixel] = seen.get(pixel, 0) + 1
    return max(seen, key=seen.get)


def background(binary):
    """The picture chosen as the open island's background fills it, dimmed by the island colour so its brightest
    pixel keeps the light text readable: a large JPEG, then a bright PNG chosen while running, darker by its dim;
    closed, the island stays black; a picture whose file has gone leaves the black island."""
    folder = tempfile.mkdtemp(prefix="brimlet-pictures-", dir="/tmp")
    shots = os.environ.get("SHOT")
    try:
        orange = (230, 120, 40)
        large = os.path.join(folder, "paisagem.jpg")
        bright = os.path.join(folder, "claro.png")
        # 5 : 3 in a 780 × 300 island: covering its width cuts away 28 % above and below, where the red bands lie.
        run("convert", "-size", "4000x2400", "xc:#%02x%02x%02x" % orange, "-fill", "#e61414",
            "-draw", "rectangle 0,0 3999,399", "-draw", "rectangle 0,2000 3999,2399", "-quality", "95", large,
            timeout=60)
        run("convert", "-size", "900x600", "xc:white", bright, timeout=60)

        def chosen(path):
            return {"firstOpenStatus": "dismissed", "season.choice": "off", "noNotchBarStyle": "alwaysVisible",
                    "islandBackground": "image",
                    "islandBackgroundImage": {"$data": base64.b64encode(path.encode()).decode()}}

        def expect(wanted, what):
            def drawn():
                shot = Screenshot()
                return all(abs(a - b) <= 8 for a, b in zip(fill_colour(shot), wanted)) and shot
            shot = wait_for(drawn, BOUND, f"{what}: the fill {wanted}, is {fill_colour(Screenshot())}")
            if shots:
                run("import", "-window", "root", "-crop", "900x360+510+0", os.path.join(shots, f"background-{what}.png"))
            return shot

        with App(binary, ["--abrir", "home"], preferences=chosen(large)) as app:
            app.panel()
            app.wait_log(r"^contentVisible=1$")
            d = dimming(orange)
            shot = expect(tuple(round(c * (1 - d)) for c in orange), "jpeg")
            red = [(x, y) for y in range(0, 300, 3) for x in range(572, 1348, 3)
                   if shot.rgb(x, y)[0] > 80 and shot.rgb(x, y)[1] < 30]
            check(not red, f"the cut-away bands show at {red[:3]}")

            # Chosen while running: the preference change reads the new picture.
            with open(os.path.join(app.config, "Brimlet", "preferences.json"), "w") as f:
                json.dump(chosen(bright), f)
            dark = round(255 * (1 - dimming((255, 255, 255))))
            check(dark == 42, f"white is dimmed to {dark}")
            expect((dark, dark, dark), "png")

            # Closed, the island is black whatever the background.
            mark = app.clock()
            app.launch_again("brimlet://close")
            app.wait_log(r"^panelOpen=0$", after=mark)
            wait_drawn(lambda shot: shot.dark(960, 14) and max(shot.rgb(960, 14)) < 8, "the closed bar black")
            if shots:
                run("import", "-window", "root", "-crop", "900x360+510+0", os.path.join(shots, "background-closed.png"))

            # Its file gone, the next opening shows the island colour alone.
            os.remove(bright)
            mark = app.clock()
            app.launch_again("brimlet://open")
            app.wait_log(r"^contentVisible=1$", after=mark)
            expect((0, 0, 0), "gone")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


CASES = {f.__name__: f for f in (placement, hover, hover_frame, open_on_tray, cycle, sizes, activity, screens, chrome,
                                 dock, dock_tab, background)}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    # The pointer starts away from the island.
    subprocess.run(["xdotool", "mousemove", "960", "540"], check=True)
    CASES[case](binary)
    print(f"{case}: passed")
