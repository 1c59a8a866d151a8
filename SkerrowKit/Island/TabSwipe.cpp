/*
 * Turns a stream of scroll phases into at most one tab change per swipe. Deltas feed the axis
 * lock; once it is horizontal, the row's ends yield a rubber offset and other positions fire at
 * the threshold. A began phase must open each swipe, since it alone clears momentumOwned.
 */
#include "SkerrowKit/Island/TabSwipe.h"

#include "SkerrowKit/Island/SwipeTracker.h"

#include <cmath>

namespace skerrow {

double TabSwipe::rubberBand(double travel)
{
    const double a = std::abs(travel);
    // A travel of 40 gives 40 * 18 * 0.55 / (22 + 18) = 9.9 points.
    const double offset = a * maxRubber * 0.55 / (a * 0.55 + maxRubber);
    return travel < 0 ? -offset : offset;
}

TabSwipe::Output TabSwipe::update(SwipePhase phase, double deltaX, double deltaY, IslandTab current,
                                  std::span<const IslandTab> visible)
{
    switch (phase) {
    case SwipePhase::began: *this = TabSwipe{}; return {};
    case SwipePhase::changed: break;
    case SwipePhase::ended:
        // fired has to be read before it is cleared below.
        if (fired) momentumOwned = true;
        lock = {};
        fired = false;
        return {};
    case SwipePhase::momentum: return {};
    }

    if (!lock.move(deltaX, deltaY) || !lock.horizontal() || fired) return {};
    const double dx = lock.dx;
    const auto direction = dx < 0 ? IslandGesture::next : IslandGesture::previous;
    if (!SwipeTracker::tab(current, direction, visible)) return {std::nullopt, rubberBand(dx)};
    if (std::abs(dx) >= threshold) {
        fired = true;
        return {direction, 0};
    }
    return {};
}

}  // namespace skerrow
