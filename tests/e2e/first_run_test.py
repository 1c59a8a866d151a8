"""The first launches of the real brimlet on a private X server, each in a fresh temporary home: a new user gets the
first-open checklist on Home a second after launch, a profile with a sign of earlier use does not, and both store
what they decided. Started with nothing at all, the island opens by itself on the checklist, says on standard output
where it is, and closes as it always does, or by itself when the pointer never comes.
    first_run_test.py <brimlet> <case> <screenshots>"""

import json
import os
import sys
import time

from harness import App, BOUND, check, pointer, run, wait_for

brimlet, case, shots = sys.argv[1:4]
# Keys left by older versions; they are no sign of earlier use, and every launch's decision removes them.
LEGACY = {"homeUsageRow": True, "homeCardSizes": "{}"}


def stored(app):
    try:
        with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def decided(app):
    """The preferences once the launch decision has stored both the status and the walkthrough's progress."""
    return wait_for(lambda: (lambda p: p if {"firstOpenStatus", "onboardingSeen"} <= set(p) else None)(stored(app)),
                    BOUND, "the first-run decision in the preferences")


def screenshot(name):
    os.makedirs(shots, exist_ok=True)
    run("import", "-window", "root", "-crop", "900x360+510+0", os.path.join(shots, name + ".png"))


def fresh():
    with App(brimlet, ["--abrir", "home"], LEGACY, fresh=True) as app:
        app.panel()
        preferences = decided(app)
        check(preferences["firstOpenStatus"] == "pending", f"stored: {preferences}")
        check(preferences.get("onboardingSeen") is True, f"the walkthrough is not marked seen: {preferences}")
        check(not set(LEGACY) & set(preferences), f"legacy keys left: {preferences}")
        # Opened by the pointer: the island opened by the argument may have closed again by now.
        pointer(960, 10)
        app.wait_log(r"^contentVisible=1$", timeout=BOUND)
        # Only looked at, so the pages' entry animation is given time rather than waited on.
        time.sleep(0.8)
        screenshot("first-open")
        check(not any("qrc:/" in m or "QML" in m for _, m in app.log()), "the views warn")


def unasked():
    # No argument and no preferences: the program as a new user starts it.
    with App(brimlet, [], fresh=True) as app:
        app.panel()
        opened, _ = app.wait_log(r"^contentVisible=1$", timeout=BOUND)
        check(decided(app)["firstOpenStatus"] == "pending", "the checklist is not pending")
        said = wait_for(lambda: app.output() or None, BOUND, "a line on standard output")
        check(said.count("\n") == 1 and "no alto da tela" in said and "Passe o ponteiro" in said,
              f"standard output: {said!r}")
        time.sleep(0.8)  # only looked at: the pages' entry animation
        screenshot("first-run-unasked")
        # It closes as usual: the pointer comes over it and leaves again.
        pointer(960, 10)
        pointer(960, 700)
        app.wait_log(r"^contentVisible=0$", timeout=BOUND, after=opened)
        check(app.output() == said, "more was printed")
        check(not any("qrc:/" in m or "QML" in m for _, m in app.log()), "the views warn")
        kept = stored(app)
    # Once decided, a second start opens nothing and prints nothing.
    with App(brimlet, [], kept) as again:
        again.panel()
        decided(again)
        time.sleep(2)
        check(not any(m == "contentVisible=1" for _, m in again.log()), "the island opened on a second start")
        check(again.output() == "", f"a second start printed {again.output()!r}")


def alone():
    # Nobody comes to it: 780 by 300 over the user's windows, it goes by itself after its time, by the app's clock.
    pointer(960, 700)
    with App(brimlet, [], fresh=True) as app:
        app.panel()
        # Logged as the decision to open is taken; its 15 s count from there, to the log's millisecond.
        opened, _ = app.wait_log(r"^panelOpen=1$", timeout=BOUND)
        closed, _ = app.wait_log(r"^expanded=0$", timeout=BOUND, after=opened)
        check(closed - opened >= 14.99, f"closed {closed - opened:.3f} s after it opened")
        check(not any(m.startswith("hover") for _, m in app.log()), "the pointer was over the island")


def returning():
    # A sign of earlier use, even a switch turned off, or the tray's file.
    for preferences, files in (({"openOnHover": False, **LEGACY}, {}), (LEGACY, {"tray.json": "[]"})):
        with App(brimlet, [], preferences, data_files=files, fresh=True) as app:
            app.panel()
            kept = decided(app)
            check(kept["firstOpenStatus"] == "dismissed", f"stored: {kept}")
            check(kept.get("onboardingSeen") is True, f"a returning user is marked seen: {kept}")
            check(not set(LEGACY) & set(kept), f"legacy keys left: {kept}")


{"fresh": fresh, "unasked": unasked, "alone": alone, "returning": returning}[case]()
