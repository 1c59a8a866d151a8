/*
 * Turns the summed travel of a swipe into at most one gesture, and a gesture into the tab to show.
 * `begin` must precede each swipe, because `fired` blocks further moves until it is cleared.
 */
#include "SkerrowKit/Island/SwipeTracker.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

void SwipeTracker::begin()
{
    dx = 0;
    dy = 0;
    fired = false;
}

std::optional<IslandGesture> SwipeTracker::move(double deltaX, double deltaY, bool expanded)
{
    if (fired || !std::isfinite(deltaX) || !std::isfinite(deltaY)) return std::nullopt;
    dx += deltaX;
    dy += deltaY;
    if (std::max(std::abs(dx), std::abs(dy)) < threshold) return std::nullopt;
    // Spent until the next swipe, whatever the answer.
    fired = true;
    // Equal travel on both axes counts as vertical. Sideways swipes need the open island, and
    // leftward travel means next.
    if (std::abs(dx) > std::abs(dy)) {
        if (!expanded) return std::nullopt;
        return dx < 0 ? IslandGesture::next : IslandGesture::previous;
    }
    if (dy > 0) return expanded ? std::nullopt : std::optional(IslandGesture::open);
    return expanded ? std::optional(IslandGesture::close) : std::nullopt;
}

std::optional<IslandTab> SwipeTracker::tab(IslandTab after, IslandGesture gesture, std::span<const IslandTab> visible)
{
    const auto found = std::find(visible.begin(), visible.end(), after);
    // A tab that is no longer visible leads to the first visible one, whatever the gesture;
    // otherwise the ends don't wrap.
    if (found == visible.end()) {
        if (visible.empty()) return std::nullopt;
        return visible.front();
    }
    switch (gesture) {
    case IslandGesture::open:
    case IslandGesture::close: return std::nullopt;
    case IslandGesture::next:
        if (found + 1 == visible.end()) return std::nullopt;
        return *(found + 1);
    case IslandGesture::previous:
        if (found == visible.begin()) return std::nullopt;
        return *(found - 1);
    }
    return std::nullopt;
}

}  // namespace skerrow
