/*
 * Covers the two records kept beside the timer: the days with a finished focus, and the computer's
 * sleeps. Days are text in year-month-day form taken from a calendar, so the time zone decides
 * which day a moment belongs to. The streak is counted back from the day of the moment passed in.
 * The sleep log pairs willSleep with didWake and answers whether a moment lies inside a sleep.
 */
#include "SkerrowKit/Features/Timer/PomodoroStreak.h"
#include "SkerrowKit/Features/Timer/SleepLog.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

Calendar saoPaulo() { return *Calendar::inTimeZone("America/Sao_Paulo"); }

/// Noon of a local day.
Date noon(const Calendar& calendar, int year, int month, int day)
{
    return *calendar.date(year, month, day) + 12 * 3600;
}

}  // namespace

TEST(PomodoroStreak, countsBackFromTodayOrYesterday)
{
    const Calendar calendar = saoPaulo();
    const Date today = noon(calendar, 2025, 3, 7);
    struct Row {
        std::vector<std::string> days;
        int streak;
    };
    // A streak may end yesterday, so a day without a focus yet does not break it, but two days
    // back gives 0. The long row is out of order and crosses the end of February.
    const Row rows[] = {
        {{"2025-03-07", "2025-03-06", "2025-03-05"}, 3},
        {{"2025-03-06", "2025-03-05"}, 2},
        {{"2025-03-05"}, 0},
        {{}, 0},
        {{"2025-03-07", "2025-03-05"}, 1},
        {{"2025-03-01", "2025-02-28", "2025-02-27", "2025-03-07", "2025-03-06", "2025-03-05", "2025-03-04",
          "2025-03-03", "2025-03-02"},
         9},
    };
    for (const auto& row : rows) EXPECT_EQ(PomodoroStreak(row.days).current(today, calendar), row.streak);
}

TEST(PomodoroStreak, daysAreLocalCalendarDays)
{
    const Calendar calendar = saoPaulo();
    PomodoroStreak streak;
    const Date midnight = *calendar.date(2025, 3, 8);
    // Two minutes apart across local midnight, the two focuses land on two days.
    streak.recordFocus(midnight - 60, calendar);
    streak.recordFocus(midnight + 60, calendar);
    EXPECT_EQ(streak.sortedDays(), (std::vector<std::string>{"2025-03-07", "2025-03-08"}));

    // A daylight-saving change inside the streak does not break it.
    const auto newYork = *Calendar::inTimeZone("America/New_York");
    const PomodoroStreak acrossChange(
        {"2025-03-08", "2025-03-09", "2025-03-10", "2025-11-01", "2025-11-02", "2025-11-03"});
    // The clocks change on 9 March and 2 November here, so those days last 23 and 25 hours; each
    // still counts as one.
    EXPECT_EQ(acrossChange.current(noon(newYork, 2025, 3, 10), newYork), 3);
    EXPECT_EQ(acrossChange.current(*newYork.date(2025, 11, 3) + 60, newYork), 3);
}

TEST(PomodoroStreak, pruneKeepsFourHundredDays)
{
    const Calendar calendar = saoPaulo();
    PomodoroStreak streak({"2024-01-31", "2024-02-01", "2025-03-07", "2024-12-31"});
    // 1 February 2024 is exactly 400 days before 7 March 2025 and stays; the day before it is
    // removed.
    streak.prune(noon(calendar, 2025, 3, 7), calendar);
    EXPECT_EQ(streak.sortedDays(), (std::vector<std::string>{"2024-02-01", "2024-12-31", "2025-03-07"}));
}

TEST(PomodoroStreak, label)
{
    // Zero takes the singular, as one does.
    EXPECT_EQ(PomodoroStreak::label(0), "0 dia seguido");
    EXPECT_EQ(PomodoroStreak::label(1), "1 dia seguido");
    EXPECT_EQ(PomodoroStreak::label(5), "5 dias seguidos");
}

TEST(SleepLog, coversSleepsEndsIncluded)
{
    const Date t{1'000'000};
    SleepLog log;
    // A wake with no sleep before it leaves the log empty.
    log.didWake(t);
    EXPECT_EQ(log, SleepLog());

    log.willSleep(t + 100);
    EXPECT_TRUE(log.covers(t + 100));
    // Until a wake is logged the sleep is open-ended and covers any later moment.
    EXPECT_TRUE(log.covers(t + 99999));
    EXPECT_FALSE(log.covers(t + 99.9));
    log.didWake(t + 200);
    EXPECT_TRUE(log.covers(t + 100));
    EXPECT_TRUE(log.covers(t + 200));
    EXPECT_FALSE(log.covers(t + 200.1));

    // A wake before the sleep's start logs nothing.
    log.willSleep(t + 500);
    log.didWake(t + 400);
    EXPECT_EQ(log.intervals.size(), 1u);
    // The bad wake still closes the open sleep; otherwise it would go on covering everything after
    // 500.
    EXPECT_FALSE(log.sleepingSince);

    for (int i = 0; i < 25; ++i) {
        log.willSleep(t + 1000 + i * 10);
        log.didWake(t + 1005 + i * 10);
    }
    // 26 sleeps were logged and the newest 20 are kept. That leaves i from 5 to 24: the first
    // starts at 1000 + 50, the last ends at 1005 + 240.
    ASSERT_EQ(log.intervals.size(), 20u);
    EXPECT_EQ(log.intervals.front().start, t + 1050);
    EXPECT_EQ(log.intervals.back().end, t + 1245);
}
