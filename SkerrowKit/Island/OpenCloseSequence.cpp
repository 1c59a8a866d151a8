/*
 * Runs each open or close as a chain of scheduled steps, keeping what is pending in three cancel
 * handles so that a new decision can stop it. An open marks the panel open at once, then reaches
 * openShell() from a zero-delay step if the panel is ready, or else from panelDrawn() or a
 * timeout. A close hides the content, then the shell, while a separate timer ends the panel's open
 * size.
 */
#include "SkerrowKit/Island/OpenCloseSequence.h"

#include <utility>

namespace skerrow {

OpenCloseSequence::OpenCloseSequence(std::shared_ptr<Scheduling> scheduler, std::function<bool()> reduceMotion)
    : m_scheduler(std::move(scheduler)), m_reduceMotion(std::move(reduceMotion))
{
}

void OpenCloseSequence::setExpanded(bool open)
{
    // Without this, reopening within the 0.5 s of a close would let the old timer mark the panel
    // closed under the new open.
    if (auto cancel = std::exchange(m_cancelPanelClose, nullptr)) cancel();
    cancelStep();
    if (!open) {
        if (auto cancel = std::exchange(m_cancelRefresh, nullptr)) cancel();
    }
    const bool reduce = m_reduceMotion && m_reduceMotion();
    assign(Field::closing, !open, IslandAnimation::none);

    if (open) {
        if (onHaptic) onHaptic();
        if (auto cancel = std::exchange(m_cancelRefresh, nullptr)) cancel();
        m_cancelRefresh = m_scheduler->schedule(refreshDelay, m_liveness.guard([this] {
            m_cancelRefresh = nullptr;
            if (m_expanded && onRefresh) onRefresh();
        }));
        if (onOpening) onOpening();
        assign(Field::panelOpen, true, IslandAnimation::none);
        // Held like every other step, so a close in the same turn also stops the shell from opening.
        m_cancelStep = m_scheduler->schedule(0, m_liveness.guard([this] {
            m_cancelStep = nullptr;
            if (!panelReady || panelReady()) {
                openShell();
                return;
            }
            // From here panelDrawn() may open the shell early; the timer opens it after 0.25 s
            // regardless, so a panel that is never drawn cannot hold the island shut.
            m_waitingForPanel = true;
            m_cancelStep = m_scheduler->schedule(panelWaitLimit, m_liveness.guard([this] {
                m_cancelStep = nullptr;
                m_waitingForPanel = false;
                openShell();
            }));
        }));
        return;
    }

    // `m_expanded` still holds the state before this close, so closing while the shell has not
    // opened yet gives no tap.
    if (m_expanded && onHaptic) onHaptic();
    if (reduce) {
        assign(Field::contentVisible, false, IslandAnimation::fade);
        assign(Field::expanded, false, IslandAnimation::fade);
    } else {
        assign(Field::contentVisible, false, IslandAnimation::contentOut);
        m_cancelStep = m_scheduler->schedule(0, m_liveness.guard([this] {
            m_cancelStep = nullptr;
            assign(Field::expanded, false, IslandAnimation::closeSpring);
        }));
    }
    // Has its own handle because `m_cancelStep` may hold the shell's closing step. Both flags are
    // down before onPanelClosed runs.
    m_cancelPanelClose = m_scheduler->schedule(panelCloseDelay, m_liveness.guard([this] {
        m_cancelPanelClose = nullptr;
        assign(Field::panelOpen, false, IslandAnimation::none);
        assign(Field::closing, false, IslandAnimation::none);
        if (onPanelClosed) onPanelClosed();
    }));
}

void OpenCloseSequence::panelDrawn()
{
    if (!m_waitingForPanel) return;
    // Drops the timeout, which would otherwise open the shell a second time.
    cancelStep();
    openShell();
}

void OpenCloseSequence::openShell()
{
    if (m_reduceMotion && m_reduceMotion()) {
        assign(Field::expanded, true, IslandAnimation::fade);
        assign(Field::contentVisible, true, IslandAnimation::fade);
        return;
    }
    // Counted from the shell's opening, not from the end of the views' reaction to it, which can take longer
    // than the delay itself; a close in that reaction cancels it.
    m_cancelStep = m_scheduler->schedule(contentDelay, m_liveness.guard([this] {
        m_cancelStep = nullptr;
        assign(Field::contentVisible, true, IslandAnimation::contentIn);
    }));
    assign(Field::expanded, true, IslandAnimation::openSpring);
}

void OpenCloseSequence::assign(Field field, bool value, IslandAnimation animation)
{
    switch (field) {
    case Field::panelOpen: m_panelOpen = value; break;
    case Field::expanded: m_expanded = value; break;
    case Field::contentVisible: m_contentVisible = value; break;
    case Field::closing: m_closing = value; break;
    }
    if (onAssign) onAssign(field, value, animation);
}

void OpenCloseSequence::cancelStep()
{
    // Cleared along with the step, so a panel drawn after a close cannot open the shell.
    m_waitingForPanel = false;
    if (auto cancel = std::exchange(m_cancelStep, nullptr)) cancel();
}

}  // namespace skerrow
