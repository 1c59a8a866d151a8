#!/usr/bin/env python3
"""The island's pointer monitors on a real X display: a click in another application closes the open island, and
a file dragged from another application opens the island on the way and drops into its tray. Run by ctest on a
private display: gestures_test.py <brimlet> <drag source> <case>."""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, DragReport, check, pointer, run, wait_for  # noqa: E402


def start_client(args, name):
    """A real X client; answers its process and its window, once mapped."""
    process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def find():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    return process, wait_for(find, BOUND, f"the window {name!r}")


def click_outside(binary, drag_source):
    """Opened without the pointer, the island stays open until a click lands in another window or on the bare
    desktop, with either button."""
    with App(binary, ["--abrir", "home"]) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=BOUND)
        client, _ = start_client(["xlogo", "-geometry", "200x200+100+600"], "xlogo")
        try:
            pointer(200, 700)
            time.sleep(0.3)
            check(not [m for _, m in app.log() if m in ("click elsewhere", "closing=1")], "open until the click")
            run("xdotool", "click", "1")
            clicked, _ = app.wait_log(r"^click elsewhere$")
            closing, _ = app.wait_log(r"^closing=1$")
            check(closing - clicked < 0.05, f"closed {closing - clicked:.3f} s after the click")
            check(not [m for _, m in app.log() if m.startswith("hover")], "closed by the click, not by a leave")

            # Opened again by a link, then a right click on the desktop.
            app.launch_again("brimlet://open")
            opened, _ = app.wait_log(r"^expanded=1$", after=closing)
            pointer(1500, 900)
            run("xdotool", "click", "3")
            clicked, _ = app.wait_log(r"^click elsewhere$", after=opened)
            closing, _ = app.wait_log(r"^closing=1$", after=opened)
            check(closing - clicked < 0.05, f"closed {closing - clicked:.3f} s after the right click")
        finally:
            client.terminate()
            client.wait(timeout=BOUND)


def file_drag(binary, drag_source):
    """A file dragged from another application opens the closed island on Tray as it reaches it, and dropped on
    the left quarter of the open island it goes into the tray."""
    # A returning user's: a new user's first start opens the island on its own.
    with App(binary, preferences={"firstOpenStatus": "dismissed"}) as app:
        app.panel()
        dropped = os.path.join(app.home, "relatorio.txt")
        with open(dropped, "w") as f:
            f.write("oi")
        client, _ = start_client([drag_source, dropped], "drag source")
        said = DragReport(client)
        try:
            pointer(200, 700)
            run("xdotool", "mousedown", "1")
            # Steps, as a hand moves: the drag follows the pointer's motion.
            for x, y in ((220, 690), (300, 600), (600, 300), (900, 50), (950, 12), (960, 10)):
                pointer(x, y)
                time.sleep(0.05)
            app.wait_log(r"^tab=tray$", timeout=BOUND)
            app.wait_log(r"^expanded=1$", timeout=BOUND)
            # Left quarter of the 780-point open island at x = 570, 28 points in: the tray's zone.
            moved = app.clock()
            for x, y in ((900, 80), (700, 120), (650, 150)):
                pointer(x, y)
                time.sleep(0.05)
            # The drop lands where the island last heard the drag, and a source still waiting for the island's
            # answer to one move skips the next: the hand trembles over the zone until the island has heard it.
            tremble = [0]

            def over_tray():
                tremble[0] ^= 1
                pointer(650 + tremble[0], 150)
                return any(t > moved and line == "drag zone=tray" for t, line in app.log())

            wait_for(over_tray, BOUND, "the island to hear the drag over the tray")
            said.wait_taken()
            run("xdotool", "mouseup", "1")
            app.wait_log(r"^drop zone=tray files=1$", timeout=BOUND)
            tray = os.path.join(app.data, "Brimlet", "tray.json")

            def kept():
                try:
                    with open(tray) as f:
                        return [item["name"] for item in json.load(f)["items"]] == ["relatorio.txt"]
                except (OSError, ValueError, KeyError):
                    return False

            wait_for(kept, BOUND, "the file kept in tray.json")
            line = said.ending()
            check(line == "drag ended copied", f"the source heard {line!r}")
        finally:
            client.terminate()
            client.wait(timeout=BOUND)


if __name__ == "__main__":
    globals()[sys.argv[3]](sys.argv[1], sys.argv[2])
