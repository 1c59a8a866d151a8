/*
 * Drives the timer service through countdowns, pomodoros and the stopwatch without waiting for
 * real time. The service gets two clocks: a steady one that durations are measured on, and a wall
 * clock that gives the end shown and the day a focus counts for. Moving the scheduler moves both
 * and runs the ticks, while `slept` and `wallOffset` shift the clocks without running anything.
 * What the service does is read from its state, the last activity it published, the sounds it
 * played and the preferences it wrote.
 */
#include "Skerrow/Features/Timer/TimerService.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/ManualScheduler.h"

#include "SkerrowKit/Features/Timer/TimerSound.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace skerrow;
using Phase = CountdownTimer::Phase;

namespace {

/// 2025-03-07 12:00 in São Paulo.
constexpr Date start{1741359600};

/// A timer service on a hand-moved clock: `advance` moves the service's clock and its delayed work together;
/// `wallOffset` is what the system clock was set by.
class TimerServiceTest : public ::testing::Test {
protected:
    // Builds a service on the fixture's shared preferences, so assigning the result to `service`
    // acts as a restart: memory is lost, stored values stay. The new one is complete before the
    // old one is destroyed. `onActivity` is attached after construction, so anything published
    // earlier would not reach `activity`.
    std::unique_ptr<TimerService> makeService()
    {
        auto made = std::make_unique<TimerService>(TimerService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            .now = [this] { return steadyNow(); },
            .wallNow = [this] { return steadyNow() + wallOffset; },
            .calendar = [] { return *Calendar::inTimeZone("America/Sao_Paulo"); },
            .playSound = [this](std::vector<std::uint8_t> wav) { played.push_back(wav.size()); },
        });
        made->onActivity = [this](std::optional<ActivityItem> item) { activity = std::move(item); };
        return made;
    }

    // `slept` counts here but not in the scheduler, as in a suspend: time passes and no delayed
    // work runs.
    Date steadyNow() const { return start + scheduler.now() + slept; }
    void advance(double seconds) { scheduler.advance(seconds); }

    MemoryPreferences defaults;
    test::ManualScheduler scheduler;
    double wallOffset = 0;
    double slept = 0;
    std::vector<std::size_t> played;
    std::optional<ActivityItem> activity;
    // Last on purpose: its initialiser uses the members above, and it is destroyed before them.
    std::unique_ptr<TimerService> service = makeService();
};

// Sounds are told apart by the size of their WAV data alone. The two differ by two bytes, so a
// change to either sound must be carried over here.
const std::size_t bellSize = 141164;
const std::size_t softSize = 141162;

}  // namespace

TEST_F(TimerServiceTest, startKeepsTheDraftAndClampsTheLength)
{
    service->startCountdown(45);
    EXPECT_EQ(service->draftMinutes(), 45);
    EXPECT_EQ(service->timer().state, CountdownTimer::State::running(start + 2700, 2700));
    // The draft keeps the 150 asked for, while the countdown is cut to 7200 seconds, which is 120
    // minutes.
    service->startCountdown(150);
    EXPECT_EQ(service->draftMinutes(), 150);
    EXPECT_EQ(service->timer().state.total, 7200);
    service->setDraftMinutes(25);
    // Without an argument the length comes from the draft: 25 × 60 = 1500.
    service->startCountdown();
    EXPECT_EQ(service->timer().state.total, 1500);
}

TEST_F(TimerServiceTest, aLinkStartWhileOneRunsChangesNothingAndIsLogged)
{
    const test::CategoryLog log("com.vardel.brimlet.timer");
    service->startFromURL(1);
    ASSERT_EQ(activity->title, "1:00");
    advance(1);
    EXPECT_EQ(activity->title, "0:59");
    const CountdownTimer running = service->timer();
    service->startFromURL(10);
    EXPECT_EQ(service->timer(), running);
    // A paused countdown is still under way, so a link must not replace it either.
    service->pause();
    const CountdownTimer paused = service->timer();
    service->startFromURL(10);
    EXPECT_EQ(service->timer(), paused);
    // Keeps only the refusal lines, so other messages in the same category do not upset the count.
    const auto refusals = [&log] {
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) {
            if (line.starts_with("Brimlet:")) lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(refusals(), std::vector<std::string>(2, "Brimlet: timer/start ignorado, já há um timer em andamento"));

    // A finished countdown gives way at once.
    service->resume();
    // 59 seconds were left, so this goes one second past the end.
    advance(60);
    ASSERT_EQ(service->timer().state.phase, Phase::finished);
    service->startFromURL(10);
    EXPECT_EQ(service->timer().state.total, 600);
    EXPECT_EQ(refusals().size(), 2u);
}

TEST_F(TimerServiceTest, aPlainCountdownRingsOnceAndClearsThirtySecondsLater)
{
    service->startCountdown(1);
    advance(59);
    EXPECT_TRUE(played.empty());
    // The end falls at exactly 60 seconds; one second earlier nothing had sounded.
    advance(1);
    EXPECT_EQ(played, std::vector<std::size_t>{bellSize});
    EXPECT_EQ(service->timer().state, CountdownTimer::State::finished(start + 60));
    EXPECT_EQ(activity->kind, ActivityKind::timerDone);
    EXPECT_EQ(scheduler.pending(), 1u) << "only the clearing waits: no ticker for a finished countdown";

    // Started while the finished countdown still waits to be cleared. At 90 seconds the clearing
    // must reset the countdown and leave the stopwatch and its activity alone.
    service->startStopwatch();
    advance(30);
    EXPECT_EQ(service->timer(), CountdownTimer());
    // The stopwatch's activity takes the id over.
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->symbol, "stopwatch");
    service->resetStopwatch();
    EXPECT_FALSE(activity);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(TimerServiceTest, acknowledgingEarlyLeavesTheClearingNothingToDo)
{
    service->startCountdown(1);
    advance(60);
    service->acknowledge();
    EXPECT_FALSE(activity);
    // Starts at 60 seconds, and the first countdown's clearing would be due at 90. At that moment
    // the new countdown must go on running instead of being wiped.
    service->startCountdown(5);
    advance(30);
    EXPECT_EQ(service->timer().state.phase, Phase::running);
}

TEST_F(TimerServiceTest, theTickerRunsOnlyWhileSomethingCounts)
{
    service->startCountdown(5);
    // The next tick is one second away, not the end of the five minutes.
    EXPECT_EQ(scheduler.deadlines(), std::vector<double>{1.0});
    service->pause();
    EXPECT_EQ(scheduler.pending(), 0u);
    service->startStopwatch("Reunião");
    EXPECT_EQ(scheduler.pending(), 1u);
    advance(3);
    // After three ticks there is still one wake-up: each tick plans its successor and they do not
    // pile up.
    EXPECT_EQ(scheduler.pending(), 1u);
    service->pauseStopwatch();
    EXPECT_EQ(scheduler.pending(), 0u);
    EXPECT_EQ(service->stopwatch().elapsed(service->now()), 3);
    EXPECT_EQ(service->stopwatch().label, "Reunião");
}

TEST_F(TimerServiceTest, pausingAfterAnUnnoticedEndEndsThePeriod)
{
    service->startCountdown(1);
    scheduler.advance(59.5);
    // The end passes between two ticks.
    service->setTimer([&] {
        // Puts the end 0.2 seconds into the past without running the scheduler, so the service has
        // not yet seen it when `pause()` is called.
        CountdownTimer due = service->timer();
        due.state.end = steadyNow() - 0.2;
        return due;
    }());
    service->pause();
    // The pause finds the end already passed, so it finishes the countdown and rings once rather
    // than freezing a negative time left.
    EXPECT_EQ(service->timer().state.phase, Phase::finished);
    EXPECT_EQ(played.size(), 1u);

    service->startPomodoro(std::nullopt);
    CountdownTimer due = service->timer();
    due.state.end = steadyNow() - 0.2;
    service->setTimer(due);
    service->pause();
    EXPECT_EQ(service->timer().cycle->phase, CountdownTimer::Cycle::Phase::rest);
    // The overdue focus gives way to its rest, and the pause then applies to that rest, which
    // waits with its full 300 seconds.
    EXPECT_EQ(service->timer().state, CountdownTimer::State::paused(300, 300));
}

TEST_F(TimerServiceTest, aCountedFocusIsStoredAndTheStreakSurvivesARestart)
{
    // Stored out of order on purpose; the list written after the focus comes back sorted.
    defaults.set(PomodoroStreak::defaultsKey, nlohmann::json{"2025-03-06", "2025-03-05"});
    service = makeService();
    // The fixture's day is 7 March. A day without a focus so far does not break a run that reached
    // yesterday, so the 5th and 6th count as two.
    EXPECT_EQ(service->streakDays(), 2);
    service->startPomodoro("Leitura");
    advance(1500);
    EXPECT_EQ(played, std::vector<std::size_t>{bellSize});
    EXPECT_EQ(service->timer().cycle->phase, CountdownTimer::Cycle::Phase::rest);
    EXPECT_EQ(defaults.object(PomodoroStreak::defaultsKey), (nlohmann::json{"2025-03-05", "2025-03-06", "2025-03-07"}));
    EXPECT_EQ(service->streakDays(), 3);

    // A rest ending rings and changes no day.
    advance(300);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(service->streak().days.size(), 3u);

    service = makeService();
    EXPECT_EQ(service->streakDays(), 3);
    // The system clock set a day ahead: today has no focus yet, yesterday ends the streak.
    wallOffset = 86400;
    service->clockChanged();
    EXPECT_EQ(service->streakDays(), 3);
    // Now it is the 9th and the 8th has no focus, so the run that ended on the 7th is broken.
    wallOffset = 2 * 86400;
    service->clockChanged();
    EXPECT_EQ(service->streakDays(), 0);
}

TEST_F(TimerServiceTest, aStoredStreakThatIsNotAListOfDatesIsIgnored)
{
    // A bare date, a list with a number in it, an object and a number. The second shows that one
    // bad entry discards the whole list: its valid date is not kept.
    for (const nlohmann::json& stored : {nlohmann::json("2025-03-07"), nlohmann::json{"2025-03-07", 3},
                                         nlohmann::json{{"days", 1}}, nlohmann::json(7)}) {
        defaults.set(PomodoroStreak::defaultsKey, stored);
        service = makeService();
        EXPECT_EQ(service->streakDays(), 0) << stored.dump();
        EXPECT_TRUE(service->streak().days.empty());
    }
}

TEST_F(TimerServiceTest, aFocusEndingAsleepIsNotCounted)
{
    service->startPomodoro(std::nullopt);
    advance(1400);
    service->willSleep();
    // Asleep nothing ticks, while the clock of durations counts the sleep.
    slept = 600;
    // The steady clock jumps from 1400 to 2000 seconds, past the focus's end at 1500. The rest is
    // counted from the wake and not from that end, so all of its 300 seconds are still to come.
    service->didWake();
    const Date wake = steadyNow();
    EXPECT_EQ(service->timer().cycle->phase, CountdownTimer::Cycle::Phase::rest);
    EXPECT_EQ(service->timer().cycle->focusDone, 0);
    EXPECT_EQ(service->timer().state, CountdownTimer::State::running(wake + 300, 300));
    EXPECT_FALSE(defaults.object(PomodoroStreak::defaultsKey));
    EXPECT_EQ(played.size(), 1u);

    // The next focus, ending awake, counts.
    advance(300 + 1500);
    // One advance runs the rest out and a whole focus of 1500 seconds after it.
    EXPECT_EQ(service->timer().cycle->focusDone, 1);
    EXPECT_EQ(service->streakDays(), 1);
}

TEST_F(TimerServiceTest, theSoundFollowsTheChoiceAndTheOldSwitch)
{
    struct Row {
        std::optional<std::string> kind;
        std::optional<bool> legacy;
        std::vector<std::size_t> played;
    };
    // A stored choice wins over the old switch: "soft" sounds although the switch is off, and
    // "none" is silent although it is on. Without a choice the switch decides, and with neither
    // the bell rings.
    const Row rows[] = {
        {"soft", false, {softSize}},
        {std::nullopt, false, {}},
        {std::nullopt, std::nullopt, {bellSize}},
        {"none", true, {}},
    };
    for (const auto& row : rows) {
        // Both keys are cleared first so that a row without a value does not inherit the previous
        // row's. The service is the same throughout, so it has to pick up settings changed after
        // it was built.
        defaults.remove(TimerSounds::key);
        defaults.remove(TimerSettings::soundKey);
        if (row.kind) defaults.set(TimerSounds::key, *row.kind);
        if (row.legacy) defaults.set(TimerSettings::soundKey, *row.legacy);
        played.clear();
        service->startCountdown(1);
        advance(60);
        EXPECT_EQ(played, row.played) << row.kind.value_or("-");
        // Dismisses the finished countdown so that the next row starts clean.
        service->acknowledge();
    }
}

TEST_F(TimerServiceTest, settingTheSystemClockKeepsTheTimeLeft)
{
    service->startCountdown(10);
    EXPECT_EQ(service->endsAtLabel(), "Termina às 12:10");
    advance(120);
    EXPECT_EQ(activity->title, "8:00");
    // Each jump replaces the offset rather than adding to it: an hour behind, then two hours
    // ahead. Between them two single seconds pass, so 480 becomes 479 and then 478.
    for (const double jump : {-3600.0, 7200.0}) {
        wallOffset = jump;
        service->clockChanged();
        advance(1);
        EXPECT_EQ(service->timer().state.phase, Phase::running);
        EXPECT_EQ(service->timer().remaining(service->now()), 480 - (jump < 0 ? 1 : 2)) << jump;
    }
    // Only the end shown follows the wall clock: two hours ahead.
    EXPECT_EQ(service->endsAtLabel(), "Termina às 14:10");
}
