#include "Skerrow/Platform/MainScheduler.h"

#include <QTimer>

#include <cmath>

namespace skerrow {

MainScheduler::MainScheduler(QObject* context) : m_context(context) {}

CancelAction MainScheduler::schedule(double after, std::function<void()> work)
{
    if (!m_context) return [] {};
    const double seconds = std::isnan(after) || after < 0 ? 0 : after;
    auto* timer = new QTimer(m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work = std::move(work)] {
        timer->deleteLater();
        // A copy: the work may end its own context, and the timer with it.
        const auto job = work;
        job();
    });
    timer->start(static_cast<int>(std::llround(std::min(seconds, 2.0e6) * 1000)));
    return [guard = QPointer<QTimer>(timer)] {
        if (!guard) return;
        guard->stop();
        guard->deleteLater();
    };
}

}  // namespace skerrow
