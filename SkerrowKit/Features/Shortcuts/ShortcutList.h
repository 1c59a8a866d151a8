#pragma once

#include "SkerrowKit/Features/Shortcuts/ShortcutItem.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace skerrow {

/// The user's tiles in order: at most fourteen, without duplicates, stored as compact JSON under "shortcutItems".
class ShortcutList {
public:
    static constexpr std::size_t maxItems = 14;
    static constexpr std::string_view storageKey = "shortcutItems";

    ShortcutList() = default;
    /// Keeps the first fourteen.
    explicit ShortcutList(std::vector<ShortcutItem> items);

    const std::vector<ShortcutItem>& items() const { return m_items; }
    const ShortcutItem* item(std::string_view id) const;
    bool isFull() const { return m_items.size() > maxItems - 1; }
    /// Appends unless full or a duplicate; whether it was added.
    bool add(ShortcutItem item);
    /// By path (one trailing "/" ignored), else by the first of shortcut name, address and action both carry.
    bool contains(const ShortcutItem& item) const;
    void remove(std::string_view id);
    /// Swaps the item with the one `by` places away; nothing when either is missing.
    void move(std::string_view id, long by);

    std::optional<std::vector<std::uint8_t>> encoded() const;
    /// Lenient: unreadable data is the empty list, unreadable items are skipped one by one.
    static ShortcutList decode(const std::optional<std::vector<std::uint8_t>>& data);

    bool operator==(const ShortcutList&) const = default;

private:
    std::vector<ShortcutItem> m_items;
};

}  // namespace skerrow
