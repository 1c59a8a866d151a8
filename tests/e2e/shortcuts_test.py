#!/usr/bin/env python3
"""The Shortcuts tab of the real brimlet on a private X server, with real clicks and real drops from another X
client (XDND), and python3-dbusmock's logind on a private system bus for stay-awake:
    shortcuts_test.py <brimlet> <drag source> <case> <screenshots>

tiles  `--abrir shortcuts`: the tools, the hint and the add tile; the stay-awake tile's "Por 2 horas" holds the
       idle lock; the add menu's "Sempre acordado" adds a tile that switches stay-awake; its badge removes it in
       two clicks.
drop   a folder dragged onto the tab becomes a tile; two files dragged onto that tile move into it under free
       names, and "Desfazer" puts them back; the folder dragged onto its own tile moves nothing."""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, DragReport, check, pointer, run, wait_for  # noqa: E402
from private_logind import PrivateLogind  # noqa: E402

brimlet, drag_source, case, shots = sys.argv[1:5]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed"}
LOGS = ["com.vardel.brimlet.shortcuts.debug=true"]
HELD = [("idle", "Brimlet", "Brimlet: ficar acordado", "block")]
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# The open island is 780 points wide at the top centre of the 1920-point screen; its grid's first tile is centred
# at (646, 90) and the tiles are 100 points apart in a row, 93 between rows.
ISLAND_X = 570
FIRST_TILE = (646, 90)


def tile(index):
    return (FIRST_TILE[0] + 100 * (index % 7), FIRST_TILE[1] + 93 * (index // 7))


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def stored(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def items(app):
    """The stored tiles: the list's JSON, kept as Base64 of its bytes."""
    import base64
    value = stored(app).get("shortcutItems")
    if not value:
        return []
    raw = value["$data"]
    return json.loads(base64.b64decode(raw))["items"]


def settle(app, seconds=1.5):
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + seconds, WAIT, "the island to settle")


def click(at):
    pointer(*at)
    run("xdotool", "click", "1")


def open_tab(app):
    app.panel()
    app.wait_log(r"^expanded=1$", timeout=WAIT)
    settle(app, 3)
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
    check(not warnings, "the tab warns: " + "; ".join(warnings[:3]))


def tiles():
    with PrivateLogind() as logind:
        os.environ.update(logind.env())
        with App(brimlet, ["--abrir", "shortcuts"], SEEN, logging=LOGS) as app:
            open_tab(app)
            shot("shortcuts-grid")

            # The stay-awake tile's menu: "Por 2 horas" holds the lock and is stored with its two hours.
            click(tile(0))
            settle(app, 1)
            shot("shortcuts-awake-menu")
            click((730, 134))
            wait_for(lambda: logind.inhibitors() == HELD, WAIT, "the idle lock from the tile")
            mode = wait_for(lambda: stored(app).get("stayAwakeMode", "").startswith("until:")
                            and stored(app)["stayAwakeMode"], WAIT, "the tile's mode stored")
            check(mode.endswith(":2"), f"two hours are stored as {mode}")
            settle(app)
            shot("shortcuts-awake-on")

            # The add menu's ready action: a tile, stay-awake untouched until the tile is clicked.
            click(tile(4))
            settle(app, 1)
            click((1120, 134))
            settle(app, 1)
            shot("shortcuts-add-ready")
            click((1120, 134))
            wait_for(lambda: [i.get("action") for i in items(app)] == ["keepAwakeForever"], WAIT, "the ready tile stored")
            check(stored(app)["stayAwakeMode"] == mode, "adding the action switched stay-awake")
            settle(app)
            click(tile(4))
            wait_for(lambda: stored(app).get("stayAwakeMode") == "forever", WAIT, "the tile's forever stored")
            check(logind.inhibitors() == HELD, f"held: {logind.inhibitors()}")
            settle(app)
            shot("shortcuts-ready-on")

            # Its badge: the first click arms it, the second removes the tile.
            x, y = tile(4)
            pointer(x, y)
            settle(app, 1)
            badge = (x + 28, y - 25)
            click(badge)
            settle(app, 0.3)
            shot("shortcuts-badge-armed")
            check(items(app), "removed on the first click")
            click(badge)
            wait_for(lambda: items(app) == [], WAIT, "the tile removed")
            warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
            check(not warnings, "the tab warns: " + "; ".join(warnings[:3]))


def folder_frame(app, after):
    """The centre of the folder tile on the screen, from the frame it last reported in the open island after
    `after` (it reports again whenever it moves, as when the island widens its margins for a drag)."""
    frames = [m for t, m in app.log() if t > after and m.startswith("folder frame Projetos ")]
    if not frames:
        return None
    x, y, w, h = (float(v) for v in frames[-1].split()[3:7])
    return (round(ISLAND_X + x + w / 2), round(y + h / 2))


def drag(app, files, target, shot_over=None):
    """A real drag from another X client: pressed in its window, the island opened by a link meanwhile, then
    carried over the island to a target point (a function answering it, once the island has it) and let go."""
    client = subprocess.Popen([drag_source, *files], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    said = DragReport(client)
    try:
        wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "drag source"],
                                        capture_output=True, text=True).stdout.strip(), WAIT, "the drag source")
        pointer(200, 700)
        run("xdotool", "mousedown", "1")
        pressed = app.clock()
        for x, y in ((220, 690), (300, 600), (400, 500)):
            pointer(x, y)
        result = app.launch_again("brimlet://open?tab=shortcuts")
        check(result.returncode == 0, f"open link: {result.stderr}")
        app.wait_log(r"^expanded=1$", timeout=WAIT, after=pressed)
        # The island opened under a held drag measures its tiles as the drag comes in.
        before = app.clock()
        for x, y in ((700, 300), (1100, 240), (1250, 230)):
            pointer(x, y)
        wait_for(lambda: target(before), WAIT, "the drop target")
        settle(app, 0.5)
        # A frame measured while the page was still coming in is stale: the tiles report again as the drag moves,
        # so follow the target until it stays where the pointer is.
        here = (1250, 230)
        for _ in range(5):
            at = target(before)
            for step in range(1, 6):
                pointer(here[0] + (at[0] - here[0]) * step // 5, here[1] + (at[1] - here[1]) * step // 5)
            here = at
            settle(app, 0.5)
            if target(before) == at:
                break
        if shot_over:
            shot(shot_over)
        said.wait_taken()
        run("xdotool", "mouseup", "1")
        app.wait_log(r"^drop shortcuts items=%d$" % len(files), timeout=WAIT, after=pressed)
        line = said.ending()
        check(line == "drag ended copied", f"the source heard {line!r}")
    finally:
        client.terminate()
        client.wait(timeout=BOUND)


def drop():
    with App(brimlet, ["--abrir", "shortcuts"], SEEN, logging=LOGS) as app:
        folder = os.path.join(app.home, "Projetos")
        for name, content in (("Projetos/Foto.png", "antiga"), ("a/Foto.png", "a"), ("b/Foto.png", "b")):
            os.makedirs(os.path.dirname(os.path.join(app.home, name)), exist_ok=True)
            with open(os.path.join(app.home, name), "w") as f:
                f.write(content)
        open_tab(app)

        # Away from any tile, the folder becomes a tile of its own.
        drag(app, [folder], lambda _: (1250, 230))
        wait_for(lambda: [i["name"] for i in items(app)] == ["Projetos"], WAIT, "the folder tile stored")
        settle(app)

        # Onto the folder tile, both files move in under free names, with the notice and its undo.
        sources = [os.path.join(app.home, "a", "Foto.png"), os.path.join(app.home, "b", "Foto.png")]
        before = app.clock()
        drag(app, sources, lambda after: folder_frame(app, after), "shortcuts-drop-over")
        # The undo lasts five seconds from the notice: the click goes in at once, no picture taken first.
        app.wait_log(r"^notice 2 itens movidos para Projetos$", timeout=WAIT, after=before)
        moved = [os.path.join(folder, "Foto 2.png"), os.path.join(folder, "Foto 3.png")]
        check(all(os.path.exists(p) for p in moved), "the files did not move into the folder")
        check(not any(os.path.exists(p) for p in sources), "the files are still where they were")
        check(open(os.path.join(folder, "Foto.png")).read() == "antiga", "the folder's own file was replaced")
        settle(app, 0.3)
        click(UNDO)
        wait_for(lambda: all(os.path.exists(p) for p in sources), WAIT, "the undo putting them back")
        check(not any(os.path.exists(p) for p in moved), "the undo left copies in the folder")

        # The folder onto its own tile: refused, nothing moves.
        drag(app, [folder], lambda after: folder_frame(app, after))
        settle(app)
        check(sorted(os.listdir(folder)) == ["Foto.png"], f"the folder holds {os.listdir(folder)}")
        check(os.path.isdir(folder), "the folder moved")
        shot("shortcuts-drop-self")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the tab warns: " + "; ".join(warnings[:3]))


# "Desfazer" after the notice "2 itens movidos para Projetos", centred at the grid's foot.
UNDO = (1045, 262)

{"tiles": tiles, "drop": drop}[case]()
print("ok")
