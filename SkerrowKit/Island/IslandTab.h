#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// A page of the open island. `agenda` survives only as a stored name: every request for it opens Home.
enum class IslandTab { home, agenda, tray, clipboard, sessions, usage, timer, shortcuts };

namespace IslandTabs {

/// The pages, in default order; `agenda` is not one of them.
inline constexpr std::array<IslandTab, 7> allCases = {
    IslandTab::home,  IslandTab::tray,  IslandTab::clipboard, IslandTab::sessions,
    IslandTab::usage, IslandTab::timer, IslandTab::shortcuts,
};

std::string_view rawValue(IslandTab tab);
/// Exactly the eight stored names, `agenda` included.
std::optional<IslandTab> fromRawValue(std::string_view raw);

/// The localised page title.
std::string title(IslandTab tab);
std::string_view symbol(IslandTab tab);

/// The page actually shown for a tab.
constexpr IslandTab current(IslandTab tab) { return tab == IslandTab::agenda ? IslandTab::home : tab; }

}  // namespace IslandTabs
}  // namespace skerrow
