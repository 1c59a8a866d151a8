#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// A key combination: a virtual key code of the US ANSI keyboard as the original platform numbers it (kept as
/// the canonical stored form everywhere; the desktop layer maps it) and a set of modifiers.
struct KeyCombo {
    /// Declaration order is the order of sorting, storing and display.
    enum class Modifier { control, option, shift, command };

    static constexpr std::uint32_t space = 49;

    std::uint32_t keyCode = 0;
    std::set<Modifier> modifiers;

    KeyCombo() = default;
    KeyCombo(std::uint32_t keyCode, std::set<Modifier> modifiers) : keyCode(keyCode), modifiers(std::move(modifiers)) {}

    /// The stored text, e.g. "option+49", "control+option+4"; a combination without modifiers is just its number.
    std::string stored() const;
    /// Parses the stored text strictly: modifiers by their exact raw values, then a key code below 128.
    static std::optional<KeyCombo> fromStored(const std::optional<std::string>& text);

    /// The form shown to the user, e.g. "Alt+Espaço", "Ctrl+ESC", "Super+#200".
    std::string display() const;
    /// The modifiers' key names, each followed by "+", then `keyName` as given.
    std::string display(std::string_view keyName) const;
    /// The combination in another program's spelling: each modifier's text from `spelling` (in the modifiers'
    /// order), then `keyName`.
    std::string spelled(const std::array<std::string_view, 4>& spelling, std::string_view keyName) const;

    /// Names of the keys that have one (the space bar has none; `display` names it).
    static const std::map<std::uint32_t, std::string>& names();

    static std::string_view rawValue(Modifier modifier);
    static std::optional<Modifier> modifierFromRawValue(std::string_view raw);
    static std::string_view symbol(Modifier modifier);

    bool operator==(const KeyCombo&) const = default;
};

}  // namespace skerrow
