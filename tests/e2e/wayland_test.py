#!/usr/bin/env python3
"""The real app in a GNOME Wayland session (tests/support/on-private-wayland.py), beside a Wayland-native window
that covers the whole screen, with Qt's Wayland plugin installed or not:

    wayland_test.py <brimlet> <screenshots folder>

The app takes X11 through Xwayland by itself and says why; its island sits at the top centre; the compositor's
own pointer, moved over the island where the Wayland window lies too, opens it, so the island is above; a
link opens and closes it; a hook event shows; the keys report GNOME's route, and no X grab is claimed. The
island and the preferences' key rows are kept as screenshots."""

import os
import subprocess
import sys
import time

import dbus

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import App, Screenshot, check, geometry, wait_for  # noqa: E402

binary, shots = sys.argv[1], sys.argv[2]
os.makedirs(shots, exist_ok=True)
WIDTH, HEIGHT = 1280, 800


class CompositorPointer:
    """The compositor's own pointer, moved through mutter's remote desktop interface: what a mouse does."""

    def __init__(self):
        bus = dbus.SessionBus()
        desktop = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = dbus.Interface(desktop, "org.gnome.Mutter.RemoteDesktop").CreateSession()
        self.session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                      "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start()

    def scroll_down(self, steps):
        self.session.NotifyPointerAxisDiscrete(dbus.UInt32(0), dbus.Int32(steps))

    def move(self, x, y):
        # Only relative moves need no screen cast: into the top left corner first, where the monitor stops it.
        self.session.NotifyPointerMotionRelative(-10.0 * WIDTH, -10.0 * HEIGHT)
        self.session.NotifyPointerMotionRelative(float(x), float(y))


def shot(window, name):
    # Xwayland without a root window of its own has no picture of the whole screen: the window's own.
    subprocess.run(["import", "-window", window, os.path.join(shots, name + ".png")], check=True, timeout=20)


def native_window():
    """A Wayland client of the compositor's own, the size of the screen."""
    env = dict(os.environ, XDG_RUNTIME_DIR=os.environ["BRIMLET_WAYLAND_RUNTIME"])
    env.pop("DISPLAY")
    return subprocess.Popen(["weston-fullscreen", "-w", str(WIDTH), "-h", str(HEIGHT)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    cover = native_window()
    # The harness asks for xcb itself; here the app must choose it.
    with App(binary, prepare=lambda home: {"QT_QPA_PLATFORM": ""},
             logging=("com.vardel.brimlet.hotkeys.debug=true",)) as app:
        try:
            app.wait_log(r"^Brimlet: interface gráfica xcb: sessão Wayland: a ilha vai pelo Xwayland")
            app.wait_log(r"^key route: GNOME settings$")
            window = app.panel()
            x, y, width, _ = geometry(window)
            check(y == 0 and abs(x + width / 2 - WIDTH / 2) <= 1, f"the island at the top centre: {geometry(window)}")
            check(cover.poll() is None, "the Wayland window still runs")

            pointer = CompositorPointer()
            pointer.move(WIDTH // 2, 6)
            app.wait_log(r"^hover in$")
            app.wait_log(r"^expanded=1$")
            app.wait_log(r"^contentVisible=1$")
            time.sleep(1)  # the opening's animation, for the picture alone
            shot(window, "island-open")
            pointer.move(WIDTH // 2, HEIGHT - 50)
            closed, _ = app.wait_log(r"^expanded=0$")
            shot(window, "island-closed")

            app.launch_again("brimlet://open?tab=sessions")
            opened, _ = app.wait_log(r"^expanded=1$", after=closed)
            app.launch_again("brimlet://toggle")
            app.wait_log(r"^expanded=0$", after=opened)

            request = app.ask("p_ask_empty.Bash.json")
            app.wait_log(r"^wings drawn .* right=permission$")
            request.kill()
            check(not [m for _, m in app.log() if m.startswith("grabbed:")], "no X grab is claimed under Wayland")

            app.launch_again()
            preferences = wait_for(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Preferências$"], capture_output=True,
                text=True).stdout.split()[:1], 60, "the preferences window")[0]
            x, y, width, height = geometry(preferences)
            pointer.move(x + width * 2 // 3, y + height // 2)
            for _ in range(10):
                pointer.scroll_down(30)
            time.sleep(2)  # the scroll's animation, for the picture alone
            shot(preferences, "preferences-keys-tabs")
            pointer.scroll_down(-3)
            time.sleep(2)
            shot(preferences, "preferences-keys")
        finally:
            cover.kill()


main()
