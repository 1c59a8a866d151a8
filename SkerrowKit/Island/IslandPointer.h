#pragma once

#include "SkerrowKit/Island/HoverIntent.h"

#include <optional>

namespace skerrow {

/// Routes the pointer and the pin button to the hover intent. A notification card on the closed island takes
/// the pointer for itself (hovering it holds the card and never opens the island) and a side-dock drag ignores
/// entries.
class IslandPointer {
public:
    struct Context {
        bool dockDragging = false;
        /// A notification card shows under the closed island.
        bool cardShowing = false;
        /// The pointer rests on that card and holds it.
        bool cardHovered = false;
    };

    explicit IslandPointer(HoverIntent& intent) : m_intent(intent) {}

    /// The pointer is over the island now.
    bool hovering() const { return m_hovering; }
    /// For a move that puts the island under the pointer on another screen.
    void setHovering(bool inside) { m_hovering = inside; }

    /// The card hold to apply, if any: true holds the card, false releases it.
    std::optional<bool> hoverChanged(bool inside, const Context& context);
    /// Answers the new pin state. Unpinning away from the island schedules the close.
    bool togglePin();
    /// A click elsewhere closes the island even when pinned, unless something holds it; answers the pin state.
    bool clickedOutside();

private:
    HoverIntent& m_intent;
    bool m_hovering = false;
};

}  // namespace skerrow
