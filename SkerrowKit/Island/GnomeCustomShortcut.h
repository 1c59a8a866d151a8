#pragma once

#include "SkerrowKit/Island/KeyCombo.h"

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Our custom keyboard shortcut in GNOME's own settings: one folder of the media-keys plugin's
/// "custom-keybindings" list, with the name, the command and the binding GNOME runs it by. GNOME 43 offers a
/// program no other way to a key pressed in any window.
struct GnomeCustomShortcut {
    static constexpr std::string_view listSchema = "org.gnome.settings-daemon.plugins.media-keys";
    static constexpr std::string_view listKey = "custom-keybindings";
    static constexpr std::string_view entrySchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
    /// Ours, recognised by this folder among the user's own.
    static constexpr std::string_view folder =
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/brimlet-toggle/";

    std::string name;
    std::string command;
    /// GTK's accelerator form, "<Control><Alt>space".
    std::string binding;

    /// The shortcut that opens and closes the island: `program` is the absolute path of the program that runs,
    /// `keyName` the key as GTK names it.
    static GnomeCustomShortcut forToggle(std::string_view program, const KeyCombo& combo, std::string_view keyName);
    static std::string accelerator(const KeyCombo& combo, std::string_view keyName);

    /// The list with our folder at its end, once; without it. The user's own folders stay as they are.
    static std::vector<std::string> listWithOurs(std::vector<std::string> list);
    static std::vector<std::string> listWithoutOurs(std::vector<std::string> list);

    /// Exactly what writing changes, in the form GNOME's own tools show it.
    std::string preview() const;

    bool operator==(const GnomeCustomShortcut&) const = default;
};

}  // namespace skerrow
