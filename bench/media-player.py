#!/usr/bin/env python3
"""The cost of a playing player, by hand, with mpv and its MPRIS plugin on a private session bus:

    cmake --preset bench && cmake --build --preset bench
    xvfb-run -a -s "-screen 0 1920x1080x24" bench/media-player.py build/bench/bin/brimlet

First the CPU time of the closed island over 60 s while mpv plays (goal: below 0.1 % of one core, the reads off
the main thread); then the time from a click on the Home music card's play button to mpv getting PlayPause, as the
bus itself stamps the call (goal: within 50 ms).
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from music_test import MPV, PLAY, SEEN, bus_config, names, stop, tone  # noqa: E402


def cpu_seconds(pid):
    """The time the process's threads have run, to the nanosecond: clock ticks are too coarse for a goal of 60 ms
    a minute."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:  # a thread that ended meanwhile
            pass
    return total / 1e9


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--clicks", type=int, default=10)
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="brimlet-bench-", dir="/tmp")
    processes = []
    try:
        bus = subprocess.Popen(["dbus-daemon", "--config-file=" + bus_config(home), "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, text=True)
        processes.append(bus)
        address = bus.stdout.readline().strip()
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
                   XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run", QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS=address)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        os.makedirs(f"{home}/config/Brimlet", mode=0o700)
        with open(f"{home}/config/Brimlet/preferences.json", "w") as f:
            json.dump(SEEN, f)
        song = os.path.join(home, "tom.wav")
        tone(song)
        processes.append(subprocess.Popen(["mpv", "--no-config", "--no-video", "--ao=null", "--no-terminal",
                                           "--script=/usr/lib/mpv-mpris/mpris.so", "--loop-file=inf", song],
                                          env=env, stdin=subprocess.DEVNULL))
        while MPV not in names(address):
            time.sleep(0.1)

        app = subprocess.Popen([args.binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(app)
        time.sleep(5)
        start_cpu, start = cpu_seconds(app.pid), time.monotonic()
        time.sleep(args.seconds)
        used, elapsed = cpu_seconds(app.pid) - start_cpu, time.monotonic() - start
        print(f"closed, mpv playing: {used:.3f} s of CPU in {elapsed:.1f} s = {100 * used / elapsed:.3f} % of one core")
        app.terminate()
        app.wait()

        # The click: the bus stamps the PlayPause it passes on to mpv; xdotool's click is stamped just before.
        app = subprocess.Popen([args.binary, "--abrir", "home"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        processes.append(app)
        time.sleep(6)
        monitor = subprocess.Popen(["dbus-monitor", "--address", address, "--monitor",
                                    "type='method_call',member='PlayPause'"], stdout=subprocess.PIPE, text=True)
        processes.append(monitor)
        # As the e2e check does: the pointer rests on the open island first, then on the card's button.
        subprocess.run(["xdotool", "mousemove", "960", "200"], check=True)
        time.sleep(3)
        subprocess.run(["xdotool", "mousemove", str(PLAY[0]), str(PLAY[1])], check=True)
        delays = []
        for _ in range(args.clicks):
            time.sleep(1)
            clicked = time.time()
            subprocess.run(["xdotool", "click", "1"], check=True)
            while True:
                line = monitor.stdout.readline()
                stamp = re.search(r"time=(\d+\.\d+)", line)
                if stamp and "PlayPause" in line:
                    delays.append(float(stamp.group(1)) - clicked)
                    break
        delays.sort()
        print(f"click to PlayPause on the bus: median {1000 * delays[len(delays) // 2]:.1f} ms, "
              f"worst {1000 * delays[-1]:.1f} ms over {len(delays)} clicks")
    finally:
        stop(processes)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
