#!/usr/bin/env python3
"""Many agents asking at once through the real helper, each with a 50 KB command: every request is held while
ordinary events are still read, each agent's Stop ends its own request, and the app quits at once on SIGTERM.
Run by ctest on a private display: held_requests_test.py <brimlet> [agents]. All must ask within the hold time
of 100 s, which bounds the count a slow machine can start: ctest runs 300."""

import json
import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, check, wait_for  # noqa: E402

AGENTS = int(sys.argv[2]) if len(sys.argv) > 2 else 300
# Helpers started side by side for the Stops; each is a short process.
BATCH = 50
COMMAND = "echo " + "a" * (50 * 1024)


def event(kind, session, **extra):
    return json.dumps({"hook_event_name": kind, "session_id": f"held-{session}", "cwd": f"/tmp/held/{session}",
                       **extra}).encode()


def helper(app, payload, stdout):
    process = subprocess.Popen([os.path.join(os.path.dirname(app.binary), "brimlet-hook")], env=app.env,
                               stdin=subprocess.PIPE, stdout=stdout, stderr=subprocess.DEVNULL)
    process.stdin.write(payload)
    process.stdin.close()
    return process


def open_descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def main(binary):
    # The helpers' pipes are this side's: it needs more descriptors than the usual 1,024.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    check(hard > 4 * AGENTS, f"the test needs a hard descriptor limit above {4 * AGENTS}, not {hard}")

    with App(binary, descriptor_limit=4 * AGENTS + 1024) as app:
        path = os.path.join(app.data, "Brimlet", "hook.sock")
        wait_for(lambda: os.path.exists(path), 20, "the hook socket")
        app.panel()
        before = open_descriptors(app.process.pid)
        asking = [helper(app, event("PermissionRequest", i, tool_name="Bash", tool_input={"command": COMMAND}),
                         subprocess.DEVNULL) for i in range(AGENTS)]
        # Each held request keeps its connection and the server's watch of it open.
        wait_for(lambda: open_descriptors(app.process.pid) >= before + 2 * AGENTS, 300, f"{AGENTS} held requests")
        check(all(p.poll() is None for p in asking), "a helper was answered before its agent stopped")

        started = time.monotonic()
        for first in range(0, AGENTS, BATCH):
            stops = [helper(app, event("Stop", i), subprocess.DEVNULL) for i in range(first, min(first + BATCH, AGENTS))]
            for stop in stops:
                check(stop.wait(timeout=60) == 0, "a Stop's helper failed")
        wait_for(lambda: all(p.poll() is not None for p in asking), 120, "every held request ended by its Stop")
        print(f"held requests: {AGENTS} Stops ended their requests in {time.monotonic() - started:.1f} s")
        check(all(p.returncode == 0 for p in asking), "a held helper failed")

        started = time.monotonic()
        app.process.terminate()
        check(app.process.wait(timeout=30) == 0, f"the app quit with {app.process.returncode}")
        print(f"held requests: quit {time.monotonic() - started:.2f} s after SIGTERM")
    print("held requests: passed")


if __name__ == "__main__":
    main(sys.argv[1])
