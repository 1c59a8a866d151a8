#!/usr/bin/env python3
"""Agents flooding the hook socket as the app starts, with the usual limit of 1,024 descriptors and no way to
raise it: more waiting requests than the app may hold. It must keep running, draw its island, refuse the newest
with the empty reply (saying so once in its log), still read and apply an ordinary event sent behind them all, stay
free of sanitizer reports and quit cleanly. Run by ctest on a private display: flood_test.py <brimlet>."""

import fcntl
import json
import os
import resource
import socket
import struct
import sys
import termios

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, wait_for  # noqa: E402

LIMIT = 1024
REQUESTS = 1500

REQUEST = json.dumps({"hook_event_name": "PermissionRequest", "session_id": "flood", "cwd": "/tmp/flood",
                      "tool_name": "Bash", "tool_input": {"command": "ls"}}).encode()


def ask(path):
    """One agent's request: "waiting" for an answer, "refused" when the app ended the connection, "unreached"
    when it could not connect at all."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    # A blocking connect waits its turn in a full backlog, as the helper's does; the send timeout bounds it.
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_SNDTIMEO, struct.pack("ll", 5, 0))
    try:
        connection.connect(path)
    except OSError:
        connection.close()
        return "unreached", None
    try:
        connection.sendall(REQUEST)
        connection.shutdown(socket.SHUT_WR)
    except OSError:
        connection.close()
        return "refused", None
    return "waiting", connection


def send_event(path, payload):
    """One ordinary event, as the helper sends it; true when the app took the connection and answered it."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(10)
    try:
        connection.connect(path)
        connection.sendall(payload)
        connection.shutdown(socket.SHUT_WR)
        return connection.recv(64) == b""
    except OSError:
        return False
    finally:
        connection.close()


def unread(connection):
    """The bytes of the request still waiting for the app to read them: in the backlog, nobody has."""
    return struct.unpack("i", fcntl.ioctl(connection, termios.TIOCOUTQ, b"\0\0\0\0"))[0]


def answered(connection):
    """Whether the app has ended the connection (the empty reply) rather than holding it."""
    connection.settimeout(0)
    try:
        return connection.recv(1) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True


def main(binary):
    # This side holds every connection, so it needs more descriptors than the app may have.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    check(hard > REQUESTS + 100, f"the test needs a hard descriptor limit above {REQUESTS + 100}, not {hard}")

    with App(binary, descriptor_limit=LIMIT, logging=["com.vardel.brimlet.sessions.debug=true"]) as app:
        path = os.path.join(app.data, "Brimlet", "hook.sock")
        wait_for(lambda: os.path.exists(path), BOUND, "the hook socket")
        outcomes = [ask(path) for _ in range(REQUESTS)]
        held = [c for outcome, c in outcomes if c]
        try:
            app.panel()
            # Past its cap the app hands a request back with the empty reply (or it has ended, which is told next).
            wait_for(lambda: app.process.poll() is not None or any(outcome == "refused" for outcome, _ in outcomes)
                     or any(answered(c) for c in held), BOUND, f"a request refused with a limit of {LIMIT} descriptors")
            check(app.process.poll() is None, f"the app ended with {app.process.returncode}")
            refused = sum(outcome == "refused" for outcome, _ in outcomes) + sum(answered(c) for c in held)
            waiting = len(held) - sum(answered(c) for c in held)
            check(waiting > 0, "no request was held at all")
            check(refused > 0, f"all {waiting} requests were held with a limit of {LIMIT} descriptors")
            # Still serving: a new agent's request is read, not left in the backlog. Past the cap it gets the
            # empty reply; but descriptors the app held while it started may be free again by now, and then it
            # is rightly held with the others.
            outcome, late = ask(path)
            check(outcome != "unreached", "the socket took no new connection")
            if late:
                wait_for(lambda: answered(late) or unread(late) == 0, BOUND, "the new request read")
                held.append(late)
            # An ordinary event behind them all is read and applied while the held requests wait.
            start = json.dumps({"hook_event_name": "SessionStart", "session_id": "late-start",
                                "cwd": "/tmp/flood"}).encode()
            check(send_event(path, start), "the ordinary event was not taken")
            app.wait_log(r"^sessions:.* late-start idle;", 30)
            told = [m for _, m in app.log() if "devolvido ao terminal" in m]
            check(len(told) == 1, f"the refusals were logged {len(told)} times, not once: {told[:3]}")
        finally:
            for connection in held:
                connection.close()
        app.process.terminate()
        check(app.process.wait(timeout=BOUND) == 0, f"the app quit with {app.process.returncode}")
    print("flood: passed")


if __name__ == "__main__":
    main(sys.argv[1])
