#!/usr/bin/env python3
"""The dialogs of the real brimlet on a private X server, asked from the open island with real clicks and
answered with real keys:
    dialogs_test.py <brimlet> <case> <screenshots>

shortcuts  the add menu's "App, pasta ou arquivo…" and "Endereço…" open their dialogs in front of the open
           island and below it, in Portuguese; the island stays open under them, the app keeps running, and what
           was typed becomes a tile; a cancelled dialog adds nothing.
tray       the empty tray's click and the "Mover" action open theirs the same way; the chosen file goes into the
           tray and then to the chosen folder.
portal     with the desktop's file chooser portal on the session bus (a mock of it), "Mover" asks the portal,
           naming the island's window, and the portal's answer moves the tray's file.
wm         under a real window manager (openbox) a dialog of the island and the preferences window come up in
           front of the island with their title bars in view.
stack      the smart stack's right-click menu and its edit-mode menu keep the island open while up, and a widget
           switched on in them joins the stack."""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, Screenshot, check, geometry, pointer, preferences_window, run, wait_for  # noqa: E402
from private_portal import PrivatePortal  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed", "season.choice": "off"}
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# The open island is 780 × 300 points at the top centre of the 1920-point screen.
ISLAND = (570, 0, 780, 300)
# The Shortcuts tab's add tile, which each new tile pushes one step right, and its menu's first two entries: the
# menu opens beside the tile, kept within the island's right edge.
ADD_TILE = (1046, 90)
TILE_STEP = 100
FILES_ENTRY = (1160, 82)
ADDRESS_ENTRY = (1160, 108)
# The Tray tab's empty tray and its "Mover" action.
EMPTY_TRAY = (853, 160)
MOVE = (1275, 73)


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"), timeout=BOUND)


def click(at):
    pointer(*at)
    run("xdotool", "click", "1")


def settle(app, seconds=1.0):
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + seconds, WAIT, "the island to settle")


def stored(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def tiles(app):
    """The stored shortcut tiles: the list's JSON, kept as Base64 of its bytes."""
    value = stored(app).get("shortcutItems")
    return json.loads(base64.b64decode(value["$data"]))["items"] if value else []


def tray_items(app):
    try:
        with open(os.path.join(app.data, "Brimlet", "tray.json")) as f:
            return json.load(f)["items"]
    except (OSError, ValueError, KeyError):
        return []


def app_windows(app):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                         capture_output=True, text=True).stdout.split()
    return [int(w) for w in out]


def dialog(app, panel, title):
    """The app's visible window other than the island, once it is up, checked for its title."""
    def find():
        others = [w for w in app_windows(app) if w != int(panel)]
        return others[0] if others else None
    window = wait_for(find, WAIT, "a dialog")
    name = run("xdotool", "getwindowname", str(window)).strip()
    check(re.fullmatch(title, name), f"the dialog is called {name!r}, not /{title}/")
    return window


def gone(app, window):
    wait_for(lambda: window not in app_windows(app), WAIT, "the dialog to go")


def stacking():
    """The display's top-level windows without a window manager, the one in front first."""
    out = run("xwininfo", "-root", "-children")
    return [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)", out, re.M)]


def expect_over_island(panel, window):
    """In front of the island, its frame below the open island and centred under it."""
    order = stacking()
    check(window in order and int(panel) in order, f"the dialog or the island is not a top-level window: {order}")
    check(order.index(window) < order.index(int(panel)), "the dialog is behind the island")
    x, y, w, h = geometry(str(window))
    check(y >= ISLAND[1] + ISLAND[3], f"the dialog's top {y} is under the open island")
    check(abs(x + w / 2 - (ISLAND[0] + ISLAND[2] / 2)) <= 1, f"the dialog at x {x} is not centred under the island")


def expect_running_and_open(app, since):
    """The app still runs and the island never closed since `since`."""
    check(app.process.poll() is None, f"the app ended with {app.process.returncode}")
    closes = [t for t, m in app.log() if m == "expanded=0" and t > since]
    check(not closes, "the island closed while the dialog was up")


def island_open(app):
    states = [m for _, m in app.log() if m in ("expanded=0", "expanded=1")]
    return states and states[-1] == "expanded=1"


def back_in_island(app):
    """The pointer back at the top centre, in the island whether it stayed open or closed once the dialog went."""
    pointer(960, 5)
    wait_for(lambda: island_open(app), WAIT, "the island open")
    settle(app, 2)
    check(island_open(app), "the island closed with the pointer in it")


def type_and_enter(text):
    run("xdotool", "type", "--delay", "20", text)
    run("xdotool", "key", "Return")


# The apps the running case launched; a failure shows the log of the last, the one it was in.
LAUNCHED = []


def open_tab(app, tab):
    LAUNCHED.append(app)
    panel = app.panel()
    app.wait_log(r"^expanded=1$", timeout=WAIT)
    app.wait_log(rf"^tab={tab}$", timeout=WAIT)
    settle(app, 2)
    return panel


def add_tile(tiles_added):
    return (ADD_TILE[0] + TILE_STEP * tiles_added, ADD_TILE[1])


def shortcuts():
    folder = tempfile.mkdtemp(prefix="Projetos-", dir="/tmp")
    try:
        with App(brimlet, ["--abrir", "shortcuts"], SEEN) as app:
            panel = open_tab(app, "shortcuts")
            # "App, pasta ou arquivo…": the toolkit's dialog, in Portuguese, takes a folder as it is.
            click(add_tile(0))
            settle(app)
            shot("shortcuts-add-menu")
            asked = app.clock()
            click(FILES_ENTRY)
            window = dialog(app, panel, "Abrir")
            settle(app)
            expect_over_island(panel, window)
            pointer(960, 700)
            settle(app)
            shot("shortcuts-files-dialog")
            expect_running_and_open(app, asked)
            type_and_enter(folder)
            wait_for(lambda: [t.get("name") for t in tiles(app)] == [os.path.basename(folder)], WAIT,
                     "the folder's tile")
            gone(app, window)
            expect_running_and_open(app, asked)

            # "Endereço…": the app's own dialog, the address typed and taken with Enter.
            back_in_island(app)
            click(add_tile(1))
            settle(app)
            asked = app.clock()
            shot("shortcuts-add-menu-again")
            click(ADDRESS_ENTRY)
            window = dialog(app, panel, "Adicionar endereço")
            settle(app)
            expect_over_island(panel, window)
            shot("shortcuts-address-dialog")
            type_and_enter("exemplo.com")
            wait_for(lambda: len(tiles(app)) == 2, WAIT, "the address's tile")
            check(tiles(app)[1].get("address") == "https://exemplo.com", f"stored {tiles(app)[1]}")
            gone(app, window)
            expect_running_and_open(app, asked)
            settle(app)
            shot("shortcuts-two-tiles")

            # A dialog cancelled with Escape adds nothing, and the app goes on.
            back_in_island(app)
            click(add_tile(2))
            settle(app)
            asked = app.clock()
            click(FILES_ENTRY)
            window = dialog(app, panel, "Abrir")
            settle(app)
            run("xdotool", "key", "Escape")
            gone(app, window)
            settle(app)
            check(len(tiles(app)) == 2, f"a cancel added {tiles(app)}")
            expect_running_and_open(app, asked)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def put_in_tray(app, panel, path):
    """The empty tray's click asks for files; the chosen one goes into the tray."""
    asked = app.clock()
    click(EMPTY_TRAY)
    window = dialog(app, panel, "Abrir")
    settle(app)
    expect_over_island(panel, window)
    type_and_enter(path)
    wait_for(lambda: [i.get("name") for i in tray_items(app)] == [os.path.basename(path)], WAIT, "the file in the tray")
    gone(app, window)
    expect_running_and_open(app, asked)


def tray_work():
    """A folder of the test's own with a file to put in the tray and a folder to move it to."""
    work = tempfile.mkdtemp(prefix="brimlet-dialogs-", dir="/tmp")
    report = os.path.join(work, "relatorio.pdf")
    destination = os.path.join(work, "Arquivo")
    os.makedirs(destination)
    with open(report, "w") as f:
        f.write("pdf")
    return work, report, destination


def tray():
    work, report, destination = tray_work()
    try:
        with App(brimlet, ["--abrir", "tray"], SEEN) as app:
            panel = open_tab(app, "tray")
            put_in_tray(app, panel, report)
            settle(app)
            asked = app.clock()
            click(MOVE)
            window = dialog(app, panel, "Localizar a pasta")
            settle(app)
            expect_over_island(panel, window)
            shot("tray-move-dialog")
            expect_running_and_open(app, asked)
            type_and_enter(destination)
            wait_for(lambda: os.path.exists(os.path.join(destination, "relatorio.pdf")) and not os.path.exists(report),
                     WAIT, "the file moved to the chosen folder")
            gone(app, window)
            expect_running_and_open(app, asked)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def portal():
    work, report, destination = tray_work()
    try:
        with PrivatePortal() as desktop, App(brimlet, ["--abrir", "tray"], SEEN,
                                             prepare=lambda home: desktop.env()) as app:
            panel = open_tab(app, "tray")
            # Files and folders in one choice are the toolkit's dialog's: the portal cannot ask for both.
            put_in_tray(app, panel, report)
            check(desktop.calls() == [], f"the portal was asked {desktop.calls()}")
            settle(app)
            asked = app.clock()
            click(MOVE)
            wait_for(lambda: desktop.waiting() == 1, WAIT, "the portal's dialog")
            call = desktop.calls()[0]
            check(call["method"] == "OpenFile", f"asked {call}")
            check(call["parent_window"] == "x11:%x" % int(panel),
                  f"the portal's dialog belongs to {call['parent_window']}")
            check(call["options"].get("directory") is True and call["options"].get("accept_label") == "Mover",
                  f"options {call['options']}")
            check(app_windows(app) == [int(panel)], "a second dialog of our own")
            # The pointer goes to the desktop's dialog, off the island, which stays open for the answer.
            pointer(960, 700)
            settle(app, 1.5)
            expect_running_and_open(app, asked)
            desktop.answer(0, ["file://" + destination])
            wait_for(lambda: os.path.exists(os.path.join(destination, "relatorio.pdf")), WAIT,
                     "the file moved to the portal's folder")
            expect_running_and_open(app, asked)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def frame_of(window):
    """The window manager's frame around a client: the root's child that holds it."""
    out = run("xwininfo", "-id", str(window), "-children")
    parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
    root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
    return window if parent == root else frame_of(parent)


def client_stacking():
    """The window manager's clients, bottom first."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def wm():
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                        text=True).stdout.count("window id") > 0, WAIT, "openbox")
        with App(brimlet, ["--abrir", "shortcuts"], SEEN, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
            panel = open_tab(app, "shortcuts")
            click(add_tile(0))
            settle(app)
            click(ADDRESS_ENTRY)
            window = dialog(app, panel, "Adicionar endereço")
            settle(app, 1.5)
            order = client_stacking()
            check(order.index(window) > order.index(int(panel)), f"the dialog is under the island: {order}")
            transient = run("xprop", "-id", str(window), "WM_TRANSIENT_FOR")
            check(("%x" % int(panel)) in transient, f"the dialog belongs to {transient}")
            _, top, _, _ = geometry(str(frame_of(window)))
            check(top >= ISLAND[3], f"the dialog's title bar at {top} is under the open island")
            pointer(960, 700)
            settle(app)
            shot("wm-address-dialog")
            run("xdotool", "key", "Escape")
            gone(app, window)

            # The preferences window: its frame below the open island, its title bar in view.
            check(app.launch_again().returncode == 0, "the second launch failed")
            settings = int(preferences_window(WAIT))
            app.wait_log(r"^preferences shown$", timeout=WAIT)
            settle(app, 1.5)
            _, top, _, _ = geometry(str(frame_of(settings)))
            check(top >= ISLAND[3], f"the preferences' title bar at {top} is under the open island")
            pointer(960, 10)
            app.wait_log(r"^expanded=1$", timeout=WAIT, after=app.clock() - 0.001)
            settle(app, 1.5)
            shot("wm-preferences-under-open-island")
    finally:
        manager.terminate()
        manager.wait(timeout=BOUND)


def stack_members(app):
    return stored(app).get("stackMembers")


# The island's menus' surface.
MENU = (22, 22, 24)


def from_menu(app, opened_by, button, entry, blank, shown_as):
    """Opens a menu with `button` at `opened_by`, waits for it drawn (its surface at `blank`, a point clear of its
    texts), and takes `entry` off it with the pointer, the island open throughout."""
    pointer(*opened_by)
    settle(app)
    asked = app.clock()
    run("xdotool", "click", str(button))
    wait_for(lambda: all(abs(a - b) <= 3 for a, b in zip(Screenshot().rgb(*blank), MENU)), WAIT, "the menu drawn")
    pointer(*entry)
    settle(app, 1.5)
    shot(shown_as)
    expect_running_and_open(app, asked)
    check(island_open(app), "the island is not open under the menu")
    run("xdotool", "click", "1")
    return asked


def stack():
    def grid(*cards):
        return json.dumps({"items": [{"widget": w, "w": cw, "h": ch, "col": c, "row": r} for w, cw, ch, c, r in cards]})

    # The system card beside the stack of the usage and timer cards, 3 of the grid's columns wide.
    preferences = dict(SEEN, homeWidgets="system,stack", homeCustomized=True, stackMembers="usage,timer",
                       homeGrid=grid(("system", 2, 2, 0, 0), ("stack", 3, 2, 2, 0)))

    def home(args):
        app = App(brimlet, ["--abrir", "home", *args], preferences, logging=["com.vardel.brimlet.home.debug=true"])
        LAUNCHED.append(app)
        app.panel()
        app.wait_log(r"^cards=.*stack", timeout=WAIT)
        app.wait_log(r"^contentVisible=1$", timeout=WAIT)
        return app

    # Right-click on the stack: the menu opens at the pointer, taller than the island, so it fills the island's
    # height from its top and scrolls; "Música" its fourth row.
    with home([]) as app:
        asked = from_menu(app, (986, 160), 3, (1000, 102), (1210, 240), "stack-menu")
        wait_for(lambda: stack_members(app) == "usage,timer,music", WAIT, "the music card in the stack")
        settle(app)
        expect_running_and_open(app, asked)

    # Editing Home: the stack's menu button at the card's top right corner opens the same menu, moved in to stay
    # inside the island.
    with home(["--editar-inicio"]) as app:
        asked = from_menu(app, (1189, 56), 1, (1165, 102), (1320, 240), "stack-edit-menu")
        wait_for(lambda: stack_members(app) == "usage,timer,music", WAIT, "the music card in the stack")
        settle(app)
        expect_running_and_open(app, asked)


CASES = {f.__name__: f for f in (shortcuts, tray, portal, wm, stack)}

if __name__ == "__main__":
    subprocess.run(["xdotool", "mousemove", "960", "700"], check=True)
    try:
        CASES[case]()
    except Exception:
        for line in (LAUNCHED[-1].lines if LAUNCHED else [])[-80:]:
            print(line, file=sys.stderr)
        raise
    print(f"{case}: passed")
