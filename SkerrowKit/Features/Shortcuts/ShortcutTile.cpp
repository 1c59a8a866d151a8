/*
 * Derives a tile's texts and symbol from its stored item. The action's raw text is looked up on
 * every call, and an unknown one falls back to the stored name, a question mark and an empty
 * state. The glyph and the state name take the on state as an argument and don't work it out
 * themselves.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutTile.h"

#include "SkerrowKit/Features/Shortcuts/ShortcutAddress.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

std::optional<ShortcutAction> actionOf(const ShortcutItem& item)
{
    return item.action ? ShortcutActions::fromRaw(*item.action) : std::nullopt;
}

// An action added to the enum counts as keep-awake unless it is excluded here.
bool keepsAwake(ShortcutAction action) { return action != ShortcutAction::siri; }

}  // namespace

std::string ShortcutTile::title(const ShortcutItem& item)
{
    const auto action = item.kind == ShortcutItem::Kind::action ? actionOf(item) : std::nullopt;
    return action ? L(ShortcutActions::title(*action)) : item.name;
}

std::string ShortcutTile::help(const ShortcutItem& item)
{
    if (item.kind == ShortcutItem::Kind::macShortcut) return L("Roda o atalho \"%@\"", item.name);
    return item.address.value_or(item.path.value_or(item.name));
}

// The mode alone isn't enough: `holding` must be true as well, and an unknown action is off.
bool ShortcutTile::isOn(const ShortcutItem& item, const StayAwakeMode& mode, Date now, bool holding)
{
    const auto action = actionOf(item);
    return action && holding && ShortcutActions::isActive(*action, mode, now);
}

std::optional<ShortcutGlyph> ShortcutTile::glyph(const ShortcutItem& item, bool hasPicture, bool on)
{
    using Kind = ShortcutItem::Kind;
    // Shortcuts and actions get a glyph even when `hasPicture` is true; the other kinds give way
    // to the picture.
    switch (item.kind) {
    case Kind::macShortcut: return ShortcutGlyph{"square.stack.3d.up.fill"};
    case Kind::address:
        if (hasPicture) return std::nullopt;
        return ShortcutGlyph{item.address && item.address->starts_with("mailto:") ? "envelope.fill" : "link"};
    case Kind::action: {
        const auto action = actionOf(item);
        if (!action) return ShortcutGlyph{"questionmark.circle"};
        // The lit look relies on a symbol with the same name plus ".fill".
        return ShortcutGlyph{std::string(ShortcutActions::symbol(*action)) + (on ? ".fill" : ""), on};
    }
    case Kind::app:
    case Kind::folder:
    case Kind::file: break;
    }
    if (hasPicture) return std::nullopt;
    return ShortcutGlyph{.symbol = "exclamationmark.triangle", .on = false, .warning = true};
}

std::string ShortcutTile::stateName(const ShortcutItem& item, bool on)
{
    const auto action = item.kind == ShortcutItem::Kind::action ? actionOf(item) : std::nullopt;
    if (!action || !keepsAwake(*action)) return {};
    return L(on ? "Ligado" : "Desligado");
}

}  // namespace skerrow
