#!/usr/bin/env python3
"""Many agents waiting on the app at once: 1,500 permission requests held open, each from a session of its own.
Ordinary events are still read while they wait, each session's Stop ends its own request (every connection gets
its reply, the empty one), and the app quits on SIGTERM while a second 1,500 wait. One process holds the
connections the way each helper would, since 1,500 sanitized helpers would not fit in a test machine's memory.
Run by ctest on a private display: held_requests_test.py <brimlet>."""

import json
import os
import resource
import select
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, wait_for  # noqa: E402

REQUESTS = int(os.environ.get("HELD_REQUESTS", "1500"))
# Above the requests and the app's reserve of descriptors for its own libraries.
LIMIT = 4096


def event(name, session, **fields):
    return json.dumps({"hook_event_name": name, "session_id": session, "cwd": f"/tmp/{session}", **fields}).encode()


def send(path, payload):
    """One helper's connection, its payload sent and its writing side closed, waiting for the reply."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_SNDTIMEO, struct.pack("ll", 10, 0))
    connection.connect(path)
    connection.sendall(payload)
    connection.shutdown(socket.SHUT_WR)
    return connection


def request(path, session):
    return send(path, event("PermissionRequest", session, tool_name="Bash", tool_input={"command": f"ls {session}"}))


def replied(connection):
    """Whether the app has answered and closed the connection; the reply itself is drained."""
    connection.settimeout(0)
    try:
        while True:
            chunk = connection.recv(4096)
            if chunk == b"":
                return True
    except BlockingIOError:
        return False
    except OSError:
        return True


def wait_all_replied(connections, timeout, what):
    """Waits on every connection at once, so checking them costs nothing while the app works."""
    left = {c.fileno(): c for c in connections}
    poller = select.poll()
    for fd in left:
        poller.register(fd, select.POLLIN | select.POLLHUP)
    end = time.monotonic() + timeout
    while left and time.monotonic() < end:
        for fd, _ in poller.poll(500):
            if fd in left and replied(left[fd]):
                poller.unregister(fd)
                del left[fd]
    check(not left, f"{len(left)} of {len(connections)} {what} still waiting after {timeout} s")


def flood(path, prefix):
    held = [request(path, f"{prefix}{i}") for i in range(REQUESTS)]
    # The app reads in arrival order: once a later ordinary event has been read and answered, every request
    # before it has been read too.
    marker = send(path, event("UserPromptSubmit", f"{prefix}marker", prompt="oi"))
    t0 = time.monotonic()
    wait_all_replied([marker], 60, "ordinary events sent behind the requests")
    print(f"marker after {time.monotonic() - t0:.1f} s", flush=True)
    return held


def main(binary):
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    check(hard >= 2 * REQUESTS + 200, f"the test needs a hard descriptor limit of {2 * REQUESTS + 200}, not {hard}")
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    with App(binary, descriptor_limit=LIMIT) as app:
        path = os.path.join(app.data, "Brimlet", "hook.sock")
        wait_for(lambda: os.path.exists(path), BOUND, "the hook socket")
        app.panel()

        held = flood(path, "a")
        waiting = [c for c in held if not replied(c)]
        check(len(waiting) == REQUESTS, f"only {len(waiting)} of {REQUESTS} requests were held")

        # Each session ends its own request: the Stops are read while the requests wait, and the last of
        # them is answered however many were held.
        stops = [send(path, event("Stop", f"a{i}")) for i in range(REQUESTS)]
        t0 = time.monotonic()
        wait_all_replied(held, 60, "requests whose session stopped are")
        wait_all_replied(stops, 60, "Stops are")
        print(f"stops answered after {time.monotonic() - t0:.1f} s", flush=True)
        for connection in held + stops:
            connection.close()

        # Quitting while as many wait: every helper gets its reply, and the app ends cleanly.
        held = flood(path, "b")
        app.process.terminate()
        check(app.process.wait(timeout=BOUND) == 0, f"the app quit with {app.process.returncode}")
        wait_all_replied(held, 10, "requests of a quit app are")
        for connection in held:
            connection.close()
    print("held requests: passed")


if __name__ == "__main__":
    main(sys.argv[1])
