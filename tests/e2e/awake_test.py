#!/usr/bin/env python3
"""Stay-awake of the real brimlet on logind's idle lock, with python3-dbusmock's logind on a private system bus:
    awake_test.py <brimlet>

A link holds the lock for 90 minutes under the name "Brimlet: ficar acordado" and stores the mode; a restart
holds it again from the stored mode; `minutes=off` gives it back and stores "off"; a link without minutes is no
command."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, check, pointer, run, wait_for  # noqa: E402
from private_logind import PrivateLogind  # noqa: E402

brimlet = sys.argv[1]
SEEN = {"firstOpenStatus": "dismissed"}
HELD = [("idle", "Brimlet", "Brimlet: ficar acordado", "block")]
# The "1 h" chip of a two-by-two card at the grid's corner, in screen points.
CHIP_ONE_HOUR = (720, 250)
# Bounds for a loaded machine, never measured times.
WAIT = 30


def stored(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def send(app, url):
    result = app.launch_again(url)
    check(result.returncode == 0, f"{url}: {result.returncode} {result.stderr}")


with PrivateLogind() as logind:
    os.environ.update(logind.env())
    with App(brimlet, preferences=SEEN) as app:
        app.panel(timeout=90)
        check(logind.inhibitors() == [], f"held before asked: {logind.inhibitors()}")
        send(app, "brimlet://awake")
        send(app, "brimlet://awake?minutes=90")
        wait_for(lambda: logind.inhibitors() == HELD, WAIT, "the idle lock")
        mode = wait_for(lambda: stored(app).get("stayAwakeMode", "").startswith("until:") and stored(app)["stayAwakeMode"],
                        WAIT, "the stored mode")
        check(mode.endswith(":0"), f"a link's hold is stored as {mode}")
        kept = stored(app)
    wait_for(lambda: logind.inhibitors() == [], WAIT, "the lock given back at quit")

    with App(brimlet, preferences=kept) as app:
        app.panel(timeout=90)
        wait_for(lambda: logind.inhibitors() == HELD, WAIT, "the lock held again after a restart")
        send(app, "brimlet://awake?minutes=OFF")
        wait_for(lambda: logind.inhibitors() == [], WAIT, "the lock given back")
        wait_for(lambda: stored(app).get("stayAwakeMode") == "off", WAIT, "\"off\" stored")

    # The Home card: a click on its "1 h" chip holds the lock for an hour, a second click gives it back.
    grid = {"items": [{"widget": "awake", "w": 2, "h": 2, "col": 0, "row": 0},
                      {"widget": "agents", "w": 1, "h": 1, "col": 3, "row": 0}]}
    home = {**SEEN, "homeWidgets": "awake,agents", "homeCustomized": True, "homeGrid": json.dumps(grid)}
    with App(brimlet, ["--abrir", "home"], home, logging=["com.vardel.brimlet.home.debug=true"]) as app:
        app.panel(timeout=90)
        app.wait_log(r"^cards=.*awake", timeout=WAIT)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 4, WAIT, "the opening to settle")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.path.join(os.environ["SHOT"], "awake-card-off.png"))
        pointer(*CHIP_ONE_HOUR)
        run("xdotool", "click", "1")
        wait_for(lambda: logind.inhibitors() == HELD, WAIT, "the lock from the card")
        mode = wait_for(lambda: stored(app).get("stayAwakeMode", "").startswith("until:") and stored(app)["stayAwakeMode"],
                        WAIT, "the card's mode stored")
        check(mode.endswith(":1"), f"the card's hour is stored as {mode}")
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 1, WAIT, "the card to redraw")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.path.join(os.environ["SHOT"], "awake-card-on.png"))
        run("xdotool", "click", "1")
        wait_for(lambda: logind.inhibitors() == [], WAIT, "the lock given back by the card")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the card warns: " + "; ".join(warnings[:3]))
print("ok")
