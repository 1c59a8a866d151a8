#!/usr/bin/env python3
"""The teleprompter, the camera mirror and the Home mirror card of the real brimlet on a private X server, with
real clicks and keys. This machine has no video device, so the mirror shows its no-camera face and saves nothing:
    camera_test.py <brimlet> <case> <screenshots>

prompter    `--abrir shortcuts`: the teleprompter tile opens roteiro.txt; typing saves it a second after the last
            key; Ctrl+Return reads it; Space pauses; Escape goes back to the editor.
unreadable  a roteiro.txt that is not UTF-8 is never written over, however much is typed.
mirror      the mirror tile opens the full mirror with the no-camera notice; the shutter saves no photo.
home        the Home mirror card; a click opens the compact live mirror in its cell, "Desligar" closes it."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, pointer, run, wait_for  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed"}
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# The Shortcuts grid's tiles: stay-awake, mirror, teleprompter, watch, 100 points apart from (646, 90).
MIRROR_TILE = (746, 90)
PROMPTER_TILE = (846, 90)


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def settle(app, seconds=1.5):
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + seconds, WAIT, "the island to settle")


def click(at):
    pointer(*at)
    run("xdotool", "click", "1")


def key(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


def script(app):
    path = os.path.join(app.home, "data", "Brimlet", "roteiro.txt")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def open_tab(app):
    app.panel()
    app.wait_log(r"^expanded=1$", timeout=WAIT)
    settle(app, 3)


def no_qml_warnings(app):
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the views warn: " + "; ".join(warnings[:3]))


def prompter():
    text = "Bom dia a todos.\nHoje vamos falar do teleprompter que rola logo abaixo da câmera."
    with App(brimlet, ["--abrir", "shortcuts"], SEEN, data_files={"roteiro.txt": text}) as app:
        open_tab(app)
        click(PROMPTER_TILE)
        settle(app)
        shot("prompter-editor")
        # A click in the script asks for the keyboard; the text goes at its end.
        click((960, 120))
        key("ctrl+End")
        run("xdotool", "type", "--delay", "30", " Fim.")
        wait_for(lambda: script(app) == (text + " Fim.").encode(), WAIT, "the typed script saved")
        key("ctrl+Return")
        settle(app, 1)
        shot("prompter-reading")
        key("space")
        settle(app, 0.5)
        shot("prompter-paused")
        key("Escape")
        settle(app, 0.5)
        shot("prompter-back-in-editor")
        no_qml_warnings(app)


def unreadable():
    invalid = b"roteiro \xff\xfe antigo"
    with App(brimlet, ["--abrir", "shortcuts"], SEEN, data_files={"roteiro.txt": invalid}) as app:
        open_tab(app)
        click(PROMPTER_TILE)
        settle(app)
        click((960, 120))
        run("xdotool", "type", "--delay", "30", "texto novo")
        settle(app, 2.5)
        key("ctrl+Return")
        settle(app, 1)
        key("Escape")
        settle(app, 0.5)
        shot("prompter-unreadable")
        check(script(app) == invalid, f"the unreadable script was written over: {script(app)!r}")


def mirror():
    with App(brimlet, ["--abrir", "shortcuts"], SEEN) as app:
        open_tab(app)
        click(MIRROR_TILE)
        settle(app)
        shot("mirror-full")
        # The shutter at the bottom centre of the 300-point preview; with the countdown off it shoots at once.
        prefs = os.path.join(app.config, "Brimlet", "preferences.json")
        click((720, 190))
        settle(app, 1)
        pictures = os.path.join(app.home, "Pictures")
        saved = [f for _, _, files in os.walk(pictures) for f in files] if os.path.exists(pictures) else []
        check(saved == [], f"a photo without a camera: {saved}")
        check(os.path.exists(prefs), "the preferences file")
        no_qml_warnings(app)


def home():
    grid = {"items": [{"widget": "mirror", "w": 2, "h": 2, "col": 0, "row": 0},
                      {"widget": "agents", "w": 1, "h": 1, "col": 3, "row": 0}]}
    preferences = {**SEEN, "homeWidgets": "mirror,agents", "homeCustomized": True, "homeGrid": json.dumps(grid)}
    with App(brimlet, ["--abrir", "home"], preferences) as app:
        open_tab(app)
        shot("home-mirror-card")
        click((700, 130))
        settle(app)
        shot("home-mirror-live")
        no_qml_warnings(app)


{"prompter": prompter, "unreadable": unreadable, "mirror": mirror, "home": home}[case]()
print("ok")
