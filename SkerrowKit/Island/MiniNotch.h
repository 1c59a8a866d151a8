#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Size of the small handle that stands for the island on screens that do not host it.
enum class MiniNotchSize { small, medium, large };

namespace MiniNotchSizes {

inline constexpr std::string_view storageKey = "miniNotchSize";
inline constexpr MiniNotchSize default_ = MiniNotchSize::medium;
inline constexpr std::array<MiniNotchSize, 3> allCases = {MiniNotchSize::small, MiniNotchSize::medium,
                                                          MiniNotchSize::large};

std::string_view rawValue(MiniNotchSize value);
std::optional<MiniNotchSize> fromRawValue(std::string_view raw);
/// The stored choice, or the default for anything unrecognised.
MiniNotchSize fromStored(std::optional<std::string_view> stored);
std::string title(MiniNotchSize value);
Size size(MiniNotchSize value);
double radius(MiniNotchSize value);

}  // namespace MiniNotchSizes

/// The hairline border of that handle.
enum class MiniNotchBorder { none, sides, full };

namespace MiniNotchBorders {

inline constexpr std::string_view storageKey = "miniNotchBorder";
inline constexpr MiniNotchBorder default_ = MiniNotchBorder::sides;
inline constexpr double opacity = 0.18;
inline constexpr double opacityIncreasedContrast = 0.6;
inline constexpr std::array<MiniNotchBorder, 3> allCases = {MiniNotchBorder::none, MiniNotchBorder::sides,
                                                            MiniNotchBorder::full};

std::string_view rawValue(MiniNotchBorder value);
std::optional<MiniNotchBorder> fromRawValue(std::string_view raw);
MiniNotchBorder fromStored(std::optional<std::string_view> stored);
std::string title(MiniNotchBorder value);
constexpr bool drawsTop(MiniNotchBorder value) { return value == MiniNotchBorder::full; }

}  // namespace MiniNotchBorders
}  // namespace skerrow
