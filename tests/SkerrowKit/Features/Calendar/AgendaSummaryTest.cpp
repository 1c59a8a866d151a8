/*
 * Checks which days an agenda marks, which events it lists for a day, and how a list that is too
 * long is shortened. Events cover the time from their start up to but not including their end, and
 * days are local days of the calendar passed in. The marking and the listing both rest on that
 * rule, so an event that ends at midnight belongs to the day before in both.
 */
#include "SkerrowKit/Features/Calendar/AgendaSummary.h"

#include "CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using skerrow::test::at;
using skerrow::test::event;

// An event that ends before it starts still marks its first day. Past days are marked as well.
TEST(AgendaSummary, marksEveryDayAnEventTouches)
{
    const Calendar c = test::saoPaulo();
    const Date now = at(c, 2026, 12, 16, 10);
    const auto days = [&](std::vector<CalendarEvent> events) {
        return AgendaSummary::make(events, now, c).daysWithEvents;
    };
    using Days = std::set<Date>;
    EXPECT_EQ(days({}), Days{});
    EXPECT_EQ(days({event("a", "Ontem", at(c, 2026, 12, 15), at(c, 2026, 12, 16), true)}), Days{at(c, 2026, 12, 15)});
    EXPECT_EQ(days({event("n", "Noite", at(c, 2026, 12, 20, 22), at(c, 2026, 12, 21, 2))}),
              (Days{at(c, 2026, 12, 20), at(c, 2026, 12, 21)}));
    EXPECT_EQ(days({event("m", "Até meia-noite", at(c, 2026, 12, 20, 22), at(c, 2026, 12, 21))}),
              Days{at(c, 2026, 12, 20)});
    EXPECT_EQ(days({event("z", "Zero", at(c, 2026, 12, 22, 9), at(c, 2026, 12, 22, 8))}), Days{at(c, 2026, 12, 22)});
    // The event covers 100 days but only 62 are marked: 31 in January, 28 in February and 3 in
    // March, which makes 3 March the last.
    const auto long100 = days({event("l", "Longo", at(c, 2027, 1, 1), at(c, 2027, 4, 11), true)});
    EXPECT_EQ(long100.size(), 62u);
    EXPECT_EQ(*long100.rbegin(), at(c, 2027, 3, 3));
}

TEST(AgendaSummary, aDaysEventsAllDayFirstThenByStartAndTitle)
{
    const Calendar c = test::saoPaulo();
    // Any time within the day will do; 15:00 still finds the events of the morning.
    const Date day = at(c, 2026, 12, 16, 15);
    // The all-day events are ordered by their start, the 14th before the 16th. The one at midnight
    // has a time and so follows them, although it starts at the same moment as "Hoje".
    const std::vector<CalendarEvent> events = {
        event("t2", "b", at(c, 2026, 12, 16, 9), at(c, 2026, 12, 16, 10)),
        event("t0", "Meia-noite", at(c, 2026, 12, 16), at(c, 2026, 12, 16, 1)),
        event("yesterday", "Ontem", at(c, 2026, 12, 15), at(c, 2026, 12, 16), true),
        event("a1", "Hoje", at(c, 2026, 12, 16), at(c, 2026, 12, 17), true),
        event("a0", "Semana", at(c, 2026, 12, 14), at(c, 2026, 12, 18), true),
        event("t1", "Z", at(c, 2026, 12, 16, 9), at(c, 2026, 12, 16, 10)),
        event("tomorrow", "Amanhã", at(c, 2026, 12, 17, 9), at(c, 2026, 12, 17, 10)),
    };
    std::vector<std::string> ids;
    for (const auto& e : AgendaSummary::events(day, events, c)) ids.push_back(e.id);
    // "Z" sorts before "b": plain code-point order, not a collation.
    EXPECT_EQ(ids, (std::vector<std::string>{"a0", "a1", "t0", "t1", "t2"}));
    EXPECT_TRUE(AgendaSummary::events(day, {}, c).empty());
}

TEST(AgendaOverflow, theLastRowGivesWayToTheMoreRow)
{
    // Five in three rows shows two and leaves three for the last row. With a single row an event
    // is shown and the rest goes unmentioned, while zero rows hide all five. Negative counts and
    // limits act as zero.
    const struct {
        int count, limit, shown, more;
    } cases[] = {{5, 3, 2, 3}, {3, 3, 3, 0}, {5, 1, 1, 0}, {5, 0, 0, 5}, {4, -1, 0, 4}, {-2, 3, 0, 0}, {-2, -1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in " << c.limit);
        EXPECT_EQ(AgendaOverflow::split(c.count, c.limit), std::make_pair(c.shown, c.more));
    }
}
