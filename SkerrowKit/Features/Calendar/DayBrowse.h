#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <utility>

namespace skerrow {

/// The windows of days the calendar reads. Day arithmetic goes through the calendar passed in, so a day is a
/// local day across clock changes; a date the calendar cannot form falls back as each function says.
namespace WeekStrip {

/// Today - 3 days to today + 5 days, and the week around today shifted by `weekOffset` weeks.
std::pair<Date, Date> loadRange(Date now, const Calendar& calendar, int weekOffset);

}  // namespace WeekStrip

/// Browsing one day at a time, as a signed number of days from today.
namespace DayBrowse {

inline constexpr int limit = 365;
inline constexpr int stripDays = 7;

/// The offset moved by `change`, kept within -365...365.
int step(int offset, int change);
/// The start of the browsed day; the start of today when the calendar cannot form it.
Date day(int offset, Date now, const Calendar& calendar);
/// The browsed day and the six days after it.
std::pair<Date, Date> loadRange(int offset, Date now, const Calendar& calendar);

}  // namespace DayBrowse
}  // namespace skerrow
