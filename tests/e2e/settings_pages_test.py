#!/usr/bin/env python3
"""The feature pages of the preferences window in the real binary, clicked as a user clicks them: each stores its
keys in preferences.json, and a second run on the same file shows the stored choices without writing anything.
The Privacy page's application picker is the desktop's file dialog, answered with the keyboard. Screenshots of
every page stay in the given folder to be looked at. Run by ctest under a private X server:
settings_pages_test.py <brimlet> <screenshot folder> <case>."""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, Screenshot, check, keyboard_in, run, wait_for  # noqa: E402
from settings_window_test import BUTTON, click, open_preferences, preferences, rest  # noqa: E402

SHOTS = None


def show(app, origin, term, section):
    """Chooses a page by typing a term only its labels hold, in place of what the search field held."""
    started = app.log()[-1][0] if app.log() else 0
    click(origin, 100, 24)
    run("xdotool", "key", "ctrl+a", "BackSpace")
    run("xdotool", "type", "--delay", "30", term)
    app.wait_log(rf"^section={section}$", timeout=BOUND, after=started)
    rest(origin)


def shoot(origin, name):
    run("import", "-window", "root", "-crop", f"760x520+{origin[0]}+{origin[1]}", "+repage",
        os.path.join(SHOTS, f"{name}.png"))


def pick(origin, x, y, downs):
    """Opens a drop-down and moves `downs` rows down from the choice it shows."""
    click(origin, x, y)
    run("xdotool", "key", *(["Down"] * downs), "Return")


def chosen(origin, x, y):
    """Whether the segment at (x, y), a point of its padding, is drawn as the chosen one."""
    return Screenshot().rgb(origin[0] + x, origin[1] + y) != BUTTON


def written(app, expected):
    def same():
        stored = preferences(app)
        return all(stored.get(key) == value for key, value in expected.items())
    wait_for(same, BOUND, f"stored {expected}, have {preferences(app)}")


# Window points, read off the pages' screenshots.
TRAY = {"clear": (697, 104), "clearPad": (673, 104), "keepPad": (616, 104), "limit": (625, 156),
        "age": (625, 212), "prints": (707, 316)}
CLOSED = {"bar": (625, 107), "barsStyle": (628, 490)}
MIRROR = {"shown": (707, 110), "off": (651, 235), "offPad": (621, 235)}
PRIVACY = {"fullscreen": (707, 180), "allow": (372, 268)}


CLIPBOARD = {"record": (707, 117), "removeFirst": (684, 232)}
APPEARANCE = {"choose": (650, 473)}
SHORTCUTS = {"add": (348, 143)}


def to_bottom(origin):
    for _ in range(3):
        run("xdotool", "mousemove", str(origin[0] + 500), str(origin[1] + 300), "click", "--repeat", "10", "5")
    rest(origin)


def answer_dialog(app, before, path):
    """Types a path into the file dialog that opens after `before` (the app's windows then) and confirms it."""
    def opened():
        return set(run("xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)).split()) - before
    # The dialog's name field takes what is typed once the dialog has the keyboard.
    keyboard_in(wait_for(opened, BOUND, "the file dialog"), "the file dialog")
    run("xdotool", "type", "--delay", "20", path)
    run("xdotool", "key", "Return")


def windows(app):
    return set(run("xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)).split())


def pages(binary):
    """Tray, Ilha fechada, Espelho and Privacidade store what is clicked; the stored values show again after a
    restart and the second run writes none of them back."""
    desktop = {"vlc.desktop": "[Desktop Entry]\nType=Application\nName=VLC media player\nExec=vlc\n"
                              "StartupWMClass=vlc\n"}
    expected = {
        "trayKeepOnQuit": False, "trayLimit": 100, "trayMaxAgeDays": 1, "screenshotsEnabled": True,
        "noNotchBarStyle": "alwaysVisible", "usageGlanceStyle": "barras",
        "mirrorHidden": True, "mirrorCountdownSeconds": 0,
        "hideInFullscreen": True, "fullscreenAllowedApps": "com.spotify.client,vlc",
    }
    with App(binary, preferences={"fullscreenAllowedApps": "com.spotify.client"},
             logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        applications = os.path.join(app.data, "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "vlc.desktop"), "w") as f:
            f.write(desktop["vlc.desktop"])
        origin = open_preferences(app)

        show(app, origin, "limite de itens", "tray")
        check(chosen(origin, *TRAY["keepPad"]) and not chosen(origin, *TRAY["clearPad"]), "Manter not shown")
        click(origin, *TRAY["clear"])
        pick(origin, *TRAY["limit"], 1)
        rest(origin)
        pick(origin, *TRAY["age"], 1)
        rest(origin)
        click(origin, *TRAY["prints"])
        written(app, {k: expected[k] for k in ("trayKeepOnQuit", "trayLimit", "trayMaxAgeDays", "screenshotsEnabled")})
        rest(origin)
        shoot(origin, "tray")

        show(app, origin, "topo da tela", "closedIsland")
        click(origin, *CLOSED["barsStyle"])
        pick(origin, *CLOSED["bar"], 1)
        written(app, {"noNotchBarStyle": "alwaysVisible", "usageGlanceStyle": "barras"})
        rest(origin)
        shoot(origin, "closed-island")

        show(app, origin, "intensidade", "appearance")
        shoot(origin, "appearance")
        show(app, origin, "fones", "now")
        shoot(origin, "inicio")

        show(app, origin, "espelho", "mirror")
        click(origin, *MIRROR["shown"])
        click(origin, *MIRROR["off"])
        written(app, {"mirrorHidden": True, "mirrorCountdownSeconds": 0})
        rest(origin)
        shoot(origin, "mirror")

        show(app, origin, "tela cheia", "privacy")
        click(origin, *PRIVACY["fullscreen"])
        written(app, {"hideInFullscreen": True})
        rest(origin)
        before = windows(app)
        click(origin, *PRIVACY["allow"])
        answer_dialog(app, before, os.path.join(applications, "vlc.desktop"))
        written(app, {"fullscreenAllowedApps": "com.spotify.client,vlc"})
        rest(origin)
        shoot(origin, "privacy")
        stored = preferences(app)

    # The same file in a new run: the pages show it, and showing writes nothing.
    with App(binary, preferences=stored, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        origin = open_preferences(app)
        show(app, origin, "limite de itens", "tray")
        check(chosen(origin, *TRAY["clearPad"]) and not chosen(origin, *TRAY["keepPad"]), "Limpar not shown again")
        show(app, origin, "espelho", "mirror")
        check(chosen(origin, *MIRROR["offPad"]), "Desligada not shown again")
        show(app, origin, "tela cheia", "privacy")
        shoot(origin, "privacy-again")
        time.sleep(0.6)  # an outside write would be announced within this
        check(preferences(app) == stored, f"the second run wrote: {preferences(app)}")
    check(all(stored.get(key) == value for key, value in expected.items()), f"{stored}")


def lists(binary):
    """Clipboard's ignored apps removed down to none store "" (the defaults do not come back); a picture chosen
    in the file dialog becomes the background and its caption says so; a file chosen on Atalhos joins the
    Shortcuts tab's items."""
    with App(binary, preferences={"islandBackground": "image"},
             logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        picture = os.path.join(app.home, "ceu.png")
        run("convert", "-size", "64x32", "xc:navy", picture)
        document = os.path.join(app.home, "notas.txt")
        with open(document, "w") as f:
            f.write("notas\n")
        origin = open_preferences(app)

        show(app, origin, "ignorar outro", "clipboard")
        click(origin, *CLIPBOARD["record"])
        written(app, {"clipboardEnabled": True})
        rest(origin)
        shoot(origin, "clipboard")
        def ignored():
            stored = preferences(app).get("clipboardIgnoredApps")
            return None if stored is None else [name for name in stored.split(",") if name]
        click(origin, *CLIPBOARD["removeFirst"])
        wait_for(lambda: ignored() is not None, BOUND, "the defaults less one stored")
        left = len(ignored())
        while left:
            rest(origin)
            click(origin, *CLIPBOARD["removeFirst"])
            wait_for(lambda: len(ignored()) == left - 1, BOUND, f"{left - 1} ignored apps, have {ignored()}")
            left -= 1
        written(app, {"clipboardIgnoredApps": ""})

        show(app, origin, "fundo da ilha", "appearance")
        to_bottom(origin)
        before = windows(app)
        click(origin, *APPEARANCE["choose"])
        answer_dialog(app, before, picture)
        wait_for(lambda: "islandBackgroundImage" in preferences(app), BOUND, "the picture stored")
        check(preferences(app).get("islandBackground") == "image", f"{preferences(app)}")
        rest(origin)
        shoot(origin, "appearance-image")

        show(app, origin, "adicionar app", "shortcuts")
        shoot(origin, "shortcuts-empty")
        before = windows(app)
        click(origin, *SHORTCUTS["add"])
        answer_dialog(app, before, document)
        wait_for(lambda: "shortcutItems" in preferences(app), BOUND, "the shortcut stored")
        rest(origin)
        shoot(origin, "shortcuts")

        # A search that matches nothing says so in the sidebar, and the page stays.
        click(origin, 100, 24)
        run("xdotool", "key", "ctrl+a", "BackSpace")
        run("xdotool", "type", "--delay", "30", "zzzz")
        rest(origin)
        shoot(origin, "search-nothing")


CASES = {f.__name__: f for f in (pages, lists)}

if __name__ == "__main__":
    binary, SHOTS, case = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(SHOTS, exist_ok=True)
    subprocess.run(["xdotool", "mousemove", "960", "900"], check=True)
    CASES[case](binary)
    print(f"{case}: passed")
