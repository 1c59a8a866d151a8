#pragma once

#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionFeeds.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <functional>

namespace skerrow::test {

/// The sessions service's feeds, made from what the composition root makes them from, for a test that builds the
/// service itself; declared before the service, so that they outlive it.
struct TestSessionFeeds {
    TestSessionFeeds(Preferences& preferences, const UserFolders& folders, Scheduling& scheduler,
                     const std::function<Date()>& clock)
        : discovery(preferences, folders.home, scheduler, clock), gitPlaces(clock), bridge(preferences, folders, clock)
    {
    }

    /// What the service is handed.
    SessionFeeds feeds() { return {discovery, gitPlaces, bridge}; }

    DiscoveryFeed discovery;
    GitPlaceCache gitPlaces;
    RemoteBridge bridge;
};

}  // namespace skerrow::test
