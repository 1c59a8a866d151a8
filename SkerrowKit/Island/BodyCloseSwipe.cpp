/*
 * Banks upward travel and reports at most one close per begin().
 */
#include "SkerrowKit/Island/BodyCloseSwipe.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

void BodyCloseSwipe::begin()
{
    up = 0;
    fired = false;
}

bool BodyCloseSwipe::move(double dy, double now)
{
    if (fired || !std::isfinite(dy) || now - lastFire < cooldown) return false;
    // With 50 banked, a dy of -20 makes 70, then +10 leaves 50.
    if (dy < 0) up += -dy;
    else up = std::max(0.0, up - 2 * dy);
    if (up < threshold) return false;
    fired = true;
    lastFire = now;
    return true;
}

}  // namespace skerrow
