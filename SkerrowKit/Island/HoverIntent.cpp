/*
 * Turns pointer moves, pins, holds and presses into one open or closed state, keeping one cancel
 * action for the pending open and another for the pending close. Unpinning, the last release and
 * the end of a drag pass through hoverChanged(false) when the pointer is outside, so they obey the
 * same conditions as a real exit. Changes of the state end in becomeExpanded(), which tells the
 * listener.
 */
#include "SkerrowKit/Island/HoverIntent.h"

#include <utility>

namespace skerrow {

HoverIntent::HoverIntent(std::shared_ptr<Scheduling> scheduler, double closeDelay)
    : closeDelay(closeDelay), m_scheduler(std::move(scheduler))
{
}

void HoverIntent::hoverChanged(bool inside)
{
    // Needed on exit too: a repeated exit restarts the delay instead of leaving the earlier close
    // to run.
    cancelPendingClose();
    if (inside) {
        if (!opensOnHover || m_expanded) return;
        if (openDelay > 0) {
            // A second entry keeps the first deadline.
            if (m_cancelOpen) return;
            // The delay starts before anyone hears of the priming, so their work never lengthens it.
            m_cancelOpen = m_scheduler->schedule(openDelay, m_liveness.guard([this] {
                // Emptied first, because a cancel action left here would make the next entry
                // return early, as if an open were still pending.
                m_cancelOpen = nullptr;
                endPriming();
                becomeExpanded(true);
            }));
            if (!m_priming) {
                m_priming = true;
                if (onPrimingChange) onPrimingChange(true);
            }
        } else {
            becomeExpanded(true);
        }
        return;
    }

    cancelPendingOpen();
    endPriming();
    // An exit with the button up ends a press whose endDrag() never came; otherwise that press
    // would keep the island from closing.
    if (m_dragging && !isButtonDown()) m_dragging = false;
    if (!closesOnExit || m_pinned || m_holds > 0 || m_dragging) return;
    // Also scheduled while closed: the work then changes nothing.
    m_cancelPending = m_scheduler->schedule(closeDelay, m_liveness.guard([this] {
        m_cancelPending = nullptr;
        becomeExpanded(false);
    }));
}

void HoverIntent::open()
{
    cancelPendingClose();
    cancelPendingOpen();
    endPriming();
    becomeExpanded(true);
}

void HoverIntent::openFor(double seconds, bool hovering)
{
    open();
    if (hovering || !closesOnExit || m_pinned || m_holds > 0 || m_dragging) return;
    // The pointer's first move over the island, like every open, cancels it as a pending close.
    m_cancelPending = m_scheduler->schedule(seconds, m_liveness.guard([this] {
        m_cancelPending = nullptr;
        becomeExpanded(false);
    }));
}

void HoverIntent::close()
{
    cancelPendingClose();
    cancelPendingOpen();
    // The holds stay counted, so a holder's later release() still matches its hold().
    m_pinned = false;
    m_dragging = false;
    endPriming();
    becomeExpanded(false);
}

void HoverIntent::setPinned(bool pin, bool hovering)
{
    if (pin == m_pinned) return;
    m_pinned = pin;
    if (pin) open();
    else if (!hovering) hoverChanged(false);
}

void HoverIntent::hold()
{
    if (++m_holds == 1) open();
}

void HoverIntent::release(bool hovering)
{
    if (m_holds == 0) return;
    --m_holds;
    // hoverChanged(false) still checks the pin and closesOnExit, so the last release need not lead
    // to a close.
    if (m_holds == 0 && !hovering && m_expanded) hoverChanged(false);
}

void HoverIntent::beginDrag()
{
    m_dragging = true;
    cancelPendingClose();
}

void HoverIntent::endDrag(bool hovering)
{
    if (!m_dragging) return;
    m_dragging = false;
    if (!hovering && m_expanded) hoverChanged(false);
}

void HoverIntent::clickedOutside()
{
    if (m_expanded && m_holds == 0 && !m_dragging) close();
}

void HoverIntent::cancelPendingClose()
{
    // The member is emptied before the call, so code reached from the cancel action finds nothing
    // pending.
    if (auto cancel = std::exchange(m_cancelPending, nullptr)) cancel();
}

void HoverIntent::cancelPendingOpen()
{
    if (auto cancel = std::exchange(m_cancelOpen, nullptr)) cancel();
}

void HoverIntent::endPriming()
{
    if (!m_priming) return;
    m_priming = false;
    if (onPrimingChange) onPrimingChange(false);
}

void HoverIntent::becomeExpanded(bool value)
{
    if (m_expanded == value) return;
    // Set before the call, so a listener that reads expanded() sees the new value.
    m_expanded = value;
    if (onChange) onChange(value);
}

}  // namespace skerrow
