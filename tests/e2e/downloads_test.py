#!/usr/bin/env python3
"""The downloads and screenshot watches of the real brimlet on a private X server, over real folders:
    downloads_test.py <brimlet> <case> <screenshots>

card        the Downloads card on Home: a ".crdownload" growing in the chosen folder shows its progress, refreshed
            while the island is open; renamed to its name, the island hears "Feito em …" once and the card shows
            the arrival.
screenshot  switched on from outside, the watch takes the desktop's screenshot folder; a new capture raises the
            "Print salvo" activity with its thumbnail in the closed island's wing."""

import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, run, wait_for  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed"}
LOGS = ["com.vardel.brimlet.downloads.debug=true", "com.vardel.brimlet.screenshots.debug=true",
        "com.vardel.brimlet.home.debug=true"]
# Bounds for a loaded machine, never measured times.
WAIT = BOUND


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def card():
    folder = os.path.join("/tmp", f"brimlet-downloads-{os.getpid()}")
    os.makedirs(folder, exist_ok=True)
    grid = {"items": [{"widget": "downloads", "w": 2, "h": 2, "col": 0, "row": 0},
                      {"widget": "agents", "w": 1, "h": 1, "col": 3, "row": 0}]}
    preferences = {**SEEN, "downloadsFolder": folder, "homeWidgets": "downloads,agents", "homeCustomized": True,
                   "homeGrid": json.dumps(grid)}
    try:
        with App(brimlet, ["--abrir", "home"], preferences, logging=LOGS) as app:
            app.panel()
            app.wait_log(r"^cards=.*downloads", timeout=WAIT)
            watching, _ = app.wait_log(r"^downloads: vigiando$", timeout=WAIT)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 3, WAIT, "the opening to settle")
            shot("downloads-empty")

            part = os.path.join(folder, "movie.mkv.crdownload")
            with open(part, "wb") as f:
                f.write(b"x" * 100_000)
                f.flush()
                first, _ = app.wait_log(r"^downloads: 1 em andamento", timeout=WAIT, after=watching)

                # Writes into the file are no folder events: the open island's refresh sees it grow. It grows for
                # six seconds of the app's own clock, long enough to earn the "Feito em" notice.
                def grown():
                    f.write(b"x" * 200_000)
                    f.flush()
                    time.sleep(0.25)
                    return app.clock() > first + 6 and any(
                        t > first and m.startswith("downloads: 1 em andamento") for t, m in app.log())
                wait_for(grown, WAIT, "the growing download seen again")
            shot("downloads-running")
            os.rename(part, os.path.join(folder, "movie.mkv"))
            _, notice = app.wait_log(r'^downloads: aviso "Feito em \d+ s"$', timeout=WAIT)
            seconds = int(re.search(r"(\d+) s", notice).group(1))
            check(5 <= seconds <= 60, f"the notice says {notice}")
            ready, _ = app.wait_log(r"^downloads: 0 em andamento, pronto: 1$", timeout=WAIT)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 1, WAIT, "the card to redraw")
            shot("downloads-arrived")
            notices = [m for _, m in app.log() if m.startswith("downloads: aviso")]
            check(len(notices) == 1, f"notices: {notices}")
            warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
            check(not warnings, "the views warn: " + "; ".join(warnings[:3]))
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


def screenshot():
    with App(brimlet, [], {**SEEN, "screenshotsEnabled": False}, logging=LOGS) as app:
        app.panel()
        captures = os.path.join(app.home, "Pictures", "Screenshots")
        os.makedirs(captures)
        run("convert", "-size", "1600x900", "gradient:#1e90ff-#ff7f50", os.path.join(captures, "Screenshot from "
                                                                                       "2025-01-01 09-00-00.png"))
        path = os.path.join(app.config, "Brimlet", "preferences.json")
        with open(path) as f:
            stored = json.load(f)
        stored["screenshotsEnabled"] = True
        with open(path + ".new", "w") as f:
            json.dump(stored, f)
        os.replace(path + ".new", path)
        watching, _ = app.wait_log(r"^screenshots: vigiando$", timeout=WAIT)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 1, WAIT, "the first scan")
        # Saved as a screenshot tool does: written beside, then moved in.
        made = os.path.join(app.home, "shot.png")
        run("convert", "-size", "1920x1080", "plasma:fractal", "-seed", "7", made)
        os.rename(made, os.path.join(captures, "Screenshot from 2025-01-01 10-00-00.png"))
        arrived, _ = app.wait_log(r"^screenshots: novo print \(miniatura: 1\)$", timeout=WAIT, after=watching)
        # The wings open, then their content fades in; the activity stays four seconds.
        shown, _ = app.wait_log(r"^activityVisible=1$", timeout=WAIT, after=arrived - 0.5)
        wait_for(lambda: app.clock() > shown + 0.6, WAIT, "the wing to fade in")
        shot("screenshot-wing")
        news = [m for _, m in app.log() if m.startswith("screenshots: novo print")]
        check(len(news) == 1, f"announced: {news}")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the views warn: " + "; ".join(warnings[:3]))


{"card": card, "screenshot": screenshot}[case]()
