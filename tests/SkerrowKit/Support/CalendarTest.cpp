/*
 * Checks calendar arithmetic in a named time zone against fixed instants, including a day without
 * a midnight, and checks that unknown zones and non-finite times give an empty result.
 */
#include "SkerrowKit/Support/Calendar.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

Calendar saoPaulo() { return *Calendar::inTimeZone("America/Sao_Paulo"); }

}  // namespace

TEST(Calendar, daysStartAtLocalMidnight)
{
    const auto calendar = saoPaulo();
    EXPECT_EQ(calendar.timeZoneIdentifier(), "America/Sao_Paulo");
    EXPECT_EQ(calendar.date(2026, 12, 1), Date{1796094000});  // 03:00 UTC
    // 1794776400 is 18:00 on 15 November in São Paulo, so going back to local midnight must match
    // date() for that day.
    EXPECT_EQ(calendar.startOfDay(Date{1794776400}), calendar.date(2026, 11, 15));

    const auto parts = calendar.components(Date{1794776400});
    ASSERT_TRUE(parts);
    EXPECT_EQ(*parts, (Calendar::Components{2026, 11, 15, 18, 0, 0}));

    const auto utc = *Calendar::inTimeZone("UTC");
    // One second before local midnight is 02:59:59 UTC, so one instant falls on different days in
    // the two zones.
    EXPECT_EQ(utc.components(Date{1796094000 - 1})->day, 1);  // already 1 December in UTC
    EXPECT_EQ(calendar.components(Date{1796094000 - 1})->day, 30);
}

TEST(Calendar, aSkippedMidnightStartsTheDayAtTheFirstValidMoment)
{
    // Summer time began at 00:00 on 4 November 2018 in São Paulo: that day starts at 01:00.
    const auto calendar = saoPaulo();
    EXPECT_EQ(calendar.date(2018, 11, 4), Date{1541300400});
    EXPECT_EQ(calendar.startOfDay(Date{1541300400 + 5 * 3600}), Date{1541300400});
    EXPECT_EQ(calendar.addingDays(Date{1541214000}, 1), Date{1541300400});
}

TEST(Calendar, unknownZonesAndImpossibleMomentsGiveNothing)
{
    EXPECT_FALSE(Calendar::inTimeZone("Mars/Olympus_Mons"));
    EXPECT_FALSE(saoPaulo().components(Date{std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_FALSE(saoPaulo().addingDays(Date{std::numeric_limits<double>::infinity()}, 1));
}
