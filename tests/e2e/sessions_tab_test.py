#!/usr/bin/env python3
"""The Sessions tab of the real island, fed by the real Claude Code payloads piped through the real brimlet-hook:
the connect card and its button, the waiting page, a session's row with its subagents and its activity lines, two
sessions as cards, a waiting request that brings Home forward, the message field's copy to the X clipboard, and a
jump to a terminal that was closed. Run by ctest under xvfb-run:
sessions_tab_test.py <brimlet> <fixtures> <screenshots>."""

import json
import os
import pty
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, Screenshot, check, run, wait_for  # noqa: E402
from harness import settled as settled_region  # noqa: E402

# The open island of normal size hangs from the top centre of the 1920-point screen: its tab strip on top, the
# page under it.
PAGE = (586, 38, 748, 246)
SESSIONS_TAB = (700, 14)
# Seconds a step may take to show: only an upper bound for a loaded machine, never a measured time.
WAIT = BOUND


class Steps:
    def __init__(self, binary, fixtures, shots):
        self.hook = os.path.join(os.path.dirname(binary), "brimlet-hook")
        self.fixtures = fixtures
        self.shots = shots
        self.count = 0
        self.helpers = []
        os.makedirs(shots, exist_ok=True)

    def env(self, app):
        env = dict(os.environ)
        env.update({"HOME": app.home, "XDG_CONFIG_HOME": app.config, "XDG_DATA_HOME": os.path.join(app.home, "data"),
                    "XDG_RUNTIME_DIR": os.path.join(app.home, "run")})
        env.pop("CLAUDE_PID", None)
        return env

    def payload(self, name):
        with open(os.path.join(self.fixtures, "events", name), "rb") as f:
            return f.read()

    def pipe(self, app, name, wait=True, tty=None, cwd=None, change=None):
        """The helper with that payload on its standard input, as Claude Code runs it; `cwd` puts the session in a
        folder of the test, `change` edits the payload first."""
        def own_terminal():
            os.setsid()
            if tty is not None:
                os.close(os.open(tty, os.O_RDWR))
        helper = subprocess.Popen([self.hook], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, env=self.env(app), preexec_fn=own_terminal)
        payload = self.payload(name)
        if cwd is not None or change is not None:
            event = json.loads(payload)
            if cwd is not None:
                event["cwd"] = cwd
            if change is not None:
                change(event)
            payload = json.dumps(event).encode()
        helper.stdin.write(payload)
        helper.stdin.close()
        if wait:
            check(helper.wait(timeout=WAIT) == 0, f"the helper of {name} failed")
        else:
            self.helpers.append(helper)
        return helper

    def shot(self, what):
        time.sleep(0.6)
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{what}.png")
        run("import", "-window", "root", "-crop", "900x360+510+0", path)
        return Screenshot()

    @staticmethod
    def last_words(app):
        print("the app's last words:\n" + "\n".join(m for _, m in app.log()[-25:]), file=sys.stderr)

    def close(self):
        for helper in self.helpers:
            if helper.poll() is None:
                helper.kill()
                helper.wait()


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1")


def saturated(shot, x_from, x_to, y_from, y_to):
    """The middle of the strongly coloured pixels in the box (the accent buttons and pills); None without any."""
    found = []
    for y in range(y_from, y_to, 2):
        for x in range(x_from, x_to, 2):
            r, g, b = shot.rgb(x, y)
            if max(r, g, b) > 170 and max(r, g, b) - min(r, g, b) > 90:
                found.append((x, y))
    if not found:
        return None
    xs = sorted(p[0] for p in found)
    ys = sorted(p[1] for p in found)
    return xs[len(xs) // 2], ys[len(ys) // 2]


def toned(shot, tone):
    """How many pixels of the page's left half, right of the state tiles (green while working), carry the tone:
    "added" for the success green, "removed" for the danger red, as anti-aliased text over the island's black shows
    them, "lit" for anything written."""
    x, y, w, h = PAGE
    count = 0
    for py in range(y, y + h):
        for px in range(x + 66, x + w // 2):
            r, g, b = shot.rgb(px, py)
            if tone == "added" and g > 120 and r < g // 2 and b < g // 2:
                count += 1
            elif tone == "removed" and r > 120 and g < r // 2 and b < r // 2:
                count += 1
            elif tone == "lit" and max(r, g, b) > 60:
                count += 1
    return count


def settled():
    """Waits until the page stops moving: a page that leaves still lies over the new one while it fades."""
    settled_region(PAGE, WAIT)


def coloured(x_from, x_to, y_from, y_to, timeout=None):
    """Waits until the box shows a coloured button: a loaded machine draws the page late."""
    return wait_for(lambda: saturated(Screenshot(), x_from, x_to, y_from, y_to), timeout or WAIT,
                    f"something coloured between ({x_from}, {y_from}) and ({x_to}, {y_to})")


def drawn(x, y, timeout=None):
    """Waits until the point is no longer the island's black: the control there is on the screen."""
    wait_for(lambda: max(Screenshot().rgb(x, y)) >= 15, timeout or WAIT, f"something drawn at ({x}, {y})")


def clipboard(target=None):
    args = ["xclip", "-selection", "clipboard", "-o"] + (["-t", target] if target else [])
    return subprocess.run(args, capture_output=True, text=True, timeout=BOUND).stdout


def main(binary, fixtures, shots):
    steps = Steps(binary, fixtures, shots)
    x, y, w, h = PAGE
    with App(binary, ["--abrir", "sessions"], preferences={"season.choice": "off"}) as app:
        try:
            app.panel()
            app.wait_log(r"^sessions page=connect rows=0$", WAIT)
            app.wait_log(r"^tab=sessions$", WAIT)
            # Not installed: the connect card; its button installs the hooks.
            settled()
            button = coloured(x, x + w // 2, y, y + h)
            steps.shot("connect")
            click(*button)
            settings = os.path.join(app.home, ".claude", "settings.json")
            wait_for(lambda: os.path.exists(settings) and "brimlet-hook" in open(settings).read(), WAIT,
                     "the hooks in settings.json")
            app.wait_log(r"^sessions page=waiting rows=0$", WAIT)
            steps.shot("waiting")

            # One session that starts a subagent: a row with the subagent list.
            steps.pipe(app, "PreToolUse/i_manual_subagent.Agent.json")
            app.wait_log(r"^sessions page=list rows=1$", WAIT)
            steps.pipe(app, "SubagentStart/i_manual_subagent.agent_type-general-purpose.json")
            steps.shot("row-subagent-running")
            steps.pipe(app, "SubagentStop/i_manual_subagent.agent_type-general-purpose.json")
            steps.pipe(app, "Stop/i_manual_subagent.json")
            before = steps.shot("row-subagent-done")

            # Its Edit of notes.txt and then a Bash call, both captured in other runs: the row's activity lines
            # show the file with its lines added (green) and removed (red), then the recent tools.
            def into_row(event):
                event["session_id"] = "8f2c43c5-2482-4637-b698-1c533801a506"
            steps.pipe(app, "PostToolUse/i_manual_edit.Edit.json", change=into_row)
            wait_for(lambda: toned(Screenshot(), "removed") > toned(before, "removed") + 5
                     and toned(Screenshot(), "added") > toned(before, "added") + 5, WAIT,
                     "the +1 and −1 of the edit in the row")
            edited = steps.shot("row-activity-edit")
            steps.pipe(app, "PostToolUse/i_manual_nothing.Bash.json", change=into_row)
            # " · Bash ls" joins the tools line: more of the row is written, the counts stay.
            wait_for(lambda: toned(Screenshot(), "lit") > toned(edited, "lit") + 20, WAIT, "the Bash call in the row")
            shot = steps.shot("row-activity-bash")
            check(toned(shot, "removed") >= toned(edited, "removed") - 2, "the edit's counts stay")

            # The message field: the prepared text on the X clipboard, marked for clipboard managers.
            drawn(x + 30, y + h - 17)
            settled()
            click(x + 60, y + h - 17)
            run("xdotool", "type", "--delay", "20", "  roda os testes  ")
            run("xdotool", "key", "Return")
            wait_for(lambda: clipboard() == "roda os testes", WAIT, "the message on the clipboard")
            targets = clipboard("TARGETS").split()
            check("org.nspasteboard.TransientType" in targets, f"no transient marker in {targets}")
            check("x-kde-passwordManagerHint" in targets, f"no password-manager hint in {targets}")
            check(clipboard("x-kde-passwordManagerHint") == "secret", "the hint says secret")
            steps.shot("copied")

            # A second session, from its start to a waiting request: two cards.
            steps.pipe(app, "SessionStart/i_manual_nothing.compact.json")
            app.wait_log(r"^sessions page=list rows=2$", WAIT)
            steps.pipe(app, "UserPromptSubmit/i_manual_nothing.json")
            steps.pipe(app, "PreToolUse/i_manual_nothing.Bash.json")
            steps.shot("cards")
            # A request that arrives while the island is open shows Home, whose approval card answers it; back on
            # the Sessions tab, its card's "Ver pedido" leads there again.
            mark = app.log()[-1][0]
            steps.pipe(app, "PermissionRequest/i_manual_nothing.Bash.json", wait=False)
            app.wait_log(r"^tab=home$", WAIT, after=mark)
            steps.shot("request-home")
            mark = app.log()[-1][0]
            click(*SESSIONS_TAB)
            app.wait_log(r"^tab=sessions$", WAIT, after=mark)
            coloured(x, x + w // 2, y + 90, y + 122)
            settled()
            pill = coloured(x, x + w // 2, y + 90, y + 122)
            steps.shot("cards-request")
            mark = app.log()[-1][0]
            click(*pill)
            app.wait_log(r"^tab=home$", WAIT, after=mark)
            steps.shot("ver-pedido-home")
        except Exception:
            steps.last_words(app)
            raise
        finally:
            steps.close()

    # A terminal that was closed: the jump says so, the text and the pin stay.
    with App(binary, ["--abrir", "sessions"], preferences={"season.choice": "off"}) as app:
        try:
            app.panel()
            app.wait_log(r"^tab=sessions$", WAIT)
            os.makedirs(os.path.join(app.home, ".claude"), exist_ok=True)
            leader, follower = pty.openpty()
            terminal = os.ttyname(follower)
            steps.pipe(app, "SessionStart/i_manual_nothing.compact.json", tty=terminal)
            app.wait_log(r"^sessions page=connectStrip rows=1$", WAIT)
            os.close(follower)
            os.close(leader)
            wait_for(lambda: not os.path.exists(terminal), WAIT, "the terminal device gone")
            settled()
            button = coloured(x + w // 2, x + w, y, y + 60)
            steps.shot("strip")
            click(*button)
            app.wait_log(r"^sessions page=list rows=1$", WAIT)
            drawn(x + 30, y + h - 17)
            settled()
            click(x + 60, y + h - 17)
            run("xdotool", "type", "--delay", "20", "oi")
            run("xdotool", "key", "Return")
            app.wait_log(r"^message kept: the jump was refused$", WAIT)
            check(clipboard() == "oi", "the message is on the clipboard all the same")
            steps.shot("terminal-gone")

            # What an agent sends is drawn as plain text on one line: no direction override turns it, no control
            # character breaks it, a long text is cut.
            def hostile(event):
                event["session_id"] = "hostile-1"
                event["tool_input"]["description"] = "\u202egnp.exe <b>negrito</b>\x1b[31m\n" + "x" * 20000
            steps.pipe(app, "PreToolUse/i_manual_nothing.Bash.json", cwd="/tmp/loja\u202etxt.exe", change=hostile)
            app.wait_log(r"^sessions page=list rows=2$", WAIT)
            steps.shot("hostile-text")
        except Exception:
            steps.last_words(app)
            raise
        finally:
            steps.close()


    # New-agent mode: the shell line on the clipboard and a terminal started in the session's folder. The terminal
    # is a stand-in on the search path that notes where it was started.
    fake = os.path.join(shots, "bin")
    os.makedirs(fake, exist_ok=True)
    note = os.path.join(shots, "terminal-started-in")
    if os.path.exists(note):
        os.remove(note)
    with open(os.path.join(fake, "x-terminal-emulator"), "w") as f:
        f.write(f"#!/bin/sh\npwd > '{note}'\n")
    os.chmod(os.path.join(fake, "x-terminal-emulator"), 0o755)
    os.environ["PATH"] = fake + ":" + os.environ["PATH"]
    with App(binary, ["--abrir", "sessions"], preferences={"season.choice": "off"}) as app:
        try:
            app.panel()
            app.wait_log(r"^tab=sessions$", WAIT)
            folder = os.path.join(app.home, "shop-api")
            os.makedirs(folder)
            settled()
            button = coloured(x, x + w // 2, y, y + h)
            steps.shot("connect-again")
            click(*button)
            app.wait_log(r"^sessions page=waiting rows=0$", WAIT)
            steps.pipe(app, "SessionStart/i_manual_nothing.compact.json", cwd=folder)
            app.wait_log(r"^sessions page=list rows=1$", WAIT)
            drawn(x + 30, y + h - 17)
            settled()
            click(x + 60, y + h - 17)
            run("xdotool", "type", "--delay", "20", "corrige o login")
            # The mode's button leaves the keyboard with the field.
            click(x + w - 142, y + h - 17)
            steps.shot("new-agent")
            run("xdotool", "key", "Return")
            command = f"cd '{folder}' && claude 'corrige o login'"
            wait_for(lambda: clipboard() == command, WAIT, "the command on the clipboard")
            wait_for(lambda: os.path.exists(note) and open(note).read() == folder + "\n", WAIT,
                     "the terminal started in the session's folder")
            steps.shot("new-agent-copied")
        except Exception:
            steps.last_words(app)
            raise
        finally:
            steps.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
    print("sessions tab ok")
