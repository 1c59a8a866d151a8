/*
 * Decides for each scroll event whether the stack takes it and whether it steps. Wheel notches
 * step at once, while touchpad deltas add up in state kept between calls to `feed`.
 */
#include "SkerrowKit/Features/Home/StackScroll.h"

#include <cmath>

namespace skerrow {

void StackScroll::restart()
{
    m_travelled = 0;
    m_fired = false;
}

StackScroll::Outcome StackScroll::feed(const Event& event)
{
    // Momentum never steps, and does not reach the views below either.
    if (event.momentum) return {.consumed = true, .step = std::nullopt};
    if (!event.precise) {
        if (event.dy == 0) return {};
        return {.consumed = true, .step = event.dy < 0 ? 1 : -1};
    }
    // `m_last` starts at minus infinity, so the first touchpad event always begins a new gesture.
    if (event.began || event.time - m_last > idleGap) restart();
    m_last = event.time;
    Outcome outcome{.consumed = true, .step = std::nullopt};
    // Once fired, the rest of the gesture is consumed without a step. Deltas of -6, -6, -6 reach
    // -18 and step +1 on the third.
    if (!m_fired) {
        m_travelled += event.dy;
        if (std::fabs(m_travelled) >= threshold) {
            m_fired = true;
            outcome.step = m_travelled < 0 ? 1 : -1;
        }
    }
    if (event.ended) restart();
    return outcome;
}

}  // namespace skerrow
