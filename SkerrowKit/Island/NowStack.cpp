/*
 * Chooses the meeting that takes the Home tab, the one for the strip above the grid, and the card
 * or strip to show. Both meeting searches filter by time and postponement in one pass and keep the
 * earliest start; leading, showing and pick then apply a fixed precedence to plain flags and
 * results. Occurrence keys link events to postponements, which are only read here.
 */
#include "SkerrowKit/Island/NowStack.h"

#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace skerrow::NowStack {

namespace {

bool hiddenAt(const Postponements& snoozedUntil, const std::string& key, Date now)
{
    auto found = snoozedUntil.find(key);
    // Strictly later than now, so an entry stops hiding its meeting at its own moment, and expired
    // entries may stay in the map without effect.
    return found != snoozedUntil.end() && found->second > now;
}

/// Earliest start; the first in the list keeps its place between equal starts.
const CalendarEvent* earliest(const CalendarEvent* best, const CalendarEvent& candidate)
{
    // The result points into the caller's list, so the loops must go over the events by reference;
    // a pointer to a copied loop variable would dangle.
    return !best || candidate.start < best->start ? &candidate : best;
}

}  // namespace

std::optional<CalendarEvent> imminentMeeting(const std::vector<CalendarEvent>& events, Date now,
                                             const Postponements& snoozedUntil)
{
    const CalendarEvent* best = nullptr;
    for (const auto& event : events) {
        if (event.isAllDay || !(event.end > now)) continue;
        const TimeInterval ahead = event.start - now;
        // Both ends of the window count: a start 600 s ahead or 300 s ago is kept, one 601 s ahead
        // is not.
        if (ahead < -meetingGrace || ahead > meetingLead) continue;
        if (hiddenAt(snoozedUntil, MeetingAlert::occurrenceKey(event), now)) continue;
        best = earliest(best, event);
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<CalendarEvent> liveMeeting(const std::vector<CalendarEvent>& events, Date now,
                                         const std::optional<CalendarEvent>& highlighted,
                                         const Postponements& snoozedUntil)
{
    const std::optional<std::string> highlightedKey = highlighted
                                                          ? std::optional(MeetingAlert::occurrenceKey(*highlighted))
                                                          : std::nullopt;
    const CalendarEvent* best = nullptr;
    for (const auto& event : events) {
        if (event.isAllDay || !(event.start <= now && event.end > now)) continue;
        const std::string key = MeetingAlert::occurrenceKey(event);
        // Without a highlighted meeting the optional is empty and equals no key, so nothing is
        // skipped.
        if (highlightedKey == key) continue;
        auto entry = snoozedUntil.find(key);
        // For a meeting that ends at 15:00, an entry for 14:35 hides it at 14:32, while an entry
        // for 15:00, as joined makes, does not.
        if (entry != snoozedUntil.end() && entry->second > now && entry->second < event.end) continue;
        best = earliest(best, event);
    }
    if (!best) return std::nullopt;
    return *best;
}

std::string meetingBadge(Date start, Date now)
{
    // Rounding up keeps the count at 1 through the last minute: 61 s gives 2, 60 s and 1 s give 1,
    // and the start itself gives 0, which reads as "AGORA".
    const auto minutes = static_cast<long>(std::ceil((start - now) / 60.0));
    if (minutes <= 0) return L("AGORA");
    return L("EM %d MIN", minutes);
}

// Dating the entry at the end hides the meeting from imminentMeeting for its whole length and
// still lets liveMeeting return it.
Postponements joined(const CalendarEvent& event) { return {{MeetingAlert::occurrenceKey(event), event.end}}; }

std::vector<CalendarEvent> todayEvents(const std::vector<CalendarEvent>& events, Date now, const Calendar& calendar)
{
    const auto today = calendar.startOfDay(now);
    std::vector<CalendarEvent> kept;
    for (const CalendarEvent& event : events) {
        if (event.isAllDay || !(event.end > now)) continue;
        // If the start of today cannot be determined, no event is kept, since two absent days
        // would otherwise compare as equal.
        if (!today || calendar.startOfDay(event.start) != today) continue;
        kept.push_back(event);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    return kept;
}

bool listsToday(const std::vector<CalendarEvent>& today) { return today.size() >= 2; }

std::optional<NowCard> leading(bool requestWaiting, const std::optional<CalendarEvent>& imminent)
{
    if (requestWaiting) return NowCard::approval;
    if (imminent) return NowCard::meeting;
    return std::nullopt;
}

std::optional<NowCard> showing(std::optional<NowCard> lead, bool trackKnown, bool musicCardDrawn)
{
    if (lead) return lead;
    // The music card needs both a known track and a drawn card; a leading card is returned before
    // either is looked at.
    if (trackKnown && musicCardDrawn) return NowCard::music;
    return std::nullopt;
}

}  // namespace skerrow::NowStack

namespace skerrow::HomeTopStrips {

std::optional<HomeTopStrip> pick(bool liveMeeting, bool calendarOnHome, bool calendarGranted)
{
    if (liveMeeting) return HomeTopStrip::meeting;
    // Access is asked for only while Home has the calendar, and a live meeting takes the row
    // first.
    if (calendarOnHome && !calendarGranted) return HomeTopStrip::calendarAccess;
    return std::nullopt;
}

}  // namespace skerrow::HomeTopStrips
