#!/usr/bin/python3
"""A music player on a D-Bus bus, speaking MPRIS, for the media tests.

Usage: fake-mpris-player.py BUS_ADDRESS NAME [STATE_JSON]
Owns org.mpris.MediaPlayer2.NAME. STATE_JSON overrides Player properties, and two of the player's own: "Identity"
(its name, "Fake" by default) and "Tracks" (its track list, each track's metadata as plain JSON; none by default). Reads one JSON command per line on stdin:
  {"set": {...}}       changes Player properties (Metadata keys as plain JSON) and signals PropertiesChanged
  {"hang": true}       from now on never answers a call
  {"quit": true}       leaves
Writes "ready" once it owns the name, then one JSON line per call it gets: {"call": member, "args": [...]}.
"""
import json
import sys
import threading

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PLAYER = "org.mpris.MediaPlayer2.Player"
ROOT = "org.mpris.MediaPlayer2"
TRACK_LIST = "org.mpris.MediaPlayer2.TrackList"
PROPS = "org.freedesktop.DBus.Properties"
PATH = "/org/mpris/MediaPlayer2"


def metadata(values):
    out = dbus.Dictionary({}, signature="sv")
    for key, value in values.items():
        if key == "mpris:trackid":
            out[key] = dbus.ObjectPath(value)
        elif key == "mpris:length":
            out[key] = dbus.Int64(value)
        elif key == "xesam:artist":
            out[key] = dbus.Array(value, signature="s")
        else:
            out[key] = value
    return out


class Player(dbus.service.Object):
    def __init__(self, bus, state):
        super().__init__(bus, PATH)
        self.hang = False
        self.state = {
            "PlaybackStatus": "Playing",
            "Metadata": {"mpris:trackid": "/org/fake/track/1", "xesam:title": "Teste",
                         "xesam:artist": ["Artista"], "xesam:album": "", "mpris:length": 240000000},
            "Position": 65000000,
            "Volume": 0.5,
            "Shuffle": False,
            "LoopStatus": "None",
        }
        state = dict(state)
        self.identity = state.pop("Identity", "Fake")
        self.tracks = state.pop("Tracks", [])
        self.state.update(state)

    def root_state(self):
        return dbus.Dictionary({"Identity": self.identity, "HasTrackList": dbus.Boolean(bool(self.tracks))},
                               signature="sv")

    def track_ids(self):
        return dbus.Array([dbus.ObjectPath(t["mpris:trackid"]) for t in self.tracks], signature="o")

    def log(self, member, *args):
        print(json.dumps({"call": member, "args": [self.plain(a) for a in args]}), flush=True)

    @staticmethod
    def plain(value):
        if isinstance(value, (dbus.Boolean,)):
            return bool(value)
        if isinstance(value, (dbus.Int64, dbus.Int32, dbus.UInt32, dbus.UInt64, dbus.Int16, dbus.Byte)):
            return int(value)
        if isinstance(value, dbus.Double):
            return float(value)
        return str(value)

    def dbus_state(self):
        props = {}
        for key, value in self.state.items():
            if key == "Metadata":
                props[key] = metadata(value)
            elif key == "Position":
                props[key] = dbus.Int64(value)
            elif key in ("Volume",):
                props[key] = dbus.Double(value)
            elif key == "Shuffle":
                props[key] = dbus.Boolean(value)
            else:
                props[key] = value
        for can in ("CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek", "CanControl"):
            props[can] = dbus.Boolean(True)
        return dbus.Dictionary(props, signature="sv")

    def answer(self, reply, value=None, error=None):
        if self.hang:
            return
        if value is None:
            reply()
        else:
            reply(value)

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}", async_callbacks=("reply", "error"))
    def GetAll(self, interface, reply, error):
        self.log("GetAll", interface)
        if self.hang:
            return
        if interface == PLAYER:
            reply(self.dbus_state())
        elif interface == TRACK_LIST:
            reply(dbus.Dictionary({"Tracks": self.track_ids(), "CanEditTracks": dbus.Boolean(False)},
                                  signature="sv"))
        else:
            reply(self.root_state())

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v", async_callbacks=("reply", "error"))
    def Get(self, interface, name, reply, error):
        self.log("Get", interface, name)
        if self.hang:
            return
        if interface == ROOT:
            reply(self.root_state()[name])
        elif interface == TRACK_LIST and name == "Tracks":
            reply(self.track_ids())
        else:
            reply(self.dbus_state()[name])

    @dbus.service.method(PROPS, in_signature="ssv", async_callbacks=("reply", "error"))
    def Set(self, interface, name, value, reply, error):
        self.log("Set", interface, name, value)
        if self.hang:
            return
        self.state[name] = self.plain(value)
        reply()
        self.PropertiesChanged(PLAYER, {name: self.dbus_state()[name]}, [])

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def simple(self, member, reply):
        self.log(member)
        if not self.hang:
            reply()

    @dbus.service.method(PLAYER, async_callbacks=("reply", "error"))
    def PlayPause(self, reply, error):
        self.state["PlaybackStatus"] = "Paused" if self.state["PlaybackStatus"] == "Playing" else "Playing"
        self.simple("PlayPause", reply)

    @dbus.service.method(PLAYER, async_callbacks=("reply", "error"))
    def Next(self, reply, error):
        self.simple("Next", reply)

    @dbus.service.method(PLAYER, async_callbacks=("reply", "error"))
    def Previous(self, reply, error):
        self.simple("Previous", reply)

    @dbus.service.method(PLAYER, in_signature="ox", async_callbacks=("reply", "error"))
    def SetPosition(self, track, position, reply, error):
        self.log("SetPosition", track, position)
        self.state["Position"] = int(position)
        if not self.hang:
            reply()

    @dbus.service.method(TRACK_LIST, in_signature="ao", out_signature="aa{sv}")
    def GetTracksMetadata(self, ids):
        self.log("GetTracksMetadata", len(ids))
        wanted = [str(i) for i in ids]
        return dbus.Array([metadata(t) for t in self.tracks if t["mpris:trackid"] in wanted], signature="a{sv}")

    @dbus.service.method(PLAYER, in_signature="x", async_callbacks=("reply", "error"))
    def Seek(self, offset, reply, error):
        self.log("Seek", offset)
        if not self.hang:
            reply()


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    state = json.loads(sys.argv[3]) if len(sys.argv) > 3 else {}
    player = Player(bus, state)
    name = dbus.service.BusName("org.mpris.MediaPlayer2." + sys.argv[2], bus)
    loop = GLib.MainLoop()

    def command(line):
        message = json.loads(line)
        if "set" in message:
            changed = message["set"]
            if "Metadata" in changed:
                player.state["Metadata"] = changed["Metadata"]
            for key, value in changed.items():
                if key != "Metadata":
                    player.state[key] = value
            state = player.dbus_state()
            player.PropertiesChanged(PLAYER, dbus.Dictionary({k: state[k] for k in changed}, signature="sv"), [])
        if message.get("hang"):
            player.hang = True
        if message.get("quit"):
            loop.quit()
        print(json.dumps({"done": True}), flush=True)
        return False

    def read():
        for line in sys.stdin:
            if line.strip():
                GLib.idle_add(command, line)
        GLib.idle_add(loop.quit)

    threading.Thread(target=read, daemon=True).start()
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
