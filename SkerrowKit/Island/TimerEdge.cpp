/*
 * Reduces a countdown or a stopwatch to one bar fraction and a dimmed flag.
 */
#include "SkerrowKit/Island/TimerEdge.h"

#include <algorithm>
#include <cmath>

namespace skerrow::TimerEdge {

std::optional<Progress> progress(const CountdownTimer& timer, const Stopwatch& stopwatch, Date now)
{
    if (timer.isInProgress()) {
        return Progress{std::clamp(timer.fractionLeft(now), 0.0, 1.0),
                        timer.state.phase == CountdownTimer::Phase::paused};
    }
    if (stopwatch.isIdle()) return std::nullopt;
    // Only the seconds within the current minute count: 90 seconds elapsed leave 30, so half is
    // lit.
    return Progress{std::fmod(stopwatch.elapsed(now), 60.0) / 60.0, !stopwatch.isRunning()};
}

}  // namespace skerrow::TimerEdge
