/*
 * Keeps the member list of the stack card and picks the widget it shows. Stored text becomes a
 * list through `members` and goes back through `stored`, while the editing functions return a new
 * list and leave the caller's alone. For display, `mostRelevant` turns live facts into a candidate
 * that `shown` weighs against the user's choice.
 */
#include "SkerrowKit/Island/SmartStack.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow::SmartStack {
namespace {

bool contains(const Members& members, HomeWidget widget)
{
    return std::find(members.begin(), members.end(), widget) != members.end();
}

}  // namespace

Members eligible()
{
    Members widgets;
    for (HomeWidget widget : HomeWidgetInfo::allCases) {
        if (widget != HomeWidget::stack) widgets.push_back(widget);
    }
    return widgets;
}

Members sanitized(const Members& members)
{
    Members clean;
    for (HomeWidget widget : members) {
        if (widget != HomeWidget::stack && !contains(clean, widget)) clean.push_back(widget);
    }
    return clean;
}

Members members(const std::optional<std::string>& stored)
{
    if (!stored) return defaultMembers;
    Members read;
    std::string_view rest = *stored;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // Without a further comma, `substr` takes the whole rest and the next line empties it,
        // which ends the loop. Pieces that name no widget are skipped.
        const std::string_view piece = TextUnits::trimmedASCII(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (const auto widget = HomeWidgetInfo::fromRawValue(piece)) read.push_back(*widget);
    }
    read = sanitized(read);
    // Counted after cleaning: "music,music" leaves one member, so the default list is returned.
    return read.size() < minimumMembers ? defaultMembers : read;
}

std::string stored(const Members& members)
{
    Members clean = sanitized(members);
    if (clean.size() < minimumMembers) clean = defaultMembers;
    std::string text;
    for (HomeWidget widget : clean) {
        if (!text.empty()) text += ',';
        text += HomeWidgetInfo::rawValue(widget);
    }
    return text;
}

Members ordered(const Members& members)
{
    Members all = sanitized(members);
    for (HomeWidget widget : eligible()) {
        if (!contains(all, widget)) all.push_back(widget);
    }
    return all;
}

bool canToggle(HomeWidget widget, const Members& members)
{
    if (widget == HomeWidget::stack) return false;
    const Members clean = sanitized(members);
    // With music and calendar as the only members neither may leave, but timer may still join.
    return !contains(clean, widget) || clean.size() > minimumMembers;
}

Members toggled(const Members& members, HomeWidget widget)
{
    Members clean = sanitized(members);
    if (!canToggle(widget, clean)) return clean;
    const auto found = std::find(clean.begin(), clean.end(), widget);
    if (found != clean.end()) clean.erase(found);
    else clean.push_back(widget);
    return clean;
}

Members moved(const Members& members, HomeWidget widget, int offset)
{
    Members clean = sanitized(members);
    const auto found = std::find(clean.begin(), clean.end(), widget);
    if (found == clean.end()) return clean;
    const long index = found - clean.begin();
    // In music, calendar, timer, moving timer by -5 gives target 0 and so timer, music, calendar.
    const long target = std::clamp<long>(index + offset, 0, long(clean.size()) - 1);
    if (target == index) return clean;
    clean.erase(found);
    // The target is the final position, counted after the removal: music moved by 1 goes in behind
    // calendar.
    clean.insert(clean.begin() + target, widget);
    return clean;
}

HomeWidget step(HomeWidget from, int delta, const Members& members)
{
    const Members clean = sanitized(members);
    if (clean.empty()) return from;
    const auto found = std::find(clean.begin(), clean.end(), from);
    if (found == clean.end()) return clean.front();
    const long n = long(clean.size());
    // `%` keeps the sign of `delta`, so `n` is added before the second remainder. From index 0 of
    // three, -4 gives -1, then 2, the last member.
    const long index = ((found - clean.begin()) + delta % n + n) % n;
    return clean[std::size_t(index)];
}

std::optional<HomeWidget> mostRelevant(bool musicPlaying, const std::vector<CalendarEvent>& events, bool timerRunning,
                                       Date now, const Members& members)
{
    const Members clean = sanitized(members);
    if (musicPlaying && contains(clean, HomeWidget::music)) return HomeWidget::music;
    const bool meetingSoon = std::any_of(events.begin(), events.end(), [&](const CalendarEvent& event) {
        // A meeting that starts exactly 3600 seconds from now counts, one that ends exactly now
        // does not.
        return !event.isAllDay && event.end > now && event.start <= now + eventWindow;
    });
    // A fact whose widget is no member falls through to the next one, so a running timer can still
    // win during a meeting.
    if (meetingSoon && contains(clean, HomeWidget::calendar)) return HomeWidget::calendar;
    if (timerRunning && contains(clean, HomeWidget::timer)) return HomeWidget::timer;
    return std::nullopt;
}

std::optional<HomeWidget> shown(std::optional<HomeWidget> selected, std::optional<HomeWidget> relevant,
                                const Members& members)
{
    const Members clean = sanitized(members);
    if (selected && contains(clean, *selected)) return selected;
    // Returned without a membership test, so `relevant` should come from `mostRelevant` with the
    // same members.
    if (relevant) return relevant;
    if (clean.empty()) return std::nullopt;
    return clean.front();
}

}  // namespace skerrow::SmartStack
