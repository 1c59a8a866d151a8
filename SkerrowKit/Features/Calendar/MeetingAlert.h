#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// When and how the closed island announces a meeting shortly before it starts.
namespace MeetingAlert {

/// Minutes ahead to announce; 0 switches announcements off.
inline constexpr std::string_view leadKey = "meetingLead";
inline constexpr std::array<int, 5> leadOptions = {0, 1, 5, 10, 15};
inline constexpr int defaultLead = 5;

/// The stored lead when it is one of the options, else the default.
int lead(std::optional<long long> stored);
/// The timed event to announce: the earliest start after now and within the lead, first listed on equal starts.
std::optional<CalendarEvent> next(const std::vector<CalendarEvent>& events, Date now, int leadMinutes,
                                  const std::set<std::string>& dismissed);
/// The earliest moment after now at which an event's announcement window opens.
std::optional<Date> nextWindowStart(const std::vector<CalendarEvent>& events, Date now, int leadMinutes);
/// The event's id, "@" and its start in whole seconds since 1970: one name per occurrence.
std::string occurrenceKey(const CalendarEvent& event);
/// "meeting-" and the occurrence key.
std::string activityID(const CalendarEvent& event);
/// "agora", or "em %ld min" with the minutes rounded up.
std::string countdown(Date target, Date now);
/// The island's announcement, lapsing at the start.
ActivityItem activity(const CalendarEvent& event, Date now);

}  // namespace MeetingAlert
}  // namespace skerrow
