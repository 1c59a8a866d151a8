#pragma once

#include "SkerrowKit/Island/ManualHide.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The optional status item, off unless the user switches it on.
namespace MenuBarIcon {

inline constexpr std::string_view storageKey = "showMenuBarIcon";
inline constexpr bool defaultVisible = false;

/// The stored value when it is a Bool, else hidden.
bool isVisible(const std::optional<nlohmann::json>& stored);

}  // namespace MenuBarIcon

/// One entry of the status menu, as data for the tray menu to build from.
struct StatusMenuItem {
    enum class Action { none, openPreferences, checkForUpdates, hide, showIsland, quit, separator };

    std::string title;
    Action action = Action::none;
    std::optional<int> tag;
    std::vector<StatusMenuItem> submenu;
    /// The choice a `hide` item passes on.
    std::optional<ManualHide> hide;

    bool operator==(const StatusMenuItem&) const = default;
};

namespace StatusMenu {

/// The hide item's tag, by which the menu finds it again each time it opens.
inline constexpr int hideItemTag = 641;

/// The whole menu: preferences, the update check when there is an updater, the hide item, a separator, quit.
std::vector<StatusMenuItem> items(bool updaterAvailable, const StatusMenuItem& hideItem);

/// The hide item as the menu opens: "Mostrar a ilha" while the island is hidden by hand, else "Esconder a ilha"
/// with its choices, the next meeting's (with its start time already formatted) among them when there is one.
StatusMenuItem hideItem(bool hiddenNow, const std::optional<ManualHide::Meeting>& nextMeeting,
                        std::string_view meetingStart);

}  // namespace StatusMenu
}  // namespace skerrow
