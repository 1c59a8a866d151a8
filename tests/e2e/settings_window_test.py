#!/usr/bin/env python3
"""The preferences window of the real binary, driven with the pointer and the keyboard as a user drives it: a
second launch opens it, the search chooses a page, the Tabs page changes what the live island offers, About
copies the diagnostics report to the clipboard, and the Agents page connects Claude Code so that an agent's event
reaches the island, or points the hooks of a clone that moved at this program; Geral starts the program at
login, records hotkeys that the X server then grabs, and Módulos starts and stops services at once. Run by ctest
under xvfb-run: settings_window_test.py <brimlet> <grab-probe> <case>."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import (App, BOUND, Screenshot, check, fake_opener, keyboard_in, preferences_window, run,  # noqa: E402
                     settled, shown_by, wait_for)
from private_pulse import PrivatePulse  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events")


def open_preferences(app):
    """The window's (x, y) once a second launch has brought it up."""
    app.panel()
    check(app.launch_again().returncode == 0, "the second launch failed")

    window = preferences_window()
    shape = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", window).split())
    check((shape["WIDTH"], shape["HEIGHT"]) == ("760", "520"), f"window size {shape}")
    app.wait_log(r"^preferences shown$", timeout=BOUND)
    return int(shape["X"]), int(shape["Y"])


def click(origin, x, y):
    """A click in the window: what it opens takes the keys sent after it, which the window reads in order."""
    run("xdotool", "mousemove", str(origin[0] + x), str(origin[1] + y), "click", "1")


def search(app, origin, text, section):
    """Types into the search field until the page of `section` is chosen, and lets it slide in."""
    started = app.log()[-1][0] if app.log() else 0
    click(origin, 100, 24)
    keyboard_in({preferences_window()}, "the preferences window")
    run("xdotool", "type", "--delay", "40", text)
    app.wait_log(rf"^section={section}$", timeout=BOUND, after=started)
    settled((origin[0], origin[1], 760, 520))


def below_strip(origin):
    """The window's region below the strip an open island may cover."""
    return (origin[0], origin[1] + 40, 760, 480)


def rest(origin):
    """Waits for the window to stop moving."""
    settled(below_strip(origin))


def wheel(origin, button, times=1):
    run("xdotool", "mousemove", str(origin[0] + 500), str(origin[1] + 300), "click", "--repeat", str(times),
        "--delay", "10", str(button))
    rest(origin)


BUTTON = (63, 63, 66)
REPOINT = (539, 166)  # "Apontar para este" of Claude Code, whose help names both programs
OFF_SWITCH = (74, 74, 78)


def drawn(origin, points):
    """Whether each window point (x, y) shows its colour: a page at rest may only be a page not drawn yet."""
    shot = Screenshot()
    return all(shot.rgb(origin[0] + x, origin[1] + y) == colour for x, y, colour in points)


def to_bottom(origin):
    """Scrolls Geral to its end, where the hotkeys of the last two rows show their buttons."""
    for _ in range(20):
        wheel(origin, 5, 30)
        if drawn(origin, [(570, 422, BUTTON), (570, 471, BUTTON)]):
            return
    raise AssertionError("the end of the page never came into view")


def off_switch(origin):
    """The window y of the centre of the first switch drawn off on the page's switch column, if one is whole: a run
    of its colour as tall as a switch, not a drop-down's rim of the same grey."""
    shot = Screenshot()
    runs = []
    for y in range(40, 520):
        if shot.rgb(origin[0] + 715, origin[1] + y) != OFF_SWITCH:
            continue
        if runs and y - runs[-1][-1] == 1:
            runs[-1].append(y)
        else:
            runs.append([y])
    whole = [run for run in runs if run[-1] - run[0] >= 18]
    return (whole[0][0] + whole[0][-1]) // 2 if whole else None


def grabs(probe, *keys):
    """Which of the Alt (or Ctrl+Alt) combinations another X client cannot grab now."""
    out = run(probe, "check", *keys)
    return {line.split()[0] for line in out.splitlines() if line.endswith(" held")}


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
    # A returning user's: a new user's first start opens the island on its own, over the window.
    with App(binary, preferences={"firstOpenStatus": "dismissed"},
             logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        origin = open_preferences(app)
        search(app, origin, "ordem", "tabs")
        started = app.log()[-1][0] if app.log() else 0
        click(origin, 679, 325)  # the switch of Início
        wait_for(lambda: preferences(app).get("hiddenTabs") == "home", BOUND, "hiddenTabs stored")
        check(preferences(app).get("tabOrder") == "home,tray,clipboard,sessions,usage,timer,shortcuts",
              f"tabOrder: {preferences(app).get('tabOrder')}")
        app.wait_log(r"^tab=tray$", timeout=BOUND, after=started)

        handle = (origin[0] + 717, origin[1] + 373)  # the grip of Bandeja
        run("xdotool", "mousemove", str(handle[0]), str(handle[1]), "mousedown", "1")
        for step in range(1, 6):
            run("xdotool", "mousemove", str(handle[0]), str(handle[1] - 10 * step))
            time.sleep(0.05)
        run("xdotool", "mouseup", "1")
        wait_for(lambda: preferences(app).get("tabOrder") == "tray,home,clipboard,sessions,usage,timer,shortcuts",
                 BOUND,
                 f"the new order, got {preferences(app).get('tabOrder')}")
        config = os.path.join(app.home, "data", "Brimlet", "config.json")
        wait_for(lambda: os.path.exists(config) and '"tray"' in open(config).read(), BOUND, "the order in config.json")


def about(binary):
    """"Copiar" of Sobre puts a fresh report on the X clipboard, the home folder shown as "~"; "Abrir" of
    Privacidade opens the privacy text the build keeps beside the program."""
    opened = fake_opener(tempfile.mkdtemp(prefix="brimlet-opener-", dir="/tmp"))
    with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        origin = open_preferences(app)
        search(app, origin, "relatar", "about")
        click(origin, 690, 409)

        def clipboard():
            out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                                 timeout=BOUND)
            return out.stdout if out.returncode == 0 and out.stdout.startswith("Brimlet diagnostics") else None

        report = wait_for(clipboard, BOUND, "the report on the clipboard")
        check(app.home not in report, "the report shows the home folder")
        check("Log: none" in report, "the report keeps no log lines")

        wheel(origin, 5, 30)
        click(origin, 700, 472)  # Abrir of Privacidade, the last row
        wait_for(lambda: os.path.exists(opened), BOUND, "the privacy text opened")
        address = open(opened).read().split()
        privacy = os.path.join(os.path.dirname(os.path.dirname(binary)), "share", "doc", "brimlet", "PRIVACY.md")
        check(address == ["file://" + os.path.realpath(privacy)], f"opened {address}")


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

        shown_by(lambda: click(origin, 678, 127), below_strip(origin))  # Conectar of Claude Code: its sheet
        # Connecting writes on the main thread as the click is handled: a write would be there before the sheet drew.
        check(open(settings).read() == original, "the sheet alone wrote settings.json")
        run("xdotool", "key", "Return")
        wait_for(lambda: "brimlet-hook" in open(settings).read(), BOUND, "the hooks in settings.json")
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
                subprocess.run(["/bin/sh", "-c", command(event)], stdin=payload, check=True, timeout=BOUND,
                               env=app.env, capture_output=True)
        app.wait_log(r"^activityPanel=1$", timeout=BOUND, after=started)


def moved(binary):
    """Claude Code's hooks still run the helper of a clone that has moved: the Agents page says so, and its
    "Apontar para este" opens the usual sheet, whose button writes the hooks anew for this program with a backup;
    the command written there brings the fixtures' session to the island."""
    with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        settings = os.path.join(app.home, ".claude", "settings.json")
        os.makedirs(os.path.dirname(settings))
        old = "/tmp/a clone that moved/build/ci/bin/brimlet-hook"
        original = json.dumps({"model": "x", "hooks": {"Stop": [{"hooks": [
            {"type": "command", "command": f"'{old}' 2>/dev/null || true"}]}]}}, indent=2) + "\n"
        with open(settings, "w") as f:
            f.write(original)
        origin = open_preferences(app)
        search(app, origin, "codex", "agents")
        rest(origin)
        check(open(settings).read() == original, "opening the Agents page changed settings.json")

        shown_by(lambda: click(origin, *REPOINT), below_strip(origin))
        # Connecting writes on the main thread as the click is handled: a write would be there before the sheet drew.
        check(open(settings).read() == original, "the sheet alone wrote settings.json")
        run("xdotool", "key", "Return")
        here = os.path.join(os.path.dirname(os.path.realpath(binary)), "brimlet-hook")
        wait_for(lambda: here in open(settings).read(), BOUND, "the hooks for this program in settings.json")
        text = open(settings).read()
        check(old not in text, "a hook still runs the moved clone's helper")
        written = json.loads(text)
        check(written.get("model") == "x", "the user's settings were lost")
        backups = [n for n in os.listdir(os.path.dirname(settings)) if n.startswith("settings.json.skerrow-backup-")]
        check(len(backups) == 1, f"backups: {backups}")
        check(open(os.path.join(os.path.dirname(settings), backups[0])).read() == original, "the backup differs")

        started = app.log()[-1][0]
        for event, fixture in (("SessionStart", "SessionStart/p_list.startup.json"),
                               ("UserPromptSubmit", "UserPromptSubmit/i_manual_nothing.json")):
            command = next(hook["command"] for group in written["hooks"][event] for hook in group["hooks"]
                           if here in hook.get("command", ""))
            with open(os.path.join(FIXTURES, fixture), "rb") as payload:
                subprocess.run(["/bin/sh", "-c", command], stdin=payload, check=True, timeout=BOUND, env=app.env,
                               capture_output=True)
        app.wait_log(r"^activityPanel=1$", timeout=BOUND, after=started)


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


def button_rows(origin, x, top, bottom):
    """The window y of the middle of each button drawn across column x between the two window heights."""
    shot = Screenshot()
    ys = [y for y in range(top, bottom) if shot.rgb(origin[0] + x, origin[1] + y) == BUTTON]
    spans = []
    for y in ys:
        if spans and y - spans[-1][-1] <= 12:  # the title's letters break a button's colour for a few rows
            spans[-1].append(y)
        else:
            spans.append([y])
    return [(span[0] + span[-1]) // 2 for span in spans if span[-1] - span[0] >= 18]


def viewable(window):
    return "IsViewable" in run("xwininfo", "-id", window)


def general(binary, probe):
    """A hide by link puts "A ilha está escondida" at the top of Geral, and its "Mostrar a ilha" brings the island
    back and goes. On a fresh install the only switch off on Geral is "Iniciar com a sessão": turning it on writes
    the autostart entry that starts this very program, turning it off takes the entry away; "Mostrar" brings the
    first-open checklist back on the island."""
    logging = ["com.vardel.brimlet.settings.debug=true", "com.vardel.brimlet.shell.debug=true"]
    with App(binary, logging=logging) as app:
        panel = app.panel()
        origin = open_preferences(app)
        entry = os.path.join(app.config, "autostart", "brimlet.desktop")
        rest(origin)
        check(button_rows(origin, 620, 40, 130) == [], "a hidden-island row while the island is shown")
        started = app.log()[-1][0]
        check(app.launch_again("brimlet://hide?minutes=30").returncode == 0, "the hide link failed")
        app.wait_log(r"^concealment hidden$", timeout=BOUND, after=started)
        wait_for(lambda: not viewable(panel), BOUND, "the island panel hidden")
        wait_for(lambda: button_rows(origin, 620, 40, 130), BOUND, "the hidden-island row")
        started = app.log()[-1][0]
        click(origin, 620, button_rows(origin, 620, 40, 130)[0])  # Mostrar a ilha
        app.wait_log(r"^concealment shown$", timeout=BOUND, after=started)
        wait_for(lambda: viewable(panel), BOUND, "the island panel back")
        wait_for(lambda: button_rows(origin, 620, 40, 130) == [], BOUND, "the hidden-island row gone")
        rest(origin)
        login = None
        for _ in range(30):  # the wheel scrolls as far as the pointer's speed takes it: look after each notch
            login = off_switch(origin)
            if login is not None and login < 300:
                break
            wheel(origin, 5)
        check(login is not None and login < 300, "the login switch never came into view")
        click(origin, 707, login)
        wait_for(lambda: os.path.exists(entry), BOUND, "the autostart entry")
        check(f'Exec="{os.path.abspath(binary)}"' in open(entry).read().splitlines(), open(entry).read())
        rest(origin)
        click(origin, 707, login)
        wait_for(lambda: not os.path.exists(entry), BOUND, "the autostart entry gone")

        started = app.log()[-1][0]
        click(origin, 688, login + 49)  # Mostrar
        app.wait_log(r"^expanded=1$", timeout=BOUND, after=started)  # on Home, where the checklist is
        check(preferences(app).get("firstOpenStatus") == "pending", f"first open: {preferences(app)}")


def hotkeys(binary, probe):
    """Recording a combination stores it and the X server grabs it for the island at once (the keys then open the
    island's tab), and a new one lets the old grab go; turning an action on with a combination another X client
    holds says so on its row; "Desligar" lets the grab go."""
    holder = subprocess.Popen([probe, "hold", "v"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        check(holder.stdout.readline().strip() == "holding", "the other client could not hold Alt+V")
        with App(binary, logging=["com.vardel.brimlet.settings.debug=true", "com.vardel.brimlet.hotkeys.debug=true"]) \
                as app:
            origin = open_preferences(app)
            rest(origin)
            to_bottom(origin)
            dictate, shortcuts = 79, 471  # the rows of "Falar uma tarefa para um agente" and "Abrir a aba Atalhos"

            started = app.log()[-1][0]
            click(origin, 620, shortcuts)
            run("xdotool", "key", "y")  # no modifier: refused, the recording goes on
            run("xdotool", "key", "ctrl+alt+b")
            wait_for(lambda: preferences(app).get("hotkey.tabShortcuts") == "control+option+11", BOUND,
                     f"the combination stored, got {preferences(app)}")
            # The probe looks only once the app says it holds the keys: a probe grabbing the same key at the
            # moment the app does would take it from the app.
            app.wait_log(r"^grabbed:.* tabShortcuts=control\+option\+11( |$)", timeout=BOUND, after=started)
            check(grabs(probe, "ctrl+b") == {"ctrl+b"}, "Ctrl+Alt+B is not grabbed")
            started = app.log()[-1][0]
            run("xdotool", "key", "ctrl+alt+b")
            app.wait_log(r"^hotkey tabShortcuts$", timeout=BOUND, after=started)
            app.wait_log(r"^tab=shortcuts$", timeout=BOUND, after=started)

            rest(origin)
            started = app.log()[-1][0]
            click(origin, 620, shortcuts)
            run("xdotool", "key", "alt+k")
            app.wait_log(r"^grabbed:.* tabShortcuts=option\+40( |$)", timeout=BOUND, after=started)
            check(grabs(probe, "k", "ctrl+b") == {"k"}, "Alt+K is not grabbed or Ctrl+Alt+B not let go")
            check(preferences(app).get("hotkey.tabShortcuts") == "option+40", f"stored: {preferences(app)}")

            # A held combination never reaches the recorder under X; "Ligar (Alt+V)" asks for one.
            click(origin, 707, dictate)
            rest(origin)
            click(origin, 600, dictate + 38)
            app.wait_log(r'atalho Alt\+V \(dictate\) não registrado: Já usado em "outro programa"\.', timeout=BOUND)
            check(preferences(app).get("hotkey.dictate") == "option+9", f"stored: {preferences(app)}")
            rest(origin)

            click(origin, 707, shortcuts)
            rest(origin)
            click(origin, 600, shortcuts + 28)  # Desligar
            wait_for(lambda: preferences(app).get("hotkey.tabShortcuts") == "", BOUND, f"off: {preferences(app)}")
            wait_for(lambda: grabs(probe, "k") == set(), BOUND, "Alt+K let go")
    finally:
        holder.stdin.close()
        holder.wait(timeout=BOUND)


MODULE_KEYS = ["module.media", "module.calendar", "module.tray", "module.clipboard", "module.agents", "module.usage",
               "module.timer", "module.shortcuts", "askIslandEnabled", "volumeHUDEnabled", "module.battery",
               "bluetoothEnabled", "weatherEnabled", "screenshotsEnabled", "module.privacyIndicator",
               "module.appBadge", "module.github", "module.messagesCode", "module.notifications"]
OFF_BY_DEFAULT = ["bluetoothEnabled", "weatherEnabled", "screenshotsEnabled", "module.github", "module.messagesCode",
                  "module.notifications"]


def module_keys(app):
    return {k: v for k, v in preferences(app).items() if k in MODULE_KEYS}


def modules(binary, probe):
    """Módulos: the bulk button writes every module's key, the Agentes switch stops and starts the hook socket,
    and the Clipboard switch takes its tab away from the open island at once."""
    with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
        origin = open_preferences(app)
        rest(origin)
        click(origin, 75, 186)
        app.wait_log(r"^section=modules$", timeout=BOUND)
        wait_for(lambda: drawn(origin, [(352, 103, BUTTON), (612, 103, BUTTON)]), BOUND, "the bulk buttons")
        rest(origin)
        click(origin, 474, 103)  # Ligar os que não pedem permissão, under the tally
        stored = wait_for(lambda: module_keys(app) if len(module_keys(app)) == 19 else None, BOUND,
                          "the 19 module keys")
        check(sorted(k for k, on in stored.items() if not on) == sorted(OFF_BY_DEFAULT), f"{stored}")

        socket = os.path.join(app.data, "Brimlet", "hook.sock")
        wait_for(lambda: os.path.exists(socket), BOUND, "the hook socket")
        click(origin, 707, 472)  # Agentes
        wait_for(lambda: not os.path.exists(socket), BOUND, "the hook socket gone")
        check(preferences(app).get("module.agents") is False, f"{preferences(app)}")
        rest(origin)
        click(origin, 707, 472)
        wait_for(lambda: os.path.exists(socket), BOUND, "the hook socket back")

        check(app.launch_again("brimlet://open?tab=clipboard").returncode == 0, "the link failed")
        app.wait_log(r"^tab=clipboard$", timeout=BOUND)
        started = app.log()[-1][0]
        click(origin, 707, 406)  # Clipboard
        app.wait_log(r"^tab=(?!clipboard)", timeout=BOUND, after=started)
        check(preferences(app).get("module.clipboard") is False, f"{preferences(app)}")


SOUND_PICKER_Y = 107  # the Timer page's rows, in window coordinates
STOPWATCH_Y = 167


def timer(binary):
    """Opening Timer plays nothing; "Suave" chosen with the pointer and the keyboard is stored and heard at once
    as a stream of the app's on the private PulseAudio; "Nenhum" is stored and plays nothing; the meeting
    stopwatch switch writes its key."""
    with PrivatePulse() as pulse:
        os.environ.update(pulse.env())
        with App(binary, logging=["com.vardel.brimlet.settings.debug=true"]) as app:
            def streams():
                return [s for s in pulse.sink_inputs() if s.get("application.process.id") == str(app.process.pid)]

            origin = open_preferences(app)
            search(app, origin, "cronometro", "timer")
            check(not streams(), "opening the page played a sound")
            click(origin, 626, SOUND_PICKER_Y)
            run("xdotool", "key", "Down", "Return")
            wait_for(lambda: preferences(app).get("timerSoundKind") == "soft", BOUND, "the soft sound stored")
            wait_for(streams, BOUND, "the preview's stream")
            wait_for(lambda: not streams(), BOUND, "the preview's end")
            rest(origin)
            click(origin, 626, SOUND_PICKER_Y)
            run("xdotool", "key", "Down", "Return")
            wait_for(lambda: preferences(app).get("timerSoundKind") == "none", BOUND, "no sound stored")
            time.sleep(0.5)  # a stream would start within this
            check(not streams(), "none played a sound")
            rest(origin)
            check(preferences(app).get("meetingStopwatch") is None, f"{preferences(app)}")
            click(origin, 707, STOPWATCH_Y)
            wait_for(lambda: preferences(app).get("meetingStopwatch") is True, BOUND, "the stopwatch switch stored")


CASES = {f.__name__: f for f in (tabs, about, connect, moved, nohelper, general, hotkeys, modules, timer)}

if __name__ == "__main__":
    binary, probe, case = sys.argv[1], sys.argv[2], sys.argv[3]
    subprocess.run(["xdotool", "mousemove", "960", "900"], check=True)
    function = CASES[case]
    function(binary, probe) if function.__code__.co_argcount == 2 else function(binary)
    print(f"{case}: passed")
