/*
 * Exercises two small state holders that are told whether access is denied. One spaces out reads
 * after a denial is recorded and goes back to reading on each tick once access returns; the other
 * asks to be shown once per denial and is rearmed by a grant.
 */
#include "SkerrowKit/Features/Notifications/AccessBackoff.h"
#include "SkerrowKit/Features/Notifications/AccessNudge.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(AccessBackoff, readsEveryNthTickWhileDenied)
{
    // An interval of 1 or less skips nothing, even after a denial.
    for (const int every : {0, -3, 1}) {
        AccessBackoff backoff(every);
        backoff.record(true);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(backoff.shouldRead()) << every;
    }
    AccessBackoff backoff(15);
    EXPECT_TRUE(backoff.shouldRead());
    EXPECT_TRUE(backoff.record(true));
    EXPECT_FALSE(backoff.record(true));
    // With 15, ticks 1 to 14 are refused and the 15th reads; the second round shows that the count
    // restarts without another record.
    for (int round = 0; round < 2; ++round) {
        for (int tick = 1; tick <= 14; ++tick) EXPECT_FALSE(backoff.shouldRead()) << tick;
        EXPECT_TRUE(backoff.shouldRead());
    }
    EXPECT_TRUE(backoff.record(false));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(backoff.shouldRead());
}

TEST(AccessNudge, showsOncePerDenial)
{
    AccessNudge nudge{.shown = false};
    EXPECT_TRUE(nudge.update(true));
    EXPECT_FALSE(nudge.update(true));
    EXPECT_FALSE(nudge.update(false));
    EXPECT_FALSE(nudge.shown);
    EXPECT_TRUE(nudge.update(true));
    // A flag carried over as true keeps a denial that is still going on quiet.
    AccessNudge shownBeforeRestart{.shown = true};
    EXPECT_FALSE(shownBeforeRestart.update(true));

    const Date t{1800000000};
    const ActivityItem item = AccessNudge::activity(t);
    EXPECT_EQ(item.id, "access.fullDisk");
    EXPECT_EQ(item.kind, ActivityKind::usageAlert);
    EXPECT_EQ(item.title, "Permitir notificações");
    EXPECT_EQ(item.detail, "O Brimlet não tem acesso às notificações do sistema");
    EXPECT_EQ(item.symbol, "lock.open");
    EXPECT_EQ(item.tone, ActivityTone::warning);
    EXPECT_EQ(item.expires, t + 12);
    EXPECT_FALSE(item.card);
}
