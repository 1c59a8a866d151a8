/*
 * Decides from the events, the clock and the stopwatch's reading whether the stopwatch should
 * start or stop. An evaluation first settles the run the rule owns, and only when none is left
 * does it look for a meeting to start. Two members carry state between calls: the occurrences
 * already handled, and the title and end of the owned run. The wake-up time is worked out from the
 * same state.
 */
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"

#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/MeetingLink.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

bool MeetingStopwatchRule::isLinkedMeeting(const CalendarEvent& event) const
{
    return !event.isAllDay && MeetingLink::of(event).has_value();
}

std::optional<CalendarEvent> MeetingStopwatchRule::current(const std::vector<CalendarEvent>& events, Date now) const
{
    const CalendarEvent* best = nullptr;
    for (const CalendarEvent& event : events) {
        // With a start at 10:00:00, a call at 10:01:59 still passes and one at 10:02:00 is too
        // late.
        if (!(event.start <= now && now - event.start < startWindow && now < event.end)) continue;
        if (!isLinkedMeeting(event) || m_started.contains(MeetingAlert::occurrenceKey(event))) continue;
        if (!best || event.start < best->start) best = &event;
    }
    if (!best) return std::nullopt;
    return *best;
}

MeetingStopwatchRule::Action MeetingStopwatchRule::evaluate(const std::vector<CalendarEvent>& events, Date now,
                                                            bool enabled, const Reading& stopwatch)
{
    if (m_owned) {
        const bool stillOurs = enabled && stopwatch.started && stopwatch.label &&
                               TextUnits::composed(*stopwatch.label) == TextUnits::composed(m_owned->title);
        if (stillOurs) {
            if (now < m_owned->end) return Action::none();
            // Ownership is dropped before answering, so one run gets at most one stop, and none if
            // it is already paused.
            m_owned.reset();
            return stopwatch.isRunning ? Action::stop() : Action::none();
        }
        m_owned.reset();
    }
    if (!enabled) return Action::none();
    const auto meeting = current(events, now);
    if (!meeting) return Action::none();
    // Marked before the stopwatch is looked at: a meeting that begins during a run of the user's
    // is spent and does not start once that run is reset.
    m_started.insert(MeetingAlert::occurrenceKey(*meeting));
    if (stopwatch.started) return Action::none();
    m_owned = Owned{meeting->title, meeting->end};
    return Action::start(meeting->title);
}

std::optional<Date> MeetingStopwatchRule::nextWake(const std::vector<CalendarEvent>& events, Date now) const
{
    std::optional<Date> earliest;
    const auto consider = [&](Date at) {
        if (at > now && (!earliest || at < *earliest)) earliest = at;
    };
    for (const CalendarEvent& event : events) {
        if (isLinkedMeeting(event) && !m_started.contains(MeetingAlert::occurrenceKey(event))) consider(event.start);
    }
    if (m_owned) consider(m_owned->end);
    return earliest;
}

}  // namespace skerrow
