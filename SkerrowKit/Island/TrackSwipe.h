#pragma once

#include "SkerrowKit/Features/Media/MediaCommand.h"
#include "SkerrowKit/Island/SwipeAxisLock.h"

#include <limits>
#include <optional>

namespace skerrow {

/// Recognises a sideways swipe over a track-swipe zone as the next or previous track: at most one command per
/// swipe and none within `cooldown` of the last one, which spans swipes.
struct TrackSwipe {
    static constexpr double threshold = 60;
    static constexpr double cooldown = 0.5;

    SwipeAxisLock lock;
    bool fired = false;
    /// The fingers have lifted; nothing more until `begin()`.
    bool ended = false;
    bool momentumOwned = false;
    double lastFire = -std::numeric_limits<double>::infinity();

    void begin();
    void end();
    /// When true the caller swallows the scroll event.
    bool ownsGesture() const { return lock.horizontal() || momentumOwned; }
    /// `now` is the system uptime; answers only `Next` or `Previous`.
    std::optional<MediaCommand> move(double dx, double dy, double now);

    bool operator==(const TrackSwipe&) const = default;
};

}  // namespace skerrow
