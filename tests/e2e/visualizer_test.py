#!/usr/bin/env python3
"""The visualizer of the real brimlet beside a real player: mpv with its MPRIS plugin plays a tone on a private
PulseAudio, on a private session bus and X server.
    visualizer_test.py <brimlet> <screenshots>

Undecided, the Home music card asks "Ver o som na ilha?" in place of its controls and nothing records; after
"Permitir" the answer is kept, and with the island closed one recording of mpv's own stream feeds the bars beside
the cover. Opening the island, which hides the bars, ends the recording."""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, Screenshot, check, pointer, run, wait_for  # noqa: E402
from music_test import mpv_on_private_bus, stop  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

brimlet, shots = sys.argv[1:3]
# In the season's look: the bars are looked for in its colour.
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0"}
os.makedirs(shots, exist_ok=True)
AUDIO_LOG = "com.vardel.brimlet.audio.debug=true"
# Bounds for a loaded machine, never measured times.
WAIT = BOUND
# "Permitir" on the full music card, where the panel sits at x 570, 780 wide: the card's column is too narrow
# for one row, so the buttons stand under the question.
ALLOW = (868, 235)


def tone(path, seconds=60, rate=48000, bin=20):
    """A loud tone on one bin of the bars' transform at 48 kHz: bin 20 (937.5 Hz) lifts only the middle bar, bin
    128 (6 kHz) only the last."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        # 1024 samples hold whole periods, so the loop never clicks.
        block = b"".join(struct.pack("<h", int(20000 * math.sin(2 * math.pi * bin * i / 1024))) for i in range(1024))
        out.writeframes(block * (seconds * rate // 1024))


def bar_heights(shot):
    """The heights of the bars drawn in the closed island's left wing, left to right: the lit columns of the
    bars' colour beside the cover."""
    heights = []
    previous = 0
    for x in range(800, 900):
        lit = sum(1 for y in range(0, 40) if (lambda r, g, b: g > r + 40 and g > b + 20)(*shot.rgb(x, y)))
        if lit and not previous:
            heights.append(lit)
        elif lit:
            heights[-1] = max(heights[-1], lit)
        previous = lit
    return heights


def tone_alone(heights):
    """Five bars, the tone's band tall and every other one at rest."""
    return len(heights) == 5 and heights[2] >= 14 and all(h <= 8 for i, h in enumerate(heights) if i != 2)


def others_at_rest(heights):
    """Every band but the tone's at rest (all five at rest when none is lit)."""
    return len(heights) in (0, 5) and all(h <= 8 for i, h in enumerate(heights) if i != 2)


def audio_thread_seconds(pid):
    """The CPU time of the app's tap thread, where the recording is read and analysed."""
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                if f.read().strip() != "brimlet.audio":
                    continue
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                return int(f.read().split()[0]) / 1e9
        except OSError:
            pass
    return None


def recordings(pulse):
    out = pulse._pactl("list", "short", "source-outputs")
    check(out.returncode == 0, f"pactl: {out.stderr}")
    return [line for line in out.stdout.splitlines() if line.strip()]


def consent(app):
    try:
        with open(os.path.join(app.config, "Brimlet", "preferences.json")) as f:
            return json.load(f).get("audioVisualizer")
    except (OSError, ValueError):
        return None


def main():
    folder = tempfile.mkdtemp(prefix="brimlet-visualizer-", dir="/tmp")
    processes = []
    try:
        with PrivatePulse() as pulse:
            os.environ.update(pulse.env())
            song = os.path.join(folder, "Tom de teste.wav")
            tone(song)
            _, mpv = mpv_on_private_bus(folder, song, "pulse", processes)
            wait_for(lambda: pulse.sink_inputs(), BOUND, "mpv's stream on the server")

            with App(brimlet, ["--abrir", "home"], SEEN,
                     logging=["com.vardel.brimlet.home.debug=true", AUDIO_LOG]) as app:
                app.panel()
                app.wait_log(r"^expanded=1$", timeout=WAIT)
                app.wait_log(r"^contentVisible=1$", timeout=WAIT)
                pointer(960, 200)
                # Long enough for a recording that should not start to show up, and for the card to come in.
                time.sleep(3)
                run("import", "-window", "root", os.path.join(shots, "visualizer-ask.png"))
                check(not recordings(pulse), "something records before the user allowed it")

                run("xdotool", "mousemove", str(ALLOW[0]), str(ALLOW[1]), "click", "1")
                wait_for(lambda: consent(app) == "allowed", WAIT, "the answer kept")
                time.sleep(1)
                run("import", "-window", "root", os.path.join(shots, "visualizer-answered.png"))
                check(not recordings(pulse), "the answer alone started a recording while the bars are hidden")

                # Closed, the bars beside the cover listen to mpv's own stream, and only while they show.
                pointer(960, 700)
                closed, _ = app.wait_log(r"^expanded=0$", timeout=WAIT)
                # Told as the island closes, which may come before the line of its closing.
                listening, _ = app.wait_log(rf"^visualizador: ouvindo {mpv.pid}$", timeout=WAIT)
                wait_for(lambda: len(recordings(pulse)) == 1, WAIT, "one recording")
                wait_for(lambda: tone_alone(bar_heights(Screenshot())), WAIT, "the tone's bar up, the others at rest")
                run("import", "-window", "root", os.path.join(shots, "visualizer-bars.png"))
                run("import", "-window", "root", "-crop", "420x40+750+0",
                    os.path.join(shots, "visualizer-bars-wing.png"))

                # The tap's thread, analysis included, costs well under 3 % of a core (CPU time, not wall time).
                start, since = audio_thread_seconds(app.process.pid), time.monotonic()
                check(start is not None, "no tap thread")
                time.sleep(5)
                share = (audio_thread_seconds(app.process.pid) - start) / (time.monotonic() - since)
                print(f"tap thread: {share * 100:.2f} % of a core")
                check(share < 0.03, f"the tap costs {share * 100:.1f} % of a core")

                # Another program's high tone on the same output never reaches the bars.
                other = os.path.join(folder, "outro.wav")
                tone(other, bin=128)
                processes.append(subprocess.Popen(["paplay", other], env=dict(os.environ)))
                wait_for(lambda: len(pulse.sink_inputs()) == 2, WAIT, "the other program's stream")
                # Only the other bands are looked at: on a loaded machine the player's own sound may come in
                # gaps, and its bar with it.
                for _ in range(10):
                    heights = bar_heights(Screenshot())
                    check(others_at_rest(heights), f"the bars moved with another program's sound: {heights}")
                    time.sleep(0.1)

                pointer(960, 10)
                app.wait_log(r"^expanded=1$", timeout=WAIT, after=closed)
                app.wait_log(r"^visualizador: parado$", timeout=WAIT, after=listening)
                wait_for(lambda: not recordings(pulse), WAIT, "the recording ended with the bars hidden")
            # The players go before their server does.
            stop(processes)
    finally:
        stop(processes)
        shutil.rmtree(folder, ignore_errors=True)


main()
