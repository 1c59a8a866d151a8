/*
 * Drives a PollingState through successive updates and compares the policy it holds with literal
 * values. The second test also hands a before-and-after pair of policies to refreshesCodex, so the
 * update that conceals the island must come before the one that reveals it.
 */
#include "SkerrowKit/Island/PollingState.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(PollingState, aMissingValueKeepsTheLastOneGiven)
{
    PollingState state;
    state.update(true, std::nullopt, false, false);
    state.update(std::nullopt, true, false, false);
    // The return value is the policy from before this call. The two nullopts keep islandOpen and
    // pendingRequest true, while the new concealed and liveActivity flags appear only in
    // state.policy.
    const PollingPolicy old = state.update(std::nullopt, std::nullopt, true, true);
    EXPECT_EQ(old, (PollingPolicy{.islandOpen = true, .pendingRequest = true}));
    EXPECT_EQ(state.policy,
              (PollingPolicy{.islandOpen = true, .concealed = true, .liveActivity = true, .pendingRequest = true}));
    state.update(false, false, false, false);
    EXPECT_EQ(state.policy, PollingPolicy{});
    EXPECT_FALSE(state.policy.playerRunning);
}

TEST(PollingState, revealingAnIdleConcealedIslandRefreshesAStaleCodexScanOnce)
{
    PollingState state;
    state.update(false, false, true, false);
    const PollingPolicy concealed = state.policy;
    ASSERT_TRUE(concealed.idleConcealed());
    const PollingPolicy old = state.update(std::nullopt, std::nullopt, false, false);
    EXPECT_EQ(old, concealed);
    const Date now{1'000'000};

    struct Case {
        const char* name;
        std::optional<Date> lastScan;
        bool glance;
        bool refreshes;
    };
    // The age limit is inclusive: 300 s refreshes and 299 s does not. With the glance off, even a
    // scan 1000 s old is left alone.
    const Case cases[] = {
        {"never scanned", std::nullopt, true, true},
        {"exactly 300 s old", now - 300, true, true},
        {"younger", now - 299, true, false},
        {"glance off", now - 1000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PollingState::refreshesCodex(concealed, state.policy, c.glance, c.lastScan, now), c.refreshes);
    }
    // Staying revealed is no resumption.
    EXPECT_FALSE(PollingState::refreshesCodex(state.policy, state.policy, true, std::nullopt, now));
}
