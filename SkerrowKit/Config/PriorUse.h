#pragma once

#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/TabLayout.h"

#include <array>
#include <string_view>

namespace skerrow {

class Preferences;

/// Signs that the program ran here before, which tell a returning user from a new one.
namespace PriorUse {

/// The shortcuts of an older version, kept in the preferences then.
inline constexpr std::string_view shortcutItemsKey = "shortcutItems";

/// Preferences of which any value, of any kind, means the user has used the program.
inline constexpr std::array<std::string_view, 12> keys = {
    TabLayout::orderKey,
    TabLayout::hiddenKey,
    HomeGrid::key,
    HomeWidgets::key,
    HomeWidgets::customizedKey,
    "homeCardOrder",
    "homeCardHidden",
    shortcutItemsKey,
    IslandBehavior::openOnHoverKey,
    IslandBehavior::closeDelayKey,
    IslandBehavior::openDelayKey,
    IslandBehavior::screenKey,
};

/// Preferences of the older Home page, dropped at every launch decision.
inline constexpr std::array<std::string_view, 4> legacyKeys = {"homeCardOrder", "homeCardHidden", "homeUsageRow",
                                                               "homeCardSizes"};

/// Any of `keys` is set, or the tray's file exists.
bool found(const Preferences& defaults, bool trayFileExists);

}  // namespace PriorUse
}  // namespace skerrow
