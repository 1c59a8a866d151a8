#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// An event or reminder the user adds, as the iCalendar file of a vdir holds it: one VEVENT or VTODO under its UID,
/// stamped in UTC.
namespace NewEventFile {

/// A timed event is written in UTC. An all-day one is written by its dates: from the day of `start` to the day
/// after the last day that `end` minus one second touches, so an event ending at midnight or one second before it
/// covers the same days.
std::string text(const std::string& uid, std::string_view title, Date start, Date end, bool isAllDay, Date now,
                 const Calendar& calendar);

/// A reminder as a vdir holds it: one VTODO, due at a wall time without a zone (read in the reader's own), or on
/// a day when it has no time.
std::string reminderText(const std::string& uid, std::string_view title, std::optional<Calendar::Components> due,
                         bool hasTime, Date now);
/// The same, due at the calendar's wall time of a moment.
std::string todoText(const std::string& uid, std::string_view title, std::optional<Date> due, bool hasTime, Date now,
                     const Calendar& calendar);

/// A title as an iCalendar text value: its separators escaped, line breaks as "\n", other control characters left
/// out (the format has no room for them).
std::string escaped(std::string_view title);

}  // namespace NewEventFile
}  // namespace skerrow
