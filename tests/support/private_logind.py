"""A system bus of the test's own with python3-dbusmock's logind on it, stopped when the test ends. Clients reach
it through `env()`; `inhibitors()` lists the inhibitors whose descriptors are still open, as (what, who, why, mode)."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class PrivateLogind:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="logind-", dir="/tmp")
        self.address = "unix:path=" + os.path.join(self.folder, "bus")
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--address=" + self.address, "--nofork"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        environment = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        # Debian's own interpreter has the D-Bus bindings dbusmock needs.
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"],
                                     env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=os.setsid)
        deadline = time.monotonic() + 30
        while self._list().returncode != 0:
            if time.monotonic() > deadline:
                self.close()
                raise RuntimeError("the private logind did not start")
            time.sleep(0.1)

    def env(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address}

    def _list(self):
        return subprocess.run(["gdbus", "call", "--address", self.address, "-d", "org.freedesktop.login1",
                               "-o", "/org/freedesktop/login1", "-m", "org.freedesktop.login1.Manager.ListInhibitors"],
                              capture_output=True, text=True, timeout=10)

    def inhibitors(self):
        return re.findall(r"\('([^']*)', '([^']*)', '([^']*)', '([^']*)', uint32 \d+, uint32 \d+\)", self._list().stdout)

    def close(self):
        for process in (self.mock, self.bus):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout=5)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
