/*
 * Checks when pending requests may be announced, with each clock value passed in so that no test
 * waits for real time. `due` picks request ids by age, earlier success and attempt history;
 * `record` adds an attempt and, on success, also marks its ids as notified. `keep` trims those
 * marks, and `stored` carries only the attempt times over to a new gate. Asking `due` starts no
 * spacing: that begins with `record`.
 */
#include "SkerrowKit/Agents/PhonePushGate.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;
using PhonePush::Gate;
using PhonePush::Pending;

namespace {

using Ids = std::vector<std::string>;
const Date start{1'800'000'000};

}  // namespace

TEST(PhonePushGate, aRequestIsDueFromTheClampedDelayUntilItIs100SecondsOld)
{
    struct Row {
        TimeInterval delay;
        TimeInterval age;
        bool due;
    };
    // A delay of 5 is raised to 15 and one of 200 is lowered to 90, so those rows turn due at ages
    // 15 and 90. The upper end is exclusive: 99.9 is due, 100 is not. A negative age is a request
    // dated after now.
    const Row rows[] = {
        {30, 29.9, false}, {30, 30, true}, {30, 99.9, true},   {30, 100, false}, {30, -5, false},
        {5, 14.9, false},  {5, 15, true},  {200, 89.9, false}, {200, 90, true},  {15, 15, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "delay " << row.delay << " age " << row.age);
        const Gate gate;
        const auto due = gate.due({{"a", start - row.age}}, row.delay, start);
        EXPECT_EQ(due.has_value(), row.due);
    }
    EXPECT_EQ(PhonePush::clampDelay(15), 15);
    EXPECT_EQ(PhonePush::clampDelay(45), 45);
    EXPECT_EQ(PhonePush::clampDelay(91), 90);
}

TEST(PhonePushGate, oneSuccessfulPushCoversEveryDueRequestOnce)
{
    Gate gate;
    const std::vector<Pending> pending = {{"new", start - 10}, {"a", start - 40}, {"b", start - 31}};
    EXPECT_EQ(gate.due(pending, 30, start), (Ids{"a", "b"}));

    // At `start + 60` request `b` is 91 s old and still inside its window, so only its mark in
    // `notified` holds it back; `a` has reached 100 s by then.
    gate.record({"a", "b"}, true, start);
    EXPECT_EQ(gate.notified, (std::set<std::string>{"a", "b"}));
    // Past the spacing only the request that became due since is announced.
    EXPECT_EQ(gate.due(pending, 30, start + 60), (Ids{"new"}));

    // `new` was never recorded, so keeping its id must not create a mark for it.
    gate.keep({"b", "new"});
    EXPECT_EQ(gate.notified, (std::set<std::string>{"b"}));
}

TEST(PhonePushGate, aFailedPushCountsButLeavesItsRequestsEligible)
{
    Gate gate;
    // The attempt at second 30 blocks the next one until second 90, when the request is 90 s old
    // and still under the limit of 100.
    gate.record({"a"}, false, start + 30);
    EXPECT_TRUE(gate.notified.empty());
    EXPECT_FALSE(gate.due({{"a", start}}, 30, start + 89.9));
    EXPECT_EQ(gate.due({{"a", start}}, 30, start + 90), (Ids{"a"}));

    // With the longest delay the retry would come after the request's last moment.
    Gate late;
    // Spacing puts the retry at second 150, well after the request stops being due at 100.
    late.record({"a"}, false, start + 90);
    for (TimeInterval age = 90; age < 101; age += 1) EXPECT_FALSE(late.due({{"a", start}}, 90, start + age));
}

TEST(PhonePushGate, attemptsAreSpacedAndAtMostTenAnHour)
{
    Gate gate;
    // Attempts fall at seconds 0, 60 and so on up to 540. At 600 the spacing is satisfied, so only
    // the hourly count can refuse.
    for (int i = 0; i < 10; ++i) gate.record({}, false, start + i * 60.0);
    const Date afterLast = start + 9 * 60.0 + 60;
    const std::vector<Pending> fresh = {{"x", afterLast - 30}};
    EXPECT_FALSE(gate.due(fresh, 30, afterLast));
    // Free again once the oldest attempt is an hour old.
    EXPECT_FALSE(gate.due({{"x", start + 3599.9 - 30}}, 30, start + 3599.9));
    EXPECT_EQ(gate.due({{"x", start + 3600 - 30}}, 30, start + 3600), (Ids{"x"}));

    Gate spaced;
    spaced.record({}, false, start);
    EXPECT_FALSE(spaced.due({{"x", start - 30}}, 30, start + 59.9));
    EXPECT_TRUE(spaced.due({{"x", start - 30}}, 30, start + 60));
}

TEST(PhonePushGate, timesAfterNowNeitherSpaceNorCountAndStay)
{
    Gate gate;
    for (int i = 0; i < 10; ++i) gate.record({}, false, start + 1000 + i);
    EXPECT_TRUE(gate.due({{"x", start - 30}}, 30, start));  // the clock went back

    // The ten later times survive this call and the new one is appended after them, so `recent`
    // follows the order of recording, not of time.
    gate.record({}, false, start);
    EXPECT_EQ(gate.recent.size(), 11u);
    EXPECT_EQ(gate.recent.back(), start);
    // An hour after the first later entry: it and the attempt at `start` go, the rest stay.
    gate.record({}, false, start + 3600 + 1000);
    std::vector<Date> left;
    for (int i = 1; i < 10; ++i) left.push_back(start + 1000 + i);
    left.push_back(start + 3600 + 1000);
    EXPECT_EQ(gate.recent, left);
}

TEST(PhonePushGate, storedFormKeepsTheAttemptHistoryOnly)
{
    Gate gate;
    // The quarter second must survive encoding, because the restored history is compared exactly.
    gate.record({"a"}, true, Date::fromReference(800'000'000.25));
    gate.record({"b"}, false, Date::fromReference(800'000'100));
    const auto encoded = gate.stored().encoded();
    EXPECT_THAT(encoded, EqualsJSON(R"({"lastAttempt":800000100,"recent":[800000000.25,800000100]})"));

    const auto decoded = Gate::Stored::decode(encoded);
    ASSERT_TRUE(decoded);
    const Gate restored(*decoded);
    EXPECT_EQ(restored.lastAttempt, gate.lastAttempt);
    EXPECT_EQ(restored.recent, gate.recent);
    EXPECT_TRUE(restored.notified.empty());

    const auto noAttempt = Gate::Stored::decode(R"({"recent":[]})");
    ASSERT_TRUE(noAttempt);
    EXPECT_FALSE(noAttempt->lastAttempt);
    EXPECT_THAT(noAttempt->encoded(), EqualsJSON(R"({"recent":[]})"));
    // `recent` is required and must be an array of numbers, while `lastAttempt` may be missing but
    // not of another type.
    for (const char* bad : {R"({"lastAttempt":1})", R"({"recent":["1"]})", R"({"recent":{}})",
                            R"({"lastAttempt":"x","recent":[]})", "[]", "", "{"}) {
        EXPECT_FALSE(Gate::Stored::decode(bad)) << bad;
    }
}
