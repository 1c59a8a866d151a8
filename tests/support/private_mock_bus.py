"""A D-Bus daemon of the test's own with a python3-dbusmock template on it, both stopped when the test ends. The
mock serves the template on what it takes for the system bus, which is this private one; a subclass says what
shows the mock is up (`ready()`)."""

import os
import shutil
import signal
import subprocess
import tempfile
import time


class PrivateMockBus:
    def __init__(self, name, template):
        self.folder = tempfile.mkdtemp(prefix=name + "-", dir="/tmp")
        self.address = "unix:path=" + os.path.join(self.folder, "bus")
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--address=" + self.address, "--nofork"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        # Debian's own interpreter has the D-Bus bindings dbusmock needs.
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", template],
                                     env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        deadline = time.monotonic() + 30
        while not self.ready():
            if time.monotonic() > deadline:
                self.close()
                raise RuntimeError(f"the private {name} did not start")
            time.sleep(0.1)

    def ready(self):
        raise NotImplementedError

    def close(self):
        for process in (self.mock, self.bus):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout=120)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
