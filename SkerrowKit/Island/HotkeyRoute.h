#pragma once

#include "SkerrowKit/Island/DesktopSession.h"
#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/KeyCombo.h"
#include "SkerrowKit/Island/KeysNote.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How a key pressed in any window reaches the program, in the session it runs in. An X11 key grab sees only
/// X windows: under Wayland it would seem to work and hear nothing while a Wayland window has the keyboard.
enum class HotkeyRoute {
    /// Grabs on the X root window: an X11 session.
    x11Grabs,
    /// Plasma's own global shortcut service (kglobalaccel), which takes a key and gives it back at once.
    plasmaShortcuts,
    /// The desktop portal's global shortcuts, where its backend has them: bound for the whole run, as the
    /// portal has no way to give one back.
    portalShortcuts,
    /// A custom keyboard shortcut in GNOME's own settings that runs the program with a link: written only
    /// when the user confirms, for the action a link can do.
    gnomeSettings,
    /// Nothing the program can use: the desktop binds a key to a link itself.
    none,
};

namespace HotkeyRoutes {

/// What the session offers, besides its kind.
struct Offers {
    /// Plasma's global shortcut service is on the session bus.
    bool plasmaService = false;
    /// The desktop portal offers global shortcuts.
    bool portalShortcuts = false;
    /// GNOME's custom keyboard shortcuts can be written (their settings schemas are installed).
    bool gnomeShortcuts = false;
};

HotkeyRoute pick(const DesktopSession& session, const Offers& offers);

/// Whether the route takes the action's key itself while the program runs. The approve and deny keys are taken
/// only while a request waits, so only a route that gives a key back at once takes them: held for the whole run,
/// Alt+Y and Alt+N would be lost to every other program.
bool serves(HotkeyRoute route, HotkeyAction action);

/// The link a desktop's own shortcut runs for the action; empty for an action no link does.
std::string link(HotkeyAction action);

/// The row's help for an action whose key the route does not take: what the user does instead, in the desktop
/// they have. `keyName` is the key as the desktop's settings name it ("space", "y"); an action without a
/// combination names none.
std::string unservedHelp(HotkeyRoute route, DesktopSession::Desktop desktop, HotkeyAction action,
                         const std::optional<KeyCombo>& combo, std::string_view keyName);

/// Said where the user looks first (the first-open checklist, the closed island's description) of the keys that
/// reach the program from other windows in this session; empty where all of them do. `shortcutWritten`: GNOME's
/// own shortcut for the main key is in its settings.
KeysNote sessionNote(HotkeyRoute route, bool shortcutWritten);

}  // namespace HotkeyRoutes
}  // namespace skerrow
