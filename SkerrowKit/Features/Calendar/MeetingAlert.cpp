/*
 * Chooses the meeting to announce and builds its announcement. `next` answers for the present
 * moment and nextWindowStart says when the answer may next gain an event; both take the lead in
 * minutes. Dismissals are matched by occurrenceKey, which also forms the activity's id.
 */
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"

#include "SkerrowKit/Features/Calendar/MeetingLink.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace skerrow {

int MeetingAlert::lead(std::optional<long long> stored)
{
    if (!stored) return defaultLead;
    // A stored 7 is not on offer and becomes 5.
    const bool offered = std::find(leadOptions.begin(), leadOptions.end(), *stored) != leadOptions.end();
    return offered ? int(*stored) : defaultLead;
}

std::optional<CalendarEvent> MeetingAlert::next(const std::vector<CalendarEvent>& events, Date now, int leadMinutes,
                                                const std::set<std::string>& dismissed)
{
    if (leadMinutes < 1) return std::nullopt;
    const Date horizon = now + leadMinutes * 60.0;
    const CalendarEvent* best = nullptr;
    for (const CalendarEvent& event : events) {
        // With a lead of 5 at 10:00, a start at 10:05 is in and one at 10:00 or 10:06 is out.
        if (event.isAllDay || !(event.start > now) || event.start > horizon) continue;
        if (dismissed.contains(occurrenceKey(event))) continue;
        if (!best || event.start < best->start) best = &event;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<Date> MeetingAlert::nextWindowStart(const std::vector<CalendarEvent>& events, Date now, int leadMinutes)
{
    if (leadMinutes < 1) return std::nullopt;
    std::optional<Date> earliest;
    for (const CalendarEvent& event : events) {
        if (event.isAllDay || !(event.start > now)) continue;
        const Date opens = event.start - leadMinutes * 60.0;
        // Windows already open are passed over; with a lead of 5, a 10:30 meeting opens at 10:25.
        if (opens > now && (!earliest || opens < *earliest)) earliest = opens;
    }
    return earliest;
}

std::string MeetingAlert::occurrenceKey(const CalendarEvent& event)
{
    // The start tells apart occurrences that share an id; a moved meeting gets a new key, so an
    // earlier dismissal no longer covers it.
    return event.id + "@" + std::to_string(static_cast<std::int64_t>(std::trunc(event.start.secondsSince1970)));
}

std::string MeetingAlert::activityID(const CalendarEvent& event) { return "meeting-" + occurrenceKey(event); }

std::string MeetingAlert::countdown(Date target, Date now)
{
    const double minutes = std::ceil((target - now) / 60.0);
    // 61 seconds give 2 minutes, one second gives 1, and zero or less gives "agora".
    if (!(minutes >= 1)) return L("agora");
    return L("em %ld min", static_cast<long>(minutes));
}

ActivityItem MeetingAlert::activity(const CalendarEvent& event, Date now)
{
    const char* symbol = MeetingLink::of(event) ? "video.fill" : "calendar";
    return ActivityItem(activityID(event), ActivityKind::meeting, countdown(event.start, now), event.title, symbol,
                        ActivityTone::danger, event.start);
}

}  // namespace skerrow
