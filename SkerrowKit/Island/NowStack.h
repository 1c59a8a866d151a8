#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Home/NowCard.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Which card leads the Home tab: a waiting request or a meeting about to start takes the whole tab, a meeting in
/// progress gets the strip above the grid. Pure: the events, the time and the postponements are passed in.
namespace NowStack {

/// A meeting counts as imminent from this long before its start...
inline constexpr TimeInterval meetingLead = 600;
/// ...until this long after it.
inline constexpr TimeInterval meetingGrace = 300;
/// How long a postponed meeting stays out of sight.
inline constexpr TimeInterval snooze = 300;

/// Occurrence key to the moment until which that occurrence stays hidden.
using Postponements = std::map<std::string, Date>;

/// The meeting that takes the Home tab: the earliest start within the window, first listed on equal starts.
std::optional<CalendarEvent> imminentMeeting(const std::vector<CalendarEvent>& events, Date now,
                                             const Postponements& snoozedUntil);
/// The meeting in progress for the strip, other than `highlighted`; an entry dated at or after its end (joined)
/// does not hide it.
std::optional<CalendarEvent> liveMeeting(const std::vector<CalendarEvent>& events, Date now,
                                         const std::optional<CalendarEvent>& highlighted,
                                         const Postponements& snoozedUntil);
/// "AGORA" once started, else "EM %d MIN" with the minutes rounded up.
std::string meetingBadge(Date start, Date now);
/// The entry that keeps a joined meeting out of the urgent pane until it ends.
Postponements joined(const CalendarEvent& event);

/// Today's timed events that have not ended, earliest first (list order on equal starts); a meeting that began
/// yesterday is not one of them. The meeting pane shares its row with their list when there are two or more.
std::vector<CalendarEvent> todayEvents(const std::vector<CalendarEvent>& events, Date now, const Calendar& calendar);
/// Whether today's list stands beside the meeting pane: only for two events or more.
bool listsToday(const std::vector<CalendarEvent>& today);

/// A waiting request wins over an imminent meeting.
std::optional<NowCard> leading(bool requestWaiting, const std::optional<CalendarEvent>& imminent);
/// What the island is told Home shows: the leading card, else music while a track is known and its card drawn.
std::optional<NowCard> showing(std::optional<NowCard> lead, bool trackKnown, bool musicCardDrawn);

}  // namespace NowStack

/// What the row above the Home grid shows; no strip is the absence of a value.
enum class HomeTopStrip { meeting, calendarAccess };

namespace HomeTopStrips {

/// Edit mode shows no strip; the caller leaves it out then.
std::optional<HomeTopStrip> pick(bool liveMeeting, bool calendarOnHome, bool calendarGranted);

}  // namespace HomeTopStrips
}  // namespace skerrow
