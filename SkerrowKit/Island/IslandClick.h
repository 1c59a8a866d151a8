#pragma once

#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/TabLayout.h"

#include <optional>
#include <string>

namespace skerrow {

/// What a click on the closed island does, from the activity it lands on: the right item, else the left one,
/// else the usage glance. The model carries the plan out in this order: remove the activity (and refresh),
/// then stop if `staysClosed`; ask the meeting service first when `meetingID` is set and stop if it opened a
/// link; finish a finished countdown; activate the application; show `tab`; open the island.
struct IslandClick {
    /// The clicked item's id; nothing when no item was clicked.
    std::optional<std::string> itemID;
    /// An activity the click consumes.
    std::optional<std::string> remove;
    /// The click opens the settings pane of the access the nudge asks for and leaves the island closed.
    bool openAccessSettings = false;
    /// The meeting alert to activate.
    std::optional<std::string> meetingID;
    /// A finished countdown goes back to idle.
    bool finishTimer = false;
    /// The application to bring forward: the source of a notification or a badge.
    std::optional<std::string> activateApp;
    /// The page to show, already resolved against the tab layout.
    std::optional<IslandTab> tab;

    /// Whether the island opens (unless a meeting link opened instead).
    bool opens() const { return !openAccessSettings; }

    static IslandClick plan(const ActivityLayout& layout, const TabLayout& tabs);

    bool operator==(const IslandClick&) const = default;
};

}  // namespace skerrow
