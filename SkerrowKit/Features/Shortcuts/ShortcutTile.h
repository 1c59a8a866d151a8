#pragma once

#include "SkerrowKit/Features/Shortcuts/ShortcutItem.h"
#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <optional>
#include <string>

namespace skerrow {

/// The symbol plate of a tile without a picture of its own.
struct ShortcutGlyph {
    std::string symbol;
    bool on = false;
    bool warning = false;
    bool operator==(const ShortcutGlyph&) const = default;
};

/// What one user tile shows: its title, help text and, when it has no picture, its glyph.
namespace ShortcutTile {

/// A known action's title looked up; any other item's stored name.
std::string title(const ShortcutItem& item);
/// A Shortcut's "Roda o atalho …", else the address, the path or the name as stored.
std::string help(const ShortcutItem& item);
/// A known keep-awake action whose mode holds now.
bool isOn(const ShortcutItem& item, const StayAwakeMode& mode, Date now, bool holding);
/// Nothing when the tile shows a picture: an address with its application's icon, or an app, folder or file
/// whose target is there.
std::optional<ShortcutGlyph> glyph(const ShortcutItem& item, bool hasPicture, bool on);
/// "Ligado" or "Desligado" for a known keep-awake action; empty otherwise.
std::string stateName(const ShortcutItem& item, bool on);

}  // namespace ShortcutTile

}  // namespace skerrow
