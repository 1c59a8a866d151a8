#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace skerrow {

/// Keys pressed while the island has keyboard focus, mapped to tab navigation.
namespace KeyboardNav {

/// A 1-based position among the visible tabs.
struct Tab {
    int position = 1;
    bool operator==(const Tab&) const = default;
};
struct PreviousTab {
    bool operator==(const PreviousTab&) const = default;
};
struct NextTab {
    bool operator==(const NextTab&) const = default;
};
struct Close {
    bool operator==(const Close&) const = default;
};
struct Preferences {
    bool operator==(const Preferences&) const = default;
};
using Action = std::variant<Tab, PreviousTab, NextTab, Close, Preferences>;

/// Escape closes and the arrows step through tabs, with or without Command; Command with a digit 1 to 9 picks a
/// tab and Command with a comma opens the preferences.
std::optional<Action> action(std::uint16_t keyCode, bool command);

/// The tab an action shows, without wrap-around; the first visible tab for a step from a hidden tab.
std::optional<IslandTab> tab(const Action& action, IslandTab current, std::span<const IslandTab> visible);

}  // namespace KeyboardNav

}  // namespace skerrow
