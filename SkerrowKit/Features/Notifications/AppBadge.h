#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skerrow {

/// The badges that watched applications put on their launcher icons.
namespace AppBadge {

inline constexpr std::string_view enabledKey = "module.appBadge";
inline constexpr std::string_view activityID = "appBadge";
inline constexpr double pollInterval = 3;
inline constexpr std::array<std::string_view, 1> defaultBundleIDs = {"com.hnc.Discord"};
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

/// The label of a launcher entry's announced count, which any program may send: shown only when visible and
/// a whole number from 1 to `countLimit`; a larger one is a plain mark.
std::optional<std::string> launcherLabel(std::optional<std::int64_t> count, std::optional<bool> countVisible);

}  // namespace AppBadge
}  // namespace skerrow
