#pragma once

#include "SkerrowKit/Island/GnomeCustomShortcut.h"

#include <optional>

namespace skerrow {

/// Our custom keyboard shortcut in GNOME's settings, through GSettings (dconf in a GNOME session): read, written
/// and taken out again, the user's own shortcuts left as they are.
class GnomeShortcutSettings {
public:
    /// Whether GNOME's schemas for custom shortcuts are installed; without them nothing here may run, as GIO
    /// ends the program on a missing schema.
    static bool available();

    /// Ours as GNOME holds it now; nothing when its folder is not in GNOME's list.
    std::optional<GnomeCustomShortcut> ours() const;
    /// Puts ours in, or changes it; false when GNOME's settings refused a key.
    bool write(const GnomeCustomShortcut& shortcut);
    /// Takes ours out of the list and clears its keys; false when GNOME's settings refused.
    bool remove();
};

}  // namespace skerrow
