#pragma once

#include "SkerrowKit/Support/Date.h"

namespace skerrow {

/// The host's offer to pair: two minutes, three failed attempts, or one success.
struct PairingWindow {
    static constexpr double duration = 120;
    static constexpr int maxFailures = 3;

    Date opensAt;
    int failures = 0;
    bool finished = false;

    explicit PairingWindow(Date now) : opensAt(now) {}

    /// A clock set back before the opening closes it too.
    bool isOpen(Date now) const
    {
        return !finished && failures < maxFailures && now - opensAt < duration && !(now < opensAt);
    }
    void recordFailure() { ++failures; }
    void finish() { finished = true; }

    bool operator==(const PairingWindow&) const = default;
};

}  // namespace skerrow
