"""A system bus of the test's own with python3-dbusmock templates on it ("upower", "bluez5"), stopped when the test
ends. Clients reach it through `env()`; `bus` is a connection to it for driving the mocks; `stop(name)` ends one
mock, as a daemon that goes away, and `start(name)` brings it back."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import dbus


class PrivateSystemBus:
    SERVICES = {"upower": "org.freedesktop.UPower", "bluez5": "org.bluez", "logind": "org.freedesktop.login1"}

    def __init__(self, *templates):
        self.folder = tempfile.mkdtemp(prefix="sysbus-", dir="/tmp")
        self.address = "unix:path=" + os.path.join(self.folder, "bus")
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--address=" + self.address, "--nofork"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        self.mocks = {}
        deadline = time.monotonic() + 30
        while True:
            try:
                self.bus = dbus.bus.BusConnection(self.address)
                break
            except dbus.exceptions.DBusException:
                if time.monotonic() > deadline:
                    self.close()
                    raise RuntimeError("the private system bus did not start")
                time.sleep(0.05)
        for template in templates:
            self.start(template)

    def env(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address}

    def start(self, template):
        environment = dict(os.environ, **self.env())
        # Debian's own interpreter has the D-Bus bindings dbusmock needs.
        self.mocks[template] = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", template], env=environment,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=os.setsid)
        deadline = time.monotonic() + 30
        while not self.bus.name_has_owner(self.SERVICES[template]):
            if time.monotonic() > deadline:
                raise RuntimeError(f"the {template} mock did not start")
            time.sleep(0.05)

    def stop(self, template):
        process = self.mocks.pop(template)
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=120)

    def object(self, service, path, interface):
        return dbus.Interface(self.bus.get_object(service, path), interface)

    def close(self):
        for template in list(self.mocks):
            self.stop(template)
        if self.daemon.poll() is None:
            os.killpg(self.daemon.pid, signal.SIGTERM)
            self.daemon.wait(timeout=120)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
