#pragma once

#include <string_view>

namespace skerrow {

/// The preferences of the calendar and the reminders services: where they read and what they leave out. The
/// services name them through these.
namespace CalendarSettings {

/// The vdir folder of the calendars; when absent, the usual one.
inline constexpr std::string_view folderKey = "calendarFolder";
/// The calendars left out, by id.
inline constexpr std::string_view excludedKey = "excludedCalendarIDs";
/// The calendar new events go to, by id; when absent or gone, the first calendar with events.
inline constexpr std::string_view defaultCalendarKey = "defaultCalendar";
/// The user's own addresses, for leaving out the invitations they declined.
inline constexpr std::string_view ownerAddressesKey = "calendarOwnerEmails";
/// The folder of the reminders; when absent, the calendar's.
inline constexpr std::string_view remindersFolderKey = "remindersFolder";
/// The list new reminders go to, by id; when absent or gone, the first list with to-dos.
inline constexpr std::string_view defaultListKey = "defaultReminderList";

}  // namespace CalendarSettings
}  // namespace skerrow
