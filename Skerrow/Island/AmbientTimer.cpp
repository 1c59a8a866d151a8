/*
 * Runs a repeating timer to match an item's state and supplies the time to draw by. Nothing here
 * watches the item, so follow() has to be called again when its inputs change.
 */
#include "Skerrow/Island/AmbientTimer.h"

#include "SkerrowKit/Support/Date.h"

#include <QDateTime>
#include <QQuickItem>

namespace skerrow {

AmbientTimer::AmbientTimer(int interval, std::function<void()> tick)
{
    m_timer.setInterval(interval);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(tick));
}

void AmbientTimer::follow(const QQuickItem& item, bool active, bool reduceMotion)
{
    const bool moving = active && !reduceMotion && item.isVisible() && item.window();
    // Starting a running timer restarts its interval, so frequent calls could hold back the tick.
    if (moving && !m_timer.isActive()) m_timer.start();
    if (!moving) m_timer.stop();
}

double AmbientTimer::time(bool reduceMotion)
{
    if (reduceMotion) return 0;
    return Date{QDateTime::currentMSecsSinceEpoch() / 1000.0}.sinceReference();
}

}  // namespace skerrow
