#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace skerrow {

/// The island's geometry: the camera cutout of a screen, the closed and open sizes, the wings and the fitting of
/// tab buttons and pills beside the notch. Coordinates are y-up: a rectangle's top edge is its maximum y.
namespace NotchGeometry {

/// The closed island on a screen without a usable notch.
inline constexpr Size fallbackBarSize{200, 28};
inline constexpr double nowPlayingStripExtra = 48;
inline constexpr double tabButton = 28;
inline constexpr double tabButtonMin = 22;
inline constexpr double tabSpacing = 2;
inline constexpr double pillSlot = 32;
inline constexpr double pillInset = 3;
inline constexpr double pillMoreWidth = 32;

/// The notch between the two auxiliary top areas; nothing unless the screen has a top inset and both areas.
std::optional<Size> notchSize(double screenWidth, double safeTop, std::optional<double> auxLeft,
                              std::optional<double> auxRight);
Size collapsedSize(std::optional<Size> notch);
/// A wing of `wing` points on each side of the closed island.
Size activitySize(Size collapsed, double wing);
double wingWidth(double islandWidth, double notchWidth, double inset);
/// The widest closed wing the menu-bar space beside a real notch leaves room for (150 without one).
double maxClosedWing(std::optional<double> menuSpace);
/// The open island of the normal size: 780 × 300, 48 taller with the now-playing strip.
Size expandedSize(bool withNowPlayingStrip = false);

/// A rectangle of `size` hanging centred from the container's top edge, no larger than the container.
Rect frame(Size size, const Rect& container);
/// Moves a rectangle inside the container without resizing it; an oversized one keeps the left and top edges.
Rect clamp(const Rect& rect, const Rect& container);

/// The first screen with a notch, else the main screen, else the first; nothing for no screens.
std::optional<std::size_t> preferredScreenIndex(const std::vector<double>& safeTops,
                                                std::optional<std::size_t> mainIndex);

double tabButtonWidth(double wing, int count);
int tabsThatFit(double wing, int count);

/// The first `fit` tabs (at least one), with the selected tab taking the last place when it would be cut.
template <typename T>
std::vector<T> fittedTabs(const std::vector<T>& tabs, const T& selected, int fit)
{
    const auto take = std::min(tabs.size(), static_cast<std::size_t>(std::max(1, fit)));
    std::vector<T> shown(tabs.begin(), tabs.begin() + static_cast<std::ptrdiff_t>(take));
    const bool listed = std::find(tabs.begin(), tabs.end(), selected) != tabs.end();
    if (!listed || shown.empty() || std::find(shown.begin(), shown.end(), selected) != shown.end()) return shown;
    shown.back() = selected;
    return shown;
}

int pillTabsThatFit(double available, int count, double slot, double inset);

template <typename T>
struct PillSplit {
    std::vector<T> shown;
    std::vector<T> hidden;

    bool operator==(const PillSplit&) const = default;
};

/// Splits the tab pills into those shown and those behind the overflow pill.
template <typename T>
PillSplit<T> pillSplit(const std::vector<T>& tabs, const T& selected, double available)
{
    const int count = static_cast<int>(tabs.size());
    if (tabs.empty() || !std::isfinite(available) || pillTabsThatFit(available, count, pillSlot, pillInset) >= count) {
        return {tabs, {}};
    }
    PillSplit<T> split;
    split.shown = fittedTabs(tabs, selected, pillTabsThatFit(available - pillMoreWidth, count, pillSlot, pillInset));
    for (const T& tab : tabs) {
        if (std::find(split.shown.begin(), split.shown.end(), tab) == split.shown.end()) split.hidden.push_back(tab);
    }
    return split;
}

}  // namespace NotchGeometry

/// The optional outline drawn around a real notch.
namespace NotchRing {

inline constexpr std::string_view storageKey = "notchRing";
inline constexpr bool defaultEnabled = false;
inline constexpr double margin = 2;
inline constexpr double lineWidth = 1;
inline constexpr double collapsedRadius = 10;

/// The stored value when it is a Bool, else off.
bool isEnabled(const std::optional<nlohmann::json>& stored);
/// Grows a real notch's closed size by the ring's margin (twice in width, once in height) while the ring shows.
Size collapsedSize(Size notch, bool hasNotch, bool enabled);

}  // namespace NotchRing

/// Corner radii of the island's outline.
struct IslandCorners {
    double top = 0;
    double bottom = 0;

    bool operator==(const IslandCorners&) const = default;
};

}  // namespace skerrow
