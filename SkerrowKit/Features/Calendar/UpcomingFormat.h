#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// The date and time labels of the agenda, in the calendar's zone and the given locale ("pt_BR"), each from a
/// template the locale turns into its own pattern.
namespace UpcomingFormat {

/// The date in the locale's own pattern for a template of fields ("EEEE", "MMMdjm").
std::string fromTemplate(Date date, const char* skeleton, const Calendar& calendar, const std::string& locale);
/// The full weekday name in capitals: "TERÇA-FEIRA".
std::string weekday(Date date, const Calendar& calendar, const std::string& locale);
/// The day of the month without a leading zero.
std::string dayNumber(Date date, const Calendar& calendar);
/// "TERÇA-FEIRA, 15 DEZ".
std::string dayHeader(Date date, const Calendar& calendar, const std::string& locale);
/// Nothing for today or earlier, "Amanhã", the abbreviated weekday up to six days ahead, else "d MMM".
std::optional<std::string> relativeDay(Date date, Date now, const Calendar& calendar, const std::string& locale);
/// "HH:mm".
std::string time(Date date, const Calendar& calendar, const std::string& locale);

}  // namespace UpcomingFormat
}  // namespace skerrow
