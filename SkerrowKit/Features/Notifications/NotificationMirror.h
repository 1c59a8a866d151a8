#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Notifications/MirroredNotification.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace skerrow {

/// Which apps' notifications the mirror shows, and how one becomes the island's card.
namespace NotificationMirror {

inline constexpr std::string_view enabledKey = "module.notifications";
/// JSON array of app identifiers, in the order they were switched on.
inline constexpr std::string_view appsKey = "notifications.apps";
/// Text: only notifications holding it are shown; empty or absent shows all.
inline constexpr std::string_view filterKey = "notifications.filter";
inline constexpr std::string_view activityID = "notification";
inline constexpr double pollInterval = 2;
/// Seconds a mirrored notification stays in the island.
inline constexpr double duration = 6;
inline constexpr std::size_t shortTitleLimit = 14;
/// Shown where the posting application's icon cannot be found.
inline constexpr std::string_view symbol = "bell.badge";

/// The apps the settings offer, (identifier, name), in the page's order; all of them while nothing is stored.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> choices = {{
    {"com.hnc.Discord", "Discord"},
    {"net.whatsapp.WhatsApp", "WhatsApp"},
    {"com.tinyspeck.slackmacgap", "Slack"},
    {"ru.keepcoder.Telegram", "Telegram"},
    {"com.microsoft.teams2", "Microsoft Teams"},
}};

/// The stored list when it is an array of texts only (an empty array mirrors nothing), else every choice.
std::vector<std::string> allowedApps(const std::optional<nlohmann::json>& stored);
/// The stored filter text, empty when none is stored.
std::string filterText(const std::optional<nlohmann::json>& stored);
/// The list with every occurrence of `app` removed and, when `on`, `app` appended.
std::vector<std::string> switched(std::vector<std::string> apps, std::string_view app, bool on);

/// Seconds since 2001-01-01 as a date.
Date date(double fromDelivered);
/// A record's property list (binary or XML) as a notification: "app" (else the fallback identifier) and the
/// "req" dictionary's "titl", "subt" and "body". Nothing when it is no such list or holds no text.
std::optional<MirroredNotification> parse(std::span<const std::uint8_t> blob, std::int64_t recID, Date date,
                                          const std::optional<std::string>& fallbackBundleID);
/// The shape of a blob for the log, without any of its texts: "app date req{body,subt,titl}".
std::string keys(std::span<const std::uint8_t> blob);

/// The island's item: a 14-character headline, the full text, the card; six seconds.
ActivityItem activity(const MirroredNotification& notification, Date now);
/// The posting application of a notification item.
std::optional<std::string> bundleID(const ActivityItem& item);

}  // namespace NotificationMirror
}  // namespace skerrow
