/*
 * While active, hands every wheel event to a `StackScroll` as one vertical distance with its
 * phase, and emits `stepped` when that answers with a step. The feed also decides whether the
 * event is accepted. While inactive, the event is ignored and the feed sees nothing of it.
 */
#include "Skerrow/Home/Cards/ScrollStep.h"

#include "Skerrow/Platform/TouchpadScroll.h"

#include <QPointingDevice>
#include <QWheelEvent>

namespace skerrow {

ScrollStep::ScrollStep(QQuickItem* parent) : QQuickItem(parent) {}

void ScrollStep::setActive(bool active)
{
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
}

void ScrollStep::wheelEvent(QWheelEvent* event)
{
    if (!m_active) {
        event->ignore();
        return;
    }
    double dy = event->pixelDelta().y();
    // The whole delta is tested, not only its y, so a purely horizontal pixel scroll still counts
    // as precise, with a dy of 0.
    bool precise = !event->pixelDelta().isNull();
    // A touchpad on X11 scrolls in wheel angles, 120 to 15 points of travel.
    if (!precise && event->pointingDevice() && TouchpadScroll::ofDevice(event->pointingDevice()->systemId())) {
        precise = true;
        dy = event->angleDelta().y() / 8.0;
    } else if (!precise) {
        dy = event->angleDelta().y();
    }
    // Qt stamps events in milliseconds and the feed gets seconds: 1500 becomes 1.5.
    const auto outcome = m_scroll.feed({.precise = precise,
                                        .began = event->phase() == Qt::ScrollBegin,
                                        .ended = event->phase() == Qt::ScrollEnd,
                                        .momentum = event->phase() == Qt::ScrollMomentum,
                                        .dy = dy,
                                        .time = double(event->timestamp()) / 1000});
    event->setAccepted(outcome.consumed);
    if (outcome.step) emit stepped(*outcome.step);
}

}  // namespace skerrow
