/*
 * Tracks the first and last request of a burst and derives one deadline from both.
 */
#include "SkerrowKit/Island/ScreenRelayoutCoalescer.h"

#include <algorithm>

namespace skerrow {

double ScreenRelayoutCoalescer::request(Date now)
{
    if (!first) first = now;
    last = now;
    // With `quiet` 0.5 and `maxWait` 2, requests at 0 and 1.8 leave 0.2, not 0.5.
    return std::min(*first + maxWait, *last + quiet) - now;
}

ScreenRelayoutCoalescer::Step ScreenRelayoutCoalescer::poll(Date now)
{
    if (!first) return Step::idle();
    if (last) {
        const double remaining = std::min(*last + quiet, *first + maxWait) - now;
        if (remaining > 0) return Step::wait(remaining);
    }
    first.reset();
    last.reset();
    return Step::fire();
}

}  // namespace skerrow
