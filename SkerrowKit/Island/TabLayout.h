#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The user's order of the pages, the pages the user hid, and the pages whose module is off.
struct TabLayout {
    /// Preferences holding raw names joined by ",".
    static constexpr std::string_view orderKey = "tabOrder";
    static constexpr std::string_view hiddenKey = "hiddenTabs";

    /// Every page once, never `agenda`.
    std::vector<IslandTab> order;
    std::set<IslandTab> hidden;
    /// Never holds `home` or `agenda`.
    std::set<IslandTab> unavailable;

    /// Unknown and repeated names are skipped, `agenda` counts as `home`, missing pages follow in default order;
    /// a stored hidden list that would hide every page is ignored as a whole.
    explicit TabLayout(std::optional<std::string_view> storedOrder = std::nullopt,
                       std::optional<std::string_view> storedHidden = std::nullopt,
                       std::set<IslandTab> unavailable = {});

    std::vector<IslandTab> visible() const;
    std::string storedOrder() const;
    std::string storedHidden() const;

    bool isVisible(IslandTab tab) const;
    bool isUnavailable(IslandTab tab) const;

    /// Shows or hides a page; refuses (false) to hide the last visible one.
    bool setVisible(IslandTab tab, bool show);
    /// Moves the pages at `fromOffsets` before the page at `toOffset`, as a reorderable list does.
    void move(const std::set<std::size_t>& fromOffsets, std::size_t toOffset);

    /// The page a page hotkey opens; nothing when that page is hidden or unavailable.
    std::optional<IslandTab> hotkeyTarget(IslandTab tab) const;
    /// The page to show when one is asked for: the first visible page stands in for a hidden one.
    IslandTab resolve(IslandTab tab) const;

    bool operator==(const TabLayout&) const = default;
};

}  // namespace skerrow
