#!/usr/bin/env python3
"""The system feeds of the real brimlet on a private X server, with a private session bus, a notification server
on it and notify-send as the other programs:
    notifications_test.py <brimlet> <case> <screenshots>

card    a notification of a chosen application shows as the closed island's card; one of an application not
        chosen shows nothing.
code    a phone bridge's "Seu código é 482 913" shows the code in the open island's banner; on Home, under the
        news of an update and the calendar's strip, the banner and the card grid share what is left of the page."""

import os
import subprocess
import sys
import tempfile
import threading

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(__file__))
from harness import App, BOUND, check, run, wait_for  # noqa: E402

brimlet, case, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
SEEN = {"firstOpenStatus": "dismissed", "whatsNewSeenVersion": "0.1.0"}
LOGS = ["com.vardel.brimlet.notificacoes.debug=true", "com.vardel.brimlet.home.debug=true"]
WAIT = BOUND


def shot(name):
    run("import", "-window", "root", os.path.join(shots, name + ".png"))


class Server(dbus.service.Object):
    """The desktop's notification server: takes every notification."""

    def __init__(self, bus):
        super().__init__(dbus.service.BusName("org.freedesktop.Notifications", bus), "/org/freedesktop/Notifications")
        self.count = 0

    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.count += 1
        return self.count

    @dbus.service.method("org.freedesktop.Notifications", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method("org.freedesktop.Notifications", out_signature="ssss")
    def GetServerInformation(self):
        return ("test", "test", "1", "1.2")


def session_bus(folder):
    daemon = subprocess.Popen(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                               "--address=unix:path=" + os.path.join(folder, "bus"), "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, text=True)
    return daemon, daemon.stdout.readline().strip()


def notify_send(address, *arguments):
    subprocess.run(["notify-send", *arguments], env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address),
                   check=True, timeout=BOUND)


def main():
    folder = tempfile.mkdtemp(prefix="brimlet-bus-", dir="/tmp")
    daemon, address = session_bus(folder)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    DBusGMainLoop(set_as_default=True)
    Server(dbus.bus.BusConnection(address))
    loop = GLib.MainLoop()
    threading.Thread(target=loop.run, daemon=True).start()
    preferences = dict(SEEN, **{"module.notifications": True, "module.messagesCode": True,
                                "notifications.apps": ["Firefox"]})
    try:
        if case == "card":
            with App(brimlet, preferences=preferences, logging=LOGS) as app:
                app.panel()
                app.wait_log(r"^monitor ligado$", timeout=WAIT)
                notify_send(address, "-a", "Outro", "Não escolhido", "nada")
                notify_send(address, "-a", "Firefox", "Mensagem importante do time", "Corpo <b>da</b> mensagem")
                at, _ = app.wait_log(r"^notificação mostrada app=Firefox$", timeout=WAIT)
                shown = [m for _, m in app.log() if m.startswith("notificação mostrada")]
                check(shown == ["notificação mostrada app=Firefox"], "shown: %s" % shown)
                drawn, _ = app.wait_log(r"^wings drawn [1-9]", timeout=WAIT, after=at - 1)
                wait_for(lambda: app.clock() > drawn + 0.8, WAIT, "the card to open")
                shot("notification-card")
        elif case == "code":
            # The first open after an update: the news stand above the grid too.
            preferences = {key: value for key, value in preferences.items() if key != "whatsNewSeenVersion"}
            with App(brimlet, ["--abrir", "home"], preferences=preferences, logging=LOGS) as app:
                app.panel()
                app.wait_log(r"^expanded=1$", timeout=WAIT)
                app.wait_log(r"^monitor ligado$", timeout=WAIT)
                app.wait_log(r"^grid=measured$", timeout=WAIT)
                notify_send(address, "-a", "KDE Connect", "Mensagem de +55 11 9999", "Seu código é 482 913")
                at, _ = app.wait_log(r"^código mostrado$", timeout=WAIT)
                wait_for(lambda: app.clock() > at + 1.5, WAIT, "the banner to settle")
                shot("code-banner")
                grid = [m for _, m in app.log() if m.startswith("grid=")]
                check(grid[-1] == "grid=measured", "the banner took the whole grid away: " + ", ".join(grid))
                warnings = [m for _, m in app.log() if "qrc:/" in m or "QML" in m]
                check(not warnings, "the views warn: " + "; ".join(warnings[:3]))
        else:
            raise SystemExit("unknown case " + case)
    finally:
        loop.quit()
        daemon.terminate()
        daemon.wait()


main()
