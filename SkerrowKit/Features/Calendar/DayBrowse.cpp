/*
 * Turns signed day and week offsets into dates, each counted from the start of today through the
 * calendar.
 */
#include "SkerrowKit/Features/Calendar/DayBrowse.h"

#include <algorithm>

namespace skerrow {
namespace {

Date startOfToday(Date now, const Calendar& calendar) { return calendar.startOfDay(now).value_or(now); }

Date plusDays(Date day, int days, const Calendar& calendar, Date fallback)
{
    return calendar.addingDays(day, days).value_or(fallback);
}

}  // namespace

std::pair<Date, Date> WeekStrip::loadRange(Date now, const Calendar& calendar, int weekOffset)
{
    const Date today = startOfToday(now, calendar);
    const Date a = plusDays(today, 7 * weekOffset - 3, calendar, today);
    const Date b = plusDays(today, 7 * weekOffset + 4, calendar, today);
    const Date c = plusDays(today, -3, calendar, today);
    const Date d = plusDays(today, 5, calendar, today);
    // The union of both windows, so today's surroundings stay loaded: offset 1 covers days 4 to 11
    // and gives -3 to 11, offset -1 gives -10 to 5.
    return {c < a ? c : a, d >= b ? d : b};
}

int DayBrowse::step(int offset, int change)
{
    const long moved = long(offset) + long(change);
    // From 360, a change of 10 stops at 365.
    return int(std::clamp(moved, long(-limit), long(limit)));
}

Date DayBrowse::day(int offset, Date now, const Calendar& calendar)
{
    const Date today = startOfToday(now, calendar);
    return plusDays(today, offset, calendar, today);
}

std::pair<Date, Date> DayBrowse::loadRange(int offset, Date now, const Calendar& calendar)
{
    const Date start = day(offset, now, calendar);
    // The end is the start of the eighth day; the fallback counts seven days of 24 hours.
    return {start, plusDays(start, stripDays, calendar, start + 604800)};
}

}  // namespace skerrow
