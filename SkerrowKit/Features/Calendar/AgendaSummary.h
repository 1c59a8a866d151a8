#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <set>
#include <utility>
#include <vector>

namespace skerrow {

/// The days an event list touches, and one day's events in agenda order. An event's last moment is its end minus
/// one second, never before its start, so an event that ends at midnight does not touch the next day.
struct AgendaSummary {
    /// The start of every day any event touches; an event marks at most its first 62 days.
    std::set<Date> daysWithEvents;

    bool operator==(const AgendaSummary&) const = default;

    /// Empty when the calendar cannot form tomorrow.
    static AgendaSummary make(const std::vector<CalendarEvent>& events, Date now, const Calendar& calendar);
    /// The events that overlap the day holding `day`: all-day first, then by start, then by title.
    static std::vector<CalendarEvent> events(Date day, const std::vector<CalendarEvent>& events,
                                             const Calendar& calendar);
};

/// An event's last moment: its end minus one second, or its start when that is later.
Date lastMoment(Date start, Date end);

/// Cuts a list to the rows available, the last one giving way to a "more" row.
namespace AgendaOverflow {

/// (rows shown, count for the "more" row; 0 for none).
std::pair<int, int> split(int count, int limit);

}  // namespace AgendaOverflow
}  // namespace skerrow
