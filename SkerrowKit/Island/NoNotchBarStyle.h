#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How the island shows on a screen without a notch while it has nothing to show.
enum class NoNotchBarStyle { handle, alwaysVisible, activityOnly };

namespace NoNotchBarStyles {

inline constexpr std::string_view storageKey = "noNotchBarStyle";
inline constexpr NoNotchBarStyle default_ = NoNotchBarStyle::handle;
/// Distance of the handle from the screen's top edge.
inline constexpr double handleTop = 0;
inline constexpr std::array<NoNotchBarStyle, 3> allCases = {NoNotchBarStyle::handle, NoNotchBarStyle::alwaysVisible,
                                                            NoNotchBarStyle::activityOnly};

std::string_view rawValue(NoNotchBarStyle value);
std::optional<NoNotchBarStyle> fromRawValue(std::string_view raw);
/// The stored style; missing, empty or unrecognised text is `handle`.
NoNotchBarStyle fromStored(std::optional<std::string_view> stored);
std::string title(NoNotchBarStyle value);

/// Whether the island's own bar (fill and outline) is drawn: always while open, on a notch or with an activity;
/// otherwise only with `alwaysVisible`. With `handle` the mini handle stands in for it, with `activityOnly`
/// nothing does.
constexpr bool isBarVisible(NoNotchBarStyle style, bool hasNotch, bool activityVisible, bool expanded)
{
    return expanded || hasNotch || activityVisible || style == NoNotchBarStyle::alwaysVisible;
}

/// Whether the mini handle is drawn in place of the bar: only with `handle` while the bar itself is not.
constexpr bool showsHandle(NoNotchBarStyle style, bool hasNotch, bool activityVisible, bool expanded)
{
    return style == NoNotchBarStyle::handle && !hasNotch && !activityVisible && !expanded;
}

}  // namespace NoNotchBarStyles
}  // namespace skerrow
