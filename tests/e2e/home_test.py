"""The Home tab of the real brimlet on a private X server: the grid it opens on, a permission request through the
real helper taking its place, and the grid coming back once the request is answered or withdrawn.
    home_test.py <brimlet> <case>"""

import json
import os
import subprocess
import sys
import time

from harness import ALLOW, App, BOUND, Screenshot, check, pointer, run, settled, shown_by, wait_for

brimlet, case = sys.argv[1:3]
# The first-open checklist would stand in for the grid.
SEEN = {"firstOpenStatus": "dismissed"}
# Edited under no season: its sky twinkles, and a still page is what says the edit mode has come in.
EDITED = dict(SEEN, **{"season.choice": "off"})
# In edit mode the cards sway: what comes to rest is the page's footer under them, and the gallery beside them.
EDIT_FOOTER = (580, 256, 760, 28)
GALLERY = (1100, 36, 235, 208)


def start(preferences=SEEN, args=(), logging=()):
    # Its own preferences only: a stored seen version would hide the release's card these cases lay out under.
    app = App(brimlet, ["--abrir", "home", *args], preferences,
              logging=["com.vardel.brimlet.home.debug=true", *logging], fresh=True)
    app.panel()
    app.wait_log(r"^expanded=1$", timeout=BOUND)
    return app


def urgent():
    with start() as app:
        # Nothing plays and the calendar is not allowed, so the default layout shows without those two.
        _, cards = app.wait_log(r"^cards=", timeout=BOUND)
        drawn = cards.split("=", 1)[1].split(",")
        check("agents" in drawn and "music" not in drawn and "calendar" not in drawn, f"drawn: {cards}")

        request = app.ask("p_ask_empty.Bash.json")
        led, _ = app.wait_log(r"^leading=approval$", timeout=BOUND)
        shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=BOUND, after=led - 0.001)
        # Answered by its key once the card has been in view past the arm delay, as the app's own log times it.
        wait_for(lambda: app.clock() > shown + 0.8, BOUND, "the arm delay")
        run("xdotool", "key", "alt+y")
        request.wait(timeout=BOUND)
        check(request.stdout.read().decode() == ALLOW, "the helper did not print the allow document")
        back, _ = app.wait_log(r"^leading=none$", timeout=BOUND, after=shown)

        # Withdrawn: the agent gives up on its request, and the grid comes back.
        request = app.ask("p_write_empty.Bash.json")
        led, _ = app.wait_log(r"^leading=approval$", timeout=BOUND, after=back)
        request.kill()
        request.wait(timeout=BOUND)
        app.wait_log(r"^leading=none$", timeout=BOUND, after=led)
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))


def permit():
    with start() as app:
        request = app.ask("p_ask_empty.Bash.json")
        shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=BOUND)
        # The open island's panel sits at x 570, 780 wide; the card fills its page, the pills on its last row,
        # "Permitir" the right third and the only light one.
        allow = (570 + 16 + 610, 251)
        pointer(*allow)
        wait_for(lambda: app.clock() > shown + 0.8, BOUND, "the arm delay")
        # Drawn once the island's opening has settled.
        wait_for(lambda: min(Screenshot().rgb(allow[0] - 80, allow[1])) > 200, BOUND, "a light pill under the pointer")
        screen = Screenshot()
        check(max(screen.rgb(allow[0] - 560, allow[1])) < 200, "the deny pill is not the darker one")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.environ["SHOT"])
        run("xdotool", "click", "1")
        request.wait(timeout=BOUND)
        check(request.stdout.read().decode() == ALLOW, "the helper did not print the allow document")
        app.wait_log(r"^leading=none$", timeout=BOUND, after=shown)
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the cards warn: " + "; ".join(warnings[:3]))


DENY = ('{"hookSpecificOutput":{"decision":{"behavior":"deny","message":"Negado pelo usuário no Brimlet."},'
        '"hookEventName":"PermissionRequest"}}')


def answered_unattended(app, key, document, after):
    """A print-mode run's request, held while the open island shows it on Home and answered by its key."""
    request = app.ask("p_ask_empty.Bash.json", entrypoint="sdk-cli")
    led, _ = app.wait_log(r"^leading=approval$", timeout=BOUND, after=after)
    shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=BOUND, after=led - 0.001)
    check(request.poll() is None, "the request was let go while its card shows")
    wait_for(lambda: app.clock() > shown + 0.8, BOUND, "the arm delay")
    run("xdotool", "key", key)
    request.wait(timeout=BOUND)
    check(request.stdout.read().decode() == document, f"the helper did not print the answer of {key}")
    back, _ = app.wait_log(r"^leading=none$", timeout=BOUND, after=shown)
    return back


def unattended():
    # Print mode cannot ask in its terminal: closed, the island lets its request go at once, so the run decides
    # now rather than after the whole hold time.
    with App(brimlet, [], SEEN, logging=["com.vardel.brimlet.home.debug=true"]) as app:
        app.panel()
        request = app.ask("p_ask_empty.Bash.json", entrypoint="sdk-cli")
        request.wait(timeout=BOUND)
        check(request.stdout.read().decode() == "", "a request nobody can see was answered")

        # Opened by the pointer, the island shows it on Home and holds it.
        pointer(960, 10)
        opened, _ = app.wait_log(r"^expanded=1$", timeout=BOUND)
        answered_unattended(app, "alt+y", ALLOW, opened)
        pointer(960, 700)
        closed, _ = app.wait_log(r"^expanded=0$", timeout=BOUND, after=opened)

        # Opened by the toggle key.
        run("xdotool", "key", "ctrl+alt+space")
        opened, _ = app.wait_log(r"^expanded=1$", timeout=BOUND, after=closed)
        answered_unattended(app, "alt+n", DENY, opened)
    # Opened on Home from the command line.
    with start() as app:
        answered_unattended(app, "alt+y", ALLOW, app.first_frame)
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))


# The approval card's pills on the open island on Home, at the height of their row: "No terminal" and "Permitir".
TERMINAL = (570 + 16 + 380, 251)
ALLOW_PILL = (570 + 16 + 610, 251)


def click_armed(app, at, since):
    """A click on a pill of the card shown since `since` (by the app's clock), once it has armed and its row of
    pills is drawn at rest."""
    pointer(*at)
    wait_for(lambda: app.clock() > since + 0.8, BOUND, "the arm delay")
    settled((570 + 16, at[1] - 16, 748, 32))
    run("xdotool", "click", "1")


def unattended_pair():
    # Two print-mode runs ask at once on the open Home. The first is answered on the card with the pointer left
    # where it clicked: the island stays open, and the second comes on the card, held until it is answered too.
    with start(logging=["com.vardel.brimlet.sessions.debug=true"]) as app:
        for first_pill, first_answer in ((ALLOW_PILL, ALLOW), (TERMINAL, "")):
            since = app.clock()
            first = app.ask("p_ask_empty.Bash.json", entrypoint="sdk-cli")
            shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=BOUND, after=since)
            second = app.ask("p_write_empty.Bash.json", entrypoint="sdk-cli")
            app.wait_log(r"^sessions:.*bd1d6413-56c5-45dd-9d08-e24b71fcb5f8 waiting", timeout=BOUND, after=since)
            click_armed(app, first_pill, shown)
            answered, _ = app.wait_log(r"^Brimlet: pedido .* no cartão$", timeout=BOUND, after=shown)
            check(answer_of(first) == first_answer, "the first run did not get its answer")
            # The second came on the card as the first left it.
            click_armed(app, ALLOW_PILL, answered)
            check(answer_of(second) == ALLOW, "the second request was let go unseen")
            app.wait_log(r"^leading=none$", timeout=BOUND, after=answered)
            closed = [t for t, m in app.log() if m == "expanded=0" and t > shown]
            check(not closed, f"the island closed under the pointer at {closed[:1]}")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))


def answer_of(process):
    process.wait(timeout=10)
    return process.stdout.read().decode()


def stored(app):
    with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
        return json.load(f)


def place(preferences, widget):
    if "homeGrid" not in preferences:
        return None
    items = json.loads(preferences["homeGrid"])["items"]
    return next(((i["col"], i["row"]) for i in items if i["widget"] == widget), None)


def edit():
    with start(EDITED, args=["--editar-inicio"]) as app:
        # Editing shows the idle player's card too: the music card spans the left half, both rows.
        x, y = editing(app)
        run("xdotool", "mousedown", "1")
        for step in range(1, 13):
            run("xdotool", "mousemove", str(x + 32 * step), str(y))
        run("xdotool", "mouseup", "1")
        wait_for(lambda: place(stored(app), "music") not in (None, (0, 0)), BOUND, "the moved card stored")
        preferences = stored(app)
        check(preferences.get("homeCustomized") is True, "Home not marked as customised")
        check("music" in preferences.get("homeWidgets", ""), "the enabled list was not stored")
        moved = place(preferences, "music")
        # Escape leaves edit mode, and writes nothing, then or a moment later.
        mark = app.clock()
        run("xdotool", "key", "Escape")
        app.wait_log(r"^editingHome=0$", timeout=BOUND, after=mark)
        time.sleep(0.5)
        check(stored(app).get("homeGrid") == preferences["homeGrid"], "leaving edit mode wrote the grid")

    # A restart on the same preferences shows the same Home: the customised grid keeps the music card in place.
    with start(preferences) as app:
        _, cards = app.wait_log(r"^cards=", timeout=BOUND)
        check("music" in cards, f"the restarted Home lost the music card: {cards}")
        check(place(stored(app), "music") == moved, "the restart moved the card")


def whatsnew():
    # An update from a version that stored no seen version: the release's card stands above Home.
    with start() as app:
        app.wait_log(r"^whatsNew=0\.1\.0$", timeout=BOUND)
        # The open island's panel sits at x 570, 780 wide; the card's "Fechar" capsule ends 12 points inside the
        # page's right edge, 16 points in, on the card's row under the tab strip.
        capsule = (570 + 780 - 16 - 12 - 6, 59)
        wait_for(lambda: min(Screenshot().rgb(*capsule)) > 200, BOUND, "the light \"Fechar\" capsule")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.environ["SHOT"])
        # Opening the island once is enough for the notes to count as seen.
        seen = wait_for(lambda: stored(app).get("whatsNewSeenVersion"), BOUND, "the seen version stored")
        run("xdotool", "mousemove", str(capsule[0]), str(capsule[1]), "click", "1")
        app.wait_log(r"^whatsNew=none$", timeout=BOUND)
        wait_for(lambda: max(Screenshot().rgb(*capsule)) < 120, BOUND, "the card gone")
        preferences = stored(app)
        check(preferences.get("whatsNewSeenVersion") == seen, "closing changed the seen version")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the card warns: " + "; ".join(warnings[:3]))

    # Seen once, it does not come back.
    with start(preferences) as app:
        app.wait_log(r"^whatsNew=none$", timeout=BOUND)


def drag(start, by, steps=12):
    """A real pointer drag: pressed at `start`, moved in even steps by `by`, let go."""
    run("xdotool", "mousemove", str(start[0]), str(start[1]))
    run("xdotool", "mousedown", "1")
    for step in range(1, steps + 1):
        run("xdotool", "mousemove", str(start[0] + by[0] * step // steps), str(start[1] + by[1] * step // steps))
    run("xdotool", "mouseup", "1")


def editing(app):
    """Home in edit mode, on screen, with the pointer over it once the page's entrance is over; returns where
    the pointer rests, on the music card."""
    app.wait_log(r"^cards=.*music", timeout=BOUND)
    app.wait_log(r"^contentVisible=1$", timeout=BOUND)
    # The open island's panel sits at x 570, 780 wide; its content starts 16 points in, under the strip.
    rest = (570 + 16 + 100, 140)
    pointer(*rest)
    app.wait_log(r"^hover in$", timeout=BOUND)
    settled(EDIT_FOOTER)
    return rest


def last_cards(app):
    """The cards Home drew last, if any."""
    return next((m for _, m in reversed(app.log()) if m.startswith("cards=")), None)


def gallery():
    with start(EDITED, args=["--editar-inicio"]) as app:
        editing(app)
        # "Ordem e vagas" ends the footer, under the grid at the content's trailing edge.
        run("xdotool", "mousemove", "1253", "267", "click", "1")
        shown, _ = app.wait_log(r"^gallery=1$", timeout=BOUND)
        settled(GALLERY)  # its fade
        # The gallery's rows, 44 points apart from y 94, centred at x 1215: Música first, then Calendário.
        drag((1215, 94), (0, 50))
        wait_for(lambda: stored(app).get("homeWidgets", "").startswith("calendar,music,"), BOUND, "the rows reordered")
        before = stored(app)["homeWidgets"].split(",")
        # Three turns of the wheel bring the first widget that is off (the sixth row) to y 182.
        shown_by(lambda: run("xdotool", "mousemove", "1215", "150", "click", "--repeat", "3", "5"), GALLERY)
        run("xdotool", "mousemove", "1215", "182", "click", "1")
        wait_for(lambda: len(stored(app)["homeWidgets"].split(",")) == len(before) + 1, BOUND, "a widget turned on")
        preferences = stored(app)
        check(preferences.get("homeCustomized") is True, "Home not marked as customised")
        added = preferences["homeWidgets"].split(",")[-1]
        check(place(preferences, added) is not None, f"the grid has no place for {added}")
        run("xdotool", "key", "Escape")
        app.wait_log(r"^gallery=0$", timeout=BOUND, after=shown)
        time.sleep(0.5)
        check(stored(app) == preferences, "leaving edit mode wrote the preferences")
        cards = last_cards(app)

    # A restart on the same preferences shows the same Home.
    with start(preferences) as app:
        wait_for(lambda: last_cards(app) == cards, BOUND, f"the restarted Home to draw {cards}")
        check(stored(app)["homeWidgets"] == preferences["homeWidgets"], "the restart changed the enabled list")


def outside():
    grid = {"items": [{"widget": "music", "w": 3, "h": 2, "col": 0, "row": 0},
                      {"widget": "calendar", "w": 2, "h": 1, "col": 3, "row": 0},
                      {"widget": "timer", "w": 1, "h": 1, "col": 5, "row": 0},
                      {"widget": "agents", "w": 1, "h": 1, "col": 3, "row": 1},
                      {"widget": "usage", "w": 2, "h": 1, "col": 4, "row": 1}]}
    preferences = dict(EDITED, homeWidgets="music,calendar,timer,agents,usage", homeCustomized=True,
                       homeGrid=json.dumps(grid))
    with start(preferences, args=["--editar-inicio"]) as app:
        editing(app)
        check("timer" in last_cards(app), f"drawn: {last_cards(app)}")
        # Another program rewrites the file while Home is edited: the timer taken off Home and a grid that no
        # longer fits the island (cards beyond its columns and rows, one far too wide).
        edited = stored(app)
        edited["homeWidgets"] = "music,calendar,agents,usage"
        edited["homeGrid"] = json.dumps({"items": [
            {"widget": "music", "w": 9, "h": 4, "col": 0, "row": 0},
            {"widget": "calendar", "w": 2, "h": 1, "col": 8, "row": 3},
            {"widget": "agents", "w": 1, "h": 1, "col": 12, "row": 0},
            {"widget": "usage", "w": 2, "h": 1, "col": 0, "row": 5}]})
        path = os.path.join(app.config, "Brimlet", "preferences.json")
        with open(path + ".new", "w") as f:
            json.dump(edited, f)
        os.replace(path + ".new", path)
        relaid, cards = app.wait_log(r"^cards=(?!.*timer)", timeout=BOUND)
        check(all(w in cards for w in ("music", "calendar", "agents", "usage")), f"drawn after the edit: {cards}")

        # The next drag edits what the other program stored, and keeps the timer off.
        drag((570 + 16 + 60, 120), (160, 0))
        wait_for(lambda: stored(app)["homeGrid"] != edited["homeGrid"], BOUND, "the drag stored")
        after = stored(app)
        check(after["homeWidgets"] == "music,calendar,agents,usage", f"the enabled list became {after['homeWidgets']}")
        check(place(after, "timer") is None, "the timer came back into the grid")
        check(app.process.poll() is None, "the app ended")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))


def grid(*cards):
    """The stored grid of (widget, w, h, col, row) cards."""
    return json.dumps({"items": [{"widget": w, "w": cw, "h": ch, "col": c, "row": r} for w, cw, ch, c, r in cards]})


def systemstack():
    """The system card and the smart stack side by side; the wheel over the stack turns it to its next member."""
    preferences = dict(SEEN, homeWidgets="system,stack", homeCustomized=True,
                       homeGrid=grid(("system", 2, 2, 0, 0), ("stack", 3, 2, 2, 0)), stackMembers="usage,timer")
    with start(preferences) as app:
        _, cards = app.wait_log(r"^cards=.*stack", timeout=BOUND)
        check("system" in cards, f"drawn: {cards}")
        app.wait_log(r"^contentVisible=1$", timeout=BOUND)
        # The open island's panel sits at x 570, 780 wide; the stack's page dots stand at its right edge, the
        # shown member's 14 points tall, the other's 6: the top end of each tall dot is lit only while it shows.
        first, second = (1327, 167), (1327, 195)
        lit = lambda shot, at: min(shot.rgb(*at)) > 180  # noqa: E731
        wait_for(lambda: lit(Screenshot(), first), BOUND, "the first member shown")
        if os.environ.get("SHOT"):
            run("import", "-window", "root", os.environ["SHOT"] + "-usage.png")
        run("xdotool", "mousemove", "986", "160")
        # Wheel down: the next member.
        run("xdotool", "click", "5")
        wait_for(lambda: (lambda shot: lit(shot, second) and not lit(shot, first))(Screenshot()), BOUND,
                 "the stack turned to its second member")
        if os.environ.get("SHOT"):
            time.sleep(1)
            run("import", "-window", "root", os.environ["SHOT"] + "-timer.png")
        check(app.process.poll() is None, "the app ended")
        warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
        check(not warnings, "the Home views warn: " + "; ".join(warnings[:3]))


CASES = {f.__name__: f for f in (urgent, edit, permit, whatsnew, gallery, outside, unattended, unattended_pair,
                                  systemstack)}

if __name__ == "__main__":
    subprocess.run(["xdotool", "mousemove", "960", "540"], check=True)
    CASES[case]()
    print(f"{case}: passed")
