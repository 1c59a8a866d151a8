#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace skerrow::test {

/// Debian's khal reading a vdir, to check that what we read and write is what another calendar program sees.
namespace Khal {

using Calendars = std::vector<std::pair<std::string, std::filesystem::path>>;

/// The events khal lists from day `from` to day `to` ("2026-02-22"), one "start end title" line each, in the
/// zone `zone`; cancelled ones are left out, as they are no events of the day. Its configuration goes in `home`.
std::vector<std::string> list(const std::filesystem::path& home, const Calendars& calendars, const std::string& zone,
                              const std::string& from, const std::string& to);

/// Our events as khal lists them: an all-day event by its first and last day, the day before its end.
std::vector<std::string> lines(const std::vector<CalendarEvent>& events, const Calendar& calendar);

}  // namespace Khal
}  // namespace skerrow::test
