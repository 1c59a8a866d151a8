#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>

namespace skerrow {

/// Decides from the pointer and a few explicit requests whether the island is open: closed, priming (an open is
/// pending while the pointer rests on the closed island) or open. Owns no timers; every delay goes through the
/// injected clock, and scheduled work does nothing once the intent is gone.
class HoverIntent {
public:
    static constexpr double defaultCloseDelay = 0.15;

    HoverIntent(std::shared_ptr<Scheduling> scheduler, double closeDelay);
    HoverIntent(const HoverIntent&) = delete;
    HoverIntent& operator=(const HoverIntent&) = delete;

    bool expanded() const { return m_expanded; }
    bool priming() const { return m_priming; }
    bool pinned() const { return m_pinned; }
    int holds() const { return m_holds; }
    bool dragging() const { return m_dragging; }

    /// Told the new value after each change of `expanded`; a change to the same value is not reported.
    std::function<void(bool)> onChange;
    /// Told the new value after each change of `priming`.
    std::function<void(bool)> onPrimingChange;
    /// Seconds between pointer entry and opening; 0 or less opens at once.
    double openDelay = 0;
    /// Seconds between pointer exit and closing.
    double closeDelay;
    bool opensOnHover = true;
    bool closesOnExit = true;
    /// Whether the primary mouse button is down now; the model replaces it at the start of each press.
    std::function<bool()> isButtonDown = [] { return true; };

    /// The pointer entered (true) or left (false) the island.
    void hoverChanged(bool inside);
    /// Opens now, whatever the pointer does.
    void open();
    /// Opens now for someone who did not ask (`hovering`: the pointer is over the island now): unless the pointer
    /// is or comes over it, or it is held, pinned, pressed, opened or closed meanwhile, it closes after `seconds`.
    void openFor(double seconds, bool hovering);
    /// Closes now; also unpins and ends a drag.
    void close();
    /// `hovering`: whether the pointer is over the island now.
    void setPinned(bool pin, bool hovering);
    /// The first hold opens the island, even when it does not open on hover.
    void hold();
    /// The last release behaves as a pointer exit when the pointer is outside; ignored without holds.
    void release(bool hovering);
    /// A press inside the open island started.
    void beginDrag();
    void endDrag(bool hovering);
    /// Closes unless something holds the island or a press is in progress; a pin does not protect it.
    void clickedOutside();

private:
    void cancelPendingClose();
    void cancelPendingOpen();
    void endPriming();
    void becomeExpanded(bool value);

    std::shared_ptr<Scheduling> m_scheduler;
    bool m_expanded = false;
    bool m_priming = false;
    bool m_pinned = false;
    int m_holds = 0;
    bool m_dragging = false;
    CancelAction m_cancelPending;
    CancelAction m_cancelOpen;
    Liveness m_liveness;
};

}  // namespace skerrow
