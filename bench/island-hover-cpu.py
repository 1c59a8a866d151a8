#!/usr/bin/env python3
"""CPU time of the pointer moving over the open island, against a still window of the open island's size under
the same moves, by hand:

    cmake --preset bench && cmake --build --preset bench
    xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 6,7 bench/island-hover-cpu.py build/bench/bin/brimlet \\
        --baseline build/bench/bench/brimlet-bare-bar --rounds 3

The app opens on Home as a returning user's does, in the look the date gives (`--season off` or `christmas` to
choose one), and the pointer then moves 60 times a second along the tab strip, over the cards and back, for
`--seconds`; the bare bar's `--still` window (780 x 348, nothing that moves, drawn with the renderer the app
chose) takes the same moves. The goal: at most three times the still window's share of a core. Each round
measures the app, then its peer.
"""

import argparse
import os
import runpy
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_home import bench_home, first_start, peer_environment  # noqa: E402
from verdict import verdict  # noqa: E402

# The idle bench's process times; its name has dashes, so it is run as a file rather than imported.
HERE = os.path.dirname(os.path.abspath(__file__))
cpu_seconds = runpy.run_path(os.path.join(HERE, "island-idle-cpu.py"))["cpu_seconds"]

GOAL = 3.0
RATE = 60
# The open island hangs from the top centre of the 1920-point screen, x 570 to 1350: the tab strip along its top,
# the cards under it.
PATH = ((600, 14), (1320, 14), (1320, 120), (600, 120), (600, 230), (1320, 230), (600, 14))
STEP = 12


def moves():
    """The path's points, STEP points apart."""
    points = []
    for (x0, y0), (x1, y1) in zip(PATH, PATH[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0)) // STEP
        points += [(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps) for i in range(steps)]
    return points


def move_for(seconds):
    """One xdotool reading a script of moves, RATE a second, looping the path for `seconds`."""
    points, script = moves(), []
    for i in range(int(seconds * RATE)):
        x, y = points[i % len(points)]
        script.append(f"mousemove {x} {y}\nsleep {1 / RATE:.4f}\n")
    with tempfile.NamedTemporaryFile("w", suffix=".xdo", delete=False) as f:
        f.write("".join(script))
    return subprocess.Popen(["xdotool", f.name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), f.name


def measured(pid, seconds):
    """The share of a core `pid` used while the pointer moved for `seconds`."""
    mover, script = move_for(seconds)
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    mover.wait()
    share = (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)
    os.unlink(script)
    return share


def app_share(binary, season, warmup, seconds):
    from harness import App, pointer
    pointer(960, 540)
    preferences = {"season.choice": season} if season else None
    with App(binary, preferences=preferences) as app:
        app.panel()
        pointer(960, 10)
        opened, _ = app.wait_log(r"^contentVisible=1$", timeout=30)
        time.sleep(warmup)
        share = measured(app.process.pid, seconds)
        closed = [m for t, m in app.log() if t > opened and m == "expanded=0"]
        if closed:
            sys.exit("the island closed while the pointer moved over it")
        pointer(960, 540)
        return share


def peer_share(baseline, environment, warmup, seconds):
    home, env = bench_home()
    env.update(environment)
    process = subprocess.Popen([baseline, "--still"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warmup)
        return measured(process.pid, seconds)
    finally:
        process.terminate()
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--season", help="season.choice for the app: off, christmas, vice; the date's by default")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--warmup", type=float, default=3)
    parser.add_argument("--rounds", type=int, default=1)
    args = parser.parse_args()
    peer = peer_environment(first_start(args.binary)[0])
    for _ in range(args.rounds):
        app = app_share(args.binary, args.season, args.warmup, args.seconds)
        bare = peer_share(args.baseline, peer, args.warmup, args.seconds)
        ratio = app / bare
        print(f"pointer moving over the open island ({args.season or 'the date'}'s look): {100 * app:.2f} % of a core; "
              f"the still window: {100 * bare:.2f} %; ratio {ratio:.2f}, load average {os.getloadavg()[0]:.1f}; "
              f"goal {GOAL:.0f}x: {verdict(ratio <= GOAL, args.binary)}")


if __name__ == "__main__":
    main()
