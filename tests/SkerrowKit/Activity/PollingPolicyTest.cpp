/*
 * Checks how often each kind of reading is polled, given what the island is doing, and when a
 * reading should be fetched at once after that state changes. A PollingPolicy is a plain set of
 * flags; interval turns it and a reading into a period or a stop, and shouldRefreshOnResume
 * compares two policies for one reading. Flags that a row leaves out keep their defaults.
 */
#include "SkerrowKit/Activity/PollingPolicy.h"

#include <gtest/gtest.h>

using namespace skerrow;
using R = PollingPolicy::Reading;
using I = PollingPolicy::Interval;

namespace {
// Written out by hand, so a reading added to the enum has to be added here too or the pause test
// passes without trying it.
constexpr R allReadings[] = {R::media,   R::planUsage,         R::sessionsPrune, R::codexUsage,
                             R::weather, R::sessionsDiscovery, R::codexSessions, R::accessoryBattery};
}

TEST(PollingPolicy, anIdleConcealedIslandPausesEveryPoller)
{
    for (const bool open : {false, true}) {
        for (const bool player : {false, true}) {
            // With no live activity and no pending request, concealment makes the island idle
            // whether or not it is open or a player runs.
            const PollingPolicy policy{.islandOpen = open, .concealed = true, .playerRunning = player};
            ASSERT_TRUE(policy.idleConcealed());
            for (const auto reading : allReadings) {
                SCOPED_TRACE(testing::Message()
                             << "open " << open << " player " << player << " reading " << static_cast<int>(reading));
                EXPECT_EQ(policy.interval(reading), I::stopped());
                // A stop carries no number at all, so it cannot be mistaken for an interval of
                // zero seconds.
                EXPECT_EQ(policy.interval(reading).seconds, std::nullopt);
            }
        }
    }
}

TEST(PollingPolicy, intervals)
{
    struct Case {
        const char* name;
        PollingPolicy policy;
        R reading;
        I expected;
    };
    // Media is read every second with the island open and a player running, every 3 seconds with
    // just one sign of use, and every 10 with none. A request or a live activity keeps a concealed
    // island from being idle, so its readings go on. Discovery and Codex sessions also need the
    // island open.
    const Case cases[] = {
        {"open, player", {.islandOpen = true, .playerRunning = true}, R::media, I::every(1)},
        {"open, no player", {.islandOpen = true}, R::media, I::every(3)},
        {"closed, player", {.playerRunning = true}, R::media, I::every(3)},
        {"closed, live activity", {.liveActivity = true}, R::media, I::every(3)},
        {"closed, request", {.pendingRequest = true}, R::media, I::every(3)},
        {"closed, idle", {}, R::media, I::every(10)},
        {"concealed with a request", {.concealed = true, .pendingRequest = true}, R::media, I::every(3)},
        {"plan usage", {}, R::planUsage, I::every(30)},
        {"prune", {}, R::sessionsPrune, I::every(60)},
        {"codex usage", {}, R::codexUsage, I::every(300)},
        {"weather", {}, R::weather, I::every(1800)},
        {"accessory battery", {}, R::accessoryBattery, I::every(120)},
        {"discovery closed", {.liveActivity = true}, R::sessionsDiscovery, I::stopped()},
        {"discovery open, concealed, live",
         {.islandOpen = true, .concealed = true, .liveActivity = true},
         R::sessionsDiscovery,
         I::every(10)},
        {"codex sessions closed", {}, R::codexSessions, I::stopped()},
        {"codex sessions open", {.islandOpen = true}, R::codexSessions, I::every(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.policy.interval(c.reading), c.expected);
    }
}

TEST(PollingPolicy, refreshOnResume)
{
    const Date now{10000};
    const PollingPolicy idleConcealed{.concealed = true};
    const PollingPolicy open{.islandOpen = true};
    const PollingPolicy closed{};
    struct Case {
        const char* name;
        // The policy before the change and the one after it; a refresh needs the reading stopped
        // in the first and running in the second.
        PollingPolicy from;
        PollingPolicy to;
        R reading;
        bool enabled;
        bool configured;
        // No value means never read, which counts as old enough.
        std::optional<Date> lastRead;
        bool expected;
    };
    // The smallest age passed below is 300 seconds, and it is inclusive: 299 is too fresh, 300 is
    // not. Weather 4000 seconds old is still not fetched, because its timer kept running while the
    // island was closed. Being disabled or not configured rules a refresh out even for a reading
    // that was never made.
    const Case cases[] = {
        {"299 s old", idleConcealed, open, R::codexUsage, true, true, now - 299, false},
        {"300 s old", idleConcealed, open, R::codexUsage, true, true, now - 300, true},
        {"never read", idleConcealed, open, R::codexUsage, true, true, std::nullopt, true},
        {"discovery closed to open", closed, open, R::sessionsDiscovery, true, true, now - 400, true},
        {"weather was not stopped while closed", closed, open, R::weather, true, true, now - 4000, false},
        {"still stopped afterwards", open, closed, R::sessionsDiscovery, true, true, std::nullopt, false},
        {"same policies", idleConcealed, idleConcealed, R::codexUsage, true, true, std::nullopt, false},
        {"disabled", idleConcealed, open, R::codexUsage, false, true, std::nullopt, false},
        {"not configured", idleConcealed, open, R::codexUsage, true, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PollingPolicy::shouldRefreshOnResume(c.from, c.to, c.reading, c.enabled, c.configured, c.lastRead,
                                                       now, 300),
                  c.expected);
    }
}
