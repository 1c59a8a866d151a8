#pragma once

#include "Skerrow/Platform/TouchpadScroll.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QPoint>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

class QWheelEvent;

namespace skerrow {

class GlobalPointer;
class IslandModel;
class IslandPanel;
class IslandSwipes;
class Preferences;

/// The island's own pointer monitors: trackpad swipes over the panel go to the island's recognisers (and
/// are swallowed when one of them owns the swipe), presses in the panel tell the hover intent that a press is
/// held, a click in another application closes the open island, and while the island was opened from another
/// screen's handle, or its view lost the pointer resting over it, leaving it closes it again.
class IslandGestures : public QObject {
    Q_OBJECT

public:
    /// Without phases from the device, a swipe ends after this long without a scroll event.
    static constexpr double swipeIdleEnd = 0.15;

    struct Context {
        IslandPanel& panel;
        IslandModel& model;
        /// The recognisers the swipes go to.
        IslandSwipes& swipes;
        /// Read for "islandScrollGestures" on every event.
        Preferences& defaults;
        /// Ends swipes whose device tells no phases.
        std::shared_ptr<Scheduling> scheduler;
        GlobalPointer& pointer;
        std::function<bool()> reduceMotion;
        /// The touchpad that scrolls in wheel angles only with this device id, if it is one.
        std::function<std::optional<TouchpadScroll>(qint64 device)> touchpad;
    };

    explicit IslandGestures(Context context, QObject* parent = nullptr);
    ~IslandGestures() override;

    /// The island was opened from a handle on another screen: the pointer is watched until it leaves the island.
    void setPresenceOpened(bool opened);
    bool presenceOpened() const { return m_presenceOpened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Target;
    /// Answers whether the event is swallowed.
    bool wheel(const QWheelEvent& event);
    void endSwipe();
    void pressedAnywhere(Qt::MouseButton button, QPoint global);
    void pointerMoved(QPoint global);
    /// Moves are watched while the pointer's exit is not seen otherwise.
    void watchMoves();
    /// One of the program's windows takes a press at this point.
    bool ownWindowAt(QPoint global) const;

    IslandPanel& m_panel;
    IslandModel& m_model;
    Preferences& m_preferences;
    const std::shared_ptr<Scheduling> m_scheduler;
    GlobalPointer& m_pointer;
    const std::function<bool()> m_reduceMotion;
    const std::function<std::optional<TouchpadScroll>(qint64)> m_touchpad;
    std::unique_ptr<Target> m_target;
    bool m_presenceOpened = false;
    /// The model's view lost the pointer over the island.
    bool m_viewLostPointer = false;
    /// A swipe without device phases is running; its end is scheduled.
    CancelAction m_cancelSwipeEnd;
    QPointF m_lastLocation;
    Liveness m_liveness;
};

}  // namespace skerrow
