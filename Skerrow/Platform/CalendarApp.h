#pragma once

namespace skerrow {

/// The desktop's calendar application: the default handler of text/calendar.
namespace CalendarApp {

/// Starts it, or brings it forward; false when no application handles calendars or it did not start.
bool open();

}  // namespace CalendarApp
}  // namespace skerrow
