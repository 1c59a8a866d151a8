#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The days with at least one counted focus, as "2025-03-07" keys in a calendar, and the streak they make.
struct PomodoroStreak {
    static constexpr std::string_view defaultsKey = "pomodoroFocusDays";
    /// Days kept back from now.
    static constexpr int keptDays = 400;

    std::set<std::string> days;

    PomodoroStreak() = default;
    explicit PomodoroStreak(const std::vector<std::string>& keys) : days(keys.begin(), keys.end()) {}

    /// None when the calendar cannot place the date.
    static std::optional<std::string> key(Date date, const Calendar& calendar);
    void recordFocus(Date at, const Calendar& calendar);
    /// Consecutive focus days ending today, or yesterday while today has none yet.
    int current(Date now, const Calendar& calendar) const;
    /// Drops days before 400 calendar days ago; that day stays.
    void prune(Date now, const Calendar& calendar);
    /// Ascending, the stored form.
    std::vector<std::string> sortedDays() const { return {days.begin(), days.end()}; }
    /// "1 dia seguido", "5 dias seguidos" (unless the string table has "streak.days").
    static std::string label(int days);

    bool operator==(const PomodoroStreak&) const = default;
};

}  // namespace skerrow
