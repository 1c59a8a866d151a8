#pragma once

#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/IslandTab.h"

#include <optional>
#include <span>
#include <string_view>

namespace skerrow {

/// Recognises one swipe over the closed island or the top band of the open one. Deltas are in points and in
/// finger terms (positive dx: fingers right, positive dy: fingers down). Fires at most once until `begin()`.
struct SwipeTracker {
    static constexpr double threshold = 40;
    /// The preference that allows the island's haptic feedback (a Bool, on when absent).
    static constexpr std::string_view hapticKey = "islandHaptic";

    double dx = 0;
    double dy = 0;
    bool fired = false;

    void begin();
    /// `expanded`: whether the island is open now.
    std::optional<IslandGesture> move(double dx, double dy, bool expanded);

    /// The neighbouring visible tab for `next` or `previous`, without wrap-around; the first visible tab for any
    /// gesture when `current` is not visible.
    static std::optional<IslandTab> tab(IslandTab after, IslandGesture gesture, std::span<const IslandTab> visible);

    bool operator==(const SwipeTracker&) const = default;
};

}  // namespace skerrow
