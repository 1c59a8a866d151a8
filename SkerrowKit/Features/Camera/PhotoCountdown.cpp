/*
 * Steps the shutter from idle through counting to `fire`, a phase that holds until `finish` or a
 * new `start` replaces it.
 */
#include "SkerrowKit/Features/Camera/PhotoCountdown.h"

namespace skerrow {

void PhotoCountdown::start(int seconds)
{
    state = seconds <= 0 ? State{Phase::fire, 0} : State{Phase::counting, seconds};
}

void PhotoCountdown::tick()
{
    if (state.phase != Phase::counting) return;
    // From 3, the ticks give 2, then 1, then `fire`.
    state = state.seconds <= 1 ? State{Phase::fire, 0} : State{Phase::counting, state.seconds - 1};
}

bool PhotoCountdown::cancel()
{
    if (state.phase != Phase::counting) return false;
    state = {};
    return true;
}

}  // namespace skerrow
