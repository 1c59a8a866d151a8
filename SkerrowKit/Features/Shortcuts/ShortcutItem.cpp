/*
 * Tells app, folder and file paths apart by suffix, takes a tile's name from a path, and maps each
 * kind to and from its stored text. One table serves both directions of that mapping.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutItem.h"

#include <array>
#include <utility>

namespace skerrow {
namespace {

// These texts end up in the stored list, so changing one makes the items saved under it
// unreadable.
constexpr std::array<std::pair<ShortcutItem::Kind, std::string_view>, 6> kinds = {{
    {ShortcutItem::Kind::app, "app"},
    {ShortcutItem::Kind::folder, "folder"},
    {ShortcutItem::Kind::file, "file"},
    {ShortcutItem::Kind::macShortcut, "macShortcut"},
    {ShortcutItem::Kind::address, "address"},
    {ShortcutItem::Kind::action, "action"},
}};

}  // namespace

ShortcutItem::Kind ShortcutItem::kindFor(std::string_view path, bool isDirectory)
{
    if (path.ends_with(".app") || path.ends_with(".app/")) return Kind::app;
    return isDirectory ? Kind::folder : Kind::file;
}

std::string ShortcutItem::displayName(std::string_view path)
{
    // One trailing slash goes first, or the last component would be empty: "/Apps/Foo.app/" gives
    // "Foo".
    if (path.ends_with('/')) path.remove_suffix(1);
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".app")) name.remove_suffix(4);
    return std::string(name);
}

std::string_view rawValue(ShortcutItem::Kind kind)
{
    for (const auto& [each, raw] : kinds) {
        if (each == kind) return raw;
    }
    return {};
}

std::optional<ShortcutItem::Kind> shortcutKind(std::string_view raw)
{
    for (const auto& [kind, each] : kinds) {
        if (each == raw) return kind;
    }
    return std::nullopt;
}

}  // namespace skerrow
