#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The smart stack: one Home card that shows one of several widgets at a time and turns by itself to the one that
/// matters now. Pure: the time and the live facts are passed in. Every operation cleans the list it is given first
/// (no `stack`, no widget twice, the order of first occurrence), so callers may pass any list.
namespace SmartStack {

using Members = std::vector<HomeWidget>;

inline constexpr std::string_view key = "stackMembers";
inline const Members defaultMembers = {HomeWidget::music, HomeWidget::calendar, HomeWidget::timer};
inline constexpr std::size_t minimumMembers = 2;
/// A meeting this close, or under way, makes the calendar the relevant member.
inline constexpr TimeInterval eventWindow = 3600;

/// Every widget but the stack, in declared order.
Members eligible();

Members sanitized(const Members& members);
/// The stored text read back; always at least two members, the default list for anything less.
Members members(const std::optional<std::string>& stored);
/// "music,calendar,timer": what `members` reads back unchanged.
std::string stored(const Members& members);
/// The members in stack order, then every other eligible widget.
Members ordered(const Members& members);
/// A member may leave only while more than two remain; any other widget but the stack may join.
bool canToggle(HomeWidget widget, const Members& members);
/// A member leaves, another widget joins at the end; unchanged when `canToggle` says no.
Members toggled(const Members& members, HomeWidget widget);
/// Moves a member by `offset`, clamped to the ends (no wrap-around).
Members moved(const Members& members, HomeWidget widget, int offset);
/// The member `delta` steps away, wrapping both ways; the first member from a widget that is none.
HomeWidget step(HomeWidget from, int delta, const Members& members);
/// Music playing, else a timed meeting within the hour (or under way), else a running timer; members only.
std::optional<HomeWidget> mostRelevant(bool musicPlaying, const std::vector<CalendarEvent>& events, bool timerRunning,
                                       Date now, const Members& members);
/// The user's choice while it is a member, else the relevant widget, else the first member.
std::optional<HomeWidget> shown(std::optional<HomeWidget> selected, std::optional<HomeWidget> relevant,
                                const Members& members);

}  // namespace SmartStack
}  // namespace skerrow
