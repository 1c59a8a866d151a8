/*
 * Builds the agenda: today's entries, then later days for as long as a line budget lasts. The make
 * function selects today's items with overdue reminders ahead, then walks forward day by day,
 * handing each day's overlapping items to rows, which sorts them and folds all-day events. Both
 * parts share dayOrder, and an item's last moment decides which days it touches.
 */
#include "SkerrowKit/Features/Calendar/UpcomingDays.h"

#include "SkerrowKit/Features/Calendar/AgendaSummary.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace {

Date lastOf(const UpcomingItem& item) { return lastMoment(item.start, item.end); }

/// All-day first, then start, title and id in plain text order.
bool dayOrder(const UpcomingItem& a, const UpcomingItem& b)
{
    if (a.isAllDay != b.isAllDay) return a.isAllDay;
    if (a.start != b.start) return a.start < b.start;
    if (a.title != b.title) return TextUnits::plainLess(a.title, b.title);
    return a.id < b.id;
}

}  // namespace

UpcomingItem UpcomingItem::of(const CalendarEvent& event)
{
    return {event.id, event.title, event.start, event.end, event.isAllDay, event.calendarID, Kind::event};
}

bool UpcomingDays::isOverdue(const UpcomingItem& item, Date todayStart)
{
    // An event from an earlier day is not overdue; it simply drops out of today's list.
    return item.kind == UpcomingItem::Kind::reminder && lastOf(item) < todayStart;
}

// The maxDays and maxLines parameters hide the struct's constants of the same names, so the body
// obeys the caller's values.
UpcomingDays UpcomingDays::make(const std::vector<UpcomingItem>& items, Date now, const Calendar& calendar, int maxDays,
                                int maxLines, int undatedCount)
{
    UpcomingDays result;
    result.undatedCount = undatedCount;
    const Date todayStart = calendar.startOfDay(now).value_or(now);
    const auto tomorrowStart = calendar.addingDays(todayStart, 1);
    for (const UpcomingItem& item : items) {
        const bool overdue = isOverdue(item, todayStart);
        const bool today = tomorrowStart && item.start < *tomorrowStart && lastOf(item) >= todayStart;
        if (!today && !overdue) continue;
        // At 15:00 a timed event from 9:00 to 10:00 is gone, while a reminder due at 9:00 stays,
        // since its hour passing does not mean it was done.
        if (item.kind == UpcomingItem::Kind::reminder || item.isAllDay || item.end > now) result.today.push_back(item);
    }
    // Overdue reminders come ahead of even the all-day entries.
    std::stable_sort(result.today.begin(), result.today.end(), [todayStart](const auto& a, const auto& b) {
        const bool aOverdue = isOverdue(a, todayStart), bOverdue = isOverdue(b, todayStart);
        if (aOverdue != bOverdue) return aOverdue;
        return dayOrder(a, b);
    });

    // Counts the lines of later days; today's entries do not draw on the budget.
    int linesUsed = 0;
    Date day = todayStart;
    for (int offset = 1; offset < horizon; ++offset) {
        // A day needs at least two lines, its header and one row. With 8 lines, a first day of 3
        // rows uses 4; a second with 5 rows is cut to 3, reaching 8, and the loop stops.
        if (int(result.days.size()) >= maxDays || linesUsed + 2 > maxLines) break;
        const auto next = calendar.addingDays(day, 1);
        if (!next) break;
        // Moves on before the end of the day is looked up, so a failure there skips one day
        // instead of repeating it.
        day = *next;
        const auto dayEnd = calendar.addingDays(day, 1);
        if (!dayEnd) continue;
        std::vector<UpcomingItem> ofDay;
        for (const UpcomingItem& item : items) {
            // An entry spanning several days appears on each of them.
            if (item.start < *dayEnd && lastOf(item) >= day) ofDay.push_back(item);
        }
        // An empty day costs no lines and does not count toward maxDays.
        if (ofDay.empty()) continue;
        std::vector<UpcomingRow> kept = rows(std::move(ofDay));
        const auto room = std::size_t(std::max(maxLines - linesUsed - 1, 0));
        if (kept.size() > room) kept.resize(room);
        linesUsed += int(kept.size()) + 1;
        result.days.push_back({day, std::move(kept)});
    }
    result.showsUndated = undatedCount >= 1 && linesUsed + 1 <= maxLines;
    return result;
}

std::vector<UpcomingRow> UpcomingDays::rows(std::vector<UpcomingItem> items)
{
    std::stable_sort(items.begin(), items.end(), dayOrder);
    const auto folds = [](const UpcomingItem& item) { return item.isAllDay && item.kind == UpcomingItem::Kind::event; };
    const auto folded = std::count_if(items.begin(), items.end(), folds);
    std::vector<UpcomingRow> out;
    if (folded < 2) {
        for (auto& item : items) out.push_back({std::move(item)});
        return out;
    }
    UpcomingRow allDay{std::nullopt, int(folded), {}};
    // One id per folded event, in sorted order, repeats included when events share a calendar.
    for (const auto& item : items) {
        if (folds(item)) allDay.calendarIDs.push_back(item.calendarID);
    }
    bool placed = false;
    for (auto& item : items) {
        // The folded row takes the place of the first all-day event: three of them and a reminder
        // make two rows.
        if (!folds(item)) out.push_back({std::move(item)});
        else if (!placed) {
            out.push_back(allDay);
            placed = true;
        }
    }
    return out;
}

}  // namespace skerrow
