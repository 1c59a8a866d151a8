#pragma once

#include "SkerrowKit/Features/Calendar/HorizontalStepper.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <limits>

class QQuickWindow;
class QWheelEvent;

namespace skerrow {

/// Laid behind a card, turns sideways scrolling over it (a two-finger swipe, a sideways wheel) into steps of one
/// day. It watches its window's wheel events before any item does, so the island's swipes and the scroll views
/// around never act on a swipe it claims; it takes no clicks and lets vertical scrolling pass.
class DayScroll : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// A sideways swipe over it is its own right now; the island's gestures leave it alone.
    Q_PROPERTY(bool claiming READ claiming)

public:
    /// Seconds on a clock that only moves forward.
    using Clock = std::function<double()>;

    explicit DayScroll(QQuickItem* parent = nullptr);
    ~DayScroll() override;

    /// One wheel event of its window; true when it is swallowed.
    bool handle(const QWheelEvent& event);
    bool claiming() const;
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    /// +1 to the next day, -1 to the one before.
    void stepped(int step);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> m_watched;
    HorizontalStepper m_stepper;
    double m_lastEvent = -std::numeric_limits<double>::infinity();
    Clock m_clock;
};

}  // namespace skerrow
