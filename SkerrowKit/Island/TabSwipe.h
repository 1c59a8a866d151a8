#pragma once

#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/SwipeAxisLock.h"

#include <optional>
#include <span>

namespace skerrow {

/// Recognises a sideways swipe over the body of the open island: locks an axis first, pulls the content like a
/// rubber band at the ends of the tab row, fires once per swipe and owns the momentum that follows a fired swipe.
struct TabSwipe {
    struct Output {
        std::optional<IslandGesture> gesture;
        /// Horizontal offset of the tab content in points, signed like dx.
        double rubber = 0;
        bool operator==(const Output&) const = default;
    };

    static constexpr double threshold = 40;
    static constexpr double maxRubber = 18;

    SwipeAxisLock lock;
    bool fired = false;
    bool momentumOwned = false;

    Output update(SwipePhase phase, double dx, double dy, IslandTab current, std::span<const IslandTab> visible);

    /// When true the caller swallows the scroll event, so that views under the pointer do not scroll as well.
    bool ownsGesture() const { return lock.horizontal() || momentumOwned; }

    /// The rubber offset for a travel: 0 at 0, approaching `maxRubber` for long pulls.
    static double rubberBand(double travel);

    bool operator==(const TabSwipe&) const = default;
};

}  // namespace skerrow
