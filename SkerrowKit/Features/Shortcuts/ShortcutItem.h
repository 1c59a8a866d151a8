#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One user tile of the Shortcuts tab: what it opens.
struct ShortcutItem {
    enum class Kind { app, folder, file, macShortcut, address, action };

    /// Fixed at creation; the upper-case hyphenated form.
    std::string id = {};
    Kind kind = Kind::file;
    std::string name = {};
    /// The file bookmark of an app, folder or file, resolved again at every use.
    std::optional<std::vector<std::uint8_t>> bookmark = {};
    /// Where the app, folder or file was when added; only the duplicate rule reads it.
    std::optional<std::string> path = {};
    std::optional<std::string> shortcutName = {};
    /// The absolute text of a web, mail or application link.
    std::optional<std::string> address = {};
    /// A `ShortcutAction`'s raw value.
    std::optional<std::string> action = {};

    /// `app` for a path ending in ".app" or ".app/", else `folder` or `file`.
    static Kind kindFor(std::string_view path, bool isDirectory);
    /// The last path component, without a final ".app".
    static std::string displayName(std::string_view path);

    bool operator==(const ShortcutItem&) const = default;
};

std::string_view rawValue(ShortcutItem::Kind kind);
std::optional<ShortcutItem::Kind> shortcutKind(std::string_view raw);

}  // namespace skerrow
