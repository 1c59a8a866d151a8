/*
 * Checks the calendar's labels in Brazilian Portuguese, with the time zone and locale passed in so
 * that the machine's settings play no part.
 */
#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"

#include "CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using skerrow::test::at;

TEST(UpcomingFormat, labelsInTheApplicationsLanguage)
{
    const Calendar c = test::saoPaulo();
    const std::string pt = "pt_BR";
    const Date now = at(c, 2026, 12, 16, 10);  // a Wednesday
    EXPECT_EQ(UpcomingFormat::weekday(now, c, pt), "QUARTA-FEIRA");
    EXPECT_EQ(UpcomingFormat::dayHeader(at(c, 2026, 12, 19, 9), c, pt), "SÁBADO, 19 DEZ");
    EXPECT_EQ(UpcomingFormat::dayNumber(at(c, 2027, 1, 1, 9), c), "1");
    // 9.2 hours is 9:12, as 0.2 of an hour is 12 minutes.
    EXPECT_EQ(UpcomingFormat::time(at(c, 2026, 12, 16, 9.2), c, pt), "09:12");

    const struct {
        Date date;
        std::optional<std::string> label;
    } cases[] = {
        {at(c, 2026, 12, 16, 23), std::nullopt}, {at(c, 2026, 12, 15, 9), std::nullopt},
        {at(c, 2026, 12, 17, 0), "Amanhã"},      {at(c, 2026, 12, 19, 9), "Sáb"},
        {at(c, 2026, 12, 26, 9), "26 de dez"},
    };
    // Calendar days count, not hours: midnight on the 17th is 14 hours away and already tomorrow.
    // Today and past days have no label, and a day ten days off gets its date.
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.label.value_or("-"));
        EXPECT_EQ(UpcomingFormat::relativeDay(cs.date, now, c, pt), cs.label);
    }
}
