/*
 * Sums touchpad deltas until an axis is decided, then steps at most once per gesture; wheel events
 * bypass the sums and are only spaced in time.
 */
#include "SkerrowKit/Features/Calendar/HorizontalStepper.h"

#include <cmath>

namespace skerrow {

void HorizontalStepper::begin()
{
    m_claims = false;
    m_axisDecided = false;
    m_fired = false;
    m_dx = 0;
    m_dy = 0;
}

std::optional<int> HorizontalStepper::feed(double dx, double dy, bool precise, double now)
{
    if (!std::isfinite(dx) || !std::isfinite(dy)) return std::nullopt;
    if (!precise) {
        if (dx != 0 && std::abs(dx) >= std::abs(dy) && now - m_lastWheelStep >= wheelInterval) {
            m_lastWheelStep = now;
            m_last = now;
            return dx < 0 ? 1 : -1;
        }
        m_last = now;
        return std::nullopt;
    }
    // A pause starts a new gesture even without begin(); the first event qualifies because m_last
    // starts at minus infinity.
    if (now - m_last > idleGap) {
        begin();
        m_dx = dx;
        m_dy = dy;
    } else {
        m_dx += dx;
        m_dy += dy;
        if (m_axisDecided) {
            if (m_claims) return stepOrNothing(now);
            m_last = now;
            return std::nullopt;
        }
    }
    if (std::max(std::abs(m_dx), std::abs(m_dy)) >= decide) {
        m_axisDecided = true;
        // A tie goes to the vertical axis, and the decision holds until the gesture is reset.
        m_claims = std::abs(m_dx) > std::abs(m_dy);
        if (m_claims) return stepOrNothing(now);
    }
    m_last = now;
    return std::nullopt;
}

std::optional<int> HorizontalStepper::stepOrNothing(double now)
{
    m_last = now;
    // Until the threshold is reached, later deltas keep adding up.
    if (m_fired || std::abs(m_dx) < threshold) return std::nullopt;
    m_fired = true;
    return m_dx < 0 ? 1 : -1;
}

}  // namespace skerrow
