#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Whether the island reopens on Home or on the page it showed when it closed.
enum class OpenTabPreference { home, lastUsed };

namespace OpenTabPreferences {

inline constexpr std::array<OpenTabPreference, 2> allCases = {OpenTabPreference::home, OpenTabPreference::lastUsed};
inline constexpr std::string_view storageKey = "openTabPreference";
inline constexpr OpenTabPreference default_ = OpenTabPreference::home;

std::string_view rawValue(OpenTabPreference preference);
std::optional<OpenTabPreference> fromRawValue(std::string_view raw);
/// `lastUsed` only for exactly "lastUsed"; anything else, or nothing, is the default.
OpenTabPreference fromStored(std::optional<std::string_view> stored);

std::string title(OpenTabPreference preference);

/// The page the island shows once it has closed.
IslandTab tabAfterClosing(OpenTabPreference preference, IslandTab current);

}  // namespace OpenTabPreferences
}  // namespace skerrow
