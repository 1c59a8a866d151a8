/*
 * Keeps the last known island state, rebuilds the polling policy from it on each update, and
 * decides whether a policy change calls for an immediate Codex refresh.
 */
#include "SkerrowKit/Island/PollingState.h"

namespace skerrow {

PollingPolicy PollingState::update(std::optional<bool> open, std::optional<bool> pendingRequest, bool concealed,
                                   bool liveActivity)
{
    if (open) isOpen = *open;
    if (pendingRequest) pending = *pendingRequest;
    // Copied before it is overwritten, so the caller can pass the old policy as `from` and the new
    // one as `to` in refreshesCodex().
    const PollingPolicy old = policy;
    policy = PollingPolicy{
        .islandOpen = isOpen,
        .concealed = concealed,
        .playerRunning = false,
        .liveActivity = liveActivity,
        .pendingRequest = pending,
    };
    return old;
}

bool PollingState::refreshesCodex(const PollingPolicy& from, const PollingPolicy& to, bool glanceEnabled,
                                  std::optional<Date> lastScan, Date now)
{
    return PollingPolicy::shouldRefreshOnResume(from, to, PollingPolicy::Reading::codexUsage, glanceEnabled, true,
                                                lastScan, now, codexMaxAge);
}

}  // namespace skerrow
