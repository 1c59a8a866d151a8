#!/usr/bin/env python3
"""CPU time of two paired apps that sit idle, by hand (root: a network namespace and host names of their own):

    cmake --preset bench && cmake --build --preset bench
    tests/support/with-private-avahi.sh xvfb-run -a -s "-screen 0 1920x1080x24" \\
        bench/paired-idle-cpu.py build/bench/bin/brimlet

Two real apps, each with its own home, session bus, gnome-keyring and host name, find each other through the
private Avahi daemon; their keyrings already hold each other, so each connects to the other at once (two
established connections per app, seen with ss). No agent session runs, so the closed island draws nothing;
both then sit idle for `--seconds` while each host sends its heartbeat snapshot every 10 s and each service
ticks every 5 s. The same two apps with sharing off give the baseline. The goal: under 0.1 % of one core for
each app with sharing on, and so for the pair's part (on minus off) too.
"""

import argparse
import base64
import os
import re
import subprocess
import sys
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import wait_for  # noqa: E402
from paired_machines import pair_of  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def established(pid):
    """The app's established TCP connections: its viewer's to the other host and the other's to its host."""
    out = subprocess.run(["ss", "-tnpH", "state", "established"], capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if re.search(rf"pid={pid},", line))


def measure(binary, sharing, seconds, settle):
    ids = [str(uuid.uuid4()).upper(), str(uuid.uuid4()).upper()]
    names = ["brimlet-ana", "brimlet-beto"]
    key = base64.b64encode(os.urandom(32)).decode()
    each = {
        "first": {"device_id": ids[0], "peers": [{"id": ids[1], "name": names[1], "key": key}]},
        "second": {"device_id": ids[1], "peers": [{"id": ids[0], "name": names[0], "key": key}]},
    }
    machines = pair_of(binary, names, {"pairedSharingEnabled": sharing, "season.choice": "off"}, **each)
    try:
        for machine in machines:
            machine.app.panel()
        pids = [m.app.process.pid for m in machines]
        if sharing:
            for pid in pids:
                wait_for(lambda: established(pid) == 2, 60, f"both connections of {pid}")
        # Start-up work (the first frames, the hooks' first scans) is over before the count starts.
        time.sleep(settle)
        before = [cpu_seconds(p) for p in pids]
        started = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - started
        used = [(cpu_seconds(p) - b) / elapsed * 100 for p, b in zip(pids, before)]
        if sharing:
            # Still connected at the end: the heartbeats kept both connections up.
            for pid in pids:
                wait_for(lambda: established(pid) == 2, 5, f"both connections of {pid} at the end")
        return used
    finally:
        for machine in machines:
            machine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("brimlet")
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--settle", type=float, default=15)
    args = parser.parse_args()
    on = measure(args.brimlet, True, args.seconds, args.settle)
    off = measure(args.brimlet, False, args.seconds, args.settle)
    for name, a, b in zip(("ana", "beto"), on, off):
        print(f"{name}: sharing on {a:.3f} %, off {b:.3f} %, the pair's part {a - b:+.3f} % of one core")


if __name__ == "__main__":
    main()
