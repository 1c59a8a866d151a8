/*
 * Checks which calendar event is announced as about to start, and how the announcement is keyed,
 * counted down and drawn. Times are offsets in seconds from one fixed moment, while leads are in
 * minutes, so a lead of 5 reaches 300 seconds ahead. The key built from an event is also what the
 * dismissed set holds, which ties dismissal to one occurrence.
 */
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"

#include "CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using skerrow::test::event;

namespace {

const Date ten{1800000000};

CalendarEvent at(std::string id, TimeInterval fromTen, bool allDay = false)
{
    return event(std::move(id), "Reunião " + id, ten + fromTen, ten + fromTen + 1800, allDay);
}

std::string nextID(const std::vector<CalendarEvent>& events, int lead, const std::set<std::string>& dismissed = {})
{
    const auto found = MeetingAlert::next(events, ten, lead, dismissed);
    return found ? found->id : "-";
}

}  // namespace

TEST(MeetingAlert, theStoredLeadWhenItIsAnOption)
{
    EXPECT_EQ(MeetingAlert::lead(std::nullopt), 5);
    for (long long offered : {0, 1, 5, 10, 15}) EXPECT_EQ(MeetingAlert::lead(offered), offered);
    for (long long other : {3, 7, 30, -5}) EXPECT_EQ(MeetingAlert::lead(other), 5);
}

TEST(MeetingAlert, announcesTheEarliestTimedEventInsideTheLead)
{
    // The window includes its far edge: 300 seconds is exactly 5 minutes and counts, 301 does not.
    // An event starting right now is already out.
    EXPECT_EQ(nextID({at("edge", 300)}, 5), "edge");
    EXPECT_EQ(nextID({at("late", 301)}, 5), "-");
    EXPECT_EQ(nextID({at("started", 0)}, 5), "-");
    EXPECT_EQ(nextID({at("all-day", 60, true)}, 5), "-");
    // On equal starts the one given first wins, not the lower id.
    EXPECT_EQ(nextID({at("B", 180), at("A", 180)}, 5), "B");
    EXPECT_EQ(nextID({at("later", 240), at("sooner", 120)}, 5), "sooner");
    EXPECT_EQ(nextID({at("any", 60)}, 0), "-");

    const CalendarEvent today = at("daily", 120), tomorrow = at("daily", 120 + 86400);
    // The key carries the start, so dismissing today's occurrence leaves tomorrow's, with the same
    // id, to be announced.
    const std::set<std::string> dismissed = {MeetingAlert::occurrenceKey(today)};
    EXPECT_EQ(nextID({today}, 5, dismissed), "-");
    EXPECT_EQ(MeetingAlert::next({tomorrow}, ten + 86400, 5, dismissed)->start, tomorrow.start);
}

TEST(MeetingAlert, theNextWindowOpensLeadMinutesBeforeAStart)
{
    // "open" had its window start 120 seconds ago, so the answer comes from "later": 1800 - 300 =
    // 1500.
    EXPECT_EQ(MeetingAlert::nextWindowStart({at("open", 180), at("later", 1800)}, ten, 5), ten + 1500);
    EXPECT_EQ(MeetingAlert::nextWindowStart({at("open", 180)}, ten, 5), std::nullopt);
    EXPECT_EQ(MeetingAlert::nextWindowStart({at("later", 1800)}, ten, 0), std::nullopt);
    EXPECT_EQ(MeetingAlert::nextWindowStart({at("all-day", 1800, true)}, ten, 5), std::nullopt);
}

TEST(MeetingAlert, keysCountdownAndActivity)
{
    CalendarEvent daily = event("daily", "Daily", Date{90.9}, Date{1000});
    EXPECT_EQ(MeetingAlert::occurrenceKey(daily), "daily@90");
    daily.start = Date{90.2};
    EXPECT_EQ(MeetingAlert::activityID(daily), "meeting-daily@90");
    // Fractions are cut towards zero; rounding down would give -2 here.
    daily.start = Date{-1.5};
    EXPECT_EQ(MeetingAlert::occurrenceKey(daily), "daily@-1");

    EXPECT_EQ(MeetingAlert::countdown(ten + 60, ten), "em 1 min");
    // Part of a minute counts as a whole one, so 61 seconds reads as 2 minutes.
    EXPECT_EQ(MeetingAlert::countdown(ten + 61, ten), "em 2 min");
    EXPECT_EQ(MeetingAlert::countdown(ten + 0.5, ten), "em 1 min");
    EXPECT_EQ(MeetingAlert::countdown(ten + 241, ten), "em 5 min");
    EXPECT_EQ(MeetingAlert::countdown(ten, ten), "agora");
    EXPECT_EQ(MeetingAlert::countdown(ten - 30, ten), "agora");

    CalendarEvent zoom = at("z", 270);
    zoom.location = "https://zoom.us/j/42";
    const ActivityItem item = MeetingAlert::activity(zoom, ten);
    EXPECT_EQ(item, ActivityItem("meeting-z@1800000270", ActivityKind::meeting, "em 5 min", "Reunião z", "video.fill",
                                 ActivityTone::danger, zoom.start));
    EXPECT_EQ(MeetingAlert::activity(at("room", 270), ten).symbol, "calendar");
}
