#pragma once

#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/TabLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One row of the settings page that orders and hides the island's tabs.
struct TabsPaneRow {
    IslandTab tab = IslandTab::home;
    std::string title;
    std::string_view symbol;
    /// The tab's own help, or why it cannot be shown.
    std::string help;
    /// The switch: shown on the island.
    bool on = false;
    /// Off for the only visible tab (it cannot be hidden) and for a tab whose module is off.
    bool switchEnabled = false;
    /// Its module is off: the row is dimmed.
    bool unavailable = false;

    bool operator==(const TabsPaneRow&) const = default;
};

namespace TabsPaneRows {

/// The page's symbol of the tab, which is not the island's.
std::string_view symbol(IslandTab tab);
/// The help of an available tab.
std::string help(IslandTab tab);
/// One row per tab of the layout's order, in that order.
std::vector<TabsPaneRow> rows(const TabLayout& layout);

}  // namespace TabsPaneRows
}  // namespace skerrow
