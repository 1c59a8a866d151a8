#!/usr/bin/env python3
"""The preferences window of the real binary, driven with the pointer and the keyboard as a user drives it: a
second launch opens it, the search chooses a page, the Tabs page changes what the live island offers, About
copies the diagnostics report to the clipboard, and the Agents page connects Claude Code so that an agent's event
reaches the island. Run by ctest under xvfb-run: settings_window_test.py <brimlet> <case>."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, check, run, settled, wait_for  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events")


def open_preferences(app):
    """The window's (x, y) once a second launch has brought it up."""
    app.panel()
    check(app.launch_again().returncode == 0, "the second launch failed")

    def find():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Preferências$"],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    window = wait_for(find, 10, "the preferences window")
    shape = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", window).split())
    check((shape["WIDTH"], shape["HEIGHT"]) == ("760", "520"), f"window size {shape}")
    app.wait_log(r"^preferences shown$", timeout=10)
    return int(shape["X"]), int(shape["Y"])


def click(origin, x, y):
    run("xdotool", "mousemove", str(origin[0] + x), str(origin[1] + y), "click", "1")
    time.sleep(0.2)


def search(app, origin, text, section):
    """Types into the search field until the page of `section` is chosen, and lets it slide in."""
    started = app.log()[-1][0] if app.log() else 0
    click(origin, 100, 24)
    run("xdotool", "type", "--delay", "40", text)
    app.wait_log(rf"^section={section}$", timeout=5, after=started)
    settled((origin[0], origin[1], 760, 520))


def preferences(app):
    path = os.path.join(app.config, "Brimlet", "preferences.json")
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def tabs(binary):
    """Hiding Início on the Abas page stores both texts and moves the live island to the next tab; dragging
    Bandeja to the top rewrites the order."""
    with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        origin = open_preferences(app)
        search(app, origin, "ordem", "tabs")
        started = app.log()[-1][0] if app.log() else 0
        click(origin, 679, 325)  # the switch of Início
        wait_for(lambda: preferences(app).get("hiddenTabs") == "home", 5, "hiddenTabs stored")
        check(preferences(app).get("tabOrder") == "home,tray,clipboard,sessions,usage,timer,shortcuts",
              f"tabOrder: {preferences(app).get('tabOrder')}")
        app.wait_log(r"^tab=tray$", timeout=5, after=started)

        handle = (origin[0] + 717, origin[1] + 373)  # the grip of Bandeja
        run("xdotool", "mousemove", str(handle[0]), str(handle[1]), "mousedown", "1")
        for step in range(1, 6):
            run("xdotool", "mousemove", str(handle[0]), str(handle[1] - 10 * step))
            time.sleep(0.05)
        run("xdotool", "mouseup", "1")
        wait_for(lambda: preferences(app).get("tabOrder") == "tray,home,clipboard,sessions,usage,timer,shortcuts", 5,
                 f"the new order, got {preferences(app).get('tabOrder')}")
        config = os.path.join(app.home, "data", "Brimlet", "config.json")
        wait_for(lambda: os.path.exists(config) and '"tray"' in open(config).read(), 5, "the order in config.json")


def about(binary):
    """"Copiar" of Sobre puts a fresh report on the X clipboard, the home folder shown as "~"."""
    with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        origin = open_preferences(app)
        search(app, origin, "relatar", "about")
        click(origin, 690, 498)

        def clipboard():
            out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                                 timeout=5)
            return out.stdout if out.returncode == 0 and out.stdout.startswith("Brimlet diagnostics") else None

        report = wait_for(clipboard, 5, "the report on the clipboard")
        check(app.home not in report, "the report shows the home folder")
        check("Log: none" in report, "the report keeps no log lines")


def connect(binary):
    """A new user connects Claude Code: opening the page changes no file, the sheet's Conectar writes the hooks
    with a backup, and the command written there, run through the shell as Claude Code runs it, brings the
    fixtures' session to the island."""
    with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        settings = os.path.join(app.home, ".claude", "settings.json")
        os.makedirs(os.path.dirname(settings))
        original = '{\n  "model": "x"\n}\n'
        with open(settings, "w") as f:
            f.write(original)
        origin = open_preferences(app)
        search(app, origin, "codex", "agents")
        check(open(settings).read() == original, "opening the Agents page changed settings.json")

        click(origin, 678, 127)  # Conectar of Claude Code
        time.sleep(0.5)
        check(open(settings).read() == original, "the sheet alone wrote settings.json")
        run("xdotool", "key", "Return")
        wait_for(lambda: "brimlet-hook" in open(settings).read(), 5, "the hooks in settings.json")
        written = json.load(open(settings))
        check(written.get("model") == "x", "the user's settings were lost")
        backups = [n for n in os.listdir(os.path.dirname(settings)) if n.startswith("settings.json.skerrow-backup-")]
        check(len(backups) == 1, f"backups: {backups}")
        check(open(os.path.join(os.path.dirname(settings), backups[0])).read() == original, "the backup differs")

        def command(event):
            for group in written["hooks"][event]:
                for hook in group["hooks"]:
                    if "brimlet-hook" in hook.get("command", ""):
                        return hook["command"]
            raise AssertionError(f"no hook of ours for {event}")

        started = app.log()[-1][0]
        for event, fixture in (("SessionStart", "SessionStart/p_list.startup.json"),
                               ("UserPromptSubmit", "UserPromptSubmit/i_manual_nothing.json")):
            with open(os.path.join(FIXTURES, fixture), "rb") as payload:
                subprocess.run(["/bin/sh", "-c", command(event)], stdin=payload, check=True, timeout=15,
                               env=app.env, capture_output=True)
        app.wait_log(r"^activityPanel=1$", timeout=10, after=started)


def nohelper(binary):
    """Without the hook helper beside the program, "Conectar" is greyed and does nothing: the sheet never opens and
    Claude Code's settings stay as they are."""
    folder = tempfile.mkdtemp(prefix="brimlet-nohelper-", dir="/tmp")
    alone = os.path.join(folder, "brimlet")
    shutil.copy2(binary, alone)
    try:
        with App(alone, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
            settings = os.path.join(app.home, ".claude", "settings.json")
            os.makedirs(os.path.dirname(settings))
            original = '{"model": "x"}\n'
            with open(settings, "w") as f:
                f.write(original)
            origin = open_preferences(app)
            search(app, origin, "codex", "agents")
            shot = os.path.join(folder, "shot.png")
            run("import", "-window", "root", shot)
            red, green, blue = (int(v) for v in run(
                "convert", shot, "-format", f"%[fx:int(255*p{{{origin[0] + 660},{origin[1] + 127}}}.r)] "
                f"%[fx:int(255*p{{{origin[0] + 660},{origin[1] + 127}}}.g)] "
                f"%[fx:int(255*p{{{origin[0] + 660},{origin[1] + 127}}}.b)]", "info:").split())
            check(abs(red - blue) < 40, f"Conectar is drawn in the accent colour ({red}, {green}, {blue})")
            click(origin, 678, 127)
            run("xdotool", "key", "Return")
            time.sleep(0.5)
            check(open(settings).read() == original, "a greyed Conectar wrote settings.json")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


CASES = {f.__name__: f for f in (tabs, about, connect, nohelper)}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    subprocess.run(["xdotool", "mousemove", "960", "900"], check=True)
    CASES[case](binary)
    print(f"{case}: passed")
