#!/usr/bin/env python3
"""The first open of the island after start against the later ones, in the release build, by hand:

    cmake --preset bench && cmake --build --preset bench
    python3 tests/support/on-private-display.py --screen 1920x1080x24 -- \\
        python3 bench/island-first-open.py build/bench/bin/brimlet [--launches 10] [--opens 5] [--season off]

Each launch waits for the island's first frame, then opens it by hover and closes it again several times. An open
is timed from the app's own log: from "hover in" to the pages showing ("contentVisible=1"), the open delay and
the shell's step together. The goal: the first open of a launch within 20 ms of the later ones.

The render loop's own timing lines give the frames of each open, from "hover in" until it has closed again: the
slowest frame drawn on the render thread and the frames dropped at 60 Hz, first open against the later. The
island's start-up is the time from the process start to "island ready" (its warm-up drawn), and a frame drawn after
it and before the first hover is reported too. `--season` holds the season look (the date's by default: the
christmas look draws snow over the open island); QT_QUICK_BACKEND, when set, holds the renderer.
"""

import argparse
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import App, pointer  # noqa: E402
from verdict import fails, verdict  # noqa: E402

GOAL = 0.020
FRAME_MS = 1000 / 60
# Swapping waits for the display, so a frame on time takes up to one frame; past one and a half, one was dropped.
DROPPED_MS = 1.5 * FRAME_MS
RENDERED = re.compile(r"frame rendered in (\d+)ms, sync=\d+, render=\d+, swap=\d+")


def frames_between(app, start, end):
    """Milliseconds of each frame the render thread drew between two times of the app's log."""
    return [float(m.group(1)) for t, message in app.log() if start < t <= end and (m := RENDERED.search(message))]


def open_times(binary, opens, season):
    """Seconds from hover to the pages showing, and the frames drawn until it closed, for each open of one launch;
    seconds from the start to the island ready, and the frames drawn after it before the first hover."""
    times, frames = [], []
    pointer(960, 540)
    preferences = {"season.choice": season} if season else None
    with App(binary, preferences=preferences, logging=("qt.scenegraph.time.renderloop=true",)) as app:
        app.panel()
        ready = app.first_frame
        time.sleep(0.5)
        idle = frames_between(app, ready, app.log()[-1][0])
        for _ in range(opens):
            after = app.log()[-1][0]
            pointer(960, 10)
            entered, _ = app.wait_log(r"^hover in$", after=after)
            shown, _ = app.wait_log(r"^contentVisible=1$", after=entered)
            times.append(shown - entered)
            pointer(960, 540)
            closed, _ = app.wait_log(r"^panelOpen=0$", after=shown)
            time.sleep(0.2)
            frames.append(frames_between(app, entered, closed + 0.2))
    return times, frames, ready, idle


def frame_summary(name, frames):
    slow = sum(1 for f in frames if f > DROPPED_MS)
    print(f"  {name}  worst {max(frames, default=0):5.0f} ms  over {DROPPED_MS:.0f} ms: {slow} of {len(frames)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--launches", type=int, default=10)
    parser.add_argument("--opens", type=int, default=5)
    parser.add_argument("--season", choices=("automatic", "christmas", "vice", "off"))
    args = parser.parse_args()

    first, later = [], []
    first_frames, later_frames = [], []
    readies, idle_frames = [], []
    for _ in range(args.launches):
        times, frames, ready, idle = open_times(args.binary, args.opens, args.season)
        readies.append(ready)
        idle_frames.extend(idle)
        first.append(times[0])
        later.extend(times[1:])
        first_frames.extend(frames[0])
        later_frames.extend(f for each in frames[1:] for f in each)
    first_ms, later_ms = 1000 * statistics.median(first), 1000 * statistics.median(later)
    renderer = os.environ.get("QT_QUICK_BACKEND", "the machine's")
    print(f"renderer {renderer}, season {args.season or 'of the date'}, load average {os.getloadavg()[0]:.1f}")
    print(f"start to island ready  median {1000 * statistics.median(readies):7.1f} ms  max {1000 * max(readies):7.1f}")
    print(f"hover to pages shown over {args.launches} launches (ms):")
    print(f"  first open   median {first_ms:7.1f}  max {1000 * max(first):7.1f}")
    print(f"  later opens  median {later_ms:7.1f}  max {1000 * max(later):7.1f}")
    print("frames drawn on the render thread while opening and closing:")
    frame_summary("after ready", idle_frames)
    frame_summary("first open ", first_frames)
    frame_summary("later opens", later_frames)
    difference = first_ms - later_ms
    met = abs(difference) <= 1000 * GOAL
    print(f"  goal: first within {1000 * GOAL:.0f} ms of the later: {difference:+.1f} ms, {verdict(met, args.binary)}")
    return 1 if fails(met, args.binary) else 0


if __name__ == "__main__":
    sys.exit(main())
