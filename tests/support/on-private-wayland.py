#!/usr/bin/env python3
"""Runs a command in a Wayland session of its own: a private session bus, GNOME's compositor (mutter) headless
on one virtual monitor, and its Xwayland, all ended with the command however it ends.

    on-private-wayland.py [--size WxH] [--] command [arguments...]

The command's environment is a GNOME Wayland session's: WAYLAND_DISPLAY (a full path), DISPLAY and XAUTHORITY
of Xwayland, XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME and the bus. BRIMLET_WAYLAND_RUNTIME is the
compositor's runtime folder, for Wayland clients started beside the program. The command's exit status is this
script's."""

import argparse
import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

PR_SET_PDEATHSIG = 1
libc = ctypes.CDLL(None, use_errno=True)
STARTUP_LIMIT = 120  # seconds: the sanitized tests beside it share two cores


def die_with_parent():
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    if os.getppid() == 1:
        os._exit(1)


def start_bus(env):
    read, write = os.pipe()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write}"],
                           pass_fds=(write,), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=die_with_parent)
    os.close(write)
    with os.fdopen(read) as pipe:
        address = pipe.readline().strip()
    if not address:
        raise SystemExit("dbus-daemon did not start")
    return bus, address


def start_mutter(env, size, log_path):
    mutter = subprocess.Popen(["mutter", "--headless", "--wayland", "--virtual-monitor", size,
                               "--wayland-display=brimlet-wayland"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              preexec_fn=die_with_parent)
    found = {}
    announced = threading.Event()

    def drain():
        with open(log_path, "w") as log:
            for line in mutter.stderr:
                log.write(line)
                log.flush()
                match = re.search(r"Using public X11 display (:\d+)", line)
                if match:
                    found["display"] = match.group(1)
                    announced.set()
        announced.set()

    threading.Thread(target=drain, daemon=True).start()
    announced.wait(STARTUP_LIMIT)
    if "display" not in found:
        raise SystemExit(f"mutter started no Xwayland (its log: {log_path})")
    return mutter, found["display"]


def wait_for_x(env):
    deadline = time.monotonic() + STARTUP_LIMIT
    while time.monotonic() < deadline:
        if subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return
        time.sleep(0.2)
    raise SystemExit("Xwayland did not answer")


def end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    command = arguments.command[1:] if arguments.command[:1] == ["--"] else arguments.command
    if not command:
        parser.error("no command")
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, lambda received, _: sys.exit(128 + received))

    runtime = tempfile.mkdtemp(prefix="brimlet-wayland-", dir="/tmp")
    os.chmod(runtime, 0o700)
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "SWAYSOCK")}
    # The compositor's own settings stay in memory: nothing of it lands in a home folder.
    base.update({"XDG_RUNTIME_DIR": runtime, "GSETTINGS_BACKEND": "memory"})
    processes = []
    try:
        bus, address = start_bus(base)
        processes.append(bus)
        base["DBUS_SESSION_BUS_ADDRESS"] = address
        mutter, display = start_mutter(base, arguments.size, os.path.join(runtime, "mutter.log"))
        processes.append(mutter)
        authority = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
        env = dict(base, DISPLAY=display, XAUTHORITY=authority[0] if authority else "")
        wait_for_x(env)
        env.pop("GSETTINGS_BACKEND")
        env.update({
            "WAYLAND_DISPLAY": os.path.join(runtime, "brimlet-wayland"),
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "GNOME",
            "BRIMLET_WAYLAND_RUNTIME": runtime,
        })
        child = subprocess.Popen(command, env=env, preexec_fn=die_with_parent)
        processes.append(child)
        return child.wait()
    finally:
        for process in reversed(processes):
            end(process)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
