"""A session bus of the test's own with the desktop's file chooser portal on it, as `portal_file_chooser.py` mocks
it with python3-dbusmock, stopped when the test ends. Clients reach the bus through `env()`; `calls()` lists the
portal's calls so far, `waiting()` counts those without an answer, and `answer(code, uris)` answers the oldest."""

import ast
import json
import os
import subprocess

from private_mock_bus import PrivateMockBus

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
MOCK = "org.freedesktop.DBus.Mock"


class PrivatePortal(PrivateMockBus):
    def __init__(self):
        # The mock serves the portal on the private bus, which clients take for their session bus.
        super().__init__("portal", os.path.join(os.path.dirname(__file__), "portal_file_chooser.py"))

    def ready(self):
        return self._call("Waiting").returncode == 0

    def env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def _call(self, method, *arguments):
        return subprocess.run(["gdbus", "call", "--address", self.address, "-d", SERVICE, "-o", PATH,
                               "-m", f"{MOCK}.{method}", *arguments], capture_output=True, text=True, timeout=120)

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

