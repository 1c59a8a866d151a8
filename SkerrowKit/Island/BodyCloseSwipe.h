#pragma once

#include <limits>

namespace skerrow {

/// Closes the open island after enough upward travel over its body. Downward travel takes back twice its length,
/// and no close fires within `cooldown` of the last close or of the island opening.
struct BodyCloseSwipe {
    static constexpr double threshold = 80;
    static constexpr double cooldown = 0.6;

    /// Upward travel banked so far, never below 0.
    double up = 0;
    bool fired = false;
    /// Uptime of the last close or of the last opening; survives `begin()`.
    double lastFire = -std::numeric_limits<double>::infinity();

    void begin();
    void noteOpened(double at) { lastFire = at; }
    /// `now` is the system uptime; true when the island must close now.
    bool move(double dy, double now);

    bool operator==(const BodyCloseSwipe&) const = default;
};

}  // namespace skerrow
