#pragma once

namespace skerrow {

/// The desktop's calendar application: the default handler of text/calendar.
namespace CalendarApp {

/// Starts it, or brings it forward; nothing when no application handles calendars.
void open();

}  // namespace CalendarApp
}  // namespace skerrow
