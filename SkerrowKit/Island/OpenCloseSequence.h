#pragma once

#include "SkerrowKit/Island/IslandAnimation.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>

namespace skerrow {

/// The drawn half of opening and closing: turns each decision of the hover intent into timed steps, so the
/// panel takes its open size before anything is drawn open, the shell opens before the pages, and the panel
/// keeps its open size until the shell has closed. A new decision cancels what is still pending of the last
/// one; what was already applied stays.
class OpenCloseSequence {
public:
    enum class Field { panelOpen, expanded, contentVisible, closing };

    /// Seconds from the start of an open to its follow-up refresh.
    static constexpr double refreshDelay = 0.42;
    /// Seconds the panel keeps its open size after a close starts.
    static constexpr double panelCloseDelay = 0.5;
    /// Seconds between the shell opening and the pages coming in.
    static constexpr double contentDelay = 0.05;
    /// Seconds an open waits at most for the panel window to be drawn at its open size.
    static constexpr double panelWaitLimit = 0.25;

    /// `reduceMotion` is read as each step starts.
    OpenCloseSequence(std::shared_ptr<Scheduling> scheduler, std::function<bool()> reduceMotion);
    OpenCloseSequence(const OpenCloseSequence&) = delete;
    OpenCloseSequence& operator=(const OpenCloseSequence&) = delete;

    /// The panel window has its open size.
    bool panelOpen() const { return m_panelOpen; }
    /// The shell is drawn open.
    bool expanded() const { return m_expanded; }
    /// The open pages are drawn.
    bool contentVisible() const { return m_contentVisible; }
    /// A close is under way.
    bool closing() const { return m_closing; }

    /// Told every assignment of a field, changed or not, after the sequence holds the new value.
    std::function<void(Field, bool, IslandAnimation)> onAssign;
    /// The island's tap: as an open starts, and as a close starts while the shell is still drawn open.
    std::function<void()> onHaptic;
    /// An open starts, before the panel takes its open size.
    std::function<void()> onOpening;
    /// An open is still drawn open `refreshDelay` after it started.
    std::function<void()> onRefresh;
    /// `panelCloseDelay` after a close started, once the panel has its closed size again.
    std::function<void()> onPanelClosed;
    /// Whether the panel window is drawn at its open size now. An open that finds it is not waits for
    /// `panelDrawn()`, or `panelWaitLimit`, before the shell opens: the frame that resizes the window holds the
    /// main thread, and must not be the open's first. Unset, the panel counts as drawn.
    std::function<bool()> panelReady;

    /// The intent's new decision.
    void setExpanded(bool open);
    /// The panel window has been drawn at its open size.
    void panelDrawn();

private:
    void assign(Field field, bool value, IslandAnimation animation);
    void cancelStep();
    void openShell();

    std::shared_ptr<Scheduling> m_scheduler;
    std::function<bool()> m_reduceMotion;
    bool m_panelOpen = false;
    bool m_expanded = false;
    bool m_contentVisible = false;
    bool m_closing = false;
    bool m_waitingForPanel = false;
    CancelAction m_cancelPanelClose;
    CancelAction m_cancelStep;
    CancelAction m_cancelRefresh;
    Liveness m_liveness;
};

}  // namespace skerrow
