#!/usr/bin/env python3
"""Main-thread CPU time of one hook event in the whole app, with many live sessions, by hand:

    cmake --preset bench && cmake --build --preset bench
    xvfb-run -a -s "-screen 0 1920x1080x24" bench/session-event-cost.py build/bench/bin/brimlet

The real app (its whole composition root) takes SessionStart events for 10, 1,000 and 3,000 sessions over its hook
socket, as the helper sends them; then each session gets one prompt event, and the main thread's CPU time over
those events is divided by their number. With `--waiting N`, N of the sessions also leave a 50 KB Bash request
waiting first. The goal: under 1 ms per event at 3,000 sessions, the island closed.

With `--burst`, bursts of new sessions instead: 1,000, 3,000 and 10,000 SessionStarts sent back to back, then
10,000 paced over 5 seconds, each followed by the Stop of a session whose request waits; the Stop is served when
that request gets its reply, which, the events being taken in order, is after every new session. Then a SIGTERM
right behind another 10,000 and the time until the app has ended. The goals: the Stop served within a second of
the burst's end, under 1 ms of main thread per event, and the quit obeyed within a second.
"""

import argparse
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_home import bench_home  # noqa: E402


def main_thread_cpu(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def send(path, message, keep=False):
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    connection.sendall(json.dumps(message).encode())
    connection.shutdown(socket.SHUT_WR)
    if keep:
        return connection
    connection.recv(64)
    connection.close()
    return None


def event(kind, session, **extra):
    return {"hook_event_name": kind, "session_id": f"bench-{session}", "cwd": f"/tmp/bench/{session}", **extra}


def settle(pid, quiet=1.0):
    """Waits until the main thread has been idle for `quiet` seconds."""
    last = main_thread_cpu(pid)
    while True:
        time.sleep(quiet)
        now = main_thread_cpu(pid)
        if now - last < 0.02:
            return
        last = now


def launch(binary):
    """The app in a home of its own, once its hook socket listens: (process, socket path, home)."""
    home, env = bench_home()
    env["QT_QPA_PLATFORM"] = "xcb"
    process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = f"{home}/data/Brimlet/hook.sock"
    while not os.path.exists(path):
        time.sleep(0.05)
    time.sleep(2)
    return process, path, home


def measure(binary, sessions, waiting):
    process, path, home = launch(binary)
    held = []
    try:
        for i in range(sessions):
            send(path, event("SessionStart", i))
        command = "echo " + "a" * (50 * 1024)
        for i in range(min(waiting, sessions)):
            held.append(send(path, event("PermissionRequest", i, tool_name="Bash",
                                         tool_input={"command": command}), keep=True))
        settle(process.pid)
        start = main_thread_cpu(process.pid)
        began = time.monotonic()
        for i in range(sessions):
            send(path, event("UserPromptSubmit", i, prompt="oi"))
        settle(process.pid, 0.5)
        used = main_thread_cpu(process.pid) - start
        print(f"{sessions:6d} sessions, {waiting:5d} waiting: {1000 * used / sessions:8.3f} ms of main thread per "
              f"event ({sessions} events in {time.monotonic() - began:.1f} s)")
    finally:
        for connection in held:
            connection.close()
        process.terminate()
        process.wait()
        shutil.rmtree(home, ignore_errors=True)


def replied_within(connection, seconds):
    """Whether the app ended the connection (a request's reply) within the time."""
    ready, _, _ = select.select([connection], [], [], seconds)
    return bool(ready) and connection.recv(64) == b""


def new_sessions(path, prefix, count, seconds):
    """`count` SessionStarts, back to back or spread evenly over `seconds`."""
    began = time.monotonic()
    for i in range(count):
        if seconds:
            time.sleep(max(0.0, began + seconds * i / count - time.monotonic()))
        send(path, event("SessionStart", f"{prefix}{i}"))


def burst(binary, count, seconds):
    process, path, home = launch(binary)
    try:
        probe = send(path, event("PermissionRequest", "probe", tool_name="Bash", tool_input={"command": "ls"}),
                     keep=True)
        settle(process.pid)
        start = main_thread_cpu(process.pid)
        began = time.monotonic()
        new_sessions(path, "burst-", count, seconds)
        sent = time.monotonic()
        send(path, event("Stop", "probe"))
        served = replied_within(probe, 600)
        waited = time.monotonic() - sent
        settle(process.pid, 0.5)
        used = main_thread_cpu(process.pid) - start
        print(f"{count:6d} new sessions in {sent - began:5.1f} s: the Stop "
              f"{'served' if served else 'NOT served'} {waited:7.3f} s after the last, "
              f"{1000 * used / (count + 1):6.3f} ms of main thread per event")
        probe.close()
    finally:
        process.terminate()
        process.wait()
        shutil.rmtree(home, ignore_errors=True)


def quit_behind(binary, count):
    process, path, home = launch(binary)
    try:
        new_sessions(path, "quit-", count, 0)
        asked = time.monotonic()
        process.send_signal(signal.SIGTERM)
        code = process.wait(timeout=600)
        print(f"SIGTERM right after {count} new sessions: ended with {code} after {time.monotonic() - asked:.3f} s")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--waiting", type=int, default=0)
    parser.add_argument("--burst", action="store_true")
    args = parser.parse_args()
    if args.burst:
        for count in (1000, 3000, 10000):
            burst(args.binary, count, 0)
        burst(args.binary, 10000, 5)
        quit_behind(args.binary, 10000)
        return
    for sessions in (10, 1000, 3000):
        measure(args.binary, sessions, args.waiting)


if __name__ == "__main__":
    main()
