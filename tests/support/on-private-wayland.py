#!/usr/bin/env python3
"""Runs a command in a Wayland session of its own: a private session bus, a compositor headless on one virtual
monitor (GNOME's mutter, or sway) and its Xwayland, all ended with the command however it ends.

    on-private-wayland.py [--compositor mutter|sway] [--size WxH] [--] command [arguments...]

The command's environment is that desktop's Wayland session's: WAYLAND_DISPLAY (a full path), DISPLAY (and
XAUTHORITY) of Xwayland, XDG_SESSION_TYPE=wayland, and XDG_CURRENT_DESKTOP=GNOME for mutter or SWAYSOCK for sway,
with the bus. BRIMLET_WAYLAND_RUNTIME is the compositor's runtime folder, for Wayland clients started beside the
program. sway refuses to run as root: it runs as nobody, and lets the command's user onto its Xwayland. The
command's exit status is this script's."""

import argparse
import ctypes
import glob
import os
import pwd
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


NOBODY = 65534


def start_sway(env, size, runtime, log_path):
    """sway (as nobody, for root), its Xwayland started by a first client of sway's own, which lets this user onto
    it."""
    as_root = os.getuid() == 0
    if as_root:
        os.chown(runtime, NOBODY, NOBODY)
    config = os.path.join(runtime, "config")
    with open(config, "w") as f:
        f.write(f"xwayland enable\noutput HEADLESS-1 resolution {size}\n")
    sway_env = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                    HOME=runtime)
    with open(log_path, "w") as log:
        drop = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] if as_root else []
        sway = subprocess.Popen([*drop, "sway", "-c", config], env=sway_env, stdout=log, stderr=log,
                                preexec_fn=die_with_parent)
    deadline = time.monotonic() + STARTUP_LIMIT
    sockets = []
    while time.monotonic() < deadline and not sockets and sway.poll() is None:
        time.sleep(0.1)
        sockets = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
    if not sockets:
        raise SystemExit(f"sway did not start (its log: {log_path})")
    found = os.path.join(runtime, "display")
    user = pwd.getpwuid(os.getuid()).pw_name
    subprocess.run(["swaymsg", "-s", sockets[0], "exec", f"xhost +si:localuser:{user} && echo $DISPLAY > {found}"],
                   check=True, stdout=subprocess.DEVNULL)
    while time.monotonic() < deadline and not (os.path.exists(found) and open(found).read().strip()):
        time.sleep(0.1)
    if not os.path.exists(found):
        raise SystemExit(f"sway started no Xwayland (its log: {log_path})")
    wayland = [p for p in glob.glob(os.path.join(runtime, "wayland-*")) if not p.endswith(".lock")]
    return sway, {"DISPLAY": open(found).read().strip(), "WAYLAND_DISPLAY": wayland[0], "SWAYSOCK": sockets[0]}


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
    parser.add_argument("--compositor", choices=("mutter", "sway"), default="mutter")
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
        log = os.path.join(runtime, arguments.compositor + ".log")
        if arguments.compositor == "mutter":
            mutter, display = start_mutter(base, arguments.size, log)
            processes.append(mutter)
            authority = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
            session = {"DISPLAY": display, "XAUTHORITY": authority[0] if authority else "",
                       "WAYLAND_DISPLAY": os.path.join(runtime, "brimlet-wayland"), "XDG_CURRENT_DESKTOP": "GNOME"}
        else:
            sway, session = start_sway(base, arguments.size, runtime, log)
            processes.append(sway)
        env = dict(base, **session)
        wait_for_x(env)
        env.pop("GSETTINGS_BACKEND")
        env.update({"XDG_SESSION_TYPE": "wayland", "BRIMLET_WAYLAND_RUNTIME": runtime})
        child = subprocess.Popen(command, env=env, preexec_fn=die_with_parent)
        processes.append(child)
        return child.wait()
    finally:
        for process in reversed(processes):
            end(process)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
