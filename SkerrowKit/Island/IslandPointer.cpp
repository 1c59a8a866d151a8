/*
 * Sends each pointer change either to the notification card, through the returned hold, or to the
 * hover intent.
 */
#include "SkerrowKit/Island/IslandPointer.h"

namespace skerrow {

std::optional<bool> IslandPointer::hoverChanged(bool inside, const Context& context)
{
    // Only entries are dropped; an exit during a drag still clears the hover.
    if (inside && context.dockDragging) return std::nullopt;
    if (inside && context.cardShowing) {
        m_hovering = true;
        if (!context.cardHovered) return true;
        return std::nullopt;
    }
    // Releasing the card returns early, so the intent hears nothing of this exit.
    if (!inside && context.cardHovered) {
        m_hovering = false;
        return false;
    }
    m_hovering = inside;
    m_intent.hoverChanged(inside);
    return std::nullopt;
}

bool IslandPointer::togglePin()
{
    m_intent.setPinned(!m_intent.pinned(), m_hovering);
    return m_intent.pinned();
}

bool IslandPointer::clickedOutside()
{
    m_intent.clickedOutside();
    return m_intent.pinned();
}

}  // namespace skerrow
