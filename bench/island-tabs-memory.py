#!/usr/bin/env python3
"""The app's memory before and after every tab was opened once, and the open island's CPU on each tab while
nothing changes on it, by hand:

    python3 tests/support/on-private-display.py --screen 1920x1080x24 -- env QT_QUICK_BACKEND=software \\
        taskset -c 12,13 bench/island-tabs-memory.py build/ci/bin/brimlet \\
        --baseline build/ci/bench/brimlet-bare-bar [--seconds 10] [--rounds 2]

Memory (RSS and PSS, from /proc) is read 5 s after the first frame, after each round of opening every tab by
its link, and 5 s after the island closed again; after the first round each later one may keep at most 0.5 MiB. A tab that is drawn again and again with nothing changing
is a fault; each tab's CPU reads against `--baseline`'s bare window moving 34 dots at 24 Hz, and the goal is
at most half of it.
"""

import argparse
import os
import runpy
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import App, pointer  # noqa: E402
from verdict import verdict  # noqa: E402

# The idle bench's measuring functions; its name has dashes, so it is run as a file rather than imported.
idle = argparse.Namespace(**runpy.run_path(os.path.join(HERE, "island-idle-cpu.py")))

# What the resident memory, 5 s after each close, may grow by at each pass over the tabs after the first: flat,
# within what the heap's own bookkeeping moves.
FLAT = 0.5
# Home last: the island opens on it, and only a change of tab is logged.
TABS = ["tray", "clipboard", "sessions", "usage", "timer", "shortcuts", "home"]


def memory(pid):
    """RSS and PSS in MiB."""
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name in ("Rss", "Pss"):
                figures[name] = int(rest.split()[0]) / 1024
    return figures["Rss"], figures["Pss"]


def show(stage, pid):
    rss, pss = memory(pid)
    print(f"{stage}: RSS {rss:.1f} MiB, PSS {pss:.1f} MiB", flush=True)
    return rss


def open_tab(app, tab):
    after = app.log()[-1][0]
    check = app.launch_again(f"brimlet://open?tab={tab}")
    if check.returncode != 0:
        raise RuntimeError(f"the link to {tab} failed: {check.stderr}")
    app.wait_log(rf"^tab={tab}$", timeout=30, after=after)


def tab_cpu(app, seconds):
    time.sleep(2)
    used, since = idle.cpu_seconds(app.process.pid), time.monotonic()
    time.sleep(seconds)
    return (idle.cpu_seconds(app.process.pid) - used) / (time.monotonic() - since)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--baseline", help="the bare bar, whose --snow window is the open island's peer")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--season", default="off", help="the stored season choice")
    args = parser.parse_args()
    bare = None
    if args.baseline:
        used, elapsed, _ = idle.measure(args.baseline, ["--snow"], None, 5, args.seconds)
        bare = used / elapsed
        print(f"bare snow window: {100 * bare:.3f} % of one core", flush=True)
    # Resting on the island keeps it open; away from it, it closes.
    pointer(960, 100)
    # Without the date's season look: in December its snow falls over every tab, on purpose.
    with App(args.binary, preferences={"season.choice": args.season}) as app:
        closed = []
        app.panel(timeout=90)
        pointer(960, 700)
        time.sleep(5)
        show("5 s after the first frame", app.process.pid)
        for round in range(args.rounds):
            for tab in TABS:
                open_tab(app, tab)
                pointer(960, 100)
                share = tab_cpu(app, args.seconds)
                ratio = f", {share / bare:.2f} of the bare snow window" if bare else ""
                print(f"  round {round + 1}, {tab}: {100 * share:.3f} % of one core{ratio}", flush=True)
            show(f"after opening every tab, round {round + 1}", app.process.pid)
            after = app.log()[-1][0]
            pointer(960, 700)
            app.wait_log(r"^panelOpen=0$", timeout=30, after=after)
            time.sleep(5)
            closed.append(show(f"5 s after closing, round {round + 1}", app.process.pid))
    if len(closed) > 1:
        kept = (closed[-1] - closed[0]) / (len(closed) - 1)
        print(f"kept by each pass after the first: {kept:+.2f} MiB (goal at most {FLAT:.1f}): "
              f"{verdict(kept <= FLAT, args.binary)}")


if __name__ == "__main__":
    main()
