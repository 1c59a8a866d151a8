/*
 * Drives a countdown and its pomodoro cycle by passing in every moment, so hours of work run
 * without waiting. The timer is a value: start, pause, resume and check change its state in place,
 * and the tests compare copies. Nothing ends by itself; check has to be called, and it finishes a
 * plain timer or moves a pomodoro to its next period. A SleepLog given to check decides whether a
 * focus counts. The remaining tests cover the captions and the activity shown for each state.
 */
#include "SkerrowKit/Features/Timer/CountdownTimer.h"

#include <gtest/gtest.h>

using namespace skerrow;
using State = CountdownTimer::State;
using Phase = CountdownTimer::Cycle::Phase;

namespace {

const Date t{1'700'000'000};
// An empty log: no sleep covers any moment, so a focus that ends is counted.
const SleepLog awake;

/// Runs a pomodoro's periods to their ends, each noticed on time; the phases met on the way.
std::vector<Phase> periods(CountdownTimer& timer, int count, const SleepLog& sleeps = awake)
{
    std::vector<Phase> seen;
    for (int i = 0; i < count; ++i) {
        // The end is read afresh on each pass, because check has by then started the next period
        // with a new one.
        EXPECT_TRUE(timer.check(timer.state.end, sleeps));
        seen.push_back(timer.cycle->phase);
    }
    return seen;
}

}  // namespace

TEST(CountdownTimer, startClampsTheLength)
{
    // Lengths are held between 60 and 7200 seconds: 30 is raised to 60 and 9000 cut to 7200.
    const std::pair<double, double> rows[] = {{30, 60}, {60, 60}, {2700, 2700}, {9000, 7200}};
    for (const auto& [asked, total] : rows) {
        CountdownTimer timer;
        // Begins with a pomodoro so that the plain start has a cycle to clear; otherwise the last
        // expectation would hold trivially.
        timer.startPomodoro("x", t);
        timer.start(asked, t);
        EXPECT_EQ(timer.state, State::running(t + total, total)) << asked;
        EXPECT_FALSE(timer.cycle);
    }
}

TEST(CountdownTimer, pauseResumeAndTheEnd)
{
    CountdownTimer timer;
    timer.start(600, t);
    // Pausing at 100 keeps 600 - 100 = 500 seconds. Resuming at 700 sets the end to 700 + 500 =
    // 1200, and at 900 the 300 seconds left are half of the total.
    timer.pause(t + 100);
    EXPECT_EQ(timer.state, State::paused(500, 600));
    // While paused the time left is a stored number, so the moment asked about does not matter.
    EXPECT_EQ(timer.remaining(t + 9999), 500);
    timer.resume(t + 700);
    EXPECT_EQ(timer.state, State::running(t + 1200, 600));
    EXPECT_DOUBLE_EQ(timer.fractionLeft(t + 900), 0.5);

    // At or after the end a pause changes nothing, and the next check finishes it where it was noticed.
    const CountdownTimer due = timer;
    timer.pause(t + 1200);
    EXPECT_EQ(timer, due);
    // One second early, check reports no change; the true on the next line is returned once, and a
    // later check on the finished timer is false again.
    EXPECT_FALSE(timer.check(t + 1199, awake));
    EXPECT_TRUE(timer.check(t + 1203, awake));
    EXPECT_EQ(timer.state, State::finished(t + 1203));
    EXPECT_EQ(timer.remaining(t + 1203), 0);
    EXPECT_EQ(timer.fractionLeft(t + 1203), 0);
    EXPECT_FALSE(timer.check(t + 2000, awake));

    timer.acknowledge();
    EXPECT_EQ(timer, CountdownTimer());
}

TEST(CountdownTimer, operationsOutsideTheirStateChangeNothing)
{
    // Running and paused are made from one start, so they differ only by the pause.
    CountdownTimer running;
    running.start(300, t);
    CountdownTimer paused = running;
    paused.pause(t + 1);
    // acknowledge acts only on a finished timer; idle, running and paused ones must come out equal
    // to their copies.
    for (CountdownTimer timer : {CountdownTimer(), running, paused}) {
        const CountdownTimer before = timer;
        timer.acknowledge();
        EXPECT_EQ(timer, before);
    }
    CountdownTimer idle;
    idle.pause(t);
    idle.resume(t);
    EXPECT_EQ(idle, CountdownTimer());
    // Resuming a timer that already runs must not push its end out; it stays at 300, not 305.
    running.resume(t + 5);
    EXPECT_EQ(running.state, State::running(t + 300, 300));
    // Unlike acknowledge, cancel does apply to a paused timer and takes it back to the initial
    // state.
    paused.cancel();
    EXPECT_EQ(paused, CountdownTimer());
}

TEST(CountdownTimer, pomodoroAlternatesWithALongRestEveryFourthFocus)
{
    CountdownTimer timer;
    timer.startPomodoro(std::nullopt, t);
    EXPECT_EQ(timer.stageLabel(), "Foco 1 de 4");
    // The phases after each end, not counting the opening focus. The long rest is the seventh,
    // when the fourth focus ends.
    const std::vector<Phase> expected = {Phase::rest,  Phase::focus,    Phase::rest,  Phase::focus, Phase::rest,
                                         Phase::focus, Phase::longRest, Phase::focus, Phase::rest};
    // Stops in the fourth focus, one period short of the long rest, so that the rest can be
    // examined on its own.
    const auto seen = periods(timer, 6);
    EXPECT_EQ(seen, std::vector<Phase>(expected.begin(), expected.begin() + 6));
    periods(timer, 1);
    EXPECT_EQ(timer.cycle->phase, Phase::longRest);
    // The count stays at 4 during the long rest, which is how the label can still say "4 de 4".
    EXPECT_EQ(timer.cycle->focusDone, 4);
    EXPECT_EQ(timer.state.total, 900);
    EXPECT_EQ(timer.stageLabel(), "Pausa longa 4 de 4");
    EXPECT_EQ(periods(timer, 2), (std::vector<Phase>{Phase::focus, Phase::rest}));
}

TEST(CountdownTimer, aFocusEndingAsleepIsNotCounted)
{
    CountdownTimer timer;
    timer.startPomodoro(std::nullopt, t);
    // Six periods end three focuses and three rests, leaving the fourth focus running.
    periods(timer, 6);
    ASSERT_EQ(timer.cycle->focusDone, 3);
    SleepLog sleeps;
    // The sleep spans the end of the focus, from 10 seconds before it to 600 after.
    sleeps.willSleep(timer.state.end - 10);
    sleeps.didWake(timer.state.end + 600);

    // The fourth focus ends in the sleep: not counted, so a short rest, from the wake.
    const Date end = timer.state.end;
    // Copied before check, so that the comparison below shows the skipped focus left the last end
    // untouched.
    const auto lastCounted = timer.cycle->lastFocusEnd;
    EXPECT_TRUE(timer.check(end + 600, sleeps));
    EXPECT_EQ(timer.cycle->phase, Phase::rest);
    EXPECT_EQ(timer.cycle->focusDone, 3);
    EXPECT_EQ(timer.cycle->lastFocusEnd, lastCounted);
    // The rest starts at the wake, 600 seconds after the end, and lasts 300, which puts its own
    // end at 900.
    EXPECT_EQ(timer.state, State::running(end + 900, 300));

    // The first focus slept through: a short rest at position 1.
    CountdownTimer first;
    first.startPomodoro(std::nullopt, t);
    SleepLog asleep;
    // No wake is logged, so this sleep is still open and covers the end of the focus at 1500.
    asleep.willSleep(t + 100);
    EXPECT_TRUE(first.check(t + 1500, asleep));
    EXPECT_EQ(first.cycle->phase, Phase::rest);
    // With no focus counted the position is still 1, not 0.
    EXPECT_EQ(first.stageLabel(), "Pausa 1 de 4");
}

TEST(CountdownTimer, aLateCheckStartsTheNextPeriodInFull)
{
    CountdownTimer timer;
    timer.startPomodoro(std::nullopt, t);
    // Noticed 300 seconds late while awake: the rest runs from 1800 to 2100 in full, but the focus
    // is recorded at its true end, 1500.
    EXPECT_TRUE(timer.check(t + 1500 + 300, awake));
    EXPECT_EQ(timer.state, State::running(t + 2100, 300));
    EXPECT_EQ(timer.cycle->lastFocusEnd, t + 1500);
}

TEST(CountdownTimer, titlesAreTrimmedAndBlankIsNone)
{
    CountdownTimer timer;
    timer.startPomodoro(" \n Leitura\t ", t);
    EXPECT_EQ(timer.cycle->title, "Leitura");
    EXPECT_EQ(timer.activity(t + 0.5)->detail, "Leitura");
    timer.startPomodoro(" \n\t ", t);
    EXPECT_FALSE(timer.cycle->title);
    EXPECT_FALSE(timer.activity(t)->detail);
}

TEST(CountdownTimer, activityByState)
{
    CountdownTimer plain;
    EXPECT_FALSE(plain.activity(t));
    plain.start(60, t);
    // 59.6 seconds remain and are rounded up, so the title still shows the full minute.
    auto item = plain.activity(t + 0.4);
    EXPECT_EQ(item->title, "1:00");
    EXPECT_EQ(item->kind, ActivityKind::timerRunning);
    EXPECT_EQ(item->symbol, "timer");
    EXPECT_EQ(item->tone, ActivityTone::timer);
    EXPECT_FALSE(item->detail);
    EXPECT_FALSE(item->wide);
    EXPECT_FALSE(item->expires);

    // One second after the end; the notice then expires 30 seconds after it was noticed, at 91.
    plain.check(t + 61, awake);
    item = plain.activity(t + 61);
    EXPECT_EQ(item->kind, ActivityKind::timerDone);
    EXPECT_EQ(item->title, "Timer");
    EXPECT_EQ(item->detail, "Terminou");
    EXPECT_EQ(item->symbol, "bell.fill");
    EXPECT_EQ(item->expires, t + 91);

    CountdownTimer pomodoro;
    pomodoro.startPomodoro("Leitura", t);
    // 1500 - 47 leaves 1453 seconds, or 24:13, and the frozen value is still shown at 500. The
    // pause note takes the place of the title "Leitura".
    pomodoro.pause(t + 47);
    item = pomodoro.activity(t + 500);
    EXPECT_EQ(item->title, "Foco 24:13");
    EXPECT_EQ(item->detail, "Pausado");
    EXPECT_EQ(item->tone, ActivityTone::neutral);
    EXPECT_TRUE(item->wide);
}

TEST(CountdownTimer, captions)
{
    // Seconds are rounded up before they are split, so 3599.5 becomes 3600 and gains the hour
    // field.
    const std::pair<double, const char*> clock[] = {{0, "0:00"},      {59.2, "1:00"},      {61, "1:01"},
                                                    {245, "4:05"},    {3599.5, "1:00:00"}, {3900, "1:05:00"},
                                                    {7200, "2:00:00"}};
    for (const auto& [seconds, text] : clock) EXPECT_EQ(CountdownTimer::format(seconds), text) << seconds;
    // Rounded to the nearest minute with one as the minimum: 89 seconds give 1 and 90 give 2.
    const std::pair<double, const char*> totals[] = {
        {1500, "25 MIN"}, {0, "1 MIN"}, {30, "1 MIN"}, {89, "1 MIN"}, {90, "2 MIN"}};
    for (const auto& [seconds, text] : totals) EXPECT_EQ(CountdownTimer::totalCaption(seconds), text) << seconds;
    // No minimum applies here, so 20 seconds read "0 min", and minutes after an hour are not
    // padded.
    const std::pair<double, const char*> lengths[] = {{1500, "25 min"},    {3600, "1 h"}, {5400, "1 h 30 min"},
                                                      {3900, "1 h 5 min"}, {20, "0 min"}, {7200, "2 h"}};
    for (const auto& [seconds, text] : lengths) EXPECT_EQ(CountdownTimer::durationLabel(seconds), text) << seconds;

    const auto zone = Calendar::inTimeZone("America/Sao_Paulo");
    // 2025-03-07 17:05 UTC is 14:05 in São Paulo.
    EXPECT_EQ(CountdownTimer::endsAtLabel(Date{1741367100}, *zone), "Termina às 14:05");
}

TEST(CountdownTimer, cyclePositions)
{
    struct Row {
        Phase phase;
        int focusDone;
        int position;
    };
    // A focus is numbered by the next one to finish, a rest by the one just finished. After 5, a
    // focus is 5 % 4 + 1 = 2 and a rest is (5 - 1) % 4 + 1 = 1.
    const Row rows[] = {{Phase::focus, 0, 1}, {Phase::focus, 5, 2},    {Phase::rest, 0, 1}, {Phase::rest, 1, 1},
                        {Phase::rest, 5, 1},  {Phase::longRest, 4, 4}, {Phase::rest, 9, 1}};
    for (const auto& row : rows) {
        const CountdownTimer::Cycle cycle{row.phase, std::nullopt, row.focusDone, std::nullopt};
        EXPECT_EQ(cycle.setPosition(), row.position) << row.focusDone;
    }
}

TEST(TimerSettings, absentMeansOn)
{
    EXPECT_EQ(TimerSettings(), TimerSettings(true, true));
    // A missing setting means on, independently of the other: sound is off as given while haptic
    // stays on.
    EXPECT_FALSE(TimerSettings(false, std::nullopt).sound);
    EXPECT_TRUE(TimerSettings(false, std::nullopt).haptic);
}
