#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace skerrow {

/// Which apps' notifications the mirror shows, as the settings store them.
namespace NotificationMirror {

/// JSON array of app identifiers, in the order they were switched on.
inline constexpr std::string_view appsKey = "notifications.apps";
/// Text: only notifications holding it are shown; empty or absent shows all.
inline constexpr std::string_view filterKey = "notifications.filter";

/// The apps the settings offer, (identifier, name), in the page's order; all of them while nothing is stored.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> choices = {{
    {"com.hnc.Discord", "Discord"},
    {"net.whatsapp.WhatsApp", "WhatsApp"},
    {"com.tinyspeck.slackmacgap", "Slack"},
    {"ru.keepcoder.Telegram", "Telegram"},
    {"com.microsoft.teams2", "Microsoft Teams"},
}};

/// The stored list when it is an array (its texts, in order; an empty array mirrors nothing), else every choice.
std::vector<std::string> allowedApps(const std::optional<nlohmann::json>& stored);
/// The list with every occurrence of `app` removed and, when `on`, `app` appended.
std::vector<std::string> switched(std::vector<std::string> apps, std::string_view app, bool on);

}  // namespace NotificationMirror
}  // namespace skerrow
