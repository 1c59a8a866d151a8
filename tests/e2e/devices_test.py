#!/usr/bin/env python3
"""The device feeds of the real brimlet on a private X server, with python3-dbusmock's power and Bluetooth daemons
on a private system bus and a private PulseAudio:
    devices_test.py <brimlet> <case> <screenshots>

battery    the charger unplugged shows "57%" "Na bateria", a charge at 18 % the low notice, and plugging in "Carregando"
           and ends the low notice.
bluetooth  a mouse that connects shows "Magic Mouse" "Conectado", its battery at 18 % a low notice, and its
           disconnection "Desconectado".
privacy    another program recording from a microphone shows "Microfone" "em uso por gravador" until it stops; a
           recording of an output's monitor does not.
quiet      without any of the daemons nothing shows and nothing is said."""

import os
import sys

import dbus

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import App, BOUND, check, run, settled, wait_for  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402
from private_system_bus import PrivateSystemBus  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0"}
LOGS = ["com.vardel.brimlet.devices.debug=true", "com.vardel.brimlet.privacy.debug=true"]
UPOWER = "org.freedesktop.UPower"
BLUEZ = "org.bluez"
MOCK = "org.freedesktop.DBus.Mock"
MOUSE = "AA:BB:CC:DD:EE:01"
MOUSE_PATH = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01"
# The closed island at the top centre of a 1920-wide screen, with room for its wings.
ISLAND = (660, 0, 600, 60)
# Bounds for a loaded machine, never measured times.
WAIT = BOUND


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


def shown(app, pattern, name, right=""):
    """Waits for the feed's line, then for the island to lay the item out (with `right`, that id in the right wing)
    and grow its wings (the notices last a few seconds only, so no longer), and takes a screenshot."""
    at, _ = app.wait_log(pattern, timeout=WAIT, after=app.clock() - WAIT)
    drawn, _ = app.wait_log(r"^wings drawn [1-9]" + (r".* right=" + right + "$" if right else ""), timeout=WAIT,
                            after=at - 1)
    wait_for(lambda: app.clock() > drawn + 0.6, WAIT, "the wings to open")
    shot(name)
    return at


def no_warnings(app):
    warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m or "QDBus" in m]
    check(not warnings, "warnings: " + "; ".join(warnings[:3]))


def battery():
    with PrivateSystemBus("upower") as system:
        os.environ.update(system.env())
        power = system.object(UPOWER, "/org/freedesktop/UPower", MOCK)
        power.AddDischargingBattery("BAT0", "Bateria", 57.0, dbus.Int64(3600))
        properties = system.object(UPOWER, "/org/freedesktop/UPower", "org.freedesktop.DBus.Properties")
        with App(brimlet, preferences=SEEN, logging=LOGS) as app:
            app.panel()
            app.wait_log(r"^battery watched$", timeout=WAIT)
            properties.Set(UPOWER, "OnBattery", True)
            shown(app, r"^battery unplugged 57%$", "battery-unplugged", "power")
            power.SetDeviceProperties("/org/freedesktop/UPower/devices/BAT0", {"Percentage": dbus.Double(18.0)})
            shown(app, r"^battery low 18%$", "battery-low", "battery-low")
            properties.Set(UPOWER, "OnBattery", False)
            # The plugged notice in the wing, the low one gone from it.
            at = shown(app, r"^battery plugged 18%$", "battery-plugged", "power")
            app.wait_log(r"^battery lowCleared", timeout=WAIT, after=at - 1)
            no_warnings(app)


def bluetooth():
    with PrivateSystemBus("bluez5") as system:
        os.environ.update(system.env())
        bluez = system.object(BLUEZ, "/", "org.bluez.Mock")
        bluez.AddAdapter("hci0", "Meu PC")
        bluez.AddDevice("hci0", MOUSE, "Magic Mouse")
        device = system.object(BLUEZ, MOUSE_PATH, "org.freedesktop.DBus.Properties")
        device.Set("org.bluez.Device1", "Class", dbus.UInt32(0x002580))
        with App(brimlet, preferences={**SEEN, "bluetoothEnabled": True}, logging=LOGS) as app:
            app.panel()
            app.wait_log(r"^bluetooth following 1 devices$", timeout=WAIT)
            bluez.ConnectDevice("hci0", MOUSE)
            shown(app, rf"^bluetooth bt-{MOUSE} Conectado computermouse$", "bluetooth-connected")
            mock = system.object(BLUEZ, MOUSE_PATH, MOCK)
            mock.AddProperties("org.bluez.Battery1", {"Percentage": dbus.Byte(60)})
            mock.UpdateProperties("org.bluez.Battery1", {"Percentage": dbus.Byte(18)})
            shown(app, rf"^accessory btbat-{MOUSE} 18%$", "bluetooth-battery-low")
            bluez.DisconnectDevice("hci0", MOUSE)
            shown(app, rf"^bluetooth bt-{MOUSE} Desconectado computermouse$", "bluetooth-disconnected")
            no_warnings(app)


def privacy():
    with PrivatePulse(microphone=True) as pulse:
        os.environ.update(pulse.env())
        with App(brimlet, preferences=SEEN, logging=LOGS) as app:
            app.panel()
            monitor = pulse.record("test.monitor", "monitor")
            recorder = pulse.record("mic", "gravador")
            try:
                shown(app, r"^privacy Microfone em uso por gravador$", "privacy-microphone")
            finally:
                recorder.kill()
                recorder.wait()
            app.wait_log(r"^privacy none", timeout=WAIT, after=app.clock() - WAIT)
            monitor.kill()
            monitor.wait()
            check(not any("gravador" not in m and "monitor" in m for _, m in app.log() if m.startswith("privacy")),
                  "a monitor's recording was counted")
            no_warnings(app)


def quiet():
    with PrivateSystemBus() as system:
        os.environ.update(system.env())
        os.environ["PULSE_SERVER"] = "unix:/nonexistent/pulse"
        with App(brimlet, preferences={**SEEN, "bluetoothEnabled": True, "batteryAlwaysVisible": True},
                 logging=LOGS) as app:
            app.panel()
            moment = app.clock()
            wait_for(lambda: app.clock() > moment + 5, WAIT, "a while at rest")
            said = [m for _, m in app.log() if m.split(" ")[0] in ("battery", "bluetooth", "accessory", "privacy")]
            check(not said, "the feeds said: " + "; ".join(said[:3]))
            settled(ISLAND)
            shot("quiet")
            no_warnings(app)


{"battery": battery, "bluetooth": bluetooth, "privacy": privacy, "quiet": quiet}[case]()
print("ok")
