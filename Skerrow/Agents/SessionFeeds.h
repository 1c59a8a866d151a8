#pragma once

namespace skerrow {

class DiscoveryFeed;
class GitPlaceCache;
class RemoteBridge;

/// The feeds the sessions service publishes beside its hook sessions, made by the composition root. The service
/// starts and suspends them with itself and publishes anew when one changes; it touches none of them while it is
/// being destroyed, so they may go just before it.
struct SessionFeeds {
    /// The agent processes and Codex logs found while the island is open.
    DiscoveryFeed& discovery;
    /// The git places of the local sessions' folders.
    GitPlaceCache& gitPlaces;
    /// The sessions a remote server forwards.
    RemoteBridge& bridge;
};

}  // namespace skerrow
