/*
 * Checks the rules that decide when the island steps out of the way: for a full-screen window of
 * another app, or because the user hid it for a while. The stored settings and the window list
 * feed the full-screen rule, a scene combines them with the screens, and a manual hide overrides
 * that result. The times are plain dates given by each test, and local midnights are worked out
 * from a named time zone. A waiting permission request blocks new hides, and a new one ends a hide
 * in progress.
 */
#include "SkerrowKit/Island/Concealment.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/FullscreenRule.h"
#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Island/ManualHideState.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace skerrow;
using Window = FullscreenRule::Window;

namespace {
// The second flag switches the full-screen rule on, and the set names apps that may go full screen
// without hiding the island.
const ConcealSettings hiding{false, true, {"com.example.allowed"}};
const Rect screen{0, 0, 1512, 982};  // y-down, as the window list
const std::string player = "org.videolan.VLC";

CalendarEvent event(std::string id, Date start, bool allDay = false)
{
    CalendarEvent e;
    e.id = std::move(id);
    e.start = start;
    e.end = start + 1800;
    e.isAllDay = allDay;
    return e;
}
}  // namespace

TEST(ConcealSettings, storedIdentifierLists)
{
    EXPECT_TRUE(ConcealSettings::decode(std::nullopt).empty());
    EXPECT_TRUE(ConcealSettings::decode("").empty());
    // The text is split at commas, the parts are trimmed, and blank parts are dropped. The set
    // then sorts the rest and merges duplicates, so stored order is not kept.
    EXPECT_EQ(ConcealSettings::decode("  com.b , ,com.a\t,   ,"), (std::set<std::string>{"com.a", "com.b"}));
    EXPECT_EQ(ConcealSettings::decode("com.a,com.a"), (std::set<std::string>{"com.a"}));
    // Only spaces and tabs are trimmed: a line break stays part of the identifier.
    EXPECT_EQ(ConcealSettings::decode("com.a\n, com.b"), (std::set<std::string>{"com.a\n", "com.b"}));

    EXPECT_EQ(ConcealSettings::encode({"org.z", "com.a"}), "com.a,org.z");
    EXPECT_EQ(ConcealSettings::encode({}), "");
    const std::set<std::string> ids = {"code", "org.gnome.Terminal", "kitty"};
    // Encoding and decoding must be inverses for ordinary identifiers, or saving the settings
    // would change the list.
    EXPECT_EQ(ConcealSettings::decode(ConcealSettings::encode(ids)), ids);

    EXPECT_EQ(ConcealSettings::fromStored(std::nullopt, std::nullopt, std::nullopt), ConcealSettings{});
    EXPECT_EQ(ConcealSettings::fromStored(true, std::nullopt, "b,a"), (ConcealSettings{true, false, {"a", "b"}}));
}

TEST(FullscreenRule, onlyAnOrdinaryFullScreenWindowOfTheFrontmostOtherAppHides)
{
    struct Case {
        const char* name;
        ConcealSettings settings;
        std::optional<std::string> frontmost;
        std::vector<Window> windows;
        bool expected;
    };
    // The baseline that hides the island. The refused cases mostly change one condition of it, so
    // a failure points to the condition that broke.
    const std::vector<Window> fullscreen = {{player, screen, 0}};
    const Case cases[] = {
        {"full screen", hiding, player, fullscreen, true},
        {"setting off", ConcealSettings{true, false, {}}, player, fullscreen, false},
        {"no frontmost app", hiding, std::nullopt, fullscreen, false},
        {"this program in front", hiding, "brimlet", {{"brimlet", screen, 0}}, false},
        {"allowed app", hiding, "com.example.allowed", {{"com.example.allowed", screen, 0}}, false},
        {"another layer", hiding, player, {{player, screen, 25}}, false},
        {"another app's window", hiding, "org.gnome.Terminal", fullscreen, false},
        {"owner unknown", hiding, player, {{std::nullopt, screen, 0}}, false},
        {"off by 1 everywhere", hiding, player, {{player, {1, -1, 1513, 981}, 0}}, true},
        {"x off by 1.5", hiding, player, {{player, {1.5, 0, 1512, 982}, 0}}, false},
        {"y off by 1.5", hiding, player, {{player, {0, 1.5, 1512, 982}, 0}}, false},
        {"width off by 1.5", hiding, player, {{player, {0, 0, 1510.5, 982}, 0}}, false},
        {"height off by 1.5", hiding, player, {{player, {0, 0, 1512, 983.5}, 0}}, false},
        {"a smaller window", hiding, player, {{player, {100, 100, 800, 600}, 0}}, false},
        {"among others",
         hiding,
         player,
         {{"org.gnome.Terminal", screen, 0}, {player, {0, 0, 10, 10}, 0}, {player, screen, 0}},
         true},
    };
    for (const auto& c : cases) {
        // The tolerance applies to each of the four values on its own: all of them off by 1 still
        // count as full screen, while 1.5 on a single one does not. One matching window is enough,
        // whatever else is in the list.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FullscreenRule::shouldHide(c.settings, c.frontmost, "brimlet", c.windows, screen), c.expected);
    }
    // Without an own identifier the frontmost app is never taken for this program.
    EXPECT_TRUE(FullscreenRule::shouldHide(hiding, player, std::nullopt, fullscreen, screen));
}

TEST(Concealment, screensAreComparedInTheWindowListsSpace)
{
    const Rect primary{0, 0, 1512, 982};
    EXPECT_EQ(Concealment::windowSpaceRect(primary, 982), (Rect{0, 0, 1512, 982}));
    // Screens have y growing upwards and the window list has it growing downwards from the top of
    // the primary screen, so the new y is 982 - (y + height). Here that is 982 - (-98 + 1080) = 0.
    // A screen stacked above the primary gets 982 - (982 + 1080) = -1080.
    EXPECT_EQ(Concealment::windowSpaceRect(Rect{1512, -98, 1920, 1080}, 982), (Rect{1512, 0, 1920, 1080}));
    EXPECT_EQ(Concealment::windowSpaceRect(Rect{0, 982, 1920, 1080}, 982), (Rect{0, -1080, 1920, 1080}));

    Concealment::Scene scene;
    scene.settings = hiding;
    scene.frontmostBundleID = player;
    scene.ownBundleID = "brimlet";
    scene.primaryScreen = primary;
    scene.windows = {{player, {1512, 0, 1920, 1080}, 0}};  // full screen on the secondary screen
    const Rect secondary{1512, -98, 1920, 1080};

    // The secondary screen becomes {1512, 0, 1920, 1080} after conversion and matches the window.
    // The primary does not, so one full-screen app hides the island on its own screen only.
    EXPECT_TRUE(Concealment::fullscreenHides(scene, secondary));
    EXPECT_FALSE(Concealment::fullscreenHides(scene, primary));
    EXPECT_TRUE(Concealment::hidesPanel(false, scene, secondary));
    EXPECT_FALSE(Concealment::hidesPanel(false, scene, primary));
    // Without a screen there is nothing to compare, so the full-screen rule does not hide. The
    // first argument, a manual hide, needs neither a screen nor a match.
    EXPECT_FALSE(Concealment::hidesPanel(false, scene, std::nullopt));
    EXPECT_TRUE(Concealment::hidesPanel(true, scene, primary));
    EXPECT_TRUE(Concealment::hidesPanel(true, scene, std::nullopt));

    Concealment::Scene noScreens = scene;
    // The conversion needs the height of the primary screen, and without it the rule leaves the
    // island visible.
    noScreens.primaryScreen.reset();
    EXPECT_FALSE(Concealment::fullscreenHides(noScreens, secondary));
    Concealment::Scene allowed = scene;
    allowed.settings.allowed.insert(player);
    EXPECT_FALSE(Concealment::hidesPanel(false, allowed, secondary));
}

TEST(Concealment, theIslandTakesThePointerWithinTwoPointsOfItsRectangle)
{
    // Grown by 2 on each side, the rectangle runs from 852 to 1068 across and from 1047 to 1082
    // up. The lower edges belong to it and the upper ones do not: 852 is accepted, while 1068 is
    // refused and 1067.9 is not.
    const Rect island{854, 1049, 212, 31};
    EXPECT_TRUE(Concealment::acceptsMouse(island, {960, 1060}));
    EXPECT_TRUE(Concealment::acceptsMouse(island, {852, 1047}));
    EXPECT_TRUE(Concealment::acceptsMouse(island, {1067.9, 1081.9}));
    EXPECT_FALSE(Concealment::acceptsMouse(island, {851.9, 1060}));
    EXPECT_FALSE(Concealment::acceptsMouse(island, {1068, 1060}));
    EXPECT_FALSE(Concealment::acceptsMouse(island, {960, 1046.9}));
}

TEST(ManualHide, endsOfEachWayOfHiding)
{
    const Date now{1773144000};  // 2026-03-10 12:00 UTC
    EXPECT_EQ(ManualHide::minutes(1).end(now, "UTC"), now + 60);
    EXPECT_EQ(ManualHide::minutes(1440).end(now, "UTC"), now + 86400);
    EXPECT_EQ(ManualHide::hour().end(now, "UTC"), now + 3600);
    // A given date is returned as it is, even when it lies before now.
    EXPECT_EQ(ManualHide::until(Date{5}).end(now, "UTC"), Date{5});
    EXPECT_EQ(ManualHide::untilShown().end(now, "UTC"), std::nullopt);
    // Turning this many minutes into seconds would overflow a 64-bit integer, so the product stops
    // at the largest value instead of wrapping to an end in the past.
    EXPECT_EQ(ManualHide::minutes(std::numeric_limits<std::int64_t>::max()).end(now, "UTC"),
              now + static_cast<double>(std::numeric_limits<std::int64_t>::max()));
}

TEST(ManualHide, untilTomorrowEndsAtTheNextLocalMidnight)
{
    struct Case {
        const char* name;
        const char* zone;
        double now;
        double expected;
    };
    // The expected value is the start of the next local day. At 23:59 that is 60 s away, and at
    // exactly midnight it is a whole day away, so the hide does not end at once. In the Berlin
    // case midnight comes 1800 s later, before the clocks change. When the zone cannot be
    // resolved, the end falls back to 24 hours from now.
    const Case cases[] = {
        {"23:59 in São Paulo", "America/Sao_Paulo", 1773197940, 1773198000},
        {"exactly midnight: the next one", "America/Sao_Paulo", 1773198000, 1773198000 + 86400},
        {"23:59 on the last day of the year, +05:30", "Asia/Kolkata", 1798741740, 1798741800},
        // The clocks jumped from 00:00 to 01:00: the day started at 01:00.
        {"midnight skipped by a clock change", "America/Sao_Paulo", 1541300340, 1541300400},
        {"the night before summer time", "Europe/Berlin", 1774737000, 1774738800},
        {"a zone nobody knows", "Mars/Olympus_Mons", 1773197940, 1773197940 + 86400},
        {"no zone", "", 1773197940, 1773197940 + 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ManualHide::untilTomorrow().end(Date{c.now}, c.zone), Date{c.expected});
    }
}

TEST(ManualHide, nextMeetingAndTheRequestRules)
{
    const Date now{1773144000};
    EXPECT_EQ(ManualHide::nextMeeting({}, now), std::nullopt);
    // All-day events do not count, and neither does a meeting that starts at this very moment: it
    // has to start later than now.
    EXPECT_EQ(ManualHide::nextMeeting({event("day", now + 600, true), event("now", now)}, now), std::nullopt);

    const auto soon = ManualHide::nextMeeting({event("later", now + 900), event("soon", now + 120)}, now);
    ASSERT_TRUE(soon);
    EXPECT_EQ(soon->event.id, "soon");
    // The island returns five minutes before the start, but not earlier than now: for a start in
    // 120 s that moment has passed, so it is now itself. A start in 600 s gives now + 300.
    EXPECT_EQ(soon->showAt, now);
    const auto ahead = ManualHide::nextMeeting({event("a", now + 600), event("b", now + 600)}, now);
    ASSERT_TRUE(ahead);
    // With equal starts, the event listed first is taken.
    EXPECT_EQ(ahead->event.id, "a");
    EXPECT_EQ(ahead->showAt, now + 300);

    EXPECT_TRUE(ManualHide::canHide(0));
    EXPECT_FALSE(ManualHide::canHide(1));
    EXPECT_FALSE(ManualHide::revealForRequest({"a"}, {"a"}));
    EXPECT_FALSE(ManualHide::revealForRequest({"a", "b"}, {"a"}));
    // The first set holds the requests known before and the second those waiting now. Only an id
    // that is new, here "c", brings the island back; requests that stay or go away do not.
    EXPECT_TRUE(ManualHide::revealForRequest({"a", "b"}, {"b", "c"}));
    EXPECT_TRUE(ManualHide::isActive(true, std::nullopt, now));
    // The end itself no longer counts as hidden, and a missing end means hidden until further
    // notice.
    EXPECT_FALSE(ManualHide::isActive(true, now, now));
    EXPECT_TRUE(ManualHide::isActive(true, now + 1, now));
    EXPECT_FALSE(ManualHide::isActive(false, std::nullopt, now));

    EXPECT_EQ(ManualHide::minutes(5), ManualHide::minutes(5));
    EXPECT_NE(ManualHide::minutes(5), ManualHide::minutes(6));
    EXPECT_NE(ManualHide::hour(), ManualHide::untilTomorrow());
}

TEST(ManualHideState, hidingShowingAndTheWaitingRequest)
{
    const Date lateEvening{1773197940};  // 23:59 in São Paulo
    const char* zone = "America/Sao_Paulo";
    ManualHideState state;
    EXPECT_FALSE(state.isActive(lateEvening));

    // A waiting permission request refuses any hide and keeps everything as it was.
    EXPECT_FALSE(state.set(ManualHide::hour(), 1, lateEvening, zone));
    EXPECT_EQ(state, ManualHideState{});

    EXPECT_TRUE(state.set(ManualHide::untilTomorrow(), 0, lateEvening, zone));
    EXPECT_TRUE(state.hidden);
    EXPECT_EQ(state.until, Date{1773198000});
    EXPECT_TRUE(state.isActive(lateEvening + 59));
    EXPECT_FALSE(state.isActive(lateEvening + 60));  // the end has passed, even before the timer ran
    // Toggling gives the hide to apply next. The old hide has run out although the hidden flag is
    // still set, so the island counts as shown and the answer is to hide it. While a hide is
    // active the answer is std::nullopt, which means show.
    EXPECT_EQ(state.toggled(lateEvening + 60), ManualHide::untilShown());

    // A new hide replaces the previous one.
    EXPECT_TRUE(state.set(ManualHide::untilShown(), 0, lateEvening, zone));
    EXPECT_EQ(state.until, std::nullopt);
    EXPECT_EQ(state.toggled(lateEvening), std::nullopt);
    EXPECT_TRUE(state.showsForRequest({"a"}, {"a", "b"}, lateEvening));
    EXPECT_FALSE(state.showsForRequest({"a", "b"}, {"a"}, lateEvening));

    // Showing is never refused, requests or not.
    EXPECT_TRUE(state.set(std::nullopt, 3, lateEvening, zone));
    EXPECT_EQ(state, ManualHideState{});
    // A new request has nothing to reveal when no hide is active.
    EXPECT_FALSE(state.showsForRequest({}, {"a"}, lateEvening));
}
