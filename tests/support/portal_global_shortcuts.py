"""A python3-dbusmock template of the desktop portal's global shortcuts, for the keys of a Wayland session whose
portal has them.

CreateSession and BindShortcuts answer at once with a request object, as the portal does, and then Response on
it: a session, then the shortcuts bound, which are all asked for but those whose preferred trigger another
program holds (TakenElsewhere). Activate(id) plays a press of a bound shortcut of the newest session; Binds()
gives every bind so far as JSON ({session, shortcuts: {id: trigger}})."""

import json

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = "org.freedesktop.portal.Desktop"
MAIN_OBJ = "/org/freedesktop/portal/desktop"
MAIN_IFACE = "org.freedesktop.portal.GlobalShortcuts"
SYSTEM_BUS = False
REQUEST_IFACE = "org.freedesktop.portal.Request"
SESSION_IFACE = "org.freedesktop.portal.Session"


def load(mock, _parameters):
    mock.shortcut_binds = []
    mock.shortcut_taken = set()
    mock.shortcut_session = None
    mock.AddProperties(MAIN_IFACE, {"version": dbus.UInt32(1)})


def answer_later(self, sender, token, results):
    path = "%s/request/%s/%s" % (MAIN_OBJ, sender[1:].replace(".", "_"), token)
    if path not in mockobject.objects:
        self.AddObject(path, REQUEST_IFACE, {}, [])

    def respond():
        mockobject.objects[path].EmitSignal(REQUEST_IFACE, "Response", "ua{sv}",
                                            [dbus.UInt32(0), dbus.Dictionary(results, signature="sv")])
        return False

    GLib.timeout_add(10, respond)
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
def CreateSession(self, options, sender=None):
    session = "%s/session/%s/%s" % (MAIN_OBJ, sender[1:].replace(".", "_"), options["session_handle_token"])
    if session not in mockobject.objects:
        self.AddObject(session, SESSION_IFACE, {}, [("Close", "", "", "")])
    self.shortcut_session = session
    return answer_later(self, sender, options["handle_token"], {"session_handle": dbus.String(session)})


@dbus.service.method(MAIN_IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    asked = {str(i): str(p.get("preferred_trigger", "")) for i, p in shortcuts}
    self.shortcut_binds.append({"session": str(session), "shortcuts": asked})
    bound = [dbus.Struct((dbus.String(i), dbus.Dictionary({"trigger_description": dbus.String(t)}, signature="sv")),
                         signature="sa{sv}")
             for i, t in asked.items() if t not in self.shortcut_taken]
    return answer_later(self, sender, options["handle_token"],
                        {"shortcuts": dbus.Array(bound, signature="(sa{sv})")})


@dbus.service.method(MOCK_IFACE, in_signature="as", out_signature="")
def TakenElsewhere(self, triggers):
    self.shortcut_taken = {str(t) for t in triggers}


@dbus.service.method(MOCK_IFACE, in_signature="s", out_signature="")
def Activate(self, shortcut_id):
    self.EmitSignal(MAIN_IFACE, "Activated", "osta{sv}",
                    [dbus.ObjectPath(self.shortcut_session), dbus.String(shortcut_id), dbus.UInt64(0),
                     dbus.Dictionary({}, signature="sv")])


@dbus.service.method(MOCK_IFACE, in_signature="", out_signature="s")
def Binds(self):
    return json.dumps(self.shortcut_binds)
