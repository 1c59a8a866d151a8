/*
 * Runs each piece of work once on a single-shot timer of its own. The timers are children of
 * `m_timers`, so those still pending go with the scheduler.
 */
#include "Skerrow/Platform/MainScheduler.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace skerrow {

CancelAction MainScheduler::schedule(double after, std::function<void()> work)
{
    auto* timer = new QTimer(&m_timers);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work = std::move(work)] {
        timer->deleteLater();
        // A copy: the work may end the scheduler, and its timer with it.
        const auto job = work;
        job();
    });
    // Rounds up so work never runs early: 0.0004 seconds become 1 millisecond. NaN and negative
    // delays become 0, and the cap below keeps the value within an int.
    const double milliseconds = std::isnan(after) || after < 0 ? 0 : std::ceil(after * 1000);
    timer->start(static_cast<int>(std::min(milliseconds, 2147483647.0)));
    return [guard = QPointer<QTimer>(timer)] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
}

}  // namespace skerrow
