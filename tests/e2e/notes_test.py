"""The notes cards of the real brimlet on a private X server: the board card over notes.json (its to-do list from
the file) and the quick-note card over nota.txt with the offer for its dated line, neither file written while
nobody edits; then typing into both cards, a note link arriving while the note card is open, and a to-do added;
and the quick note copied into the real Gnote, which a private session bus starts.
    notes_test.py <brimlet> <case>"""

import json
import os
import signal
import stat
import subprocess
import sys

from harness import App, BOUND, check, keyboard_in, run, shown_by, wait_for

brimlet, case = sys.argv[1:3]

BOARD = {"mode": "todos", "note": "ideia", "version": 1, "todos": [
    {"done": True, "id": "0F8E3C2A-1B4D-4E5F-9A6B-7C8D9E0F1A2B", "text": "comprar pão"},
    {"done": False, "id": "1F8E3C2A-1B4D-4E5F-9A6B-7C8D9E0F1A2B", "text": "ligar pro banco"},
]}
NOTE = "lista da semana\nreunião amanhã às 15h"
GRID = {"items": [{"widget": "board", "w": 2, "h": 2, "col": 0, "row": 0},
                  {"widget": "notes", "w": 2, "h": 2, "col": 2, "row": 0}]}
# Outside any season, whose sky is never still.
PREFERENCES = {"firstOpenStatus": "dismissed", "homeWidgets": "board,notes", "homeCustomized": True,
               "homeGrid": json.dumps(GRID), "islandSize": "large", "season.choice": "off"}


def shot(name):
    if os.environ.get("SHOT"):
        run("import", "-window", "root", os.path.join(os.environ["SHOT"], name + ".png"))


def cards():
    files = {"notes.json": json.dumps(BOARD), "nota.txt": NOTE}
    with App(brimlet, ["--abrir", "home"], PREFERENCES, logging=["com.vardel.brimlet.home.debug=true"],
             data_files=files) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=BOUND)
        app.wait_log(r"^cards=.*board", timeout=BOUND)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 4, BOUND, "the views to settle")
        shot("notes-cards")
        folder = os.path.join(app.data, "Brimlet")
        # Shown, read and not edited: nothing is written.
        check(json.load(open(os.path.join(folder, "notes.json"))) == BOARD, "the board was rewritten without an edit")
        check(open(os.path.join(folder, "nota.txt")).read() == NOTE, "the note was rewritten without an edit")
        check(not os.path.exists(os.path.join(folder, "notes.json.bak")), "a backup was made without a save: " + open(os.path.join(folder, "notes.json")).read())


# Without the news banner the cards sit right under the tab strip: the board at x 476 to 711, the note card from
# x 720, both from y 38 on a large island.
EDIT_PREFERENCES = dict(PREFERENCES, whatsNewSeenVersion="0.1.0")
BOARD_CARD = (476, 38, 235, 160)
BOARD_EDITOR = (560, 110)
BOARD_TODOS = (684, 65)
BOARD_NOTE = (652, 65)
BOARD_DRAFT = (540, 93)
NOTE_EDITOR = (900, 150)
# On a card one row high, the note card's calendar button, 32 below its top and 4 in from its right.
SCHEDULE_BUTTON = (1428, 82)


def click(app, point):
    """A click in the open island, which then has the keyboard: the keys typed next reach what was clicked."""
    run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
    keyboard_in({app.panel()}, "the island")


def typed(text):
    run("xdotool", "type", "--delay", "30", text)


def content(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except (OSError, ValueError):
        return None


def edits():
    files = {"nota.txt": "lista"}
    with App(brimlet, ["--abrir", "home"], EDIT_PREFERENCES, logging=["com.vardel.brimlet.home.debug=true"],
             data_files=files) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=BOUND)
        app.wait_log(r"^cards=.*board", timeout=BOUND)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 3, BOUND, "the views to settle")
        shot("notes-empty-board")
        os.environ["LC_ALL"] = "C.UTF-8"  # the X tools type UTF-8
        folder = os.path.join(app.data, "Brimlet")
        board_file = os.path.join(folder, "notes.json")
        note_file = os.path.join(folder, "nota.txt")

        # The board's note, typed into the island's text view, reaches notes.json after the pause.
        click(app, BOARD_EDITOR)
        typed("ideia do dia")
        wait_for(lambda: (json.loads(content(board_file) or "{}").get("note") == "ideia do dia"), BOUND,
                 "the board's note in notes.json")
        check(stat.S_IMODE(os.stat(board_file).st_mode) == 0o600, "notes.json is not private")

        # The quick note, typed at its end, reaches nota.txt.
        click(app, NOTE_EDITOR)
        run("xdotool", "key", "ctrl+End")
        typed(" de compras")
        expected = "lista de compras"
        wait_for(lambda: content(note_file) == expected, BOUND, "the typed note in nota.txt")
        check(stat.S_IMODE(os.stat(note_file).st_mode) == 0o600, "nota.txt is not private")
        # A note link while the card is open: the card takes the new line (and offers its date), and the next
        # keystroke goes after it. (The X tools here type ASCII only; the link brings the accents.)
        result = app.launch_again("brimlet://note?text=reuni%C3%A3o%20amanh%C3%A3%20%C3%A0s%2015h")
        check(result.returncode == 0, "the note link failed: " + result.stderr[-400:])
        expected += "\nreunião amanhã às 15h"
        wait_for(lambda: content(note_file) == expected, BOUND, "the linked line in nota.txt")
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 1.5, BOUND, "the card to take the new text and its offer")
        shot("notes-linked")
        click(app, NOTE_EDITOR)
        run("xdotool", "key", "ctrl+End")
        typed("!")
        expected += "!"
        wait_for(lambda: content(note_file) == expected, BOUND, "the edit after the linked line")

        # A to-do typed into the board's entry field.
        shown_by(lambda: click(app, BOARD_TODOS), BOARD_CARD)
        click(app, BOARD_DRAFT)
        typed("leite")
        run("xdotool", "key", "Return")
        wait_for(lambda: [t["text"] for t in json.loads(content(board_file) or "{}").get("todos", [])] == ["leite"],
                 BOUND, "the to-do in notes.json")
        board = json.loads(content(board_file))
        check(board["mode"] == "todos" and board["note"] == "ideia do dia", "the board lost its note: %r" % board)
        check(os.path.exists(board_file + ".bak"), "no backup of the board before it was replaced")
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 1, BOUND, "the list to draw")
        shot("notes-todo")
        leftovers = [n for n in os.listdir(folder) if n.endswith(".tmp") or ".tmp-" in n]
        check(not leftovers, "temporary files left: %r" % leftovers)

        # Quitting right after an edit in each card, well inside the saves' pause, still writes both.
        click(app, BOARD_NOTE)
        click(app, NOTE_EDITOR)
        run("xdotool", "key", "ctrl+End", "space", "x")
        run("xdotool", "mousemove", str(BOARD_EDITOR[0]), str(BOARD_EDITOR[1]), "click", "1", "key", "ctrl+End",
            "space", "f", "i", "m")
        app.process.terminate()
        app.process.wait(timeout=BOUND)
        note = json.loads(content(board_file)).get("note")
        check(note == "ideia do dia fim", "the board's edit made just before quitting was lost: %r" % note)
        check(content(note_file) == expected + " x", "the quick note's edit made just before quitting was lost: %r"
              % content(note_file))


def compact():
    grid = {"items": [{"widget": "board", "w": 2, "h": 1, "col": 0, "row": 0},
                      {"widget": "notes", "w": 2, "h": 1, "col": 2, "row": 0}]}
    preferences = dict(EDIT_PREFERENCES, homeGrid=json.dumps(grid))
    files = {"notes.json": json.dumps(BOARD), "nota.txt": NOTE}
    with App(brimlet, ["--abrir", "home"], preferences, logging=["com.vardel.brimlet.home.debug=true"],
             data_files=files) as app:
        app.panel()
        app.wait_log(r"^cards=.*board", timeout=BOUND)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 4, BOUND, "the views to settle")
        shot("notes-compact")
        # The compact note card's calendar button opens its panel over the card.
        click(app, SCHEDULE_BUTTON)
        moment = app.clock()
        wait_for(lambda: app.clock() > moment + 1, BOUND, "the panel to show")
        shot("notes-compact-panel")
        folder = os.path.join(app.data, "Brimlet")
        check(open(os.path.join(folder, "nota.txt")).read() == NOTE, "the note was rewritten without an edit")


class GnoteBus:
    """A session bus of the test's own that starts the real Gnote, with the app's home, as a desktop's bus does."""

    def __init__(self, home):
        env = dict(os.environ)
        env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                    "XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CACHE_HOME": os.path.join(home, "cache")})
        self.daemon = subprocess.Popen(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--nofork",
                                        "--address=unix:path=" + os.path.join(home, "bus"), "--print-address=1"],
                                       env=env, stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        check(self.address, "the private session bus did not start")

    def call(self, method, *args):
        """One method of Gnote's remote control, tried again while a Gnote just started has none yet."""
        command = ["gdbus", "call", "--address", self.address, "--dest", "org.gnome.Gnote", "--object-path",
                   "/org/gnome/Gnote/RemoteControl", "--method", "org.gnome.Gnote.RemoteControl." + method, *args]
        result = wait_for(lambda: (lambda r: r if r.returncode == 0 else None)(
            subprocess.run(command, capture_output=True, text=True, timeout=BOUND)), BOUND, "Gnote's " + method)
        return result.stdout.strip()

    def contents(self, uri):
        # GVariant text: ('Skerrow\nlista',) with \n for each line end.
        reply = self.call("GetNoteContents", uri)
        return reply[2:-3].encode().decode("unicode_escape").encode("latin-1").decode("utf-8")

    def close(self):
        pid = subprocess.run(["gdbus", "call", "--address", self.address, "--dest", "org.freedesktop.DBus",
                              "--object-path", "/org/freedesktop/DBus", "--method",
                              "org.freedesktop.DBus.GetConnectionUnixProcessID", "org.gnome.Gnote"],
                             capture_output=True, text=True, timeout=BOUND).stdout
        if pid.startswith("(uint32 "):
            os.kill(int(pid[8:pid.index(",")]), signal.SIGTERM)
        self.daemon.terminate()
        self.daemon.wait(timeout=10)


def gnote():
    buses = []

    def bus(home):
        buses.append(GnoteBus(home))
        return {"DBUS_SESSION_BUS_ADDRESS": buses[0].address}

    preferences = dict(EDIT_PREFERENCES, mirrorToNotes=True)
    with App(brimlet, ["--abrir", "home"], preferences, logging=["com.vardel.brimlet.home.debug=true"],
             data_files={"nota.txt": "lista"}, prepare=bus) as app:
        try:
            app.panel(timeout=BOUND)
            app.wait_log(r"^cards=.*board", timeout=BOUND)
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 3, BOUND, "the views to settle")
            os.environ["LC_ALL"] = "C.UTF-8"
            stored = os.path.join(app.config, "Brimlet", "preferences.json")
            note_id = lambda: json.loads(content(stored) or "{}").get("mirrorToNotesNoteID")  # noqa: E731
            click(app, NOTE_EDITOR)
            run("xdotool", "key", "ctrl+End")
            typed(" de compras")
            # Saved, then copied after the typing pause into a note the mirror made, whose id it keeps.
            uri = wait_for(note_id, BOUND, "the mirrored note's id in the preferences")
            check(uri.startswith("note://gnote/"), f"not a Gnote note: {uri}")
            wait_for(lambda: buses[0].contents(uri) == "Skerrow\nlista de compras", BOUND, "the quick note in Gnote")
            check(json.loads(content(stored)).get("mirrorToNotesError") is None, "an error was kept")
            # An edit just before quitting is copied as the app quits, into the same note.
            click(app, NOTE_EDITOR)
            run("xdotool", "key", "ctrl+End", "space", "x")
            app.process.terminate()
            app.process.wait(timeout=20)
            check(buses[0].contents(uri) == "Skerrow\nlista de compras x",
                  "the edit made just before quitting is not in Gnote: %r" % buses[0].contents(uri))
        finally:
            for b in buses:
                b.close()


{"cards": cards, "edits": edits, "compact": compact, "gnote": gnote}[case]()
