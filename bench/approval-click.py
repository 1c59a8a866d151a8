#!/usr/bin/env python3
"""From a click on the approval card's "Permitir" to the helper's allow document, through the real app, by hand:

    cmake --preset bench && cmake --build --preset bench
    xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 6,7 bench/approval-click.py build/bench/bin/brimlet [--runs 100]

The app runs as a returning user's, open on Home. Each run holds a captured Claude Code request in the real
`brimlet-hook` beside the binary; once the card has shown it past its arm delay, by the app's own log, the pointer
resting on "Permitir" clicks (an xdotool that reads its commands as they come, so that no process start is timed),
and the time runs until the helper has printed the allow document. The goal: p99 at most 10 ms.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import ALLOW, App, pointer, wait_for  # noqa: E402
from verdict import verdict  # noqa: E402

GOAL_MS = 10
REQUEST = "p_ask_empty.Bash.json"
# The open island's panel sits at x 570, 780 wide; the card fills its page, "Permitir" the right third of its
# last row.
ALLOW_AT = (570 + 16 + 610, 251)
# The card arms its buttons this long after it shows a request (0.6 s), with a margin.
ARMED = 0.8


def answered_after_click(clicker, request):
    """Milliseconds from the click to the helper's whole answer."""
    clicked = time.perf_counter()
    clicker.stdin.write("click 1\n")
    clicker.stdin.flush()
    output = b""
    while not output.endswith(b"}"):
        ready, _, _ = select.select([request.stdout], [], [], 10)
        if not ready:
            sys.exit("the helper printed no answer within 10 s of the click")
        chunk = os.read(request.stdout.fileno(), 4096)
        if not chunk:
            break
        output += chunk
    took = (time.perf_counter() - clicked) * 1000
    if output.decode() != ALLOW:
        sys.exit(f"the helper printed {output!r}, not the allow document")
    request.wait(timeout=10)
    return took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=100)
    args = parser.parse_args()
    clicker = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, text=True)
    times = []
    try:
        with App(args.binary, ["--abrir", "home"], {"firstOpenStatus": "dismissed"},
                 logging=["com.vardel.brimlet.home.debug=true"]) as app:
            app.panel()
            after, _ = app.wait_log(r"^expanded=1$", timeout=30)
            # Resting on the open island keeps it open.
            pointer(*ALLOW_AT)
            for _ in range(args.runs):
                request = app.ask(REQUEST)
                shown, _ = app.wait_log(r"^nowShowing=approval$", timeout=30, after=after)
                wait_for(lambda: app.clock() > shown + ARMED, 30, "the arm delay")
                times.append(answered_after_click(clicker, request))
                after, _ = app.wait_log(r"^leading=none$", timeout=30, after=shown)
    finally:
        clicker.stdin.close()
        clicker.wait()
    times.sort()
    p99 = times[min(len(times) - 1, int(0.99 * len(times)))]
    over = sum(t > GOAL_MS for t in times)
    print(f"click on Permitir to the allow document, {len(times)} runs: median {statistics.median(times):.1f} ms, "
          f"p99 {p99:.1f} ms, worst {times[-1]:.1f} ms, {over} over {GOAL_MS} ms; load average "
          f"{os.getloadavg()[0]:.1f}; goal p99 at most {GOAL_MS} ms: {verdict(p99 <= GOAL_MS, args.binary)}")


if __name__ == "__main__":
    main()
