#pragma once

#include <optional>

namespace skerrow {

/// The axis a swipe keeps once it has travelled far enough to tell: every sideways swipe the island reads locks by
/// this one rule, so they agree on what sideways is.
struct SwipeAxisLock {
    enum class Axis { horizontal, vertical };

    static constexpr double lockDistance = 8;
    static constexpr double dominance = 1.5;

    /// The travel since the swipe began.
    double dx = 0;
    double dy = 0;
    std::optional<Axis> axis;

    /// Adds a travel and, once the swipe has gone `lockDistance` points along either axis, locks it: sideways when
    /// the horizontal travel is at least `dominance` times the vertical. A travel that is not finite changes
    /// nothing and answers false.
    bool move(double dx, double dy);
    bool horizontal() const { return axis == Axis::horizontal; }

    bool operator==(const SwipeAxisLock&) const = default;
};

}  // namespace skerrow
