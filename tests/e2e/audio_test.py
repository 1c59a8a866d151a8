#!/usr/bin/env python3
"""The volume display of the real brimlet on a private X server and a private PulseAudio with two null sinks:
    audio_test.py <brimlet> <screenshots>

A change of the default output's volume shows one "hud-volume" activity in the closed island; making the other
sink the default shows none (it only sets what later changes are measured against); muting shows "Silenciado"."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, check, run  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

brimlet, shots = sys.argv[1:3]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0"}
VOLUME_LOG = "com.vardel.brimlet.volume.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# Longer than a burst may wait (a quarter second) by far: what has not shown by then never will.
QUIET = 3


def pactl(pulse, *args):
    result = pulse._pactl(*args)
    check(result.returncode == 0, f"pactl {' '.join(args)}: {result.stderr}")
    return result.stdout.strip()


def shown(app):
    return [m for _, m in app.log() if m.startswith("volume=")]


def main():
    with PrivatePulse() as pulse:
        os.environ.update(pulse.env())
        pactl(pulse, "load-module", "module-null-sink", "sink_name=fone",
              "sink_properties=device.description=Fone")
        pactl(pulse, "set-default-sink", "test")
        pactl(pulse, "set-sink-volume", "fone", "70%")
        with App(brimlet, preferences=SEEN, logging=[VOLUME_LOG]) as app:
            app.panel()
            app.wait_log(r"^volume follows \d+$", timeout=WAIT)
            check(not shown(app), f"the first reading showed: {shown(app)}")

            mark = app.clock()
            pactl(pulse, "set-sink-volume", "@DEFAULT_SINK@", "40%")
            app.wait_log(r"^volume=40% speaker\.wave\.2\.fill$", timeout=WAIT, after=mark)
            time.sleep(0.5)
            run("import", "-window", "root", os.path.join(shots, "closed-island-volume.png"))
            time.sleep(QUIET)
            check(len(shown(app)) == 1, f"one change, several displays: {shown(app)}")

            # Another output at another level: measured from now on, never shown.
            mark = app.clock()
            pactl(pulse, "set-default-sink", "fone")
            app.wait_log(r"^volume follows \d+$", timeout=WAIT, after=mark)
            time.sleep(QUIET)
            check(len(shown(app)) == 1, f"a new output showed the volume: {shown(app)}")

            mark = app.clock()
            pactl(pulse, "set-sink-mute", "@DEFAULT_SINK@", "1")
            app.wait_log(r"^volume=Silenciado speaker\.slash\.fill$", timeout=WAIT, after=mark)
            time.sleep(0.5)
            run("import", "-window", "root", os.path.join(shots, "closed-island-muted.png"))


main()
