"""The keyboard, the links and the tray icon of the real brimlet on a private X server: desktop-wide key grabs
pressed with xdotool and probed by another X client, the keys of the open island beside a user's window that has
the keyboard, a real permission request answered through the real helper, links forwarded by a second launch and
dispatched by xdg-open, and the icon in a real tray.
    keys_test.py <brimlet> <grab-probe> <register-links> <case>"""

import json
import os
import subprocess
import sys
import threading

from harness import ALLOW, App, BOUND, Failure, check, pointer, run, wait_for, window_tree

brimlet, probe, register_links, case = sys.argv[1:5]

DENY = ('{"hookSpecificOutput":{"decision":{"behavior":"deny","message":"Negado pelo usuário no Brimlet."},'
        '"hookEventName":"PermissionRequest"}}')


def grabs(*keys):
    """Which of the Alt combinations another client cannot grab now."""
    out = run(probe, "check", *keys)
    return {line.split()[0] for line in out.splitlines() if line.endswith(" held")}


def key(combo):
    run("xdotool", "key", combo)


def grabbed(app, pattern, after=-1.0):
    """Once the app says which keys it holds: a probe grabbing a key at the moment the app does would take it
    from the app, so the probe looks only after this."""
    app.wait_log(r"^grabbed:" + pattern, timeout=BOUND, after=after)


def expanded(app, value, after):
    return app.wait_log(rf"^expanded={value}$", timeout=BOUND, after=after)[0]


def start(args=(), preferences=None):
    # A returning user's at the least: a new user's first start opens the island on its own.
    app = App(brimlet, args, preferences or {"firstOpenStatus": "dismissed"},
              logging=["com.vardel.brimlet.hotkeys.debug=true"])
    app.panel()
    return app


def answer(process, timeout=BOUND):
    """What the helper printed, once it ended."""
    process.wait(timeout=timeout)
    return process.stdout.read().decode()


def hotkeys():
    with start() as app:
        # By default only the toggle is ours while nothing waits; the others reach whoever has the keyboard.
        # The toggle is Ctrl+Alt+Space: Alt+Space stays the desktop's window menu.
        at_rest = grabs("ctrl+space", "space", "y", "n", "v")
        check(at_rest == {"ctrl+space"}, "grabs at rest: " + repr(at_rest))
        t = -1
        key("ctrl+alt+space")
        t = expanded(app, 1, after=t)
        key("ctrl+alt+space")
        t = expanded(app, 0, after=t)
        # Opened by its hotkey the island has the keyboard: Escape, typed as into any window, closes it.
        key("ctrl+alt+space")
        t = expanded(app, 1, after=t)
        key("Escape")
        t = expanded(app, 0, after=t)

        request = app.ask("p_ask_empty.Bash.json")
        grabbed(app, r".* approve=.* deny=", after=t)
        check(grabs("y", "n", "v") == {"y", "n"}, "approve and deny are not grabbed while a request waits")
        request.kill()
        wait_for(lambda: not grabs("y", "n"), BOUND, "approve and deny let go once the request is gone")

    with start(preferences={"hotkey.dictate": "option+9"}) as app:
        check(grabs("ctrl+space", "v") == {"ctrl+space", "v"}, "the dictate key set by the user is grabbed")
    with start(preferences={"module.agents": False, "hotkey.dictate": "option+9"}) as app:
        # Nothing holds the request: the helper hands it straight back to the agent's own prompt.
        request = app.ask("p_ask_empty.Bash.json")
        check(request.wait(timeout=BOUND) == 0 and request.stdout.read() == b"", "the agents module off held a request")
        check(grabs("ctrl+space", "y", "n", "v") == {"ctrl+space"}, "the agents module off grabs no agent key")

    # A toggle moved onto Alt+Y takes it from approve, which comes later.
    with start(preferences={"hotkey.toggleIsland": "option+16"}) as app:
        check(grabs("ctrl+space", "y") == {"y"}, "the stored combination is grabbed instead of the default")
        key("alt+y")
        expanded(app, 1, after=-1)


class TypedInto:
    """A user's window that has the keyboard (xev's, which prints every key it gets) and the keys it got."""

    def __init__(self):
        self.process = subprocess.Popen(["xev", "-geometry", "400x200+100+600", "-event", "keyboard"],
                                        stdout=subprocess.PIPE, text=True)
        self.keys = []
        threading.Thread(target=self._read, daemon=True).start()
        window = wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Event Tester$"],
                                                 capture_output=True, text=True).stdout.split(), 30,
                          "the user's window")[0]
        run("xdotool", "windowfocus", "--sync", window)

    def _read(self):
        pressed = False
        for line in self.process.stdout:
            if line.strip():
                pressed = line.startswith("KeyPress") or (pressed and line.startswith(" "))
            if pressed and "keysym " in line:
                self.keys.append(line.split("keysym ")[1].split(")")[0].split(", ")[1])

    def got(self, name, timeout=BOUND):
        wait_for(lambda: name in self.keys, timeout, f"{name} in the user's window")

    def close(self):
        self.process.kill()
        self.process.wait(timeout=5)


def island_keys():
    # Opened by the pointer, the island leaves the keyboard where it was: the keys reach the user's window.
    with start() as app:
        typed = TypedInto()
        try:
            pointer(960, 10)
            t = expanded(app, 1, after=-1)
            key("Escape")
            typed.got("Escape")
            key("ctrl+2")
            typed.got("2")
            check(not [m for _, m in app.log() if m in ("expanded=0", "tab=tray")], "the island took the keys")
            # A click in the open island (on its tab strip, between the tabs and the buttons) takes the keyboard.
            run("xdotool", "click", "1")
            key("ctrl+2")
            app.wait_log(r"^tab=tray$", after=t)
            key("Escape")
            expanded(app, 0, after=t)
            check(typed.keys.count("Escape") == 1, f"the user's window got {typed.keys}")
        finally:
            typed.close()


def conflict():
    holder = subprocess.Popen([probe, "hold", "ctrl+space"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        check(holder.stdout.readline().strip() == "holding", "the other client could not hold Ctrl+Alt+Space")
        with start() as app:
            app.wait_log(r'Brimlet: atalho Ctrl\+Alt\+Espaço \(toggleIsland\) não registrado: Já usado em "outro '
                         r'programa"\.')
    finally:
        holder.stdin.close()
        holder.wait(timeout=BOUND)


def press_once_shown(app, combo, after):
    """Presses the combination once the approval card has been in view for longer than the arm delay, as the
    app's own log times it."""
    shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=BOUND, after=after)
    wait_for(lambda: app.clock() > shown + 0.8, BOUND, "the arm delay")
    key(combo)
    return shown


def approve_and_deny():
    with start() as app:
        request = app.ask("p_ask_empty.Bash.json")
        grabbed(app, r".* approve=")
        check("y" in grabs("y"), "approve is not grabbed")
        # Closed: the press opens the island on the request and answers nothing.
        key("alt+y")
        t = expanded(app, 1, after=-1)
        shown = press_once_shown(app, "alt+y", after=t)
        check(answer(request) == ALLOW, "the helper did not print the allow document")
        answered, _ = app.wait_log(r"^Brimlet: pedido permitido pelo teclado$")
        check(answered > shown + 0.6, "the press on the closed island answered the request")

        request = app.ask("p_write_empty.Bash.json")
        grabbed(app, r".* deny=", after=answered)
        check("n" in grabs("n"), "deny is not grabbed")
        # Open already, on Home: the card shows the new request, and once it has been there a while, deny.
        press_once_shown(app, "alt+n", after=shown)
        check(answer(request) == DENY, "the helper did not print the deny document")


def links():
    with start() as app:
        # A second launch hands its link to the running app and goes.
        second = subprocess.run([brimlet, "brimlet://open?tab=tray"], env=app.env, timeout=BOUND)
        check(second.returncode == 0, f"the second launch ended with {second.returncode}")
        app.wait_log(r"^tab=tray$", timeout=BOUND)
        t = expanded(app, 1, after=-1)
        subprocess.run([brimlet, "BRIMLET://CLOSE"], env=app.env, timeout=BOUND, check=True)
        t = expanded(app, 0, after=t)

        # Registered as the scheme's handler, xdg-open reaches it too.
        subprocess.run(["bash", register_links, brimlet], env=app.env, timeout=BOUND, check=True)
        note = os.path.join(app.env["XDG_DATA_HOME"], "Brimlet", "nota.txt")
        with open(note, "w") as f:
            f.write("compras")
        subprocess.run(["xdg-open", "brimlet://note?text=leite%20e%20p%C3%A3o+"], env=app.env, timeout=BOUND,
                       check=True)
        wait_for(lambda: open(note).read() == "compras\nleite e pão+", BOUND, "the note appended by xdg-open")

        subprocess.run(["xdg-open", "brimlet://hide?minutes=1"], env=app.env, timeout=BOUND, check=True)
        wait_for(lambda: not visible_panel(app), BOUND, "the island hidden")
        subprocess.run(["xdg-open", "brimlet://show"], env=app.env, timeout=BOUND, check=True)
        wait_for(lambda: visible_panel(app), BOUND, "the island shown again")

        # Refused links say why and change nothing.
        before = open(note).read()
        for link, reason in [("brimlet://fly", "ação desconhecida ou inválida"),
                             ("brimlet://note?text=%ZZ", "ação desconhecida ou inválida"),
                             ("brimlet://timer/start?minutes=0025000", "ação desconhecida ou inválida"),
                             ("brimlet://awake?minutes=" + "9" * 5000, "ação desconhecida ou inválida"),
                             ("http://example.com/open", "esquema errado")]:
            mark = len(app.log())
            subprocess.run([brimlet, link], env=app.env, timeout=BOUND, check=True)
            wait_for(lambda: any(m == f"Brimlet: URL ignorada ({reason})" for _, m in app.log()[mark:]), BOUND,
                     f"the log line for {link[:40]}")
        # A message past the size cap is dropped whole by the running app.
        mark = len(app.log())
        subprocess.run([brimlet, "brimlet://note?text=" + "b" * 70000], env=app.env, timeout=BOUND)
        wait_for(lambda: any("dropped a launch message that was too large" in m for _, m in app.log()[mark:]), BOUND,
                 "the oversized message dropped")
        check(open(note).read() == before, "a refused link changed the note")
        check(not any("brimlet://" in m for _, m in app.log()), "a link reached the log")

        # A long text is cut to its first 2,000 characters.
        subprocess.run([brimlet, "brimlet://note?text=" + "a" * 3000], env=app.env, timeout=BOUND, check=True)
        wait_for(lambda: open(note).read() == before + "\n" + "a" * 2000, BOUND, "the long note cut")


def visible_panel(app):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                         capture_output=True, text=True).stdout.split()
    return bool(out)


def tray():
    host = subprocess.Popen(["trayer", "--expand", "false", "--width", "80", "--widthtype", "pixel"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: '("panel" "trayer")' in window_tree(), BOUND, "the tray host")
        with start(preferences={"showMenuBarIcon": True}) as app:
            wait_for(embedded, BOUND, "the icon in the tray")
            prefs = os.path.join(app.config, "Brimlet", "preferences.json")
            with open(prefs) as f:
                values = json.load(f)
            values["showMenuBarIcon"] = "yes"
            with open(prefs + ".edit", "w") as f:
                json.dump(values, f)
            os.replace(prefs + ".edit", prefs)
            wait_for(lambda: not embedded(), BOUND, "the icon gone with its preference")
    finally:
        host.terminate()
        host.wait(timeout=BOUND)


def embedded():
    """The id of our window inside the tray host's panel (the icon), or nothing."""
    lines = window_tree().splitlines()
    for i, line in enumerate(lines):
        if '("panel" "trayer")' not in line:
            continue
        depth = len(line) - len(line.lstrip())
        for inner in lines[i + 1:]:
            if inner.strip() and len(inner) - len(inner.lstrip()) <= depth:
                break
            if '"Brimlet": ("brimlet" "Brimlet")' in inner:
                return inner.split()[0]
    return None


cases = {"hotkeys": hotkeys, "island": island_keys, "conflict": conflict, "answer": approve_and_deny, "links": links,
         "tray": tray}
try:
    cases[case]()
except Failure as failure:
    print(f"FAIL: {failure}", file=sys.stderr)
    sys.exit(1)
print("1 passed, 0 failed")
