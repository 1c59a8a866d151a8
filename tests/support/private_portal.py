"""A session bus of the test's own with the desktop's file chooser portal on it, as `portal_file_chooser.py` mocks
it with python3-dbusmock, stopped when the test ends. Clients reach the bus through `env()`; `calls()` lists the
portal's calls so far, `waiting()` counts those without an answer, and `answer(code, uris)` answers the oldest."""

import ast
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
MOCK = "org.freedesktop.DBus.Mock"


class PrivatePortal:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="portal-", dir="/tmp")
        self.address = "unix:path=" + os.path.join(self.folder, "bus")
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--address=" + self.address, "--nofork"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        template = os.path.join(os.path.dirname(__file__), "portal_file_chooser.py")
        # Debian's own interpreter has the D-Bus bindings dbusmock needs; the mock's "system" bus is ours.
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", template],
                                     env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        deadline = time.monotonic() + 30
        while self._call("Waiting").returncode != 0:
            if time.monotonic() > deadline:
                self.close()
                raise RuntimeError("the private portal did not start")
            time.sleep(0.1)

    def env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def _call(self, method, *arguments):
        return subprocess.run(["gdbus", "call", "--address", self.address, "-d", SERVICE, "-o", PATH,
                               "-m", f"{MOCK}.{method}", *arguments], capture_output=True, text=True, timeout=10)

    def calls(self):
        """Each call: {method, parent_window, title, options, handle}."""
        out = self._call("Calls").stdout.strip()
        return json.loads(ast.literal_eval(out)[0]) if out else []

    def waiting(self):
        out = self._call("Waiting").stdout.strip()
        return int(out.strip("(),").split()[-1]) if out else -1

    def answer(self, code, uris=()):
        result = self._call("Answer", str(code), str(list(uris)))
        if result.returncode != 0:
            raise RuntimeError("the portal could not answer: " + result.stderr)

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
