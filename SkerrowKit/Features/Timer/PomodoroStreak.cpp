/*
 * Records each focus day as a zero-padded date key in an ordered set, and finds the streak by
 * stepping back one calendar day at a time until a key is missing.
 */
#include "SkerrowKit/Features/Timer/PomodoroStreak.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

std::optional<std::string> PomodoroStreak::key(Date date, const Calendar& calendar)
{
    const auto parts = calendar.components(date);
    if (!parts) return std::nullopt;
    return formatted("%04d-%02d-%02d", {parts->year, parts->month, parts->day});
}

void PomodoroStreak::recordFocus(Date at, const Calendar& calendar)
{
    if (auto day = key(at, calendar)) days.insert(std::move(*day));
}

int PomodoroStreak::current(Date now, const Calendar& calendar) const
{
    const auto today = calendar.startOfDay(now);
    if (!today) return 0;
    std::optional<Date> day = today;
    const auto todayKey = key(*today, calendar);
    // An empty today does not break a streak: with the 5th and 6th stored, the count on the 7th
    // starts at the 6th and gives 2.
    if (!todayKey || !days.contains(*todayKey)) day = calendar.addingDays(*today, -1);
    int count = 0;
    while (day) {
        const auto dayKey = key(*day, calendar);
        if (!dayKey || !days.contains(*dayKey)) break;
        ++count;
        day = calendar.addingDays(*day, -1);
    }
    return count;
}

void PomodoroStreak::prune(Date now, const Calendar& calendar)
{
    const auto cutoff = calendar.addingDays(now, -keptDays);
    if (!cutoff) return;
    const auto cutoffKey = key(*cutoff, calendar);
    if (!cutoffKey) return;
    // Padding four-digit years, months and days makes text order match date order, so everything
    // before the bound is older.
    days.erase(days.begin(), days.lower_bound(*cutoffKey));
}

std::string PomodoroStreak::label(int count)
{
    const std::string entry = L("streak.days");
    if (entry != "streak.days") return formatted(entry, {count});
    return formatted(count > 1 ? "%d dias seguidos" : "%d dia seguido", {count});
}

}  // namespace skerrow
