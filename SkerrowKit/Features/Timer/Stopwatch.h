#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Elapsed time with pauses and laps, on a clock passed in. Idle until the first start, then running or paused
/// until `reset`.
///
/// How a neighbour drives it (the meeting stopwatch, say): change the timer service's value in place with
/// `start(now, label)` or `pause(now)` and hand it back (`TimerService::setStopwatch`), or call the service's
/// `startStopwatch(label)` / `pauseStopwatch()`, which read the service's own clock. The first start after a reset
/// fixes the label; later starts keep it.
struct Stopwatch {
    struct Lap {
        /// 1 for the first lap.
        int number = 0;
        /// This lap alone.
        TimeInterval split = 0;
        /// The stopwatch's elapsed time when the lap was taken.
        TimeInterval total = 0;
        bool operator==(const Lap&) const = default;
    };
    enum class Mark { fastest, slowest };

    /// Time of the running spans already ended by a pause.
    TimeInterval accumulated = 0;
    /// Start of the running span in progress; none while not running.
    std::optional<Date> runningSince;
    /// Oldest first.
    std::vector<Lap> laps;
    /// From the first start until the next reset.
    bool started = false;
    /// The running activity's detail (a meeting's title); fixed by the first start after a reset.
    std::optional<std::string> label;

    bool isIdle() const { return !started; }
    bool isRunning() const { return runningSince.has_value(); }
    bool isPaused() const { return started && !isRunning(); }

    /// A clock that went back counts the running span as 0.
    TimeInterval elapsed(Date now) const;
    /// The lap in progress: the elapsed time since the last lap.
    TimeInterval currentLap(Date now) const;

    /// Starts or resumes; nothing while running.
    void start(Date now, std::optional<std::string> label = std::nullopt);
    /// Nothing unless running.
    void pause(Date now);
    /// Nothing unless running.
    void lap(Date now);
    void reset();

    /// Fastest or slowest by split among all laps; none with fewer than two laps or when all are equal.
    std::optional<Mark> mark(const Lap& lap) const;

    /// "m:ss" below an hour, else "h:mm:ss"; truncates the fraction, a negative or NaN value is 0.
    static std::string format(TimeInterval seconds);

    /// The island activity "timer" while started; none while idle.
    std::optional<ActivityItem> activity(Date now) const;

    bool operator==(const Stopwatch&) const = default;
};

/// The keyed JSON form; reading throws nlohmann's error on a missing or mistyped required key.
void to_json(nlohmann::json& json, const Stopwatch& stopwatch);
void from_json(const nlohmann::json& json, Stopwatch& stopwatch);

/// The two faces of the Timer tab.
enum class TimerMode { timer, stopwatch };

namespace TimerModes {
inline constexpr TimerMode all[] = {TimerMode::timer, TimerMode::stopwatch};
std::string_view rawValue(TimerMode mode);
/// Exactly "timer" or "stopwatch".
std::optional<TimerMode> fromRawValue(std::string_view raw);
}  // namespace TimerModes

}  // namespace skerrow
