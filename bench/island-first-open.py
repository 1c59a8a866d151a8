#!/usr/bin/env python3
"""The first open of the island after start against the later ones, in the release build, by hand:

    cmake --preset bench && cmake --build --preset bench
    python3 tests/support/on-private-display.py --screen 1920x1080x24 -- \\
        python3 bench/island-first-open.py build/bench/bin/brimlet [--launches 10] [--opens 5]

Each launch waits for the island's first frame, then opens it by hover and closes it again several times. An open
is timed from the app's own log: from "hover in" to the pages showing ("contentVisible=1"), the open delay and
the shell's step together. The goal: the first open of a launch within 20 ms of the later ones.
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import App, pointer  # noqa: E402

GOAL = 0.020


def open_times(binary, opens):
    """Seconds from hover to the pages showing, for each open of one launch."""
    times = []
    pointer(960, 540)
    with App(binary) as app:
        app.panel()
        for _ in range(opens):
            after = app.log()[-1][0]
            pointer(960, 10)
            entered, _ = app.wait_log(r"^hover in$", after=after)
            shown, _ = app.wait_log(r"^contentVisible=1$", after=entered)
            times.append(shown - entered)
            pointer(960, 540)
            app.wait_log(r"^panelOpen=0$", after=shown)
            time.sleep(0.2)
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--launches", type=int, default=10)
    parser.add_argument("--opens", type=int, default=5)
    args = parser.parse_args()

    first, later = [], []
    for _ in range(args.launches):
        times = open_times(args.binary, args.opens)
        first.append(times[0])
        later.extend(times[1:])
    first_ms, later_ms = 1000 * statistics.median(first), 1000 * statistics.median(later)
    print(f"hover to pages shown over {args.launches} launches (ms):")
    print(f"  first open   median {first_ms:7.1f}  max {1000 * max(first):7.1f}")
    print(f"  later opens  median {later_ms:7.1f}  max {1000 * max(later):7.1f}")
    difference = first_ms - later_ms
    met = abs(difference) <= 1000 * GOAL
    print(f"  goal: first within {1000 * GOAL:.0f} ms of the later: {difference:+.1f} ms, {'met' if met else 'NOT met'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
