#include "SkerrowKit/Island/TrackSwipe.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

void TrackSwipe::begin()
{
    const double keep = lastFire;
    *this = TrackSwipe{};
    lastFire = keep;
}

void TrackSwipe::end()
{
    if (horizontal == true) momentumOwned = true;
    dx = 0;
    dy = 0;
    horizontal.reset();
    fired = false;
    ended = true;
}

std::optional<MediaCommand> TrackSwipe::move(double deltaX, double deltaY, double now)
{
    if (ended || !std::isfinite(deltaX) || !std::isfinite(deltaY)) return std::nullopt;
    dx += deltaX;
    dy += deltaY;
    if (!horizontal) {
        if (std::max(std::abs(dx), std::abs(dy)) < lockDistance) return std::nullopt;
        horizontal = std::abs(dx) >= dominance * std::abs(dy);
    }
    if (!*horizontal) return std::nullopt;
    if (fired || std::abs(dx) < threshold || now - lastFire < cooldown) return std::nullopt;
    fired = true;
    lastFire = now;
    if (dx < 0) return MediaCommand{MediaCommands::Next{}};
    return MediaCommand{MediaCommands::Previous{}};
}

}  // namespace skerrow
