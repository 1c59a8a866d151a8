#!/usr/bin/env python3
"""Two real apps pair through their preferences windows and show each other's sessions. Each runs with its own
home, session bus and gnome-keyring and under its own host name, both in one network namespace with a private
Avahi daemon on loopback: the user opens "Parear outro computador…" on both, one shows a code, the other picks
the first under its name, and the code read off the first's screen is typed into the second. Both keyrings then
hold the other, and a session started on each is listed on the other under the other's name. Screenshots stay
in the given folder to be looked at. Run by ctest inside tests/support/with-private-avahi.sh and a private X
server: paired_test.py <brimlet> <screenshot folder>."""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import BOUND, Screenshot, check, geometry, run, settled, wait_for  # noqa: E402
from paired_machines import pair_of, wait_sessions  # noqa: E402

PROMPT = os.path.join(os.path.dirname(__file__), "..", "fixtures", "claude-code", "events", "UserPromptSubmit",
                      "i_manual_nothing.json")
# Where each preferences window is put, side by side below the islands.
ORIGINS = {"brimlet-ana": (40, 380), "brimlet-beto": (1120, 380)}
# The plain button colour, and the window column where, on the Agents page, only "Parear outro computador…" has it.
BUTTON = (63, 63, 66)
PAIR_COLUMN = 532
# Window points of the pairing sheet, read off its screenshots.
GENERATE = (243, 299)
CODE = (380, 299)
TYPE_MODE = (376, 207)
CONNECT = (527, 326)
CODE_FIELD = (378, 316)
# Seconds a step may take: an upper bound for a loaded machine, never a measured time.
WAIT = BOUND
SHOTS = None


def shoot(origin, name):
    run("import", "-window", "root", "-crop", f"760x520+{origin[0]}+{origin[1]}", "+repage",
        os.path.join(SHOTS, f"{name}.png"))


def click(origin, point, times=1):
    """A click in the window at `origin`, which then has the keyboard."""
    run("xdotool", "mousemove", str(origin[0] + point[0]), str(origin[1] + point[1]), "click", "--repeat",
        str(times), "1")
    wait_for(lambda: geometry(run("xdotool", "getwindowfocus").strip())[:2] == origin, WAIT,
             f"the keyboard in the window at {origin}")


def rest(origin):
    settled((origin[0], origin[1] + 40, 760, 480))


def button_at(origin, x):
    """The window point of the middle of the first plain button that covers column x, if one is whole."""
    shot = Screenshot()
    ys = [y for y in range(40, 520) if shot.rgb(origin[0] + x, origin[1] + y) == BUTTON]
    if not ys or ys[-1] - ys[0] < 18:
        return None
    return (x + 90, (ys[0] + ys[-1]) // 2)


def preferences_of(machine):
    """Brings up the machine's preferences window by a second launch, puts it in its place, shows the Agents page
    scrolled to its end, and returns the window's origin."""
    app = machine.app
    app.panel()
    check(app.launch_again().returncode == 0, "the second launch failed")

    def find():
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.process.pid), "--name",
                              "^Preferências$"], capture_output=True, text=True).stdout.split()
        return out[0] if out else None
    window = wait_for(find, WAIT, f"the preferences window of {machine.name}")
    app.wait_log(r"^preferences shown$", timeout=WAIT)
    origin = ORIGINS[machine.name]
    run("xdotool", "windowmove", window, str(origin[0]), str(origin[1]))
    wait_for(lambda: tuple(int(v) for v in re.findall(r"^[XY]=(-?\d+)$",
                                                      run("xdotool", "getwindowgeometry", "--shell", window),
                                                      re.M)) == origin, WAIT, "the window in its place")
    started = app.log()[-1][0] if app.log() else 0
    click(origin, (100, 24))
    run("xdotool", "type", "--delay", "40", "Codex")
    app.wait_log(r"^section=agents$", timeout=WAIT, after=started)
    rest(origin)
    # To the page's end, then back up to the section above "Avisos na ilha fechada".
    for _ in range(3):
        run("xdotool", "mousemove", str(origin[0] + 500), str(origin[1] + 300), "click", "--repeat", "15", "5")
    rest(origin)
    run("xdotool", "click", "--repeat", "3", "4")
    rest(origin)
    return origin


def start_session(machine, session_id, folder):
    """A prompt of Claude Code in `folder` through the real helper, as the agent runs it."""
    app = machine.app
    with open(PROMPT) as f:
        event = json.load(f)
    event["session_id"] = session_id
    event["cwd"] = folder
    os.makedirs(folder, exist_ok=True)
    helper = subprocess.run([os.path.join(os.path.dirname(app.binary), "brimlet-hook")], input=json.dumps(event),
                            env=dict(app.env, DBUS_SESSION_BUS_ADDRESS=machine.daemons.address), text=True,
                            capture_output=True, timeout=WAIT)
    check(helper.returncode == 0, f"the helper failed: {helper.stderr}")


def primary_selection():
    return subprocess.run(["xclip", "-selection", "primary", "-o"], capture_output=True, text=True,
                          timeout=BOUND).stdout.strip()


def main(binary, shots):
    global SHOTS
    SHOTS = shots
    os.makedirs(shots, exist_ok=True)
    ana, beto = pair_of(binary, ("brimlet-ana", "brimlet-beto"), {"pairedSharingEnabled": True, "season.choice": "off"},
                        logging=["com.vardel.brimlet.sessions.debug=true", "com.vardel.brimlet.settings.debug=true"])
    try:
        run_steps(ana, beto)
    except BaseException:
        run("import", "-window", "root", os.path.join(SHOTS, "failure.png"))
        for machine in (ana, beto):
            print(f"{machine.name}'s last words:\n" + "\n".join(m for _, m in machine.app.log()[-25:]),
                  file=sys.stderr)
        raise
    finally:
        ana.close()
        beto.close()


def run_steps(ana, beto):
    a = preferences_of(ana)
    b = preferences_of(beto)

    # Ana shows a code; Beto picks Ana, found under her host name, and connects.
    click(a, wait_for(lambda: button_at(a, PAIR_COLUMN), WAIT, "Parear outro computador… on Ana"))
    click(b, wait_for(lambda: button_at(b, PAIR_COLUMN), WAIT, "Parear outro computador… on Beto"))
    rest(a)
    rest(b)
    click(a, GENERATE)
    click(b, TYPE_MODE)
    rest(b)
    shoot(b, "01-beto-finds-ana")
    click(b, CONNECT)

    # The code as a user takes it off Ana's screen: selected with a double click.
    def code_on_screen():
        click(a, CODE, times=2)
        text = primary_selection()
        return text if re.fullmatch(r"\d{6}", text) else None
    code = wait_for(code_on_screen, WAIT, "the code on Ana's sheet")
    shoot(a, "02-ana-shows-code")
    rest(b)
    click(b, CODE_FIELD)
    run("xdotool", "type", "--delay", "60", code[:3] + " " + code[3:])
    shoot(b, "03-beto-types-code")
    run("xdotool", "key", "Return")

    # Both keyrings hold the other, with one key.
    ids = {m.name: m.device_id() for m in (ana, beto)}
    held = {}
    for machine, other in ((ana, beto), (beto, ana)):
        peers = wait_for(lambda: [p for p in machine.daemons.peers() if p["id"] == ids[other.name]], WAIT,
                         f"{other.name} in the keyring of {machine.name}")
        check(peers[0]["name"] == other.name, f"stored under {peers[0]['name']!r}, not {other.name!r}")
        held[machine.name] = peers[0]["key"]
    check(held[ana.name] == held[beto.name], "the two keyrings hold different keys")
    rest(a)
    rest(b)
    shoot(a, "04-ana-after")
    shoot(b, "05-beto-after")

    # A session on each is listed on the other, under the other's name, as that machine's.
    start_session(ana, "sessao-da-ana", os.path.join(ana.app.home, "projeto-ana"))
    start_session(beto, "sessao-do-beto", os.path.join(beto.app.home, "projeto-beto"))
    for machine, other in ((beto, ana), (ana, beto)):
        wait_sessions(machine, rf"remote:{re.escape(ids[other.name])}:[0-9a-f]{{16}} \w+ remote={other.name};", 60)
    check("remote=" not in [line for line in ana.sessions().split(";") if "sessao-da-ana" in line][0],
          "Ana's own session is not shown as remote")

    # On Beto's Sessions tab: his own session and Ana's.
    # The pointer rests where the open island will be, so that it stays open.
    run("xdotool", "mousemove", "960", "150")
    asked = beto.app.log()[-1][0]
    check(beto.app.launch_again("brimlet://open?tab=sessions").returncode == 0, "the launch to the Sessions tab failed")
    beto.app.wait_log(r"^tab=sessions$", WAIT, after=asked)
    beto.app.wait_log(r"^sessions page=\w+ rows=2$", WAIT)
    settled((570, 40, 780, 300))
    run("import", "-window", "root", "-crop", "780x348+570+0", "+repage", os.path.join(SHOTS, "06-beto-sessions.png"))
    # Beto's own card (first) offers its jump to the terminal at its foot; Ana's, read-only, offers nothing.
    shot = Screenshot()

    def lit(x_from, x_to):
        return sum(1 for x in range(x_from, x_to) for y in range(175, 200) if min(shot.rgb(x, y)) > 120)
    check(lit(570 + 340, 570 + 380) > 5, "Beto's own card shows no jump")
    check(lit(570 + 702, 570 + 742) == 0, "Ana's card offers an action on Beto's screen")


if __name__ == "__main__":
    main(*sys.argv[1:3])
