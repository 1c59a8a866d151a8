#!/usr/bin/env python3
"""The clipboard history of the real brimlet on a private X server, fed by other X clients:
    clipboard_test.py <brimlet> <clip owner helper> <case> <screenshots>

record  with the history on, xclip copies a text, a link, a colour and a PNG, and the helper a file list (with a
        caption) and a copy marked secret; the history file and the pictures are owner-only from the start, the
        secret is nowhere, the same picture twice keeps one file, an ignored program is left out; the Clipboard
        tab shows the rows, filters, preview, pin, copy-back (read by xclip, no new row) and clear-all.
off     the tab's invitation, and its button switching the history on.
silent  with the history off, owners that never answer: one taking the clipboard again every second, one holding
        it while the user pastes into the note card; the main thread sees the pointer at once all along, the
        paste is refused with a line, a paste from an owner that answers lands in the note, and SIGTERM is obeyed.
flood   with the history on, an owner taking the clipboard again as fast as it can, answering or not: the main
        thread sees the pointer at once, the app's memory stays put, and the copy after the flood is recorded."""

import json
import os
import shutil
import stat
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, Screenshot, check, run, settled, wait_for  # noqa: E402
import subprocess  # noqa: E402

brimlet, owner_helper, case, shots = sys.argv[1:5]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0", "season.choice": "off"}
CLIPBOARD_LOG = "com.vardel.brimlet.clipboard.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = BOUND


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def pointer_to(x, y):
    run("xdotool", "mousemove", str(x), str(y))


def click(point, button="1"):
    pointer_to(*point)
    run("xdotool", "click", button)


def png(width, height, rgb):
    """A small PNG of one colour."""
    row = b"\x00" + bytes(rgb) * width
    raw = row * height

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Copies:
    """Other programs holding the clipboard, each until the next one takes it."""

    def __init__(self, home):
        self.home = home
        self.count = 0
        self.owners = []

    def _file(self, data):
        self.count += 1
        path = os.path.join(self.home, f"copy{self.count}")
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return path

    def xclip(self, target, data):
        self.owners.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i",
                                             self._file(data)], stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL))

    def helper(self, formats, options=()):
        arguments = [owner_helper, *options]
        for target, data in formats:
            arguments += [target, self._file(data)]
        owner = subprocess.Popen(arguments, stdout=subprocess.PIPE, stdin=subprocess.PIPE)
        self.owners.append(owner)
        check(owner.stdout.readline() == b"owning\n", "the helper does not hold the clipboard")
        return owner

    def close(self):
        for process in self.owners:
            process.kill()
            process.wait()


def pasted():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=BOUND).stdout


def history(app):
    path = os.path.join(app.data, "Brimlet", "clipboard", "history.json")
    try:
        with open(path) as f:
            return json.load(f)["items"]
    except (OSError, ValueError):
        return None


def wait_items(app, test, what):
    return wait_for(lambda: (lambda items: items if items is not None and test(items) else None)(history(app)),
                    WAIT, what)


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


# Where the open island's Clipboard tab puts its controls on the 1920-point screen (the island hangs from the top
# centre at its normal size).
ROW_1, ROW_2, ROW_3 = (700, 113), (700, 165), (700, 217)
# The chips left of the current one keep their place; the current one is wider, with its title. So they are
# pressed right to left: favourites while "recent" is current, then each one left of the one before.
CHIPS_RIGHT_TO_LEFT = [("favorites", (837, 67)), ("files", (744, 67)), ("text", (712, 67)), ("colors", (680, 67)),
                       ("images", (648, 67)), ("recent", (616, 67))]
CLEAR = (873, 67)
COPY = (1150, 209)
PIN = (1005, 253)
PAGE = (585, 38, 750, 247)
TURN_ON = (960, 218)


def clear_armed(shot):
    return any(r > 180 and g < 110 and b < 110
               for x in range(820, 930, 2) for y in (62, 67, 72) for r, g, b in [shot.rgb(x, y)])


def record():
    prefs = dict(SEEN, clipboardEnabled=True, clipboardIgnoredApps="ignorado")
    with App(brimlet, ["--abrir", "clipboard"], preferences=prefs, logging=[CLIPBOARD_LOG]) as app:
        copies = Copies(app.home)
        try:
            app.panel()
            app.wait_log(r"^expanded=1$", timeout=WAIT)
            app.wait_log(r"^clipboard: gravando", timeout=WAIT)
            pointer_to(960, 30)
            app.wait_log(r"^hover in$", timeout=WAIT)

            copies.xclip("UTF8_STRING", "Olá do outro programa\nsegunda linha")
            items = wait_items(app, lambda items: len(items) == 1, "the text")
            check(items[0]["kind"] == "text" and items[0]["sourceApp"] == "xclip", f"the text: {items[0]}")
            folder = os.path.join(app.data, "Brimlet", "clipboard")
            check(mode(folder) == 0o700 and mode(os.path.join(folder, "history.json")) == 0o600,
                  f"modes {oct(mode(folder))} {oct(mode(os.path.join(folder, 'history.json')))}")

            copies.xclip("UTF8_STRING", "https://example.com/a")
            wait_items(app, lambda items: items[0].get("kind") == "url", "the link")
            copies.xclip("UTF8_STRING", "  #A1b2C3\n")
            items = wait_items(app, lambda items: items[0].get("kind") == "color", "the colour")
            check(items[0]["text"] == "#A1b2C3", f"the colour is kept trimmed: {items[0]}")
            picture = png(64, 64, (30, 160, 90))
            copies.xclip("image/png", picture)
            items = wait_items(app, lambda items: items[0].get("kind") == "image", "the picture")
            name = items[0]["imageFile"]
            check(items[0]["imageWidth"] == 64 and mode(os.path.join(folder, name)) == 0o600, f"the picture: {items[0]}")
            copies.helper([("text/uri-list", "file:///etc/hostname\r\nfile:///etc/os-release\r\n"),
                           ("UTF8_STRING", "hostname")])
            items = wait_items(app, lambda items: items[0].get("kind") == "file", "the files")
            check(items[0]["paths"] == ["/etc/hostname", "/etc/os-release"], f"the files: {items[0]}")

            # The same picture again: one item, one file.
            copies.xclip("image/png", picture)
            items = wait_items(app, lambda items: items[0].get("kind") == "image", "the picture again")
            check(len(items) == 5 and items[0]["imageFile"] == name, f"the picture twice: {items}")
            check(sorted(os.listdir(folder)) == sorted(["history.json", name]), f"files: {os.listdir(folder)}")

            # A secret, and a copy of an ignored program, never reach the file; each is read before the next.
            mark = app.clock()
            copies.helper([("UTF8_STRING", "s3nh@-do-cofre"), ("x-kde-passwordManagerHint", "secret")])
            app.wait_log(r"^clipboard: leitura", timeout=WAIT, after=mark)
            # The program is known by its executable's name.
            shutil.copy("/usr/bin/xclip", os.path.join(app.home, "ignorado"))
            mark = app.clock()
            subprocess.Popen([os.path.join(app.home, "ignorado"), "-quiet", "-selection", "clipboard", "-i",
                              copies._file("do app ignorado")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            app.wait_log(r"^clipboard: leitura", timeout=WAIT, after=mark)
            copies.xclip("UTF8_STRING", "marcador")
            items = wait_items(app, lambda items: items[0].get("text") == "marcador", "the marker")
            with open(os.path.join(folder, "history.json")) as f:
                stored = f.read()
            check("s3nh@" not in stored and "do app ignorado" not in stored, "a secret or an ignored copy was stored")
            check(len(items) == 6, f"{len(items)} items")
            settled(PAGE)
            shot("tab-list-and-preview")

            # Rows chosen by the pointer: the preview follows.
            for i, row in enumerate([ROW_2, ROW_3]):
                click(row)
                settled(PAGE)
                shot(f"tab-row-{i + 2}")
            for chip, point in CHIPS_RIGHT_TO_LEFT:
                click(point)
                settled(PAGE)
                shot(f"tab-filter-{chip}")

            # Copy back: another program reads it, and no row is added.
            click(ROW_1)
            settled(PAGE)
            click(COPY)
            settled(PAGE)
            shot("tab-copied")
            wait_for(lambda: pasted() == b"marcador", WAIT, "the copy back")
            click(PIN)
            items = wait_items(app, lambda items: items[0].get("favorite") is True, "the pin")
            check(len(items) == 6, "copying back added an item")
            settled(PAGE)
            shot("tab-pinned")

            click(CLEAR)
            # Armed, it reads "Apagar tudo?" in red beside the trash; a second press before that would arm it again.
            wait_for(lambda: clear_armed(Screenshot()), WAIT, "the clear button armed")
            shot("tab-clear-armed")
            click(CLEAR)
            wait_for(lambda: not os.path.exists(folder), WAIT, "the folder deleted")
            settled(PAGE)
            shot("tab-cleared")
        finally:
            copies.close()


def off():
    with App(brimlet, ["--abrir", "clipboard"], preferences=SEEN, logging=[CLIPBOARD_LOG]) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=WAIT)
        pointer_to(960, 30)
        app.wait_log(r"^hover in$", timeout=WAIT)
        settled(PAGE)
        shot("tab-off")
        click(TURN_ON)
        app.wait_log(r"^clipboard: gravando", timeout=WAIT)
        with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
            check(json.load(f).get("clipboardEnabled") is True, "the switch was not stored")
        settled(PAGE)
        shot("tab-on-empty")


# The pointer over the closed island's middle, and well away from the island open or closed.
ON_ISLAND = (960, 12)
AWAY = (200, 900)
# The Home grid with the note card, and where its editor is on the large island (as the notes test has it).
NOTE_GRID = {"items": [{"widget": "notes", "w": 2, "h": 2, "col": 2, "row": 0}]}
NOTE_PREFERENCES = dict(SEEN, homeWidgets="notes", homeCustomized=True, homeGrid=json.dumps(NOTE_GRID),
                        islandSize="large")
NOTE_EDITOR = (900, 150)
# What the main thread may take, on the app's own clock, to see the pointer cross the island's edge.
ANSWER = 1.0


def answers_at_once(app, what, rounds=1):
    """Moves the pointer onto the island and away, `rounds` times: each crossing is seen within `ANSWER` seconds of
    the app's own clock, which a main thread held up by another program would miss."""
    # From away from the island, wherever the pointer was.
    pointer_to(*AWAY)
    moment = app.clock()
    wait_for(lambda: app.clock() > moment + 0.5, WAIT, "the pointer to leave")
    for _ in range(rounds):
        for point, line in ((ON_ISLAND, r"^hover in$"), (AWAY, r"^hover out$")):
            asked = app.clock()
            pointer_to(*point)
            seen, _ = app.wait_log(line, timeout=WAIT, after=asked)
            check(seen - asked < ANSWER, f"{what}: the pointer was seen {seen - asked:.1f} s late")


def resident_bytes(app):
    with open(f"/proc/{app.process.pid}/status") as f:
        return next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmRSS:"))


def note_text(app):
    try:
        with open(os.path.join(app.data, "Brimlet", "nota.txt"), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


def silent():
    with App(brimlet, ["--abrir", "home"], preferences=NOTE_PREFERENCES, logging=[CLIPBOARD_LOG],
             data_files={"nota.txt": "lista"}) as app:
        copies = Copies(app.home)
        try:
            app.panel()
            app.wait_log(r"^expanded=1$", timeout=WAIT)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 3, WAIT, "the views to settle")
            os.environ["LC_ALL"] = "C.UTF-8"

            # A paste from an owner that answers lands in the note, typed at its end.
            copies.helper([("UTF8_STRING", " de compras")])
            click(NOTE_EDITOR)
            run("xdotool", "key", "ctrl+End", "ctrl+v")
            wait_for(lambda: note_text(app) == "lista de compras", WAIT, "the pasted text in nota.txt")

            # One that never answers: the paste is refused with a line, and the keys typed meanwhile go in.
            copies.helper([("UTF8_STRING", "nunca")], ["--silent"])
            asked = app.clock()
            run("xdotool", "key", "ctrl+v", "exclam")
            wait_for(lambda: note_text(app) == "lista de compras!", WAIT, "the key typed after the paste")
            app.wait_log(r"^clipboard: colagem recusada: o programa que copiou não respondeu", timeout=WAIT,
                         after=asked)

            # One that takes the clipboard again every second, and never answers: Qt's fields would ask it, each
            # time, on the main thread.
            copies.helper([("UTF8_STRING", "de novo")], ["--silent", "--retake", "1000"])
            answers_at_once(app, "an owner silent every second", rounds=4)
            app.process.terminate()
            check(app.process.wait(timeout=WAIT) == 0, f"the app quit with {app.process.returncode}")
        finally:
            copies.close()


def flood():
    prefs = dict(SEEN, clipboardEnabled=True)
    with App(brimlet, ["--abrir", "clipboard"], preferences=prefs, logging=[CLIPBOARD_LOG]) as app:
        copies = Copies(app.home)
        try:
            app.panel()
            app.wait_log(r"^clipboard: gravando", timeout=WAIT)
            answers_at_once(app, "before the flood")
            before = resident_bytes(app)
            # Without pause, answering or not; and every 10 ms with a text near the history's cap, each one a
            # whole history file to write.
            large = "x" * 250_000
            for text, options in (("inundação", ["--retake", "0"]), ("inundação", ["--silent", "--retake", "0"]),
                                  (large, ["--retake", "10"])):
                owner = copies.helper([("UTF8_STRING", text)], options)
                answers_at_once(app, f"an owner taking the clipboard again ({' '.join(options)})", rounds=3)
                owner.kill()
                owner.wait()
            grown = resident_bytes(app) - before
            check(grown < 64 << 20, f"the flood grew the app by {grown >> 20} MiB")
            copies.xclip("UTF8_STRING", "depois da inundação")
            items = wait_items(app, lambda items: items[0].get("text") == "depois da inundação", "the copy after")
            check(len(items) <= 50, f"{len(items)} items past the limit")
        finally:
            copies.close()


{"record": record, "off": off, "silent": silent, "flood": flood}[case]()
