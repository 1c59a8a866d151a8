#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow::PhonePush {

/// Bounds of the user's delay before a waiting request is pushed, and its value when never set.
inline constexpr TimeInterval minDelay = 15;
inline constexpr TimeInterval maxDelay = 90;
inline constexpr TimeInterval defaultDelay = 30;
/// Least seconds between two attempts, and the most attempts in the last hour.
inline constexpr TimeInterval minInterval = 60;
inline constexpr int maxPerHour = 10;
/// A request this old is no longer pushed: the sessions core hands it back to its terminal then.
inline constexpr TimeInterval maxAge = 100;

/// The delay kept within `minDelay` and `maxDelay`.
TimeInterval clampDelay(TimeInterval delay);

/// A waiting permission request as the gate sees it.
struct Pending {
    std::string id;
    Date createdAt;
    bool operator==(const Pending&) const = default;
};

/// Decides on each periodic check whether a push may go out now, and for which requests: each after the user's
/// delay and before it is `maxAge` old, once after a successful push, attempts `minInterval` apart and at most
/// `maxPerHour` in any hour. One push covers every request due at that moment.
struct Gate {
    /// What must survive a restart: the attempt history.
    struct Stored {
        std::optional<Date> lastAttempt;
        std::vector<Date> recent;

        /// JSON with "lastAttempt" (left out when none) and "recent", times in seconds since 2001-01-01 UTC.
        std::string encoded() const;
        /// Nothing unless the bytes are such an object with "recent".
        static std::optional<Stored> decode(std::string_view bytes);

        bool operator==(const Stored&) const = default;
    };

    /// Requests announced by a successful push and still waiting; never stored.
    std::set<std::string> notified;
    std::optional<Date> lastAttempt;
    /// Times of the attempts of the last hour, in the order they were made.
    std::vector<Date> recent;

    Gate() = default;
    explicit Gate(const Stored& stored) : lastAttempt(stored.lastAttempt), recent(stored.recent) {}

    Stored stored() const { return {lastAttempt, recent}; }

    /// The ids to announce now, in the order of `pending`; nothing while the spacing or the hourly cap holds, or
    /// when no request is due. Times later than `now` (a clock set back) neither space nor count.
    std::optional<std::vector<std::string>> due(const std::vector<Pending>& pending, TimeInterval delay,
                                                Date now) const;
    /// Notes an attempt for `ids`; only a successful one marks them as announced.
    void record(const std::vector<std::string>& ids, bool success, Date now);
    /// Forgets the announced ids that are no longer waiting.
    void keep(const std::set<std::string>& waiting);

    bool operator==(const Gate&) const = default;
};

}  // namespace skerrow::PhonePush
