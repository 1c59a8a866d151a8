/*
 * Checks which range of days is loaded for a week strip and for browsing day by day. Both count in
 * local calendar days from the current time and return a start and an exclusive end, so a range
 * can be shorter or longer than a multiple of 24 hours.
 */
#include "SkerrowKit/Features/Calendar/DayBrowse.h"

#include "CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using skerrow::test::at;

TEST(WeekStrip, coversTheDaysAroundTodayAndTheShiftedWeek)
{
    const Calendar calendar = test::saoPaulo();
    const Date now = at(calendar, 2026, 12, 16, 10);
    // The range always includes the days around today, up to the 21st. A shift of two weeks moves
    // only the end, a shift back only the start.
    const struct {
        int offset;
        Date from, to;
    } cases[] = {
        {0, at(calendar, 2026, 12, 13), at(calendar, 2026, 12, 21)},
        {2, at(calendar, 2026, 12, 13), at(calendar, 2027, 1, 3)},
        {-2, at(calendar, 2026, 11, 29), at(calendar, 2026, 12, 21)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const auto [start, end] = WeekStrip::loadRange(now, calendar, c.offset);
        EXPECT_EQ(start, c.from);
        EXPECT_EQ(end, c.to);
    }
}

TEST(DayBrowse, stepsWithinAYearAndLoadsSevenLocalDays)
{
    // Steps stop at 365 days in either direction instead of wrapping.
    EXPECT_EQ(DayBrowse::step(365, 1), 365);
    EXPECT_EQ(DayBrowse::step(-365, -1), -365);
    EXPECT_EQ(DayBrowse::step(0, -1), -1);
    EXPECT_EQ(DayBrowse::step(364, 1), 365);

    const Calendar calendar = test::saoPaulo();
    // At 23:30 local time it is already the 17th in UTC, so this fails if the day is not taken in
    // the calendar's zone.
    const Date now = at(calendar, 2026, 12, 16, 23.5);
    auto [start, end] = DayBrowse::loadRange(0, now, calendar);
    EXPECT_EQ(start, at(calendar, 2026, 12, 16));
    EXPECT_EQ(end, at(calendar, 2026, 12, 23));
    EXPECT_EQ(DayBrowse::day(1, now, calendar), at(calendar, 2026, 12, 17));

    // Across the start of daylight saving (2018-11-04 had no midnight): seven local days, not 7 × 86,400 s.
    const Date before = at(calendar, 2018, 11, 1, 12);
    std::tie(start, end) = DayBrowse::loadRange(0, before, calendar);
    EXPECT_EQ(end - start, 7 * 86400 - 3600);
    EXPECT_EQ(DayBrowse::day(3, before, calendar), *calendar.date(2018, 11, 4));
}
