#!/usr/bin/env python3
"""The real app in a Wayland session (tests/support/on-private-wayland.py), GNOME's or sway's, beside a
Wayland-native window that covers the whole screen, with Qt's Wayland plugin installed or not:

    wayland_test.py <brimlet> gnome|sway <screenshots folder>

The app takes X11 through Xwayland by itself and says why; its island sits at the top centre; the compositor's
own pointer, moved over the island where the Wayland window lies too, opens it, so the island is above; a
link opens and closes it; a hook event shows; the keys report the desktop's route, and no X grab is claimed.
On sway the Wayland window keeps the keyboard while the island shows. The island and, on GNOME, the
preferences' key rows are kept as screenshots."""

import json
import os
import subprocess
import sys
import time

import dbus

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from harness import App, BOUND, check, geometry, wait_for  # noqa: E402
from wayland_pointer import WaylandPointer  # noqa: E402

binary, desktop, shots = sys.argv[1], sys.argv[2], sys.argv[3]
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


def sway_pointer():
    return WaylandPointer(os.environ["WAYLAND_DISPLAY"], WIDTH, HEIGHT)


def sway_focus():
    """The shell of the window that has sway's keyboard: "xdg_shell" for a Wayland one, "xwayland" for an X one."""
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], check=True, capture_output=True,
                                     text=True).stdout)

    def walk(node):
        if node.get("focused"):
            return node.get("shell")
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child)
            if found:
                return found
        return None

    return walk(tree)


def shot(window, name):
    """The screen as the compositor shows it where it can tell (sway's, through grim), Wayland window and all;
    else the window's own picture, as Xwayland without a root window of its own has no picture of the screen."""
    path = os.path.join(shots, name + ".png")
    if desktop == "sway":
        subprocess.run(["grim", path], check=True, timeout=BOUND)
    else:
        subprocess.run(["import", "-window", window, path], check=True, timeout=BOUND)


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
            app.wait_log(r"^key route: GNOME settings$" if desktop == "gnome" else r"^key route: none$")
            window = app.panel()
            x, y, width, _ = geometry(window)
            check(y == 0 and abs(x + width / 2 - WIDTH / 2) <= 1, f"the island at the top centre: {geometry(window)}")
            check(cover.poll() is None, "the Wayland window still runs")

            if desktop == "sway":
                wait_for(lambda: sway_focus() == "xdg_shell", BOUND, "the Wayland window with the keyboard")
            pointer = CompositorPointer() if desktop == "gnome" else sway_pointer()
            pointer.move(WIDTH // 2, 6)
            app.wait_log(r"^hover in$")
            app.wait_log(r"^expanded=1$")
            app.wait_log(r"^contentVisible=1$")
            time.sleep(1)  # the opening's animation, for the picture alone
            shot(window, desktop + "-island-open")
            pointer.move(WIDTH // 2, HEIGHT - 50)
            closed, _ = app.wait_log(r"^expanded=0$")
            app.wait_log(r"^closing=0$", after=closed)
            time.sleep(1)  # the close's last frames, for the picture alone
            shot(window, desktop + "-island-closed")
            if desktop == "sway":
                check(sway_focus() == "xdg_shell", "the island took no keyboard from the Wayland window")

            app.launch_again("brimlet://open?tab=sessions")
            opened, _ = app.wait_log(r"^expanded=1$", after=closed)
            app.launch_again("brimlet://toggle")
            app.wait_log(r"^expanded=0$", after=opened)

            request = app.ask("p_ask_empty.Bash.json")
            app.wait_log(r"^wings drawn .* right=permission$")
            request.kill()
            check(not [m for _, m in app.log() if m.startswith("grabbed:")], "no X grab is claimed under Wayland")

            if desktop == "gnome":
                preferences_rows(app, pointer)
        finally:
            cover.kill()


def preferences_rows(app, pointer):
    """The preferences' key rows, where GNOME's route shows its button, scrolled to with the compositor's wheel."""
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

main()
