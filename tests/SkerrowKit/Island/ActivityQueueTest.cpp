/*
 * Checks the queue that holds activity items and the table of kinds behind it. The queue gives
 * each new id the next sequence number and keeps its items in order of arrival, and both survive a
 * replacement but not a removal. Expiry works from dates passed in by the caller, so the tests
 * need no clock: expire drops what is due, and nextExpiry tells when to come back.
 */
#include "SkerrowKit/Island/ActivityQueue.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {
ActivityItem item(std::string id, ActivityKind kind = ActivityKind::device, std::optional<Date> expires = std::nullopt)
{
    return ActivityItem(std::move(id), kind, "t", std::nullopt, std::nullopt, ActivityTone::neutral, expires);
}

// Position and number are compared together, since a change could keep one of them and lose the
// other.
std::vector<std::pair<std::string, std::int64_t>> idsAndSequences(const ActivityQueue& queue)
{
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& i : queue.items()) out.emplace_back(i.id, i.sequence);
    return out;
}
}  // namespace

TEST(ActivityKind, rawValuesArePriorities)
{
    // A lower raw value means a more important kind.
    EXPECT_LT(ActivityKind::permission, ActivityKind::timerDone);
    EXPECT_EQ(ActivityKinds::fromRawValue(21), std::nullopt);
    EXPECT_EQ(ActivityKinds::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(ActivityKinds::fromRawValue(16), ActivityKind::media);
    ASSERT_EQ(ActivityKinds::allCases.size(), 21u);
    // The list must be dense and in raw value order, 0 to 20, so that an index into it and a raw
    // value mean the same kind.
    for (std::size_t i = 0; i < ActivityKinds::allCases.size(); ++i) {
        EXPECT_EQ(ActivityKinds::rawValue(ActivityKinds::allCases[i]), static_cast<std::int64_t>(i));
    }
}

TEST(ActivityKind, wingsAndWideKinds)
{
    std::uint32_t mask = 0;
    for (auto kind : ActivityKinds::allCases) {
        // Collects the wide kinds as one bit for each raw value. The expected mask 0x207FA has
        // bits 1, 3 to 10 and 17 set, so ten kinds are wide, and a newly added or moved kind shows
        // up as a different mask.
        if (ActivityKinds::wideWing(kind)) mask |= 1u << ActivityKinds::rawValue(kind);
        const bool left = kind == ActivityKind::media || kind == ActivityKind::usage;
        EXPECT_EQ(ActivityKinds::wing(kind), left ? ActivityWing::left : ActivityWing::right);
    }
    EXPECT_EQ(mask, 0x207FAu);
    // Raw values outside the table count as wide.
    EXPECT_TRUE(ActivityKinds::wideWing(21));
    EXPECT_TRUE(ActivityKinds::wideWing(400));
}

TEST(ActivityQueue, upsertKeepsPositionAndSequenceAndTakesEverythingElse)
{
    ActivityQueue queue;
    queue.upsert(item("a"));
    queue.upsert(item("b"));
    ActivityItem replacement = item("a", ActivityKind::otp);
    replacement.title = "new";
    replacement.sequence = 99;  // ignored: the queue numbers items
    queue.upsert(replacement);

    ASSERT_EQ(queue.items().size(), 2u);
    EXPECT_EQ(queue.items()[0].id, "a");
    // The item keeps the number 1 from its first arrival, so refreshing an item does not make it
    // newer than "b".
    EXPECT_EQ(queue.items()[0].sequence, 1);
    EXPECT_EQ(queue.items()[0].kind, ActivityKind::otp);
    EXPECT_EQ(queue.items()[0].title, "new");
}

TEST(ActivityQueue, aRemovedItemComesBackAsANewArrival)
{
    ActivityQueue queue;
    queue.upsert(item("a"));
    queue.upsert(item("b"));
    queue.upsert(item("c"));
    EXPECT_EQ(idsAndSequences(queue),
              (std::vector<std::pair<std::string, std::int64_t>>{{"a", 1}, {"b", 2}, {"c", 3}}));
    // Numbers are not reused: "b" had 2 and returns at the end with 4. Removing an unknown id
    // changes nothing and uses up no number.
    queue.remove("b");
    queue.remove("nope");
    queue.upsert(item("b"));
    EXPECT_EQ(idsAndSequences(queue),
              (std::vector<std::pair<std::string, std::int64_t>>{{"a", 1}, {"c", 3}, {"b", 4}}));
}

TEST(ActivityQueue, removeAllOfAKindKeepsTheOthersInOrder)
{
    ActivityQueue queue;
    queue.upsert(item("a", ActivityKind::agentAlert));
    queue.upsert(item("b", ActivityKind::media));
    queue.upsert(item("c", ActivityKind::agentAlert));
    queue.upsert(item("d", ActivityKind::otp));
    queue.removeAll(ActivityKind::agentAlert);
    EXPECT_EQ(idsAndSequences(queue), (std::vector<std::pair<std::string, std::int64_t>>{{"b", 2}, {"d", 4}}));
}

TEST(ActivityQueue, expiryRemovesItemsWhoseTimeIsUp)
{
    const Date now{1000};
    ActivityQueue queue;
    EXPECT_FALSE(queue.expire(now));
    queue.upsert(item("forever"));
    queue.upsert(item("now", ActivityKind::otp, now));
    queue.upsert(item("later", ActivityKind::otp, now + 5));
    EXPECT_TRUE(item("forever").isLive(Date{1e12}));

    // The result tells whether anything was dropped. An expiry equal to now is already due, an
    // item without one stays, and the survivors keep their numbers, so 1 and 3 remain.
    EXPECT_TRUE(queue.expire(now));
    EXPECT_EQ(idsAndSequences(queue),
              (std::vector<std::pair<std::string, std::int64_t>>{{"forever", 1}, {"later", 3}}));
    EXPECT_FALSE(queue.expire(now));
}

TEST(ActivityQueue, nextExpiryIsTheEarliestStrictlyLater)
{
    const Date now{1000};
    ActivityQueue queue;
    EXPECT_EQ(queue.nextExpiry(now), std::nullopt);
    queue.upsert(item("forever"));
    queue.upsert(item("past", ActivityKind::otp, now - 1));
    // An expiry at exactly now is skipped here while expire removes it at that same moment, so a
    // timer set from this value lies in the future. The earliest date wins whatever the order of
    // arrival: now + 2, not now + 9.
    queue.upsert(item("exactly", ActivityKind::otp, now));
    EXPECT_EQ(queue.nextExpiry(now), std::nullopt);
    queue.upsert(item("late", ActivityKind::otp, now + 9));
    queue.upsert(item("soon", ActivityKind::otp, now + 2));
    EXPECT_EQ(queue.nextExpiry(now), now + 2);
}
