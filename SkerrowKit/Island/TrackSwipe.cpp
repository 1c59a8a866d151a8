/*
 * Turns sideways travel into one track command per swipe. Call begin, then move for each delta,
 * then end.
 */
#include "SkerrowKit/Island/TrackSwipe.h"

#include <cmath>

namespace skerrow {

void TrackSwipe::begin()
{
    // The last firing time survives the reset; otherwise a new swipe would escape the cooldown.
    const double keep = lastFire;
    *this = TrackSwipe{};
    lastFire = keep;
}

void TrackSwipe::end()
{
    // The axis must be read before the lock is reset.
    if (lock.horizontal()) momentumOwned = true;
    lock = {};
    fired = false;
    ended = true;
}

std::optional<MediaCommand> TrackSwipe::move(double deltaX, double deltaY, double now)
{
    if (ended || !lock.move(deltaX, deltaY) || !lock.horizontal()) return std::nullopt;
    if (fired || std::abs(lock.dx) < threshold || now - lastFire < cooldown) return std::nullopt;
    fired = true;
    lastFire = now;
    if (lock.dx < 0) return MediaCommand{MediaCommands::Next{}};
    return MediaCommand{MediaCommands::Previous{}};
}

}  // namespace skerrow
