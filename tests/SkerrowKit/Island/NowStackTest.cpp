/*
 * Checks which card leads on the island: a waiting approval, a meeting about to start or music. It
 * also covers the strip for a meeting already running and the list of today's events. Meetings are
 * tested by moving the clock around a fixed start. The imminent meeting is worked out first and
 * handed to the live lookup, and both consult the same map of postponed occurrences.
 */
#include "SkerrowKit/Island/NowStack.h"

#include "SkerrowKit/Features/Calendar/MeetingAlert.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// Offsets in these tests are seconds from this moment.
constexpr Date ten{1'800'000'000};  // the meetings below start here

// The title repeats the id, and the default length of 1800 seconds makes a half-hour meeting.
CalendarEvent meeting(std::string id, TimeInterval startOffset, TimeInterval length = 1800, bool allDay = false)
{
    CalendarEvent event;
    event.id = std::move(id);
    event.title = event.id;
    event.start = ten + startOffset;
    event.end = event.start + length;
    event.isAllDay = allDay;
    return event;
}

// "-" stands for no meeting, so a failed comparison prints readable text on both sides.
std::string idOf(const std::optional<CalendarEvent>& event) { return event ? event->id : "-"; }

}  // namespace

TEST(NowStack, theImminentAndLiveWindows)
{
    struct Case {
        TimeInterval nowOffset;  // from the start
        const char* imminent;
        const char* live;
    };
    // Both ends of the imminent window count, from 600 seconds before the start to 300 after it.
    // Live takes over at 301 and excludes the end, so at 1800 neither holds.
    const Case cases[] = {
        {-601, "-", "-"}, {-600, "a", "-"}, {0, "a", "-"},    {300, "a", "-"},
        {301, "-", "a"},  {1799, "-", "a"}, {1800, "-", "-"},
    };
    const std::vector<CalendarEvent> events = {meeting("a", 0)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nowOffset);
        const Date now = ten + c.nowOffset;
        // The order matters: liveMeeting leaves out the meeting it is given as imminent. Without
        // that argument a meeting one minute old would already count as live, and the same one
        // would appear twice.
        const auto imminent = NowStack::imminentMeeting(events, now, {});
        EXPECT_EQ(idOf(imminent), c.imminent);
        EXPECT_EQ(idOf(NowStack::liveMeeting(events, now, imminent, {})), c.live);
    }
}

TEST(NowStack, allDayEventsNeverLeadAndTheEarliestStartWins)
{
    EXPECT_EQ(idOf(NowStack::imminentMeeting({meeting("day", 0, 86400, true)}, ten, {})), "-");
    EXPECT_EQ(idOf(NowStack::liveMeeting({meeting("day", -10, 86400, true)}, ten, {}, {})), "-");
    EXPECT_EQ(idOf(NowStack::imminentMeeting({meeting("late", 120), meeting("early", 60)}, ten, {})), "early");
    // Equal starts keep the order of the list.
    EXPECT_EQ(idOf(NowStack::imminentMeeting({meeting("first", 60), meeting("second", 60)}, ten, {})), "first");
    EXPECT_EQ(idOf(NowStack::liveMeeting({meeting("b", -60), meeting("a", -120)}, ten, {}, {})), "a");
}

TEST(NowStack, postponingHidesAMeetingFiveMinutesInWhicheverWindow)
{
    // 10:00 to 10:30; postponed at 09:58 and again at 10:04.
    const std::vector<CalendarEvent> events = {meeting("m", 0)};
    NowStack::Postponements snoozed;
    // Postponed at 120 seconds before the start for 300 seconds, the meeting is hidden until ten +
    // 180. At 179 it is still gone; at 180 it is back, within the imminent window.
    snoozed[MeetingAlert::occurrenceKey(events[0])] = ten - 120 + NowStack::snooze;
    EXPECT_EQ(idOf(NowStack::imminentMeeting(events, ten + 179, snoozed)), "-");
    EXPECT_EQ(idOf(NowStack::imminentMeeting(events, ten + 180, snoozed)), "m");

    // The second postponement replaces the first under the same key and lasts until ten + 240 +
    // 300 = ten + 540. By then the imminent window has closed, so the meeting returns as live.
    snoozed[MeetingAlert::occurrenceKey(events[0])] = ten + 240 + NowStack::snooze;
    const Date at1006 = ten + 360;
    const auto imminent = NowStack::imminentMeeting(events, at1006, snoozed);
    EXPECT_EQ(idOf(imminent), "-");
    EXPECT_EQ(idOf(NowStack::liveMeeting(events, at1006, imminent, snoozed)), "-");
    EXPECT_EQ(idOf(NowStack::liveMeeting(events, ten + 540, std::nullopt, snoozed)), "m");
}

TEST(NowStack, aJoinedMeetingStaysLiveButNoLongerImminent)
{
    const std::vector<CalendarEvent> events = {meeting("m", 0)};
    // Joining is stored in the same kind of map as a postponement, but lasts until the meeting's
    // own end. That keeps it out of the imminent window, while liveMeeting still shows it, unlike
    // one postponed to a moment before its end.
    const auto snoozed = NowStack::joined(events[0]);
    EXPECT_EQ(snoozed.begin()->second, events[0].end);
    EXPECT_EQ(idOf(NowStack::imminentMeeting(events, ten + 60, snoozed)), "-");
    EXPECT_EQ(idOf(NowStack::liveMeeting(events, ten + 60, std::nullopt, snoozed)), "m");
}

TEST(NowStack, eachOccurrenceHasItsOwnKey)
{
    CalendarEvent first = meeting("weekly", 0);
    CalendarEvent next = meeting("weekly", 7 * 86400);
    first.start = first.start + 0.75;  // fractions are cut off
    // The key is the id, an "@" and the start in whole seconds, so 0.75 seconds more gives the
    // same key. Repeats of a weekly meeting share the id and differ only in the start.
    EXPECT_EQ(MeetingAlert::occurrenceKey(first), "weekly@1800000000");
    NowStack::Postponements snoozed = {{MeetingAlert::occurrenceKey(first), ten + 300}};
    EXPECT_EQ(idOf(NowStack::imminentMeeting({next}, next.start - 60, snoozed)), "weekly");
}

TEST(NowStack, theBadgeCountsWholeMinutesUp)
{
    // Started minutes round up: 61 seconds ahead reads as 2. From the start onwards the badge is
    // "AGORA", not a zero or negative count.
    const std::pair<TimeInterval, const char*> cases[] = {
        {30, "EM 1 MIN"}, {60, "EM 1 MIN"}, {61, "EM 2 MIN"}, {600, "EM 10 MIN"}, {0, "AGORA"}, {-90, "AGORA"},
    };
    for (const auto& [ahead, badge] : cases) EXPECT_EQ(NowStack::meetingBadge(ten + ahead, ten), badge) << ahead;
}

TEST(NowStack, aRequestLeadsOverAMeetingAndMusicOnlyWhenDrawn)
{
    const auto imminent = std::optional(meeting("m", 60));
    EXPECT_EQ(NowStack::leading(true, imminent), NowCard::approval);
    EXPECT_EQ(NowStack::leading(false, imminent), NowCard::meeting);
    EXPECT_EQ(NowStack::leading(false, std::nullopt), std::nullopt);

    // A leading card hides music. With none, music needs both flags to be true.
    EXPECT_EQ(NowStack::showing(NowCard::meeting, true, true), NowCard::meeting);
    EXPECT_EQ(NowStack::showing(std::nullopt, true, true), NowCard::music);
    EXPECT_EQ(NowStack::showing(std::nullopt, true, false), std::nullopt);
    EXPECT_EQ(NowStack::showing(std::nullopt, false, true), std::nullopt);
}

TEST(HomeTopStrip, aLiveMeetingWinsOverMissingCalendarAccess)
{
    struct Case {
        bool live, onHome, granted;
        std::optional<HomeTopStrip> strip;
    };
    // A live meeting gives its strip with or without calendar access and on any tab. The request
    // for access appears only on home, and only while access is not granted.
    const Case cases[] = {
        {true, true, false, HomeTopStrip::meeting},
        {true, false, true, HomeTopStrip::meeting},
        {false, true, false, HomeTopStrip::calendarAccess},
        {false, true, true, std::nullopt},
        {false, false, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeTopStrips::pick(c.live, c.onHome, c.granted), c.strip) << c.live << c.onHome << c.granted;
}

TEST(NowStack, todaysEventsAreTheTimedOnesOfNowsDayStillToEnd)
{
    // A named time zone fixes where the day begins, so the result does not depend on the machine's
    // own zone.
    const Calendar calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    const Date day = *calendar.date(2027, 1, 15);
    // Hours count from the start of the day and may leave it: −1 is 23:00 the day before and 24.5
    // is half past midnight on the next.
    const auto at = [&](std::string id, double fromHour, double toHour, bool allDay = false) {
        CalendarEvent event;
        event.id = std::move(id);
        event.start = day + fromHour * 3600;
        event.end = day + toHour * 3600;
        event.isAllDay = allDay;
        return event;
    };
    const Date now = day + 10 * 3600;
    // With now at 10:00, "ending now" is dropped because its end equals now. "since yesterday"
    // runs until 11:00 but is dropped because it began the day before.
    const std::vector<CalendarEvent> events = {
        at("afternoon", 14, 15),  at("late morning", 11, 11.5),   at("over", 8, 9),
        at("ending now", 9, 10),  at("all day", 0, 24, true),     at("since yesterday", -1, 11),
        at("tomorrow", 24.5, 25), at("late morning too", 11, 12), at("in progress", 9.5, 10.5),
    };
    std::vector<std::string> kept;
    for (const auto& event : NowStack::todayEvents(events, now, calendar)) kept.push_back(event.id);
    // The result is sorted by start rather than left in input order; the two events at 11:00 come
    // out in the order they went in.
    EXPECT_EQ(kept, (std::vector<std::string>{"in progress", "late morning", "late morning too", "afternoon"}));
    EXPECT_TRUE(NowStack::todayEvents({}, now, calendar).empty());
}
