#include "Skerrow/Agents/HookInbox.h"

#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

HookInbox::Arrival report(double fiveHour)
{
    return HookInbox::Report{RateLimits{.fiveHour = RateLimits::Window{fiveHour, std::nullopt}}};
}

double fiveHourOf(const HookInbox::Arrival& arrival)
{
    return std::get<HookInbox::Report>(arrival).limits.fiveHour->usedPercentage;
}

}  // namespace

// The main thread is woken once for a run of arrivals, takes them in turns in their order, and is woken again by
// the first arrival after a turn found nothing more.
TEST(HookInbox, oneWakeForARunTakenInTurnsInOrder)
{
    HookInbox inbox;
    EXPECT_TRUE(inbox.put(report(1), 10));
    EXPECT_FALSE(inbox.put(report(2), 10));
    EXPECT_FALSE(inbox.put(report(3), 10));

    auto first = inbox.take(2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(fiveHourOf(first[0]), 1);
    EXPECT_EQ(fiveHourOf(first[1]), 2);
    EXPECT_TRUE(inbox.turnEnds()) << "one more waits: the caller wakes again";
    EXPECT_FALSE(inbox.put(report(4), 10)) << "a wake is still due";

    auto second = inbox.take(2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(fiveHourOf(second[0]), 3);
    EXPECT_EQ(fiveHourOf(second[1]), 4);
    EXPECT_FALSE(inbox.turnEnds());
    EXPECT_TRUE(inbox.put(report(5), 10)) << "nothing was due any more";
}

// Full by count or by the bytes of the messages held; it says so once in the log, and is no longer full once the
// main thread has taken some.
TEST(HookInbox, fullByCountOrBytesAndToldOnce)
{
    struct Case {
        std::size_t items;
        std::size_t bytesEach;
    };
    for (const Case c : {Case{HookInbox::maxItems, 1}, Case{4, HookInbox::maxBytes / 4}}) {
        HookInbox inbox;
        for (std::size_t i = 0; i + 1 < c.items; ++i) inbox.put(report(1), c.bytesEach);
        EXPECT_FALSE(inbox.full()) << c.items;
        inbox.put(report(1), c.bytesEach);
        EXPECT_TRUE(inbox.full()) << c.items;
        inbox.put(report(1), c.bytesEach);
        const QStringList told = test::takeWarnings();
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_TRUE(told[0].contains("esperam o app")) << told[0].toStdString();

        inbox.take(2);
        EXPECT_FALSE(inbox.full()) << c.items;
        EXPECT_EQ(inbox.size(), c.items - 1);
    }
}
