#!/usr/bin/env python3
"""The island out of the way of a full-screen window, with a real window manager (openbox) and a real client
(xlogo) made full screen through EWMH. Run by ctest on a private display: concealment_test.py <brimlet> <case>."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, run, wait_for  # noqa: E402

SHELL_LOG = ("com.vardel.brimlet.shell.debug=true",)


def window_manager():
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The client list comes last, once the manager has taken over the screen.
    wait_for(lambda: "_NET_CLIENT_LIST(WINDOW)" in run("xprop", "-root"), BOUND, "the window manager")
    return manager


def client(*command, name):
    process = subprocess.Popen([*command, "-title", name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: name in subprocess.run(["wmctrl", "-l"], capture_output=True, text=True).stdout, BOUND,
             f"the {name} window")
    return process


def desktop():
    """The window manager, a player made full screen and another application's window, which is active."""
    manager = window_manager()
    player = client("xlogo", name="player")
    other = client("xmessage", "other", name="other")
    run("wmctrl", "-r", "player", "-b", "add,fullscreen")
    make_active("other")
    return [player, other, manager]


def stop(processes):
    for process in processes:
        if process.poll() is None:
            process.terminate()
            process.wait()


def visible(app):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                         capture_output=True, text=True).stdout.split()
    return bool(out)


def make_active(title):
    run("wmctrl", "-a", title)
    ids = [int(line.split()[0], 16) for line in run("wmctrl", "-l").splitlines() if line.split()[-1] == title]
    wait_for(lambda: int(run("xdotool", "getactivewindow")) in ids, BOUND, f"{title} active")


def activate(app, title, state):
    """Activates a window by title and waits for the app's concealment pass that follows it."""
    after = app.log()[-1][0]
    make_active(title)
    app.wait_log(rf"^concealment {state}$", timeout=BOUND, after=after)
    return after


def fullscreen(binary):
    """The active application's full-screen window hides the island; another active window brings it back."""
    processes = desktop()
    try:
        with App(binary, preferences={"hideInFullscreen": True}, logging=SHELL_LOG) as app:
            app.panel()
            activate(app, "player", "hidden")
            wait_for(lambda: not visible(app), BOUND, "the island hidden")
            activate(app, "other", "shown")
            wait_for(lambda: visible(app), BOUND, "the island back")
            # The full-screen window goes away while the island hides: the island comes back with the next look.
            activate(app, "player", "hidden")
            after = app.log()[-1][0]
            processes[0].terminate()
            processes[0].wait()
            app.wait_log(r"^concealment shown$", timeout=BOUND, after=after)
            wait_for(lambda: visible(app), BOUND, "the island back once the full-screen window closed")
    finally:
        stop(processes)


def allowed(binary):
    """An allowed application's full-screen window leaves the island on screen."""
    processes = desktop()
    try:
        preferences = {"hideInFullscreen": True, "fullscreenAllowedApps": "XLogo"}
        with App(binary, preferences=preferences, logging=SHELL_LOG) as app:
            app.panel()
            after = activate(app, "player", "shown")
            # The second look, once the switch has settled, sees the full-screen window too.
            wait_for(lambda: sum(1 for t, m in app.log() if t > after and m.startswith("concealment ")) >= 2, BOUND,
                     "the second look")
            check(visible(app), "the island stays for an allowed application")
            check(not any(m == "concealment hidden" for _, m in app.log()), "never hidden")
    finally:
        stop(processes)


CASES = {f.__name__: f for f in (fullscreen, allowed)}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    CASES[case](binary)
