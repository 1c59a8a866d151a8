#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Features/Timer/PomodoroStreak.h"
#include "SkerrowKit/Features/Timer/SleepLog.h"
#include "SkerrowKit/Features/Timer/Stopwatch.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The countdown, the stopwatch, the pomodoro streak and the sleep log. Ticks once a second while a countdown or
/// the stopwatch runs, rings at the end of a period, stores each day with a counted focus and reports the
/// feature's one island activity ("timer").
///
/// Durations run on `Context::now`, a clock that setting the system time does not move; the wall clock gives
/// only the end time shown ("Termina às") and the calendar days of the streak.
///
/// Neighbours change the countdown or the stopwatch either through the calls below, which read the service's
/// clock, or by changing a copy in place (`timer()`, `stopwatch()`) with the value's own operations at `now()` and
/// handing it back with `setTimer` / `setStopwatch`, which update the service.
class TimerService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr double tickInterval = 1.0;
    static constexpr int initialDraftMinutes = 5;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        /// The clock of every duration: it counts time asleep and ignores changes of the system time.
        std::function<Date()> now;
        /// The system's time.
        std::function<Date()> wallNow;
        /// The user's calendar, read at each use so it follows a change of time zone.
        std::function<Calendar()> calendar = Calendar::current;
        /// Plays a whole WAV file, stopping the sound it played before.
        std::function<void(std::vector<std::uint8_t>)> playSound;
    };

    explicit TimerService(Context context, QObject* parent = nullptr);

    const CountdownTimer& timer() const { return m_timer; }
    /// Replaces the countdown, then updates.
    void setTimer(const CountdownTimer& timer);
    const Stopwatch& stopwatch() const { return m_stopwatch; }
    /// Replaces the stopwatch, then updates.
    void setStopwatch(const Stopwatch& stopwatch);

    /// The clock of the published values, refreshed by every update.
    Date now() const { return m_now; }
    /// The service's clock read now (what an action passes to the value's operations).
    Date currentTime() const { return m_context.now(); }
    int draftMinutes() const { return m_draftMinutes; }
    void setDraftMinutes(int minutes);
    TimerMode mode() const { return m_mode; }
    void setMode(TimerMode mode);
    const PomodoroStreak& streak() const { return m_streak; }
    int streakDays() const;
    /// "Termina às HH:mm" of the running period, on the wall clock; none unless running.
    std::optional<std::string> endsAtLabel() const;

    /// A plain countdown of `minutes` (which becomes the draft), else of the draft, clamped to 1 to 120 minutes.
    void startCountdown(std::optional<int> minutes = std::nullopt);
    /// The link's start: refused, and logged, while a countdown runs or is paused.
    void startFromURL(int minutes);
    void startPomodoro(std::optional<std::string> title);
    /// Ends a period whose end passed unnoticed first, so that it is not paused instead.
    void pause();
    void resume();
    void cancel();
    void acknowledge();
    /// One step of the clock: ends the running period when its time has come.
    void tick();
    /// Refreshes `now`, keeps the ticker exactly while something counts, and reports the activity.
    void update();

    /// The stopwatch, at the service's clock. A started stopwatch keeps the label of its first start.
    void startStopwatch(std::optional<std::string> label = std::nullopt);
    void pauseStopwatch();
    void lapStopwatch();
    void resetStopwatch();

    std::function<void(std::optional<ActivityItem>)> onActivity;

    void start() override {}
    /// The module went off: the countdown goes; the stopwatch stays.
    void stop() override { cancel(); }

public slots:
    void willSleep();
    void didWake();
    /// The system time, the time zone or the day changed: the published clock and the streak are read again.
    void clockChanged();

signals:
    void timerChanged(const skerrow::CountdownTimer& timer);
    void stopwatchChanged(const skerrow::Stopwatch& stopwatch);
    void nowChanged();
    void draftMinutesChanged();
    void modeChanged();
    void streakChanged();

private:
    void publishTimer(const CountdownTimer& timer);
    void changeTimer(const std::function<void(CountdownTimer&)>& change);
    void changeStopwatch(const std::function<void(Stopwatch&)>& change);
    void recordFocus(Date end);
    void ring();
    void scheduleClear();
    void keepTicker();
    /// A moment of the service's clock on the wall clock.
    Date wallTime(Date moment) const;

    Context m_context;
    CountdownTimer m_timer;
    Date m_now;
    int m_draftMinutes = initialDraftMinutes;
    Stopwatch m_stopwatch;
    TimerMode m_mode = TimerMode::timer;
    PomodoroStreak m_streak;
    SleepLog m_sleepLog;
    CancelAction m_ticker;
    CancelAction m_finishedClear;
    Liveness m_alive;
};

}  // namespace skerrow
