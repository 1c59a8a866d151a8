#pragma once

#include "SkerrowKit/Features/Media/MediaCommand.h"

#include <limits>
#include <optional>

namespace skerrow {

/// Recognises a sideways swipe over a track-swipe zone as the next or previous track: at most one command per
/// swipe and none within `cooldown` of the last one, which spans swipes.
struct TrackSwipe {
    static constexpr double threshold = 60;
    static constexpr double lockDistance = 8;
    static constexpr double dominance = 1.5;
    static constexpr double cooldown = 0.5;

    double dx = 0;
    double dy = 0;
    /// The locked axis: true for sideways.
    std::optional<bool> horizontal;
    bool fired = false;
    /// The fingers have lifted; nothing more until `begin()`.
    bool ended = false;
    bool momentumOwned = false;
    double lastFire = -std::numeric_limits<double>::infinity();

    void begin();
    void end();
    /// When true the caller swallows the scroll event.
    bool ownsGesture() const { return horizontal == true || momentumOwned; }
    /// `now` is the system uptime; answers only `Next` or `Previous`.
    std::optional<MediaCommand> move(double dx, double dy, double now);

    bool operator==(const TrackSwipe&) const = default;
};

}  // namespace skerrow
