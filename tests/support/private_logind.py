"""A system bus of the test's own with python3-dbusmock's logind on it, stopped when the test ends. Clients reach
it through `env()`; `inhibitors()` lists the inhibitors whose descriptors are still open, as (what, who, why, mode)."""

import re
import subprocess

from private_mock_bus import PrivateMockBus


class PrivateLogind(PrivateMockBus):
    def __init__(self):
        super().__init__("logind", "logind")

    def ready(self):
        return self._list().returncode == 0

    def env(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address}

    def _list(self):
        return subprocess.run(["gdbus", "call", "--address", self.address, "-d", "org.freedesktop.login1",
                               "-o", "/org/freedesktop/login1", "-m", "org.freedesktop.login1.Manager.ListInhibitors"],
                              capture_output=True, text=True, timeout=120)

    def inhibitors(self):
        return re.findall(r"\('([^']*)', '([^']*)', '([^']*)', '([^']*)', uint32 \d+, uint32 \d+\)", self._list().stdout)
