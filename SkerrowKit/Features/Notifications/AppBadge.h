#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace skerrow {

/// The badges that watched applications put on their launcher icons.
namespace AppBadge {

inline constexpr std::string_view enabledKey = "module.appBadge";
inline constexpr std::string_view activityID = "appBadge";
inline constexpr double pollInterval = 3;
/// The watched applications by desktop-entry id (the name of the entry's file without ".desktop", which the
/// launcher-entry updates carry), as one `IdentifierSet` text.
inline constexpr std::string_view appsKey = "appBadge.apps";
/// Watched while the user chose none: Discord, as Flathub, its own package and the Snap store install it.
inline constexpr std::array<std::string_view, 3> defaultApps = {"com.discordapp.Discord", "discord", "discord_discord"};
/// The largest count a launcher entry may claim; anything above reads as a plain unread mark.
inline constexpr std::int64_t countLimit = 99999;

/// The status label of the application-information tool's output, trimmed; nothing when absent or empty.
std::optional<std::string> parseLabel(std::string_view output);
/// The label's whole number: ASCII digits only, within 64 bits.
std::optional<std::int64_t> count(std::string_view label);
/// "Discord: 3 menções", "Discord: 1 menção", "Discord: mensagens não lidas".
std::string spoken(std::string_view name, std::string_view label);
/// A stored Bool, else on.
bool isEnabled(const std::optional<nlohmann::json>& stored);
std::optional<std::string> bundleID(const ActivityItem& item);
/// The watched desktop ids in display order: the stored list (an empty one watches nothing), else the defaults.
std::vector<std::string> watchedApps(const std::optional<std::string>& stored);
/// The stored text of the defaults, what a missing preference stands for.
std::string defaultAppsText();

/// The label of a launcher entry's announced count, which any program may send: shown only when visible and
/// a whole number from 1 to `countLimit`; a larger one is a plain mark.
std::optional<std::string> launcherLabel(std::optional<std::int64_t> count, std::optional<bool> countVisible);

}  // namespace AppBadge
}  // namespace skerrow
