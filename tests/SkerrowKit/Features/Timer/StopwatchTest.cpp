/*
 * Drives a stopwatch with explicit instants instead of a real clock: each time is an offset in
 * seconds from the fixed instant `t`. A watch counts while it runs, keeps its sum over a pause,
 * and derives elapsed time, lap marks and the activity from the instant handed in. Whole-value
 * equality shows that a call changed nothing. The last cases cover the JSON form and the raw names
 * of the timer modes.
 */
#include "SkerrowKit/Features/Timer/Stopwatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace skerrow;
using Mark = Stopwatch::Mark;

namespace {

const Date t{1'000'000};

// Takes lap lengths, not instants, and laps at their running sum: {10, 15, 5} laps at t + 10, t +
// 25 and t + 30. The watch comes back still running, so callers can go on from the last lap.
Stopwatch withSplits(std::initializer_list<double> splits)
{
    Stopwatch watch;
    watch.start(t);
    double at = 0;
    for (const double split : splits) {
        at += split;
        watch.lap(t + at);
    }
    return watch;
}

}  // namespace

TEST(Stopwatch, measuresAcrossPausesAndNeverGoesBackward)
{
    Stopwatch watch;
    EXPECT_TRUE(watch.isIdle());
    EXPECT_EQ(watch.elapsed(t + 99), 0);
    EXPECT_FALSE(watch.activity(t));

    watch.start(t);
    watch.pause(t + 10);
    EXPECT_TRUE(watch.isPaused());
    watch.start(t + 20);
    // The first span gives 10 and the second, from t + 20, gives 5; the pause between them is not
    // counted.
    EXPECT_EQ(watch.elapsed(t + 25), 15);
    // A clock set back before the running span's start counts that span as 0.
    EXPECT_EQ(watch.elapsed(t + 5), 10);

    // Pausing or lapping what does not run changes nothing.
    Stopwatch idle;
    idle.pause(t);
    idle.lap(t);
    EXPECT_EQ(idle, Stopwatch());
    watch.pause(t + 30);
    // Comparing against a copy covers the laps and the stored sum too, which a check of elapsed
    // time alone would miss.
    const Stopwatch paused = watch;
    watch.pause(t + 40);
    watch.lap(t + 40);
    EXPECT_EQ(watch, paused);
}

TEST(Stopwatch, theFirstStartFixesTheLabel)
{
    Stopwatch watch;
    watch.start(t, "Reunião de pauta");
    const Stopwatch running = watch;
    // Starting a running watch must leave both its start instant and its label alone, or the 5
    // seconds already run would be lost.
    watch.start(t + 5, "outra");
    EXPECT_EQ(watch, running);

    watch.pause(t + 10);
    // Resuming without a label keeps the first one rather than clearing it.
    watch.start(t + 20);
    EXPECT_EQ(watch.label, "Reunião de pauta");
    EXPECT_EQ(watch.activity(t + 20)->detail, "Reunião de pauta");

    watch.pause(t + 30);
    const auto paused = watch.activity(t + 30);
    EXPECT_EQ(paused->detail, "Pausado");
    EXPECT_EQ(paused->tone, ActivityTone::neutral);

    watch.reset();
    EXPECT_EQ(watch, Stopwatch());
    EXPECT_FALSE(watch.activity(t));
}

TEST(Stopwatch, runningActivityShowsTheElapsedTime)
{
    Stopwatch watch;
    watch.start(t);
    // Fractions are cut, not rounded: 725.9 becomes 725, which is 12 * 60 + 5 and reads 12:05.
    const auto item = watch.activity(t + 725.9);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "timer");
    EXPECT_EQ(item->kind, ActivityKind::timerRunning);
    EXPECT_EQ(item->title, "12:05");
    // With no label given, the detail falls back to this general name.
    EXPECT_EQ(item->detail, "Cronômetro");
    EXPECT_EQ(item->symbol, "stopwatch");
    EXPECT_EQ(item->tone, ActivityTone::timer);
    EXPECT_FALSE(item->wide);
    EXPECT_FALSE(item->expires);
}

TEST(Stopwatch, lapsKeepSplitAndTotal)
{
    Stopwatch watch = withSplits({10, 15, 5});
    ASSERT_EQ(watch.laps.size(), 3u);
    // A lap holds its number, its split and the total so far: 10 + 15 = 25.
    EXPECT_EQ(watch.laps[1], (Stopwatch::Lap{2, 15, 25}));
    EXPECT_EQ(watch.laps[2], (Stopwatch::Lap{3, 5, 30}));
    // The lap in progress counts from the last lap at t + 30, so it is 0 at that very instant.
    EXPECT_EQ(watch.currentLap(t + 30), 0);
    EXPECT_EQ(watch.currentLap(t + 34), 4);
    // The lap in progress keeps what it ran before a pause.
    watch.pause(t + 34);
    EXPECT_EQ(watch.currentLap(t + 90), 4);
}

TEST(Stopwatch, marksTheFastestAndSlowestBySplit)
{
    struct Row {
        std::initializer_list<double> splits;
        std::vector<std::optional<Mark>> marks;
    };
    // A single lap, or laps that all tie, get no mark, since nothing stands out. Where splits
    // differ, ties share a mark: both 5s in {5, 9, 5} are fastest.
    const Row rows[] = {
        {{10}, {std::nullopt}},
        {{7, 7}, {std::nullopt, std::nullopt}},
        {{10, 15, 5}, {std::nullopt, Mark::slowest, Mark::fastest}},
        {{5, 9, 5}, {Mark::fastest, Mark::slowest, Mark::fastest}},
    };
    for (const auto& row : rows) {
        const Stopwatch watch = withSplits(row.splits);
        for (std::size_t i = 0; i < watch.laps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(watch.mark(watch.laps[i]), row.marks[i]);
        }
    }
}

TEST(Stopwatch, formatTruncates)
{
    // Hours appear from 3600 on, and minutes are then padded: 36187 is 10 * 3600 + 3 * 60 + 7.
    // Negative and NaN input reads as zero.
    const std::pair<double, const char*> rows[] = {
        {0, "0:00"},         {59.9, "0:59"},        {725, "12:05"}, {3599.99, "59:59"},     {3600, "1:00:00"},
        {36187, "10:03:07"}, {360000, "100:00:00"}, {-3, "0:00"},   {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : rows) EXPECT_EQ(Stopwatch::format(seconds), text) << seconds;
}

TEST(Stopwatch, jsonFormRoundTripsAndRefusesMissingKeys)
{
    Stopwatch running = withSplits({10, 15});
    running.label = "Daily";
    const nlohmann::json full = running;
    // The running, labelled watch writes five keys; the paused one without a label writes three,
    // so an absent value is left out instead of written as null.
    EXPECT_EQ(full.size(), 5u);
    EXPECT_EQ(full["runningSince"], t.sinceReference());
    EXPECT_EQ(full.get<Stopwatch>(), running);

    Stopwatch paused;
    paused.start(t);
    paused.pause(t + 3);
    const nlohmann::json short_ = paused;
    EXPECT_EQ(short_, (nlohmann::json{{"accumulated", 3.0}, {"laps", nlohmann::json::array()}, {"started", true}}));
    EXPECT_EQ(short_.get<Stopwatch>(), paused);

    for (const char* key : {"accumulated", "laps", "started"}) {
        // Each round starts from a fresh copy, so exactly one key is missing at a time.
        nlohmann::json broken = short_;
        broken.erase(key);
        EXPECT_THROW(broken.get<Stopwatch>(), nlohmann::json::exception) << key;
    }
    nlohmann::json wrong = short_;
    wrong["laps"] = 3;
    EXPECT_THROW(wrong.get<Stopwatch>(), nlohmann::json::exception);
    // The full form is needed here because the paused one has no lap to spoil. A fractional lap
    // number must be refused, not cut to 1.
    wrong = full;
    wrong["laps"][0]["number"] = 1.5;
    EXPECT_THROW(wrong.get<Stopwatch>(), nlohmann::json::exception);
}

TEST(TimerMode, rawValuesAreExact)
{
    EXPECT_EQ(TimerModes::fromRawValue("timer"), TimerMode::timer);
    EXPECT_EQ(TimerModes::fromRawValue("stopwatch"), TimerMode::stopwatch);
    EXPECT_FALSE(TimerModes::fromRawValue("Timer"));
    EXPECT_FALSE(TimerModes::fromRawValue(""));
}
