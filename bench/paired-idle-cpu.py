#!/usr/bin/env python3
"""CPU time of two paired apps that sit idle, by hand (root: a network namespace and host names of their own):

    cmake --preset bench && cmake --build --preset bench
    tests/support/with-private-avahi.sh xvfb-run -a -s "-screen 0 1920x1080x24" \\
        bench/paired-idle-cpu.py build/bench/bin/brimlet

Two real apps, each with its own home, session bus, gnome-keyring and host name, find each other through the
private Avahi daemon; their keyrings already hold each other, so they connect at once. Each has one session,
which the other lists; then both sit idle for `--seconds` while the host sends its heartbeat snapshot every
10 s and the service ticks every 5 s. The same two apps with sharing off give the baseline: what the island
costs alone. The goal: the pair's part (sharing on minus off) under 0.1 % of one core for each app.
"""

import argparse
import base64
import os
import sys
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from paired_machines import pair_of, wait_sessions  # noqa: E402
from paired_test import start_session  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(binary, sharing, seconds, settle):
    ids = [str(uuid.uuid4()).upper(), str(uuid.uuid4()).upper()]
    names = ["brimlet-ana", "brimlet-beto"]
    key = base64.b64encode(os.urandom(32)).decode()
    each = {
        "first": {"device_id": ids[0], "peers": [{"id": ids[1], "name": names[1], "key": key}]},
        "second": {"device_id": ids[1], "peers": [{"id": ids[0], "name": names[0], "key": key}]},
    }
    machines = pair_of(binary, names, {"pairedSharingEnabled": sharing},
                       logging=["com.vardel.brimlet.sessions.debug=true"], **each)
    try:
        for machine in machines:
            machine.app.panel()
        for i, machine in enumerate(machines):
            start_session(machine, f"bench-{i}", os.path.join(machine.app.home, f"projeto-{i}"))
        if sharing:
            wait_sessions(machines[0], f"remote={names[1]}", 60)
            wait_sessions(machines[1], f"remote={names[0]}", 60)
        # Start-up work (the first frames, the hooks' first scans) is over before the count starts.
        time.sleep(settle)
        pids = [m.app.process.pid for m in machines]
        before = [cpu_seconds(p) for p in pids]
        started = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - started
        used = [(cpu_seconds(p) - b) / elapsed * 100 for p, b in zip(pids, before)]
        if sharing:
            # Still paired at the end: each still lists the other's session.
            for machine, other in zip(machines, reversed(names)):
                wait_sessions(machine, f"remote={other}", 20)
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
