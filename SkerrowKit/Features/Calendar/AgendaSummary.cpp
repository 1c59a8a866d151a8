/*
 * Works out which days have events, lists the events of one day, and splits a list that is too
 * long for its space. The day set and the day list both use lastMoment to decide where an event
 * ends, so they agree on events that end at midnight.
 */
#include "SkerrowKit/Features/Calendar/AgendaSummary.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace {

// Bounds the loop for very long events: only their first 62 days are marked.
constexpr int maxDaysPerEvent = 62;

std::set<Date> days(const std::vector<CalendarEvent>& events, const Calendar& calendar)
{
    std::set<Date> found;
    for (const CalendarEvent& event : events) {
        auto day = calendar.startOfDay(event.start);
        const auto last = calendar.startOfDay(lastMoment(event.start, event.end));
        if (!day || !last) continue;
        for (int i = 0; i < maxDaysPerEvent && *day <= *last; ++i) {
            found.insert(*day);
            // Steps by calendar day rather than by a fixed number of seconds, since days can
            // differ in length when clocks change.
            day = calendar.addingDays(*day, 1);
            if (!day) break;
        }
    }
    return found;
}

}  // namespace

// The end is exclusive: 22:00 to 00:00 lasts until 23:59:59 and stays off the next day. An event
// with no length, or one ending before it starts, counts at its start.
Date lastMoment(Date start, Date end) { return std::max(end - 1, start); }

AgendaSummary AgendaSummary::make(const std::vector<CalendarEvent>& events, Date now, const Calendar& calendar)
{
    const auto today = calendar.startOfDay(now);
    if (!today || !calendar.addingDays(*today, 1)) return {};
    return {days(events, calendar)};
}

std::vector<CalendarEvent> AgendaSummary::events(Date day, const std::vector<CalendarEvent>& events,
                                                 const Calendar& calendar)
{
    const auto start = calendar.startOfDay(day);
    const auto end = start ? calendar.addingDays(*start, 1) : std::nullopt;
    if (!end) return {};
    std::vector<CalendarEvent> kept;
    for (const CalendarEvent& event : events) {
        // Keeps any event that overlaps the day, including one begun on an earlier day.
        if (event.start < *end && lastMoment(event.start, event.end) >= *start) kept.push_back(event);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        if (a.isAllDay != b.isAllDay) return a.isAllDay;
        if (a.start != b.start) return a.start < b.start;
        return TextUnits::plainLess(a.title, b.title);
    });
    return kept;
}

std::pair<int, int> AgendaOverflow::split(int count, int limit)
{
    const int items = std::max(count, 0);
    if (limit < 0) return {0, items};
    if (count <= limit) return {items, 0};
    if (limit == 0) return {0, count};
    if (limit == 1) return {1, 0};
    // Gives up one place for the count of the rest: 5 items with a limit of 3 give 2 shown and 3
    // counted. With a limit of 1, the single place goes to an item and nothing is counted.
    return {limit - 1, count - limit + 1};
}

}  // namespace skerrow
