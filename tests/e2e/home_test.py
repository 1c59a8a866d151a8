"""The Home tab of the real brimlet on a private X server: the grid it opens on, a permission request through the
real helper taking its place, and the grid coming back once the request is answered or withdrawn.
    home_test.py <brimlet> <case>"""

import json
import os
import subprocess
import sys
import time

from harness import App, Screenshot, check, pointer, run, wait_for

brimlet, case = sys.argv[1:3]
helper = os.path.join(os.path.dirname(brimlet), "brimlet-hook")
fixtures = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events", "PermissionRequest")
ALLOW = '{"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}}'
# The first-open checklist would stand in for the grid.
SEEN = {"firstOpenStatus": "dismissed"}


def start(preferences=SEEN, args=()):
    app = App(brimlet, ["--abrir", "home", *args], preferences, logging=["com.vardel.brimlet.home.debug=true"])
    app.panel()
    app.wait_log(r"^expanded=1$", timeout=10)
    return app



def ask(app, fixture):
    """The real helper with a real request on its input, as the agent runs it; its output is the answer."""
    with open(os.path.join(fixtures, fixture), "rb") as f:
        request = f.read()
    process = subprocess.Popen([helper], env=app.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    process.stdin.write(request)
    process.stdin.close()
    return process


def urgent():
    with start() as app:
        # Nothing plays and the calendar is not allowed, so the default layout shows without those two.
        _, cards = app.wait_log(r"^cards=", timeout=10)
        drawn = cards.split("=", 1)[1].split(",")
        check("agents" in drawn and "music" not in drawn and "calendar" not in drawn, f"drawn: {cards}")

        request = ask(app, "p_ask_empty.Bash.json")
        led, _ = app.wait_log(r"^leading=approval$", timeout=10)
        shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=10, after=led - 0.001)
        # Answered by its key once the card has been in view past the arm delay, as the app's own log times it.
        wait_for(lambda: app.clock() > shown + 0.8, 10, "the arm delay")
        run("xdotool", "key", "alt+y")
        request.wait(timeout=10)
        check(request.stdout.read().decode() == ALLOW, "the helper did not print the allow document")
        back, _ = app.wait_log(r"^leading=none$", timeout=10, after=shown)

        # Withdrawn: the agent gives up on its request, and the grid comes back.
        request = ask(app, "p_write_empty.Bash.json")
        led, _ = app.wait_log(r"^leading=approval$", timeout=10, after=back)
        request.kill()
        request.wait(timeout=10)
        app.wait_log(r"^leading=none$", timeout=10, after=led)
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))


def permit():
    with start() as app:
        request = ask(app, "p_ask_empty.Bash.json")
        shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=10)
        # The open island's panel sits at x 570, 780 wide; the card fills its page, the pills on its last row,
        # "Permitir" the right third and the only light one.
        allow = (570 + 16 + 610, 251)
        pointer(*allow)
        wait_for(lambda: app.clock() > shown + 0.8, 10, "the arm delay")
        # Drawn once the island's opening has settled.
        wait_for(lambda: min(Screenshot().rgb(allow[0] - 80, allow[1])) > 200, 10, "a light pill under the pointer")
        screen = Screenshot()
        check(max(screen.rgb(allow[0] - 560, allow[1])) < 200, "the deny pill is not the darker one")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.environ["SHOT"])
        run("xdotool", "click", "1")
        request.wait(timeout=10)
        check(request.stdout.read().decode() == ALLOW, "the helper did not print the allow document")
        app.wait_log(r"^leading=none$", timeout=10, after=shown)
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the cards warn: " + "; ".join(warnings[:3]))


def stored(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def place(preferences, widget):
    if "homeGrid" not in preferences:
        return None
    items = json.loads(preferences["homeGrid"])["items"]
    return next(((i["col"], i["row"]) for i in items if i["widget"] == widget), None)


def edit():
    with start(args=["--editar-inicio"]) as app:
        # Editing shows the idle player's card too: the music card spans the left half, both rows.
        _, cards = app.wait_log(r"^cards=.*music", timeout=10)
        # The open island's panel sits at x 570, 780 wide; its content starts 16 points in, under the strip.
        x, y = 570 + 16 + 100, 140
        app.wait_log(r"^contentVisible=1$", timeout=10)
        run("xdotool", "mousemove", str(x), str(y))
        app.wait_log(r"^hover in$", timeout=10)
        # The page's entrance (a settle of a fraction of a second, by the clock, not the machine) is over.
        time.sleep(1.0)
        run("xdotool", "mousedown", "1")
        for step in range(1, 13):
            run("xdotool", "mousemove", str(x + 32 * step), str(y))
        run("xdotool", "mouseup", "1")
        wait_for(lambda: place(stored(app), "music") not in (None, (0, 0)), 10, "the moved card stored")
        preferences = stored(app)
        check(preferences.get("homeCustomized") is True, "Home not marked as customised")
        check("music" in preferences.get("homeWidgets", ""), "the enabled list was not stored")
        moved = place(preferences, "music")
        # Escape leaves edit mode, and writes nothing.
        run("xdotool", "key", "Escape")
        time.sleep(0.5)
        check(stored(app).get("homeGrid") == preferences["homeGrid"], "leaving edit mode wrote the grid")

    # A restart on the same preferences shows the same Home: the customised grid keeps the music card in place.
    with start(preferences) as app:
        _, cards = app.wait_log(r"^cards=", timeout=10)
        check("music" in cards, f"the restarted Home lost the music card: {cards}")
        check(place(stored(app), "music") == moved, "the restart moved the card")


def whatsnew():
    # An update from a version that stored no seen version: the release's card stands above Home.
    with start() as app:
        app.wait_log(r"^whatsNew=0\.1\.0$", timeout=10)
        # The open island's panel sits at x 570, 780 wide; the card's "Fechar" capsule ends 12 points inside the
        # page's right edge, 16 points in, on the card's row under the tab strip.
        capsule = (570 + 780 - 16 - 12 - 6, 59)
        wait_for(lambda: min(Screenshot().rgb(*capsule)) > 200, 10, "the light \"Fechar\" capsule")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.environ["SHOT"])
        # Opening the island once is enough for the notes to count as seen.
        seen = wait_for(lambda: stored(app).get("whatsNewSeenVersion"), 10, "the seen version stored")
        run("xdotool", "mousemove", str(capsule[0]), str(capsule[1]), "click", "1")
        app.wait_log(r"^whatsNew=none$", timeout=10)
        wait_for(lambda: max(Screenshot().rgb(*capsule)) < 120, 10, "the card gone")
        preferences = stored(app)
        check(preferences.get("whatsNewSeenVersion") == seen, "closing changed the seen version")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the card warns: " + "; ".join(warnings[:3]))

    # Seen once, it does not come back.
    with start(preferences) as app:
        app.wait_log(r"^whatsNew=none$", timeout=10)


CASES = {f.__name__: f for f in (urgent, edit, permit, whatsnew)}

if __name__ == "__main__":
    subprocess.run(["xdotool", "mousemove", "960", "540"], check=True)
    CASES[case]()
    print(f"{case}: passed")
