"""A python3-dbusmock template of the desktop's file chooser portal, for the app's file dialogs.

OpenFile and SaveFile answer at once with a request object, as the portal does, and note the call; the user's
answer comes later, when the test calls Answer on the mock interface: Response(code, {"uris": [...]}) from the
oldest request still waiting. Calls() gives every call so far as JSON, Waiting() how many wait."""

import json

import dbus
import dbus.service

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = "org.freedesktop.portal.Desktop"
MAIN_OBJ = "/org/freedesktop/portal/desktop"
MAIN_IFACE = "org.freedesktop.portal.FileChooser"
SYSTEM_BUS = False
REQUEST_IFACE = "org.freedesktop.portal.Request"


def load(mock, _parameters):
    mock.portal_calls = []
    mock.portal_waiting = []
    mock.AddProperties(MAIN_IFACE, {"version": dbus.UInt32(3)})


def plain(value):
    """A D-Bus value as JSON takes it; a byte array (a path) as its text without the closing zero."""
    if isinstance(value, dbus.Array) and value.signature == "y":
        return bytes(value).rstrip(b"\0").decode("utf-8", "replace")
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.UInt16, dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64)):
        return int(value)
    return str(value)


def request(self, method, parent_window, title, options, sender):
    token = str(options.get("handle_token", "t%d" % len(self.portal_calls)))
    path = "%s/request/%s/%s" % (MAIN_OBJ, sender[1:].replace(".", "_"), token)
    if path not in mockobject.objects:
        self.AddObject(path, REQUEST_IFACE, {}, [])
    self.portal_calls.append({"method": method, "parent_window": str(parent_window), "title": str(title),
                              "options": plain(options), "handle": path})
    self.portal_waiting.append(path)
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
def OpenFile(self, parent_window, title, options, sender=None):
    return request(self, "OpenFile", parent_window, title, options, sender)


@dbus.service.method(MAIN_IFACE, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
def SaveFile(self, parent_window, title, options, sender=None):
    return request(self, "SaveFile", parent_window, title, options, sender)


@dbus.service.method(MOCK_IFACE, in_signature="uas", out_signature="")
def Answer(self, response, uris):
    path = self.portal_waiting.pop(0)
    results = {"uris": dbus.Array([dbus.String(u) for u in uris], signature="s")} if response == 0 else {}
    mockobject.objects[path].EmitSignal(REQUEST_IFACE, "Response", "ua{sv}",
                                        [dbus.UInt32(response), dbus.Dictionary(results, signature="sv")])


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="s")
def Calls(self):
    return json.dumps(self.portal_calls)


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="u")
def Waiting(self):
    return len(self.portal_waiting)
