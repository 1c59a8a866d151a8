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
from harness import App, BOUND, Screenshot, check, keyboard_in, run, settled, wait_for  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed"}
TIMER_LOG = "com.vardel.brimlet.timer.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = BOUND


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

            # "none" plays nothing: the sound is chosen as the countdown ends, a minute after the file changed,
            # and none plays from then until the finished timer goes.
            with open(os.path.join(app.config, "Brimlet", "preferences.json"), "w") as f:
                f.write('{"firstOpenStatus": "dismissed", "timerSoundKind": "none"}')
            quiet = app.clock()
            send(app, "brimlet://timer/start?minutes=1")
            finished, _ = app.wait_log(r"^state=finished$", timeout=60 + WAIT, after=quiet)
            def gone_in_silence():
                check(not streams_of(pulse, app.process.pid), "the sound 'none' played")
                return any(t > finished and m == "activity none" for t, m in app.log())
            wait_for(gone_in_silence, 30 + WAIT, "the finished timer to go, in silence")


# Where the open island's Timer tab puts its controls on the 1920-point screen (the island hangs from the top
# centre at its normal size).
DIAL_CENTRE = (845, 161)
RULER_NEEDLE = (1136, 125)
CHIP_POMODORO = (1260, 175)
# The 10-minute chip in the pomodoro's set-up, where the title field stands in for the taller ruler.
CHIP_10 = (1063, 159)
START = (998, 218)
TITLE_FIELD = (1150, 117)
PAUSE, CANCEL = (1097, 195), (1152, 195)
# The running card's first tick, at the top middle of its ring.
RING_TOP = (975, 87)
MODE_TIMER, MODE_STOPWATCH = (630, 64), (705, 64)
# The stopwatch's round buttons, left to right.
STOPWATCH_BUTTONS = [(1010, 146), (1066, 146), (1122, 146)]
HOME_TAB, TIMER_TAB = (605, 14), (765, 14)
HOME_START = (644, 155)
# The open island: 780 wide from x 570, its controls in the top 300 rows.
ISLAND = (570, 0, 780, 300)


def pointer_to(x, y):
    run("xdotool", "mousemove", str(x), str(y))


def click(point):
    pointer_to(*point)
    run("xdotool", "click", "1")


def screen_shows(what, test):
    wait_for(lambda: test(Screenshot()), WAIT, what)


def tab():
    # No season look: its snow never lets the island's picture come to rest.
    preferences = dict(SEEN, whatsNewSeenVersion="0.1.0", **{"season.choice": "off"})
    with App(brimlet, ["--abrir", "timer"], preferences=preferences, logging=[TIMER_LOG]) as app:
        app.panel()
        app.wait_log(r"^expanded=1$", timeout=WAIT)
        # The set-up screen is drawn once its start button shows in the timer colour, and clicked once the
        # opening has come to rest: on a loaded machine the controls are still moving in when it first shows.
        wait_for(lambda: Screenshot().rgb(*START)[0] > 200, BOUND, "the set-up screen")
        settled(ISLAND)
        pointer_to(START[0] - 40, START[1])
        app.wait_log(r"^hover in$", timeout=WAIT)
        shot("tab-setup")

        # A click at the dial's 3 o'clock is 15 minutes; dragging the ruler 34 points left adds two.
        mark = app.clock()
        click((DIAL_CENTRE[0] + 70, DIAL_CENTRE[1]))
        app.wait_log(r"^draft=15$", timeout=WAIT, after=mark)
        pointer_to(*RULER_NEEDLE)
        run("xdotool", "mousedown", "1")
        for dx in range(2, 36, 2):
            pointer_to(RULER_NEEDLE[0] - dx, RULER_NEEDLE[1])
        run("xdotool", "mouseup", "1")
        app.wait_log(r"^draft=17$", timeout=WAIT, after=mark)
        shot("tab-dial-and-ruler")

        # The pomodoro's set-up with its title field in the ruler's place; Return in the field starts the titled
        # focus.
        card = Screenshot().rgb(*TITLE_FIELD)
        click(CHIP_POMODORO)
        screen_shows("the title field", lambda screen: screen.rgb(*TITLE_FIELD) != card
                     and max(screen.rgb(*RULER_NEEDLE)) < 128)
        shot("tab-pomodoro-setup")
        # A click in the open island gives it the keyboard, and the field under the click its focus.
        click(TITLE_FIELD)
        keyboard_in({app.panel()}, "the island")
        run("xdotool", "type", "--delay", "50", "Leitura")
        run("xdotool", "key", "Return")
        app.wait_log(r"^state=running$", timeout=WAIT, after=mark)
        app.wait_log(r"^activity Foco 2[45]:\d\d · Leitura$", timeout=WAIT, after=mark)
        screen_shows("the pomodoro's card", lambda screen: screen.rgb(*RING_TOP)[0] > 200)
        shot("tab-pomodoro-card")
        send(app, "brimlet://timer/stop")
        app.wait_log(r"^state=idle$", timeout=WAIT, after=mark)

        # A minutes chip turns the pomodoro off again; the plain countdown's card, paused, then cancelled.
        click(CHIP_10)
        app.wait_log(r"^draft=10$", timeout=WAIT, after=mark)
        screen_shows("the ruler again", lambda screen: screen.rgb(*START)[0] > 200)
        run_mark = app.clock()
        click(START)
        app.wait_log(r"^state=running$", timeout=WAIT, after=run_mark)
        app.wait_log(r"^activity 9:5\d · $", timeout=WAIT, after=run_mark)
        screen_shows("the running card", lambda screen: screen.rgb(*RING_TOP)[0] > 200)
        shot("tab-running-card")
        click(PAUSE)
        app.wait_log(r"^state=paused$", timeout=WAIT, after=run_mark)
        # Paused, the lit ticks dim to 40 %.
        screen_shows("the dimmed ring", lambda screen: screen.rgb(*RING_TOP)[0] < 160)
        shot("tab-paused-card")
        click(CANCEL)
        app.wait_log(r"^state=idle$", timeout=WAIT, after=run_mark)

        # The stopwatch: started, three laps of different lengths, the fastest and slowest marked.
        click(MODE_STOPWATCH)
        app.wait_log(r"^mode=stopwatch$", timeout=WAIT, after=mark)
        click(STOPWATCH_BUTTONS[0])
        app.wait_log(r"^stopwatch running laps=0$", timeout=WAIT, after=mark)
        for n, pause in enumerate((1.0, 2.5, 0.5), start=1):
            time.sleep(pause)
            click(STOPWATCH_BUTTONS[1])
            app.wait_log(rf"^stopwatch running laps={n}$", timeout=WAIT, after=mark)
        time.sleep(1)
        shot("tab-stopwatch-laps")

        # Home's timer card starts a 25-minute focus without a title; the Timer tab then shows it.
        click(HOME_TAB)
        app.wait_log(r"^tab=home$", timeout=WAIT, after=mark)
        settled(ISLAND)
        shot("home-timer-card")
        home_mark = app.clock()
        click(HOME_START)
        app.wait_log(r"^state=running$", timeout=WAIT, after=home_mark)
        app.wait_log(r"^activity Foco 2[45]:\d\d · $", timeout=WAIT, after=home_mark)
        time.sleep(1)
        shot("home-timer-card-running")
        click(TIMER_TAB)
        app.wait_log(r"^tab=timer$", timeout=WAIT, after=home_mark)
        click(MODE_TIMER)
        app.wait_log(r"^mode=timer$", timeout=WAIT, after=home_mark)
        screen_shows("the focus's card", lambda screen: screen.rgb(*RING_TOP)[0] > 200)
        shot("tab-focus-card")


{"countdown": countdown, "tab": tab}[case]()
