#!/usr/bin/env python3
"""CPU time of the closed island while music plays with the audio bars allowed, against five bare bars at 30 Hz in
the same run, by hand:

    xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 6,7 bench/island-music-cpu.py build/bench/bin/brimlet \\
        build/bench/bench/brimlet-bare-bar [--rounds 2] [--seconds 20]

mpv plays five tones whose loudness swings at different rates on a private PulseAudio and session bus, so every
bar moves; the app listens to mpv's stream once it says so in its log. Set QT_QUICK_BACKEND for both to compare
one renderer. The goal: at most half the bare bars' figure.
"""

import argparse
import math
import os
import runpy
import shutil
import struct
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
from harness import App, pointer, wait_for  # noqa: E402
from music_test import SEEN, mpv_on_private_bus, stop  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

# The idle bench's measuring functions; its name has dashes, so it is run as a file rather than imported.
idle = argparse.Namespace(**runpy.run_path(os.path.join(HERE, "island-idle-cpu.py")))


def song(path, seconds=90, rate=48000):
    """Five tones across the bars' bands, each swelling and fading at a rate of its own."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for i in range(seconds * rate):
            t = i / rate
            swings = (0.5 + 0.5 * math.sin(2 * math.pi * f * t) for f in (1.3, 2.1, 3.7, 0.9, 2.9))
            value = sum(a * math.sin(2 * math.pi * hz * t) for a, hz in zip(swings, (120, 500, 1500, 4000, 9000)))
            frames += struct.pack("<h", int(5000 * value))
        out.writeframes(bytes(frames))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("baseline")
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="brimlet-music-", dir="/tmp")
    processes = []
    try:
        path = os.path.join(folder, "song.wav")
        song(path)
        with PrivatePulse() as pulse:
            os.environ.update(pulse.env())
            mpv_on_private_bus(folder, path, "pulse", processes)
            wait_for(lambda: pulse.sink_inputs(), 30, "mpv's stream on the server")
            for _ in range(args.rounds):
                pointer(960, 700)
                with App(args.binary, [], dict(SEEN, audioVisualizer="allowed"),
                         logging=["com.vardel.brimlet.audio.debug=true"]) as app:
                    app.panel(timeout=90)
                    app.wait_log(r"^visualizador: ouvindo", timeout=60)
                    time.sleep(5)
                    used, since = idle.cpu_seconds(app.process.pid), time.monotonic()
                    time.sleep(args.seconds)
                    share = (idle.cpu_seconds(app.process.pid) - used) / (time.monotonic() - since)
                used, elapsed, _ = idle.measure(args.baseline, ["--bars"], None, 5, args.seconds)
                bare = used / elapsed
                print(f"music playing, bars shown: {100 * share:.2f} % of one core; bare bars {100 * bare:.2f} %; "
                      f"ratio {share / bare:.2f}; load average {os.getloadavg()[0]:.1f}", flush=True)
            stop(processes)
    finally:
        stop(processes)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
