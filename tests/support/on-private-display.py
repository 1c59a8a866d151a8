#!/usr/bin/env python3
"""Runs a command on an X display of its own and ends that display with it, however the command or this script
ends: a test that times out is killed by ctest, and then neither its Xvfb nor its program may stay behind.

    on-private-display.py [--screen WxHxD] [--white] [--] command [arguments...]

Both Xvfb and the command die with this script (the kernel's parent-death signal), and the display is freed in a
finally block on every ordinary exit. The command's exit status is this script's."""

import argparse
import ctypes
import os
import signal
import subprocess
import sys

PR_SET_PDEATHSIG = 1
libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    # Runs in the child between fork and exec.
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    if os.getppid() == 1:  # the parent was already gone
        os._exit(1)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--screen", default="1280x800x24")
    parser.add_argument("--white", action="store_true", help="a white root window")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    arguments = parser.parse_args(argv)
    if arguments.command[:1] == ["--"]:
        arguments.command = arguments.command[1:]
    if not arguments.command:
        parser.error("no command")
    return arguments


def start_display(screen, white):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp",
                             "-noreset", *(["-wr"] if white else [])],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=die_with_parent)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.wait()
        raise SystemExit("Xvfb did not start")
    return xvfb, ":" + number


def main():
    arguments = parse_arguments(sys.argv[1:])
    command = arguments.command
    # A terminating signal ends the script through its finally blocks.
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, lambda received, _: sys.exit(128 + received))
    xvfb, display = start_display(arguments.screen, arguments.white)
    try:
        child = subprocess.Popen(command, env=dict(os.environ, DISPLAY=display), preexec_fn=die_with_parent)
        try:
            return child.wait()
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(timeout=5)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
