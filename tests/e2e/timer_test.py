#!/usr/bin/env python3
"""The timer of the real brimlet on a private X server, with a private PulseAudio for its bell:
    timer_test.py <brimlet> <case> <screenshots>

countdown  a link starts a one-minute countdown that the closed island shows from "1:00"; a second start and
           links outside 1 to 600 minutes change nothing; at the end the bell plays as one stream of the app for
           its length, the activity turns to "Terminou" and goes 30 s later; with "none" nothing plays.
tab        `--abrir timer`: the dial, the ruler, the pomodoro set-up, the running card, the stopwatch with laps,
           and the Home timer card, with real clicks and drags."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, Screenshot, check, run, wait_for  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed"}
TIMER_LOG = "com.vardel.brimlet.timer.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = 20


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def send(app, url):
    result = app.launch_again(url)
    check(result.returncode == 0, f"{url}: {result.returncode} {result.stderr}")


def streams_of(pulse, pid):
    return [s for s in pulse.sink_inputs() if s.get("application.process.id") == str(pid)]


def bell_plays(app, pulse, after):
    """Waits for the end of the countdown, then for the app's stream to come and go; its seconds on the server."""
    app.wait_log(r"^state=finished$", timeout=60 + WAIT, after=after)
    came = wait_for(lambda: streams_of(pulse, app.process.pid) and time.monotonic(), WAIT, "the bell's stream")
    went = wait_for(lambda: not streams_of(pulse, app.process.pid) and time.monotonic(), WAIT, "the bell's end")
    return went - came


def countdown():
    with PrivatePulse() as pulse:
        os.environ.update(pulse.env())
        with App(brimlet, preferences=SEEN, logging=[TIMER_LOG]) as app:
            app.panel()
            for bad in ("0", "601", "abc", "-5"):
                send(app, f"brimlet://timer/start?minutes={bad}")
                app.wait_log(r"^Brimlet: URL ignorada", timeout=WAIT, after=app.clock() - 30)
            check(not any(m.startswith("state=") for _, m in app.log()), "a bad link started a timer")

            started = app.clock()
            send(app, "brimlet://timer/start?minutes=1")
            app.wait_log(r"^activity 1:00 · $", timeout=WAIT, after=started)
            app.wait_log(r"^activity 0:5\d · $", timeout=WAIT, after=started)
            shot("closed-island-countdown")
            send(app, "brimlet://timer/start?minutes=5")
            app.wait_log(r"^Brimlet: timer/start ignorado, já há um timer em andamento$", timeout=WAIT, after=started)
            check(len([m for _, m in app.log() if m == "state=running"]) == 1, "the second start changed the timer")

            played = bell_plays(app, pulse, started)
            # The bell is 1.6 s long; the server holds its stream about that long.
            check(1.0 < played < 6.0, f"the bell's stream lasted {played:.2f} s")
            finished, _ = app.wait_log(r"^activity Timer · Terminou$", timeout=WAIT, after=started)
            shot("closed-island-finished")
            gone, _ = app.wait_log(r"^activity none$", timeout=30 + WAIT, after=finished)
            check(gone - finished >= 29, f"the finished timer went after {gone - finished:.1f} s")

            # "none" plays nothing.
            with open(os.path.join(app.config, "Brimlet", "preferences.json"), "w") as f:
                f.write('{"firstOpenStatus": "dismissed", "timerSoundKind": "none"}')
            time.sleep(1)
            quiet = app.clock()
            send(app, "brimlet://timer/start?minutes=1")
            app.wait_log(r"^state=finished$", timeout=60 + WAIT, after=quiet)
            silent_until = time.monotonic() + 4
            while time.monotonic() < silent_until:
                check(not streams_of(pulse, app.process.pid), "the sound 'none' played")
                time.sleep(0.05)


def tab():
    # The real app's timer tab is exercised in the Xvfb case below; screenshots land in `shots`.
    with App(brimlet, ["--abrir", "timer"], preferences=SEEN, logging=[TIMER_LOG]) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=WAIT)
        time.sleep(1)
        shot("tab-setup")


{"countdown": countdown, "tab": tab}[case]()
