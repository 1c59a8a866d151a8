#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <vector>

namespace skerrow {

/// When the machine slept, so that a focus whose end fell in a sleep is not counted. In memory only.
struct SleepLog {
    static constexpr std::size_t kept = 20;

    struct Interval {
        Date start;
        Date end;
        bool operator==(const Interval&) const = default;
    };

    /// Past sleeps, oldest first, the latest 20.
    std::vector<Interval> intervals;
    /// The sleep in progress.
    std::optional<Date> sleepingSince;

    /// A later call replaces an earlier start.
    void willSleep(Date at) { sleepingSince = at; }
    /// Closes the sleep in progress; a wake before its start logs nothing.
    void didWake(Date at);
    /// In a logged sleep (ends included) or at or after the start of the one in progress.
    bool covers(Date date) const;

    bool operator==(const SleepLog&) const = default;
};

}  // namespace skerrow
