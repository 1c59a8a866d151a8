"""Two computers for the paired-machines tests on one machine: each app runs with a home, a session bus and a
gnome-keyring of its own, and under a host name of its own (a UTS namespace), so each advertises and is found
under its own name. Run inside tests/support/with-private-avahi.sh, whose Avahi daemon both reach over the one
private system bus; needs root for the host names, as that script does."""

import json
import os
import re
import subprocess

from harness import App, BOUND, check, wait_for

KEYRING_SERVICE = "com.vardel.brimlet.paired.dev"


class Daemons:
    """A session bus with gnome-keyring on it, under a home; stopped by `stop`."""

    def __init__(self, home):
        self.processes = []
        os.makedirs(os.path.join(home, "bus"), mode=0o700)
        self.address = f"unix:path={home}/bus/socket"
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   DBUS_SESSION_BUS_ADDRESS=self.address)
        self.env = env
        self.processes.append(subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", f"--address={self.address}", "--nofork"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: os.path.exists(f"{home}/bus/socket"), BOUND, "the session bus")
        keyring = subprocess.Popen(
            ["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets",
             f"--control-directory={home}/keyring"],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The login keyring's password, as a desktop login hands it over.
        keyring.stdin.write(b"test-password")
        keyring.stdin.close()
        self.processes.append(keyring)
        wait_for(self._keyring_up, BOUND, "gnome-keyring on the bus")

    def _keyring_up(self):
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                              "string:org.freedesktop.secrets"], env=self.env, capture_output=True, text=True)
        return "true" in out.stdout

    def peers(self):
        """The paired machines the keyring holds, as the app stored them."""
        out = subprocess.run(["secret-tool", "lookup", "service", KEYRING_SERVICE, "account", "peers"],
                             env=self.env, capture_output=True, text=True, timeout=BOUND)
        return json.loads(out.stdout) if out.returncode == 0 and out.stdout.strip() else []

    def store_peers(self, peers):
        subprocess.run(["secret-tool", "store", "--label=Brimlet", "service", KEYRING_SERVICE, "account", "peers"],
                       input=json.dumps(peers), env=self.env, check=True, text=True, timeout=BOUND)

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
        for process in self.processes:
            try:
                process.wait(timeout=BOUND)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Machine:
    """One computer: `name` is its host name, and so its name when pairing. `peers`, when given, is stored in its
    keyring before the app starts; `device_id` is its pairing id."""

    def __init__(self, binary, name, preferences, logging=(), peers=None, device_id=None):
        self.name = name
        self.daemons = None

        def prepare(home):
            self.daemons = Daemons(home)
            if peers:
                self.daemons.store_peers(peers)
            return {"DBUS_SESSION_BUS_ADDRESS": self.daemons.address}

        prefs = dict(preferences)
        if device_id:
            prefs["pairedDeviceID"] = device_id
        try:
            self.app = App(binary, preferences=prefs, logging=logging, prepare=prepare,
                           wrapper=["unshare", "--uts", "sh", "-c", 'hostname "$0" && exec "$@"', name])
        except BaseException:
            if self.daemons:
                self.daemons.stop()
            raise
        # Later launches (the preferences window) reach this app from outside its namespace.
        self.app.binary = binary

    def device_id(self):
        """The pairing id the app keeps in its preferences, once it has one."""
        path = os.path.join(self.app.config, "Brimlet", "preferences.json")

        def read():
            try:
                with open(path) as f:
                    return json.load(f).get("pairedDeviceID")
            except (OSError, ValueError):
                return None
        return wait_for(read, BOUND, f"the pairing id of {self.name}")

    def sessions(self):
        """The last session list the app published, from its log."""
        lines = [m for _, m in self.app.log() if m.startswith("sessions:")]
        return lines[-1] if lines else ""

    def close(self):
        try:
            self.app.close()
        finally:
            self.daemons.stop()


def pair_of(binary, names, preferences, logging=(), **each):
    """Both machines, the second started once the first is up."""
    first = Machine(binary, names[0], preferences, logging, **each.get("first", {}))
    try:
        second = Machine(binary, names[1], preferences, logging, **each.get("second", {}))
    except BaseException:
        first.close()
        raise
    return first, second


def wait_sessions(machine, pattern, timeout):
    """Waits for a published session list that holds `pattern` (a regular expression)."""
    regex = re.compile(pattern)
    return wait_for(lambda: regex.search(machine.sessions()), timeout,
                    f"/{pattern}/ in the sessions of {machine.name} (last: {machine.sessions()!r})")

