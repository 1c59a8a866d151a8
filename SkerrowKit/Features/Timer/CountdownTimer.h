#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Timer/SleepLog.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The user's countdown: a plain one of a chosen length, or a pomodoro cycle whose focus and rest periods follow
/// each other by themselves. A value on a clock passed in; not stored.
struct CountdownTimer {
    static constexpr std::string_view activityID = "timer";
    static constexpr double presets[] = {300, 600, 1500};
    static constexpr double minimumLength = 60;
    static constexpr double maximumLength = 7200;
    static constexpr double finishedDuration = 30;
    static constexpr double pomodoroFocus = 1500;
    static constexpr double pomodoroRest = 300;
    static constexpr double pomodoroLongRest = 900;
    static constexpr int focusesPerLongRest = 4;

    enum class Phase { running, paused, finished, idle };
    /// One case with its own values; the fields of the other cases stay zero, so equality compares the case.
    struct State {
        Phase phase = Phase::idle;
        /// `running`: when the period ends.
        Date end;
        /// `paused`: what was left.
        TimeInterval remaining = 0;
        /// `running` and `paused`: the period's whole length.
        TimeInterval total = 0;
        /// `finished`: when the end was noticed.
        Date at;

        static State idle() { return {}; }
        static State running(Date end, TimeInterval total) { return {Phase::running, end, 0, total, {}}; }
        static State paused(TimeInterval remaining, TimeInterval total)
        {
            return {Phase::paused, {}, remaining, total, {}};
        }
        static State finished(Date at) { return {Phase::finished, {}, 0, 0, at}; }

        bool operator==(const State&) const = default;
    };

    /// The pomodoro cycle, present while one runs.
    struct Cycle {
        enum class Phase { focus, rest, longRest };

        Phase phase = Phase::focus;
        /// Never empty: a blank title is none.
        std::optional<std::string> title;
        /// Focus periods of this cycle that counted.
        int focusDone = 0;
        /// Scheduled end of the latest focus that counted.
        std::optional<Date> lastFocusEnd;

        TimeInterval duration() const;
        std::string phaseLabel() const;
        /// 1 to 4: the current period's place in its set of four.
        int setPosition() const;

        bool operator==(const Cycle&) const = default;
    };

    State state;
    std::optional<Cycle> cycle;

    /// A plain countdown of the length clamped to 60...7200 s; any cycle goes.
    void start(TimeInterval length, Date now);
    void startPomodoro(std::optional<std::string> title, Date now);
    /// Only while running and before the end.
    void pause(Date now);
    /// Only while paused.
    void resume(Date now);
    void cancel();
    /// Only while finished; the cycle is not touched.
    void acknowledge();

    TimeInterval remaining(Date now) const;
    double fractionLeft(Date now) const;
    bool isInProgress() const { return state.phase == Phase::running || state.phase == Phase::paused; }
    std::optional<Date> end() const;
    std::optional<TimeInterval> total() const;

    /// Ends the running period once its time has come: a plain countdown finishes, a pomodoro moves to its next
    /// period from `now`; a focus whose scheduled end fell in a sleep is not counted. True when anything changed.
    bool check(Date now, const SleepLog& sleepLog);

    std::optional<ActivityItem> activity(Date now) const;
    /// "Foco 2 de 4" during a pomodoro.
    std::optional<std::string> stageLabel() const;

    /// The clock text: the ceiling of the seconds, "m:ss" below an hour, else "h:mm:ss".
    static std::string format(TimeInterval seconds);
    /// Whole seconds as "m:ss" below an hour, else "h:mm:ss".
    static std::string clockText(std::int64_t wholeSeconds);
    /// "25 MIN": whole minutes, at least 1.
    static std::string totalCaption(TimeInterval seconds);
    /// "25 min", "1 h", "1 h 30 min".
    static std::string durationLabel(TimeInterval seconds);
    /// "Termina às 14:05" in the calendar's zone.
    static std::string endsAtLabel(Date end, const Calendar& calendar);

    bool operator==(const CountdownTimer&) const = default;
};

/// The alert's two switches, on unless a stored false turns them off.
struct TimerSettings {
    static constexpr std::string_view soundKey = "timerSound";
    static constexpr std::string_view hapticKey = "timerHaptic";

    bool sound = true;
    bool haptic = true;

    TimerSettings(std::optional<bool> sound = std::nullopt, std::optional<bool> haptic = std::nullopt)
        : sound(sound.value_or(true)), haptic(haptic.value_or(true))
    {
    }
    bool operator==(const TimerSettings&) const = default;
};

}  // namespace skerrow
