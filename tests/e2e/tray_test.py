#!/usr/bin/env python3
"""The file tray on a real X display: real files dragged by another X client onto the real island, kept in
tray.json across a restart, followed when renamed or trashed, and dropped on the "Zipar" zone to pack and unpack.
Run by ctest on a private display: tray_test.py <brimlet> <drag source> <fixtures> <screenshots> <case>."""

import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, DragReport, check, fake_opener, hovered, pointer, run, shown_by, wait_for  # noqa: E402

# The open island is 780 points wide at the top centre of the 1920-point screen; its zones span it less 28
# points at each side, in three equal slices.
ISLAND_LEFT = 570
ZONE_WIDTH = (780 - 56) / 3


ZONES = ["tray", "archive", "compress"]

# The Tray tab's button in the open island's tab bar, and the first (newest) screenshot of the full strip under
# the empty tray.
TRAY_TAB = (637, 14)
PRINT_FULL = (640, 260)


def zone_x(index):
    return int(ISLAND_LEFT + 28 + ZONE_WIDTH * (index + 0.5))


def zone_at(x):
    return ZONES[min(len(ZONES) - 1, max(0, int((x - ISLAND_LEFT - 28) // ZONE_WIDTH)))]


def tray_items(app):
    try:
        with open(os.path.join(app.data, "Brimlet", "tray.json")) as f:
            return json.load(f)["items"]
    except (OSError, ValueError, KeyError):
        return None


def drag(app, drag_source, files, x, y=120, picture=None):
    """Drags the files from another application over the closed island (which opens on Tray) to (x, y), and
    drops them there; `picture`, a (folder, name) pair, is a screenshot of the zones taken just before."""
    lines = app.log()
    begun = lines[-1][0] if lines else -1.0
    client = subprocess.Popen([drag_source, *files], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    said = DragReport(client)
    try:
        def window():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "drag source"],
                                 capture_output=True, text=True).stdout.split()
            return out[0] if out else None

        wait_for(window, BOUND, "the drag source window")
        pointer(200, 700)
        run("xdotool", "mousedown", "1")
        for px, py in ((220, 690), (300, 600), (600, 300), (900, 50), (950, 12), (960, 10)):
            pointer(px, py)
            time.sleep(0.05)
        app.wait_log(r"^tab=tray$", timeout=BOUND, after=begun)
        app.wait_log(r"^expanded=1$", timeout=BOUND, after=begun)
        moved = app.clock()
        for px, py in ((900, 80), ((900 + x) // 2, (80 + y) // 2), (x, y)):
            pointer(px, py)
            time.sleep(0.05)
        # The drop lands where the island last heard the drag. A source still waiting for the island's answer to
        # one move skips the next, so on a loaded machine the last position may never reach it: the hand trembles
        # over the zone, as a user's does, until the island has heard it there.
        heard = f"drag zone={zone_at(x)}"
        tremble = [0]

        def over_zone():
            tremble[0] ^= 1
            pointer(x + tremble[0], y)
            return any(t > moved and line == heard for t, line in app.log())

        wait_for(over_zone, BOUND, f"the island to hear the drag over {zone_at(x)}")
        said.wait_taken()
        if picture:
            shot(*picture)
        run("xdotool", "mouseup", "1")
        # The source stays until the island has taken the drop: the addresses are read from it.
        app.wait_log(r"^drop (zone|shortcuts)", timeout=BOUND, after=begun)
        line = said.ending()
        check(line == "drag ended copied", f"the source heard {line!r}")
    finally:
        client.terminate()
        client.wait(timeout=BOUND)


def close(app):
    """Takes the pointer away and waits for the island to close, unless it has closed by itself already, and for
    its panel to follow: a drag that comes before that reopens a closing island, which keeps the tab it had."""
    lines = app.log()
    pointer(960, 700)
    states = [(t, line) for t, line in lines if line.startswith("expanded=")]
    if states and states[-1][1] == "expanded=0":
        closed = states[-1][0]
    else:
        closed, _ = app.wait_log(r"^expanded=0$", timeout=BOUND, after=lines[-1][0] if lines else -1.0)
    app.wait_log(r"^panelOpen=0$", timeout=BOUND, after=closed)


def shot(folder, name):
    os.makedirs(folder, exist_ok=True)
    run("import", "-window", "root", os.path.join(folder, name), timeout=BOUND)


class Logged(App):
    """The app, whose log is printed when a check inside fails; outside any season, whose sky is never still."""

    def __init__(self, binary, args=(), preferences=None, **options):
        super().__init__(binary, args, {"season.choice": "off", **(preferences or {})}, **options)

    def __exit__(self, kind, value, trace):
        if kind is not None:
            with self.lock:
                print("\n".join(self.lines[-60:]), file=sys.stderr)
        return super().__exit__(kind, value, trace)


def drop(binary, drag_source, fixtures, screens):
    """Three files dropped on the closed island go into the tray newest first, in a 0600 tray.json that a restart
    reads again; a file renamed in its folder shows its new name, one put in the trash shows as missing."""
    files = tempfile.mkdtemp(prefix="brimlet-files-", dir="/tmp")
    try:
        names = ["relatorio.pdf", "foto.png", "-nota \"1\".txt"]
        paths = [os.path.join(files, n) for n in names]
        for path in paths:
            with open(path, "w") as f:
                f.write("oi")
        with Logged(binary) as app:
            app.panel()
            drag(app, drag_source, paths, zone_x(0))
            wait_for(lambda: (tray_items(app) or [{}])[0].get("name") == names[-1], BOUND, "the files in tray.json")
            items = tray_items(app)
            check([i["name"] for i in items] == list(reversed(names)), f"tray.json holds {items}")
            tray = os.path.join(app.data, "Brimlet", "tray.json")
            check(stat.S_IMODE(os.stat(tray).st_mode) == 0o600, "tray.json is the user's alone")
            check(all(len(i["id"]) == 36 and i["id"] == i["id"].upper() for i in items), "upper-case ids")
            pointer(960, 100)
            time.sleep(1.5)
            shot(screens, "tray-three-files.png")

            # Renamed in its folder and put in the user's trash while the tab is open.
            os.rename(paths[0], os.path.join(files, "relatorio-final.pdf"))
            trash = os.path.join(app.data, "Trash")
            os.makedirs(os.path.join(trash, "files"), exist_ok=True)
            os.makedirs(os.path.join(trash, "info"), exist_ok=True)
            shutil.move(paths[1], os.path.join(trash, "files", names[1]))
            wait_for(lambda: any(i["name"] == "relatorio-final.pdf" for i in (tray_items(app) or [])), BOUND,
                     "the new name in tray.json")
            app.wait_log(r"^tray entries=3 missing=1$", timeout=BOUND)
            time.sleep(1)
            shot(screens, "tray-renamed-and-missing.png")
            saved = json.dumps({"version": 1, "items": tray_items(app)})

        # A restart reads the same tray again and keeps its file the user's alone.
        with Logged(binary, data_files={"tray.json": saved}) as again:
            again.panel()
            again.wait_log(r"^tray entries=3 missing=1$", timeout=BOUND)
            items = tray_items(again)
            check([i["name"] for i in items] == ["-nota \"1\".txt", "foto.png", "relatorio-final.pdf"],
                  f"after the restart tray.json holds {items}")
            check(stat.S_IMODE(os.stat(os.path.join(again.data, "Brimlet", "tray.json")).st_mode) == 0o600,
                  "kept 0600")
    finally:
        shutil.rmtree(files, ignore_errors=True)


def listing(archive):
    return sorted(run("unzip", "-Z1", archive).split("\n")[:-1])


def archive(binary, drag_source, fixtures, screens):
    """Files dropped on the "Zipar" zone are packed beside the first, named as the zone promises; a zip archive
    dropped there is unpacked into a numbered folder when its name is taken; a hostile archive leaves nothing."""
    files = tempfile.mkdtemp(prefix="brimlet-files-", dir="/tmp")
    try:
        for folder in ("a", "b", "Fotos"):
            os.makedirs(os.path.join(files, folder))
        for folder in ("a", "b"):
            with open(os.path.join(files, folder, "nota.txt"), "w") as f:
                f.write(folder)
        with Logged(binary) as app:
            app.panel()
            drag(app, drag_source, [os.path.join(files, "a", "nota.txt"), os.path.join(files, "b", "nota.txt")],
                 zone_x(ZONES.index("archive")), picture=(screens, "tray-zones.png"))
            packed = os.path.join(files, "a", "Arquivo.zip")
            wait_for(lambda: any(i["name"] == "Arquivo.zip" for i in (tray_items(app) or [])), BOUND,
                     "the archive in the tray")
            check(listing(packed) == ["Arquivo/", "Arquivo/nota 2.txt", "Arquivo/nota.txt"],
                  f"the archive holds {listing(packed)}")
            app.wait_log(r"^notice Arquivo.zip pronto$", timeout=BOUND)
            pointer(960, 100)
            time.sleep(1)
            shot(screens, "tray-zipped.png")
            close(app)

            fotos = os.path.join(files, "Fotos.zip")
            shutil.copy(os.path.join(fixtures, "fotos.zip"), fotos)
            drag(app, drag_source, [fotos], zone_x(ZONES.index("archive")))
            wait_for(lambda: os.path.isfile(os.path.join(files, "Fotos 2", "Fotos", "praia.txt")), BOUND,
                     "the archive unpacked beside it")
            check(os.listdir(os.path.join(files, "Fotos")) == [], "the folder that was there is untouched")
            close(app)

            # A name climbing out, and a link climbing out through an earlier link.
            for hostile in ("slip.zip", "link-chain.zip"):
                before = sorted(os.listdir(files))
                shutil.copy(os.path.join(fixtures, hostile), os.path.join(files, hostile))
                asked = app.clock()
                drag(app, drag_source, [os.path.join(files, hostile)], zone_x(ZONES.index("archive")))
                app.wait_log(r"^notice Não deu para extrair\.$", timeout=BOUND, after=asked)
                check(sorted(os.listdir(files)) == sorted(before + [hostile]), f"{hostile}: a folder left behind")
                check(not os.path.exists(os.path.join(os.path.dirname(files), "escape.txt")),
                      f"{hostile}: something written outside")
                close(app)
    finally:
        shutil.rmtree(files, ignore_errors=True)


# The convert menu's "Imagem PNG", its second entry.
PNG_ENTRY = (1208, 179)
# Where "Converter"'s menu opens: both its entries.
CONVERT_MENU = (1150, 140, 200, 56)


def click(x, y):
    hovered(x, y)
    run("xdotool", "click", "1")


def actions(binary, drag_source, fixtures, screens):
    """The actions card on a picture of Portuguese words: "Texto" puts them on the X clipboard, and "Converter"
    offers the picture's formats and makes the JPEG beside it."""
    files = tempfile.mkdtemp(prefix="brimlet-files-", dir="/tmp")
    try:
        picture = os.path.join(files, "placa.png")
        run("convert", "-size", "900x200", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "64", "-fill", "black",
            "-draw", "text 120,120 'Olá mundo'", picture, timeout=60)
        with Logged(binary) as app:
            app.panel()
            drag(app, drag_source, [picture], zone_x(0))
            wait_for(lambda: [i["name"] for i in (tray_items(app) or [])] == ["placa.png"], BOUND, "the picture kept")
            # The actions card's rows: "Texto" in the third group, "Converter" beside "Zipar".
            started = app.log()[-1][0]
            click(1258, 175)
            app.wait_log(r"^notice Texto copiado$", timeout=90, after=started)
            copied = run("xclip", "-o", "-selection", "clipboard")
            check("Olá mundo" in copied, f"the clipboard holds {copied!r}")
            shot(screens, "tray-text-copied.png")

            started = app.log()[-1][0]
            shown_by(lambda: click(1270, 124), CONVERT_MENU)
            shot(screens, "tray-convert-menu.png")
            click(1300, 160)
            app.wait_log(r"^notice Arquivo convertido$", timeout=90, after=started)
            check(os.path.isfile(os.path.join(files, "placa.jpg")), "the JPEG beside the picture")
            pointer(960, 100)
            time.sleep(1)
            shot(screens, "tray-converted.png")

            # "Imagem PNG" for the JPEG, and the pointer then off the island (as after a menu that reached past
            # it): the island stays open on the Tray tab while the work runs and while its result shows.
            wait_for(lambda: len(tray_items(app) or []) == 2, BOUND, "the JPEG in the tray")
            started = app.log()[-1][0]
            shown_by(lambda: click(1270, 124), CONVERT_MENU)
            shot(screens, "tray-convert-menu-png.png")
            click(*PNG_ENTRY)
            pointer(960, 700)
            converted, _ = app.wait_log(r"^notice Arquivo convertido$", timeout=90, after=started)
            check(os.path.isfile(os.path.join(files, "placa 2.png")), "the PNG beside the JPEG")
            shot(screens, "tray-converted-png.png")
            # The notice shows five seconds by the app's clock; only then does the island follow the pointer.
            closed, _ = app.wait_log(r"^expanded=0$", timeout=BOUND, after=started)
            check(closed >= converted + 4.5, f"the island closed at {closed}, before its result had shown "
                  f"(converted at {converted})")
    finally:
        shutil.rmtree(files, ignore_errors=True)


def prints(binary, drag_source, fixtures, screens):
    """The newest screenshots under the empty tray, drawn from the files; a click opens one in the desktop's
    application for it, a drag hands its file over; with files in the tray they move, smaller, into the header."""
    work = tempfile.mkdtemp(prefix="brimlet-prints-", dir="/tmp")
    try:
        opened = fake_opener(work)
        names = ["Screenshot from 2025-01-01 09-00-00.png", "Captura de tela é #2.png"]

        def prepare(home):
            captures = os.path.join(home, "Pictures", "Screenshots")
            os.makedirs(captures)
            # Oldest first: one that is not a picture at all (its frame stays plain), then two real ones.
            with open(os.path.join(captures, "Screenshot quebrado.png"), "w") as f:
                f.write("not a picture")
            time.sleep(0.05)
            run("convert", "-size", "1600x900", "gradient:#1e90ff-#ff7f50", os.path.join(captures, names[0]),
                timeout=60)
            time.sleep(0.05)
            run("convert", "-size", "1920x1080", "plasma:fractal", "-seed", "7", os.path.join(captures, names[1]),
                timeout=60)

        preferences = {"firstOpenStatus": "dismissed", "screenshotsEnabled": True}
        with Logged(binary, [], preferences, prepare=prepare) as app:
            app.panel()
            app.wait_log(r"^tray prints=3$", timeout=BOUND)
            begun = app.log()[-1][0]
            pointer(960, 10)
            app.wait_log(r"^expanded=1$", timeout=BOUND, after=begun)
            click(*TRAY_TAB)
            app.wait_log(r"^tab=tray$", timeout=BOUND, after=begun)
            pointer(960, 100)
            time.sleep(1.5)
            shot(screens, "tray-prints-empty.png")
            captures = os.path.join(app.home, "Pictures", "Screenshots")
            click(*PRINT_FULL)
            app.wait_log(r"^tray print opened$", timeout=BOUND)
            wait_for(lambda: os.path.exists(opened), BOUND, "the opener to run")
            with open(opened) as f:
                got = f.read().strip()
            check(urllib.parse.unquote(got.removeprefix("file://")) == os.path.join(captures, names[1]),
                  f"opened {got!r}")
            check(not any(line.startswith("tray entries=") and line != "tray entries=0 missing=0"
                          for _, line in app.log()), "opening a screenshot adds nothing to the tray")

            # Dragged out of the strip, the capture's file reaches whoever takes it: here the island's own tray
            # zone, which keeps a reference to it where it lies.
            begun = app.log()[-1][0]
            hovered(*PRINT_FULL)
            run("xdotool", "mousedown", "1")
            x, y = PRINT_FULL
            for step in range(1, 11):
                pointer(x + (zone_x(0) - x) * step // 10, y + (120 - y) * step // 10)
                time.sleep(0.05)
            tremble = [0]

            def over_tray():
                tremble[0] ^= 1
                pointer(zone_x(0) + tremble[0], 120)
                return any(t > begun and line == "drag zone=tray" for t, line in app.log())

            wait_for(over_tray, BOUND, "the island to hear the drag over the tray zone")
            time.sleep(0.3)
            run("xdotool", "mouseup", "1")
            app.wait_log(r"^drop zone=tray files=1$", timeout=BOUND, after=begun)
            wait_for(lambda: [i["name"] for i in (tray_items(app) or [])] == [names[1]], BOUND,
                     "the capture in the tray")
            check(os.path.isfile(os.path.join(captures, names[1])), "the capture stays where it was")
            pointer(960, 100)
            time.sleep(1.5)
            shot(screens, "tray-prints-header.png")
            warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
            check(not warnings, "the views warn: " + "; ".join(warnings[:3]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    globals()[sys.argv[5]](sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4])
    print(f"{sys.argv[5]}: passed")
