#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"

#include <string>

namespace skerrow::test {

/// São Paulo: the zone of the tests, which kept daylight saving until 2019.
inline Calendar saoPaulo() { return *Calendar::inTimeZone("America/Sao_Paulo"); }

/// A local wall time in the calendar's zone.
inline Date at(const Calendar& calendar, int year, int month, int day, double hours = 0)
{
    return *calendar.date(year, month, day) + hours * 3600;
}

inline CalendarEvent event(std::string id, std::string title, Date start, Date end, bool allDay = false)
{
    CalendarEvent made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.start = start;
    made.end = end;
    made.isAllDay = allDay;
    made.calendarID = "trabalho";
    return made;
}

}  // namespace skerrow::test
