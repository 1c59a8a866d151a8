#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The countdown timer's state and its optional pomodoro cycle.
struct CountdownTimer {
    static constexpr std::string_view activityID = "timer";

    enum class Phase { running, paused, finished, idle };
    /// The pomodoro cycle; its rounds arrive with the timer.
    struct Cycle {
        bool operator==(const Cycle&) const = default;
    };
    struct State {
        Phase phase = Phase::idle;
        /// `running`: when it ends.
        Date end;
        /// `paused`: what was left.
        TimeInterval remaining = 0;
        /// `running` and `paused`: the whole length.
        TimeInterval total = 0;
        /// `finished`: when it ended.
        Date at;

        static State idle() { return {}; }

        bool operator==(const State&) const = default;
    };

    State state;
    std::optional<Cycle> cycle;

    bool operator==(const CountdownTimer&) const = default;
};

/// The stopwatch with its optional label.
struct Stopwatch {
    bool running = false;
    std::optional<Date> startedAt;
    TimeInterval elapsed = 0;
    std::optional<std::string> label;

    void start(Date now, std::optional<std::string> label);
    void pause(Date now);

    bool operator==(const Stopwatch&) const = default;
};

}  // namespace skerrow
