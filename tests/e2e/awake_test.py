#!/usr/bin/env python3
"""Stay-awake of the real brimlet on logind's idle lock, with python3-dbusmock's logind on a private system bus:
    awake_test.py <brimlet>

A link holds the lock for 90 minutes under the name "Brimlet: ficar acordado" and stores the mode; a restart
holds it again from the stored mode; `minutes=off` gives it back and stores "off"; a link without minutes is no
command. With no logind on the system bus, a link's hold shows as refused: the closed island's cup beside a
running timer in the warning colour, never as kept."""

import json
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, Screenshot, check, pointer, run, wait_for  # noqa: E402
from private_logind import PrivateLogind  # noqa: E402

brimlet = sys.argv[1]
SEEN = {"firstOpenStatus": "dismissed"}
HELD = [("idle", "Brimlet", "Brimlet: ficar acordado", "block")]
# The "1 h" chip of a two-by-two card at the grid's corner, in screen points.
CHIP_ONE_HOUR = (720, 250)
# Bounds for a loaded machine, never measured times.
WAIT = BOUND


def stored(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def send(app, url):
    result = app.launch_again(url)
    check(result.returncode == 0, f"{url}: {result.returncode} {result.stderr}")


with PrivateLogind() as logind:
    os.environ.update(logind.env())
    with App(brimlet, preferences=SEEN) as app:
        app.panel()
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
        app.panel()
        wait_for(lambda: logind.inhibitors() == HELD, WAIT, "the lock held again after a restart")
        send(app, "brimlet://awake?minutes=OFF")
        wait_for(lambda: logind.inhibitors() == [], WAIT, "the lock given back")
        wait_for(lambda: stored(app).get("stayAwakeMode") == "off", WAIT, "\"off\" stored")

    # The Home card: a click on its "1 h" chip holds the lock for an hour, a second click gives it back.
    grid = {"items": [{"widget": "awake", "w": 2, "h": 2, "col": 0, "row": 0},
                      {"widget": "agents", "w": 1, "h": 1, "col": 3, "row": 0}]}
    # Outside any season: the snow's frames make Qt Quick send the hover again, which would hide one lost.
    home = {**SEEN, "season.choice": "off", "homeWidgets": "awake,agents", "homeCustomized": True,
            "homeGrid": json.dumps(grid)}
    with App(brimlet, ["--abrir", "home"], home, logging=["com.vardel.brimlet.home.debug=true"]) as app:
        app.panel()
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


def warning_pixels():
    """Pixels of the warning colour (255, 214, 10) in the closed island's band at the top centre."""
    shot = Screenshot()
    return sum(1 for x in range(760, 1160) for y in range(0, 40)
               if (lambda r, g, b: r > 230 and 190 < g < 240 and b < 80)(*shot.rgb(x, y)))


# No logind on the system bus: the hold a link asks for is refused, and the closed island says so.
folder = tempfile.mkdtemp(prefix="nologind-", dir="/tmp")
address = "unix:path=" + os.path.join(folder, "bus")
daemon = subprocess.Popen(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--address=" + address,
                           "--nofork"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
try:
    wait_for(lambda: os.path.exists(os.path.join(folder, "bus")), WAIT, "the bus without logind")
    os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = address
    with App(brimlet, preferences=SEEN) as app:
        app.panel()
        pointer(960, 700)
        # The cup stands in the right wing, which a running timer opens.
        send(app, "brimlet://timer/start?minutes=5")
        app.wait_log(r"^wings drawn .*right=timer", timeout=WAIT)
        check(warning_pixels() == 0, "a warning before anything was asked")
        send(app, "brimlet://awake?minutes=30")
        wait_for(lambda: warning_pixels() > 10, WAIT, "the refused cup on the closed island")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.path.join(os.environ["SHOT"], "awake-refused.png"))
finally:
    os.killpg(daemon.pid, signal.SIGTERM)
    daemon.wait(timeout=BOUND)
print("ok")
