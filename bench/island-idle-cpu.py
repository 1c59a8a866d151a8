#!/usr/bin/env python3
"""CPU time the island app uses while it sits on screen, by hand:

    cmake --preset bench && cmake --build --preset bench
    xvfb-run -a -s "-screen 0 1920x1080x24" bench/island-idle-cpu.py build/bench/bin/brimlet
    xvfb-run -a -s "-screen 0 1920x1080x24" bench/island-idle-cpu.py build/bench/bin/brimlet --activity

Closed and idle the goal is below 0.1 % of one core. `--activity` measures with a live activity in the wings
(the agents activity of "--carinha"), plus any extra app arguments given after "--". `--timer` measures a running
ten-minute countdown in the closed island's wings, started by its link; the goal is below 1 % of one core.
`--baseline build/bench/bench/brimlet-bare-bar` measures the bare closed bar the same way in the same run, so a
figure reads against what a window on this display costs at all.
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--warmup", type=float, default=5)
    parser.add_argument("--activity", action="store_true")
    parser.add_argument("--timer", action="store_true")
    parser.add_argument("--baseline", help="the bare bar, measured idle after the app")
    args, extra = parser.parse_known_args()
    extra = [a for a in extra if a != "--"]
    scenario = "activity shown" if args.activity else "timer running" if args.timer else "closed and idle"
    if extra:
        scenario += " (" + " ".join(extra) + ")"
    app_args = (["--carinha", "approval"] if args.activity else []) + extra
    link = "brimlet://timer/start?minutes=10" if args.timer else None
    report(scenario, measure(args.binary, app_args, link, args.warmup, args.seconds))
    if args.baseline:
        report("bare bar", measure(args.baseline, [], None, args.warmup, args.seconds))


def report(scenario, figures):
    used, elapsed = figures
    print(f"{scenario}: {used:.3f} s of CPU in {elapsed:.1f} s = {100 * used / elapsed:.3f} % of one core")


def measure(binary, app_args, link, warmup, seconds):
    """CPU seconds the process used over `seconds`, after `warmup` and the link, if any; and the seconds."""
    home = tempfile.mkdtemp(prefix="brimlet-bench-", dir="/tmp")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/run", QT_QPA_PLATFORM="xcb")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    process = subprocess.Popen([binary, *app_args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warmup)
        if link:
            subprocess.run([binary, link], env=env, check=True, timeout=20, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            time.sleep(2)
        start_cpu, start = cpu_seconds(process.pid), time.monotonic()
        time.sleep(seconds)
        return cpu_seconds(process.pid) - start_cpu, time.monotonic() - start
    finally:
        process.terminate()
        process.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
