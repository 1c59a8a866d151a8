#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

/// The user's choice of how large the open island is; it also sets the Home grid's columns and rows.
enum class IslandSize { normal, large, half };

namespace IslandSizes {

inline constexpr std::array<IslandSize, 3> allCases = {IslandSize::normal, IslandSize::large, IslandSize::half};
/// Preference holding the raw name.
inline constexpr std::string_view key = "islandSize";
inline constexpr Size largeSize{1000, 420};

std::string_view rawValue(IslandSize size);
std::optional<IslandSize> fromRawValue(std::string_view raw);
/// The stored raw name; anything else, or nothing, is `normal`.
IslandSize fromStored(std::optional<std::string_view> stored);

constexpr int columns(IslandSize size) { return 2 * static_cast<int>(size) + 6; }
constexpr int rows(IslandSize size) { return static_cast<int>(size) + 2; }

/// The open island's size on a screen of the given size, never larger than a screen dimension that is above 0.
Size expandedSize(IslandSize size, Size screen, bool withNowPlayingStrip);

}  // namespace IslandSizes
}  // namespace skerrow
