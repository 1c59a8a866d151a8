/*
 * Sums swipe travel and fixes its axis once, on the first sufficient distance.
 */
#include "SkerrowKit/Island/SwipeAxisLock.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

bool SwipeAxisLock::move(double deltaX, double deltaY)
{
    if (!std::isfinite(deltaX) || !std::isfinite(deltaY)) return false;
    dx += deltaX;
    dy += deltaY;
    if (!axis && std::max(std::abs(dx), std::abs(dy)) >= lockDistance) {
        // Travel of 9 by 6 locks horizontal, 8 by 6 vertical.
        axis = std::abs(dx) >= dominance * std::abs(dy) ? Axis::horizontal : Axis::vertical;
    }
    return true;
}

}  // namespace skerrow
