/*
 * Maps the island's state to a polling interval for each reading, and tells a poller whether to
 * read at once when its state changes. The second answer is built on the first: interval() is
 * asked about the old and the new state, so a new pause rule in interval() also changes when
 * pollers refresh.
 */
#include "SkerrowKit/Activity/PollingPolicy.h"

namespace skerrow {

PollingPolicy::Interval PollingPolicy::interval(Reading reading) const
{
    if (idleConcealed()) return Interval::stopped();
    switch (reading) {
    case Reading::media:
        if (islandOpen) return Interval::every(playerRunning ? 1 : 3);
        // With the island closed, a running player, live activity or pending request keeps media
        // at 3 seconds; otherwise it drops to 10.
        return Interval::every(playerRunning || liveActivity || pendingRequest ? 3 : 10);
    case Reading::planUsage: return Interval::every(30);
    case Reading::sessionsPrune: return Interval::every(60);
    case Reading::codexUsage: return Interval::every(300);
    case Reading::weather: return Interval::every(1800);
    case Reading::sessionsDiscovery:
    case Reading::codexSessions: return islandOpen ? Interval::every(10) : Interval::stopped();
    case Reading::accessoryBattery: return Interval::every(120);
    }
    return Interval::stopped();
}

bool PollingPolicy::shouldRefreshOnResume(const PollingPolicy& from, const PollingPolicy& to, Reading reading,
                                          bool enabled, bool configured, std::optional<Date> lastRead, Date now,
                                          TimeInterval maxAge)
{
    if (!enabled || !configured) return false;
    if (from == to) return false;
    // A reading that was already running keeps its own rhythm, so a mere change of interval
    // triggers no extra read.
    if (!from.interval(reading).isStopped()) return false;
    if (to.interval(reading).isStopped()) return false;
    return !lastRead || now - *lastRead >= maxAge;
}

}  // namespace skerrow
