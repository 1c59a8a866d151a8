"""The Home tab of the real brimlet on a private X server: the grid it opens on, a permission request through the
real helper taking its place, and the grid coming back once the request is answered or withdrawn.
    home_test.py <brimlet> <case>"""

import os
import subprocess
import sys
import time

from harness import App, check, run, wait_for

brimlet, case = sys.argv[1:3]
helper = os.path.join(os.path.dirname(brimlet), "brimlet-hook")
fixtures = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events", "PermissionRequest")
ALLOW = '{"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}}'
# The first-open checklist would stand in for the grid.
SEEN = {"firstOpenStatus": "dismissed"}


def start(preferences=SEEN):
    app = App(brimlet, ["--abrir", "home"], preferences, logging=["com.vardel.brimlet.home.debug=true"])
    app.started = time.monotonic()
    app.panel()
    app.wait_log(r"^expanded=1$", timeout=10)
    return app


def now(app):
    """The app's clock: seconds since it started, as its log counts them."""
    return time.monotonic() - app.started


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
        wait_for(lambda: now(app) > shown + 0.8, 10, "the arm delay")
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


CASES = {f.__name__: f for f in (urgent,)}

if __name__ == "__main__":
    subprocess.run(["xdotool", "mousemove", "960", "540"], check=True)
    CASES[case]()
    print(f"{case}: passed")
