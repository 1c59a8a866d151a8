#!/usr/bin/env python3
"""What the system card's sampling costs the open island, by hand, in the release build:

    cmake --preset bench && cmake --build --preset bench
    python3 tests/support/on-private-display.py --screen 1920x1080x24 -- \\
        python3 bench/system-card-cpu.py build/bench/bin/brimlet [--seconds 60]

The real app opens on Home twice: once with the system card in the grid and once with the agents card in its
place, then sits open for the same time while its CPU time is read from /proc. The difference is what sampling
and redrawing the card every 2 seconds costs; the goal is below 1 % of one core. A third run measures the closed
island with the card in the grid, which samples nothing.
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import App  # noqa: E402
from verdict import verdict  # noqa: E402

GOAL = 1.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def preferences(widget):
    grid = {"items": [{"widget": widget, "w": 2, "h": 2, "col": 0, "row": 0}]}
    # No season look: its snow would redraw the island on every frame, whatever the card.
    return {"firstOpenStatus": "dismissed", "season.choice": "off", "homeWidgets": widget, "homeCustomized": True,
            "homeGrid": json.dumps(grid)}


def measure(binary, widget, opened, warmup, seconds):
    """Percent of one core the app used over `seconds`, after `warmup`."""
    args = ["--abrir", "home"] if opened else []
    with App(binary, args, preferences(widget), logging=["com.vardel.brimlet.home.debug=true"]) as app:
        app.panel()
        if opened:
            app.wait_log(r"^contentVisible=1$", timeout=20)
        time.sleep(warmup)
        start_cpu, start = cpu_seconds(app.process.pid), time.monotonic()
        time.sleep(seconds)
        return 100 * (cpu_seconds(app.process.pid) - start_cpu) / (time.monotonic() - start)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--warmup", type=float, default=5)
    args = parser.parse_args()
    with_card = measure(args.binary, "system", True, args.warmup, args.seconds)
    without = measure(args.binary, "agents", True, args.warmup, args.seconds)
    closed = measure(args.binary, "system", False, args.warmup, args.seconds)
    cost = with_card - without
    print(f"open with the system card: {with_card:.3f} % of one core")
    print(f"open with the agents card: {without:.3f} % of one core")
    print(f"sampling the system card:  {cost:.3f} % (goal below {GOAL:.0f} %): {verdict(cost < GOAL, args.binary, 'ok', 'OVER')}")
    print(f"closed with the card:      {closed:.3f} % of one core")


if __name__ == "__main__":
    main()
