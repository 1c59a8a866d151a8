#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skerrow {

/// The keys of the stored key combinations (the original platform's virtual key codes of the US keyboard) as
/// the X server and Qt name them.
namespace KeyCodes {

/// The X keysym of a key code; nothing for a code no combination can hold.
std::optional<std::uint32_t> keysym(std::uint32_t keyCode);
/// The name of its keysym ("space", "y"), as GTK's accelerators and the desktops' configurations write it.
std::optional<std::string_view> keysymName(std::uint32_t keyCode);
/// The `Qt::Key` of a key code.
std::optional<int> qtKey(std::uint32_t keyCode);

/// The key code of a key pressed inside the island; nothing for a key without one.
std::optional<std::uint16_t> fromQtKey(int qtKey);
/// The key code of a key pressed for a new combination: a key typed with Shift counts as the key itself
/// (Shift+1 is the 1 key on the US keyboard), as the stored combination names keys, not characters.
std::optional<std::uint16_t> fromRecordedQtKey(int qtKey);

}  // namespace KeyCodes
}  // namespace skerrow
