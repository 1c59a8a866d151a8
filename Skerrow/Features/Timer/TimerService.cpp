/*
 * Runs every change of the countdown and the stopwatch along one path: copy the value, apply its
 * operation, hand it to `setTimer` or `setStopwatch`, which signal only a real difference and then
 * call `update`. `update` publishes the clock, arms a one-shot ticker if something counts and
 * reports the activity. The ticker fires `tick`, which looks for the end of a period and calls
 * `update` again, so the loop keeps itself going until nothing counts.
 */
#include "Skerrow/Features/Timer/TimerService.h"

#include "SkerrowKit/Features/Timer/TimerSound.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(timerLog, "com.vardel.brimlet.timer")

/// The stored days; anything but a list of texts is no days.
PomodoroStreak storedStreak(const Preferences& defaults)
{
    const auto value = defaults.object(PomodoroStreak::defaultsKey);
    if (!value || !value->is_array()) return {};
    std::vector<std::string> keys;
    for (const auto& day : *value) {
        if (!day.is_string()) return {};
        keys.push_back(day.get<std::string>());
    }
    return PomodoroStreak(keys);
}

const char* phaseName(CountdownTimer::Phase phase)
{
    switch (phase) {
    case CountdownTimer::Phase::running: return "running";
    case CountdownTimer::Phase::paused: return "paused";
    case CountdownTimer::Phase::finished: return "finished";
    case CountdownTimer::Phase::idle: break;
    }
    return "idle";
}

}  // namespace

// Members initialise in the order the class declares them: `m_context` comes first, so `m_now` and
// `m_streak` can read it, while the parameter has already been moved from. Declaring it after them
// would break this.
TimerService::TimerService(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_now(m_context.now()), m_streak(storedStreak(m_context.defaults))
{
}

// An equal value emits no `timerChanged` but still refreshes the clock, the ticker and the
// activity.
void TimerService::setTimer(const CountdownTimer& timer)
{
    if (timer != m_timer) {
        publishTimer(timer);
    }
    update();
}

void TimerService::publishTimer(const CountdownTimer& timer)
{
    // Compared before the assignment, while `m_timer` still holds the old phase; the signal comes
    // after it, so listeners that read `timer()` see the new value.
    if (timer.state.phase != m_timer.state.phase) qCDebug(timerLog, "state=%s", phaseName(timer.state.phase));
    m_timer = timer;
    emit timerChanged(m_timer);
}

void TimerService::setStopwatch(const Stopwatch& stopwatch)
{
    if (stopwatch != m_stopwatch) {
        if (stopwatch.laps.size() != m_stopwatch.laps.size() || stopwatch.started != m_stopwatch.started ||
            stopwatch.isRunning() != m_stopwatch.isRunning()) {
            qCDebug(timerLog, "stopwatch %s laps=%zu",
                    stopwatch.isRunning()  ? "running"
                    : stopwatch.isPaused() ? "paused"
                                           : "idle",
                    stopwatch.laps.size());
        }
        m_stopwatch = stopwatch;
        emit stopwatchChanged(m_stopwatch);
    }
    update();
}

void TimerService::changeTimer(const std::function<void(CountdownTimer&)>& change)
{
    // The change needs a copy: made on `m_timer` itself, it would leave `setTimer` no difference
    // to publish.
    CountdownTimer timer = m_timer;
    change(timer);
    setTimer(timer);
}

void TimerService::changeStopwatch(const std::function<void(Stopwatch&)>& change)
{
    Stopwatch stopwatch = m_stopwatch;
    change(stopwatch);
    setStopwatch(stopwatch);
}

void TimerService::setDraftMinutes(int minutes)
{
    if (minutes == m_draftMinutes) return;
    m_draftMinutes = minutes;
    qCDebug(timerLog, "draft=%d", minutes);
    emit draftMinutesChanged();
}

void TimerService::setMode(TimerMode mode)
{
    if (mode == m_mode) return;
    m_mode = mode;
    qCDebug(timerLog, "mode=%s", TimerModes::rawValue(mode).data());
    emit modeChanged();
}

int TimerService::streakDays() const { return m_streak.current(m_context.wallNow(), m_context.calendar()); }

// Carries over the distance from now: a moment 90 s ahead on the service's clock is 90 s ahead on
// the wall clock, and a past moment gives a negative distance.
Date TimerService::wallTime(Date moment) const { return m_context.wallNow() + (moment - m_context.now()); }

std::optional<std::string> TimerService::endsAtLabel() const
{
    const auto end = m_timer.end();
    if (!end) return std::nullopt;
    return CountdownTimer::endsAtLabel(wallTime(*end), m_context.calendar());
}

void TimerService::startCountdown(std::optional<int> minutes)
{
    // Must come first, since the start below reads `m_draftMinutes`: a call with 10 starts 600 s.
    if (minutes) setDraftMinutes(*minutes);
    changeTimer([this](CountdownTimer& timer) { timer.start(m_draftMinutes * 60.0, currentTime()); });
}

void TimerService::startFromURL(int minutes)
{
    if (m_timer.isInProgress()) {
        qCInfo(timerLog, "Brimlet: timer/start ignorado, já há um timer em andamento");
        return;
    }
    startCountdown(minutes);
}

void TimerService::startPomodoro(std::optional<std::string> title)
{
    // The title is moved out inside the lambda, which works because `changeTimer` calls it exactly
    // once.
    changeTimer([this, &title](CountdownTimer& timer) { timer.startPomodoro(std::move(title), currentTime()); });
}

void TimerService::pause()
{
    // Comes before `changeTimer` takes its copy, so the pause acts on whatever this step left
    // behind.
    tick();
    changeTimer([this](CountdownTimer& timer) { timer.pause(currentTime()); });
}

void TimerService::resume()
{
    changeTimer([this](CountdownTimer& timer) { timer.resume(currentTime()); });
}

void TimerService::cancel()
{
    changeTimer([](CountdownTimer& timer) { timer.cancel(); });
}

void TimerService::acknowledge()
{
    changeTimer([](CountdownTimer& timer) { timer.acknowledge(); });
}

void TimerService::tick()
{
    // Both are kept from before `publishTimer` replaces `m_timer`; the decisions below need the
    // state the step began with.
    const bool plain = !m_timer.cycle;
    const auto lastFocusEnd = m_timer.cycle ? m_timer.cycle->lastFocusEnd : std::nullopt;
    CountdownTimer timer = m_timer;
    if (timer.check(currentTime(), m_sleepLog)) {
        publishTimer(timer);
        // A new `lastFocusEnd` means this step ended a counted focus. An unchanged one means
        // something else ended, and the streak is left alone.
        if (m_timer.cycle && m_timer.cycle->lastFocusEnd && m_timer.cycle->lastFocusEnd != lastFocusEnd) {
            recordFocus(*m_timer.cycle->lastFocusEnd);
        }
        // The haptic pulse has no counterpart on this desktop: the sound is the whole alert.
        ring();
        if (plain) scheduleClear();
    }
    update();
}

void TimerService::recordFocus(Date end)
{
    const Calendar calendar = m_context.calendar();
    // Uses the moment the focus ended, not the moment it was noticed: an end at 23:59 seen at
    // 00:05 counts for the earlier day. Pruning comes before the save, so dropped days are not
    // stored again.
    m_streak.recordFocus(wallTime(end), calendar);
    m_streak.prune(m_context.wallNow(), calendar);
    m_context.defaults.set(PomodoroStreak::defaultsKey, m_streak.sortedDays());
    emit streakChanged();
}

void TimerService::ring()
{
    const auto kind = m_context.defaults.string(TimerSounds::key);
    const TimerSound sound = TimerSounds::resolve(kind ? std::optional<std::string_view>(*kind) : std::nullopt,
                                                  m_context.defaults.boolean(TimerSettings::soundKey));
    // "none" plays nothing and leaves a sound still playing alone.
    if (auto wav = TimerSounds::wavData(sound); wav && m_context.playSound) m_context.playSound(std::move(*wav));
}

void TimerService::scheduleClear()
{
    // A clear still waiting is cancelled first. With 30 s to wait, one left from a finish at 0 s
    // would dismiss a second finish at 20 s after only 10 s.
    if (m_finishedClear) m_finishedClear();
    m_finishedClear = m_context.scheduler.schedule(CountdownTimer::finishedDuration, m_alive.guard([this] {
        m_finishedClear = {};
        acknowledge();
    }));
}

void TimerService::update()
{
    // Set before the signal, because listeners read `now()` in answer to it.
    m_now = m_context.now();
    emit nowChanged();
    keepTicker();
    if (!onActivity) return;
    // The countdown goes first and the stopwatch is asked only when it has nothing to show. An
    // empty item is reported too, which tells the receiver that no activity is left.
    auto item = m_timer.activity(m_now);
    if (!item) item = m_stopwatch.activity(m_now);
    if (timerLog().isDebugEnabled()) {
        qCDebug(timerLog, "activity %s", item ? (item->title + " · " + item->detail.value_or("")).c_str() : "none");
    }
    onActivity(std::move(item));
}

void TimerService::keepTicker()
{
    const bool counting = m_timer.end() || m_stopwatch.isRunning();
    if (!counting) {
        if (m_ticker) m_ticker();
        m_ticker = {};
        return;
    }
    // A waiting ticker is left alone. `update` also runs after each action, and arming anew each
    // time would let quick presses keep pushing the next step back.
    if (m_ticker) return;
    m_ticker = m_context.scheduler.schedule(tickInterval, m_alive.guard([this] {
        // Cleared before `tick`, whose `update` would otherwise take the spent ticker for a
        // waiting one and arm no other.
        m_ticker = {};
        tick();
    }));
}

void TimerService::startStopwatch(std::optional<std::string> label)
{
    changeStopwatch([this, &label](Stopwatch& stopwatch) { stopwatch.start(currentTime(), std::move(label)); });
}

void TimerService::pauseStopwatch()
{
    changeStopwatch([this](Stopwatch& stopwatch) { stopwatch.pause(currentTime()); });
}

void TimerService::lapStopwatch()
{
    changeStopwatch([this](Stopwatch& stopwatch) { stopwatch.lap(currentTime()); });
}

void TimerService::resetStopwatch()
{
    changeStopwatch([](Stopwatch& stopwatch) { stopwatch.reset(); });
}

void TimerService::willSleep() { m_sleepLog.willSleep(currentTime()); }

void TimerService::didWake()
{
    // Logged before the steps below, because `tick` hands the sleep log to the countdown's check.
    m_sleepLog.didWake(currentTime());
    // Delayed work runs on a clock that stood still while asleep: a finished countdown past its 30 s goes now.
    if (m_timer.state.phase == CountdownTimer::Phase::finished &&
        m_timer.state.at + CountdownTimer::finishedDuration <= currentTime()) {
        acknowledge();
    }
    // A countdown whose end passed during sleep finishes here; coming after the test above, it is
    // not dismissed in the same call.
    tick();
}

// Durations do not depend on the system time, so neither the ticker nor the activity is touched.
// `streakChanged` goes out with the stored days unchanged, since `streakDays` also depends on
// today's date.
void TimerService::clockChanged()
{
    m_now = m_context.now();
    emit nowChanged();
    emit streakChanged();
}

}  // namespace skerrow
