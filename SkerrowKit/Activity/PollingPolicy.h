#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// The island's state as the pollers see it: each reads from it how often to poll, or that it should pause.
struct PollingPolicy {
    enum class Reading {
        media,
        planUsage,
        sessionsPrune,
        codexUsage,
        weather,
        sessionsDiscovery,
        codexSessions,
        accessoryBattery,
    };

    /// Seconds between reads, or stopped.
    struct Interval {
        /// Nothing while stopped.
        std::optional<TimeInterval> seconds;

        static constexpr Interval every(TimeInterval seconds) { return {seconds}; }
        static constexpr Interval stopped() { return {}; }
        constexpr bool isStopped() const { return !seconds; }

        bool operator==(const Interval&) const = default;
    };

    bool islandOpen = false;
    /// Hidden by the concealment rules or by the user.
    bool concealed = false;
    bool playerRunning = false;
    /// The closed island shows a live activity.
    bool liveActivity = false;
    /// An agent's permission request is waiting.
    bool pendingRequest = false;

    /// Concealed with nothing live and nothing waiting: every poller pauses.
    constexpr bool idleConcealed() const { return concealed && !liveActivity && !pendingRequest; }

    Interval interval(Reading reading) const;

    /// Whether a poller that resumes from `from` to `to` should read at once: only for a reading that was stopped
    /// and no longer is, and only when the last read is at least `maxAge` old (or never happened).
    static bool shouldRefreshOnResume(const PollingPolicy& from, const PollingPolicy& to, Reading reading, bool enabled,
                                      bool configured, std::optional<Date> lastRead, Date now, TimeInterval maxAge);

    bool operator==(const PollingPolicy&) const = default;
};

}  // namespace skerrow
