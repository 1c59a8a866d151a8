#!/usr/bin/env python3
"""Agents starting sessions in a burst: 10,000 new sessions back to back on the hook socket while another session's
request waits. That session's Stop, sent right behind them, ends its request (the app takes the events in order, so
every new session was taken first); a SIGTERM right behind another 10,000 is obeyed within a second by the app's own
clock, and the app quits cleanly. Run by ctest on a private display: burst_test.py <brimlet>."""

import json
import os
import select
import signal
import socket
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, wait_for  # noqa: E402

SESSIONS = 10000


def send(path, name, session, **fields):
    """One helper's event; the open connection, its writing side closed."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(30)
    connection.connect(path)
    connection.sendall(json.dumps({"hook_event_name": name, "session_id": session, "cwd": f"/tmp/{session}",
                                   **fields}).encode())
    connection.shutdown(socket.SHUT_WR)
    return connection


def new_sessions(path, prefix):
    for i in range(SESSIONS):
        connection = send(path, "SessionStart", f"{prefix}{i}")
        check(connection.recv(64) == b"", "an ordinary event got a reply")
        connection.close()


def main(binary):
    with App(binary) as app:
        path = os.path.join(app.data, "Brimlet", "hook.sock")
        wait_for(lambda: os.path.exists(path), BOUND, "the hook socket")
        app.panel()

        probe = send(path, "PermissionRequest", "probe", tool_name="Bash", tool_input={"command": "ls"})
        new_sessions(path, "a")
        check(not select.select([probe], [], [], 0)[0], "the probe's request was not held")
        send(path, "Stop", "probe").close()
        ready, _, _ = select.select([probe], [], [], 120)
        check(ready and probe.recv(64) == b"", "the Stop behind the new sessions did not end the request")
        probe.close()

        new_sessions(path, "b")
        asked = app.clock()
        app.process.send_signal(signal.SIGTERM)
        served, _ = app.wait_log(r"^Brimlet: sinal 15, saindo$", 60)
        check(served - asked < 1.0, f"the SIGTERM was obeyed {served - asked:.2f} s after it was sent")
        print(f"SIGTERM obeyed {served - asked:.3f} s after it was sent", flush=True)
        check(app.process.wait(timeout=60) == 0, f"the app quit with {app.process.returncode}")
    print("burst: passed")


if __name__ == "__main__":
    main(sys.argv[1])
