#pragma once

#include "SkerrowKit/Activity/PollingPolicy.h"

#include <optional>

namespace skerrow {

/// The island state last told to the pollers. Each update may give the open state, the waiting-request state or
/// neither; what is not given keeps its last value. Concealment and the live activity are read fresh each time.
struct PollingState {
    /// How old the last Codex scan must be before a resumed poller reads it again at once.
    static constexpr TimeInterval codexMaxAge = 300;

    bool isOpen = false;
    bool pending = false;
    PollingPolicy policy;

    /// Builds and keeps the new policy, never with a running player (the media service fills that in itself).
    /// Returns the policy it replaced.
    PollingPolicy update(std::optional<bool> open, std::optional<bool> pendingRequest, bool concealed,
                         bool liveActivity);

    /// Whether the change from `from` to `to` should refresh the Codex usage at once: the reading resumed, the
    /// glance is on and the last scan is `codexMaxAge` old or older (or there was none).
    static bool refreshesCodex(const PollingPolicy& from, const PollingPolicy& to, bool glanceEnabled,
                               std::optional<Date> lastScan, Date now);

    bool operator==(const PollingState&) const = default;
};

}  // namespace skerrow
