/*
 * Turns a left-button drag into a running translation and, at its end, a speed. The press clears
 * the sample list, moves and the release append to it, and translation and velocity are both
 * worked out from it. A drag ends by release or by a lost grab, and m_held lets only the first of
 * the two report.
 */
#include "Skerrow/Home/HomeResizeGrip.h"

#include <QMouseEvent>

namespace skerrow {

HomeResizeGrip::HomeResizeGrip(QQuickItem* parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::LeftButton); }

void HomeResizeGrip::hold(bool held)
{
    if (held == m_held) return;
    m_held = held;
    emit heldChanged();
}

// Two samples stay even when the older has left the window, as after a pause; velocity() skips
// that one.
void HomeResizeGrip::record(QMouseEvent* event)
{
    const qint64 time = qint64(event->timestamp());
    m_samples.push_back({time, event->scenePosition()});
    while (m_samples.size() > 2 && m_samples.front().time < time - velocityWindow) m_samples.pop_front();
}

QPointF HomeResizeGrip::translation() const
{
    return m_samples.empty() ? QPointF() : m_samples.back().position - m_pressed;
}

// Needs at least one sample, so the release records its own first. Times are in milliseconds: 30
// points in 60 ms give 30 * 1000 / 60 = 500 points per second.
QPointF HomeResizeGrip::velocity() const
{
    // The motion over the last stretch before the release: a pointer that rested there before letting go has none.
    const Sample& last = m_samples.back();
    auto first = m_samples.begin();
    while (first->time < last.time - velocityWindow) ++first;
    const qint64 elapsed = last.time - first->time;
    // Only the newest sample is in the window, or the times are equal: this also avoids dividing
    // by zero.
    if (elapsed <= 0) return {};
    return (last.position - first->position) * (1000.0 / double(elapsed));
}

void HomeResizeGrip::mousePressEvent(QMouseEvent* event)
{
    // The pointer stays here until the release: the card's own move never gets it.
    setKeepMouseGrab(true);
    m_pressed = event->scenePosition();
    m_samples.clear();
    record(event);
    hold(true);
    event->accept();
    emit moved(0, 0);
}

void HomeResizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_held) return;
    record(event);
    const QPointF moved = translation();
    emit this->moved(moved.x(), moved.y());
}

void HomeResizeGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_held) return;
    record(event);
    const QPointF moved = translation();
    const QPointF speed = velocity();
    setKeepMouseGrab(false);
    hold(false);
    emit released(moved.x(), moved.y(), speed.x(), speed.y());
}

void HomeResizeGrip::mouseUngrabEvent()
{
    if (!m_held) return;
    setKeepMouseGrab(false);
    hold(false);
    emit canceled();
}

}  // namespace skerrow
