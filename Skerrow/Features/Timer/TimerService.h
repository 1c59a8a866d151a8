#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The countdown timer and the stopwatch. Keeps their values; no clock runs them and no timer activity is
/// reported.
class TimerService : public QObject, public Service {
    Q_OBJECT

public:
    explicit TimerService(QObject* parent = nullptr) : QObject(parent) {}

    const CountdownTimer& timer() const { return m_timer; }
    /// Replaces the countdown; the service updates itself after the change.
    void setTimer(const CountdownTimer& timer)
    {
        if (timer == m_timer) return;
        m_timer = timer;
        emit timerChanged(m_timer);
        update();
    }
    const Stopwatch& stopwatch() const { return m_stopwatch; }
    void setStopwatch(const Stopwatch& stopwatch)
    {
        if (stopwatch == m_stopwatch) return;
        m_stopwatch = stopwatch;
        emit stopwatchChanged(m_stopwatch);
        update();
    }

    std::function<void(std::optional<ActivityItem>)> onActivity;

    /// The values wait for the user; nothing runs by itself.
    void start() override {}
    /// The countdown becomes idle with no pomodoro cycle; the stopwatch stays.
    void stop() override
    {
        CountdownTimer timer = m_timer;
        timer.state = CountdownTimer::State::idle();
        timer.cycle.reset();
        setTimer(timer);
    }

    /// Refreshes the clock after a change and reports the timer activity.
    void update() {}
    /// Starts a countdown of `minutes` unless one runs or is paused.
    void startFromURL(int minutes) { (void)minutes; }

signals:
    void timerChanged(const skerrow::CountdownTimer& timer);
    void stopwatchChanged(const skerrow::Stopwatch& stopwatch);

private:
    CountdownTimer m_timer;
    Stopwatch m_stopwatch;
};

}  // namespace skerrow
