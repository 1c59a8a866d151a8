// The access watch on a hand-moved clock, and the privacy pane opener over a recording workspace.
#include "Skerrow/Platform/AccessWatch.h"
#include "Skerrow/Platform/PrivacySettings.h"
#include "tests/support/ManualScheduler.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// One run of the watch: when the status changes, how far the clock moves, and what must be true
// afterwards.
struct WatchCase {
    const char* name;
    /// The tick on which the status changes; 0 for never.
    int changeAt;
    /// Seconds the clock moves in all.
    double span;
    // Reports expected by the end of the span; a watch reports at most once.
    int calls;
    // Whether the watch must still be waiting at the end of the span.
    bool running;
};

}  // namespace

TEST(AccessWatch, reportsTheFirstChangeOnceOrGivesUpAfterTenMinutes)
{
    // The watch looks every 2 seconds, so 600 seconds are 300 ticks. At 1.5 seconds no tick has
    // come, at 598 the 299th has passed and the watch still waits, and a change meant for tick 301
    // comes after the last look.
    const std::vector<WatchCase> cases = {
        {"a change on the first tick", 1, 2, 1, false},    {"nothing before the first tick", 1, 1.5, 0, true},
        {"a change on the last tick", 300, 600, 1, false}, {"no change: gives up at 300 ticks", 0, 600, 0, false},
        {"still waiting at tick 299", 0, 598, 0, true},    {"a change after it gave up", 301, 700, 0, false},
    };
    for (const auto& c : cases) {
        ManualScheduler clock;
        int reads = 0;
        // The read made by start() is number 0 and sets the baseline, so read n belongs to tick n.
        // With `changeAt` 1 the start sees 0 and the first tick sees 3. A `changeAt` of 0 keeps
        // the status at 0 throughout.
        AccessWatch watch(clock, [&](AccessWatch::Entity) { return c.changeAt != 0 && reads++ >= c.changeAt ? 3 : 0; });
        int calls = 0;
        watch.start(AccessWatch::Entity::event, [&] { ++calls; });
        clock.advance(c.span);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(watch.isRunning(), c.running) << c.name;
        if (c.running) continue;
        clock.advance(20);  // one that stopped stays stopped
        EXPECT_EQ(calls, c.calls) << c.name;
        // Nothing may be left on the scheduler, or a finished watch would go on waking it.
        EXPECT_EQ(clock.pending(), 0u) << c.name;
    }
}

TEST(AccessWatch, startingAgainReplacesTheWatchAndReadsTheEntityAsked)
{
    ManualScheduler clock;
    int events = 0, reminders = 0;
    std::vector<AccessWatch::Entity> asked;
    AccessWatch watch(clock, [&](AccessWatch::Entity entity) {
        asked.push_back(entity);
        return entity == AccessWatch::Entity::event ? events : reminders;
    });
    int first = 0, second = 0;
    watch.start(AccessWatch::Entity::event, [&] { ++first; });
    clock.advance(2);
    // The new start takes its own baseline from the reminders, 0 here. The two ticks in the next 4
    // seconds find it unchanged, and the one after `reminders` becomes 2 reports to the second
    // callback.
    watch.start(AccessWatch::Entity::reminder, [&] { ++second; });
    events = 3;  // the replaced watch no longer looks
    clock.advance(4);
    reminders = 2;
    clock.advance(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(asked.front(), AccessWatch::Entity::event);
    EXPECT_EQ(asked.back(), AccessWatch::Entity::reminder);
    EXPECT_EQ(clock.pending(), 0u);
}

TEST(AccessWatch, aWatchGoneOrStoppedNeverReports)
{
    ManualScheduler clock;
    int status = 0, calls = 0;
    auto watch = std::make_unique<AccessWatch>(clock, [&](AccessWatch::Entity) { return status; });
    watch->start(AccessWatch::Entity::event, [&] { ++calls; });
    // The watch is destroyed while its next tick is due, and the clock outlives it; the tick must
    // not reach the freed object.
    watch.reset();
    status = 3;
    clock.advance(10);
    AccessWatch stopped(clock, [&](AccessWatch::Entity) { return status; });
    stopped.start(AccessWatch::Entity::event, [&] { ++calls; });
    stopped.stop();
    // The second watch started when the status was already 3, so going back to 0 is the change it
    // would have reported had it not been stopped.
    status = 0;
    clock.advance(10);
    EXPECT_EQ(calls, 0);
}

TEST(PrivacySettings, triesTheCurrentAddressThenTheOlderOneOnce)
{
    const std::string current =
        "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Calendars";
    const std::string legacy = "x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars";
    struct Case {
        bool currentOpens, legacyOpens, opened;
        std::vector<std::string> tried;
    };
    // The older address is a fallback: it is tried after the current one fails, and not at all
    // when that one opens.
    const std::vector<Case> cases = {
        {true, true, true, {current}},
        {false, true, true, {current, legacy}},
        {false, false, false, {current, legacy}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tried;
        const bool opened = PrivacySettings::open(PrivacyPane::calendars, [&](const std::string& address) {
            tried.push_back(address);
            return address == current ? c.currentOpens : c.legacyOpens;
        });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(tried, c.tried);
    }
    // Without an opener the answer is a plain false; calling an empty std::function would throw.
    EXPECT_FALSE(PrivacySettings::open(PrivacyPane::reminders, nullptr));
}

TEST(PrivacySettings, theStandInGrantsOnlyThePrivacyPanesItKnows)
{
    std::vector<PrivacyPane> granted;
    const auto workspace = PrivacySettings::standIn([&](PrivacyPane pane) { granted.push_back(pane); });
    EXPECT_TRUE(PrivacySettings::open(PrivacyPane::reminders, workspace));
    EXPECT_TRUE(workspace(PrivacyPanes::legacyURL(PrivacyPane::calendars)));
    EXPECT_EQ(granted, (std::vector<PrivacyPane>{PrivacyPane::reminders, PrivacyPane::calendars}));
    // Addresses are matched whole: an unknown pane, a known query on another site, an empty string
    // and a known address with "&x" appended are refused and grant nothing.
    for (const std::string& other : std::vector<std::string>{
             "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles",
             "https://example.com/?Privacy_Calendars", "", PrivacyPanes::url(PrivacyPane::calendars) + "&x"}) {
        EXPECT_FALSE(workspace(other)) << other;
    }
    EXPECT_EQ(granted.size(), 2u);
    EXPECT_FALSE(PrivacySettings::open(PrivacyPane::calendars, PrivacySettings::standIn(nullptr)))
        << "nothing to grant with: nothing opens, and the caller says so";
}
