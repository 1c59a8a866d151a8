/*
 * Tests the progress line drawn along the island's edge for a countdown or a stopwatch.
 * TimerEdge::progress picks the clock to show and turns it into a fraction and a dimmed flag;
 * TimerEdge::bars turns a fraction into one or two bars that keep clear of the notch. The clocks
 * are built relative to one fixed moment, so the results do not depend on real time.
 */
#include "SkerrowKit/Island/TimerEdge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;
using Phase = CountdownTimer::Phase;
using TimerEdge::Bar;

namespace {

const Date now{1'000'000};

// A running countdown stores its end as a date, a paused one stores the seconds left. For other
// phases the left argument is not used.
CountdownTimer countdown(Phase phase, double left, double total)
{
    CountdownTimer timer;
    timer.state.phase = phase;
    timer.state.total = total;
    if (phase == Phase::running) timer.state.end = now + left;
    if (phase == Phase::paused) timer.state.remaining = left;
    return timer;
}

// The total time is elapsed plus, while running, the seconds given by since.
Stopwatch stopwatch(bool running, double elapsed, double since)
{
    Stopwatch watch;
    watch.started = true;
    watch.accumulated = elapsed;
    if (running) watch.runningSince = now - since;
    return watch;
}

}  // namespace

TEST(TimerEdge, aCountdownWinsThenAStartedStopwatch)
{
    struct Row {
        const char* what;
        CountdownTimer timer;
        Stopwatch watch;
        std::optional<TimerEdge::Progress> progress;
    };
    // A countdown shows the part left: 30 of 120 seconds is 0.25, and a negative rest or a zero
    // length gives 0. A stopwatch shows its place in the current minute: 20 + 40 seconds wraps to
    // 0, and 75 seconds leaves 15 / 60 = 0.25. Paused clocks are dimmed.
    const Row rows[] = {
        {"idle and not started", {}, {}, std::nullopt},
        {"finished", countdown(Phase::finished, 0, 60), {}, std::nullopt},
        {"running", countdown(Phase::running, 30, 120), {}, TimerEdge::Progress{0.25, false}},
        {"running past its end", countdown(Phase::running, -5, 120), {}, TimerEdge::Progress{0, false}},
        {"paused", countdown(Phase::paused, 60, 120), {}, TimerEdge::Progress{0.5, true}},
        {"no length", countdown(Phase::running, 30, 0), {}, TimerEdge::Progress{0, false}},
        {"countdown beats stopwatch", countdown(Phase::paused, 120, 120), stopwatch(true, 0, 30),
         TimerEdge::Progress{1, true}},
        {"stopwatch within its minute", {}, stopwatch(true, 0, 59.5), TimerEdge::Progress{59.5 / 60, false}},
        {"a full minute starts empty", {}, stopwatch(true, 20, 40), TimerEdge::Progress{0, false}},
        {"paused stopwatch", {}, stopwatch(false, 75, 0), TimerEdge::Progress{0.25, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto progress = TimerEdge::progress(row.timer, row.watch, now);
        ASSERT_EQ(progress.has_value(), row.progress.has_value());
        if (!progress) continue;
        EXPECT_NEAR(progress->fraction, row.progress->fraction, 1e-9);
        EXPECT_EQ(progress->dimmed, row.progress->dimmed);
    }
}

TEST(TimerEdge, barsLeaveTheNotchFreeAndFillFromTheLeft)
{
    struct Row {
        double width, gap, fraction;
        std::vector<Bar> bars;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each bar lists its start, length and filled length. With a centred gap, each wing loses an
    // 18-point inset at both ends: (200 - 40) / 2 - 36 = 44. The fill treats both bars as one
    // line, so 0.75 of 88 is 66: 44 in the left bar and 22 in the right. Fractions are clamped to
    // 0 through 1. NaN, or no length left for a bar, gives no bars.
    const Row rows[] = {
        // 300 wide with 72-point wings: a 156-point gap, two 36-point bars.
        {300, 156, 0.5, {{18, 36, 36}, {246, 36, 0}}},
        {300, 156, 1, {{18, 36, 36}, {246, 36, 36}}},
        {300, 156, 0.75, {{18, 36, 36}, {246, 36, 18}}},
        {300, 156, 0, {{18, 36, 0}, {246, 36, 0}}},
        {300, 156, 7, {{18, 36, 36}, {246, 36, 36}}},
        {300, 0, 0.5, {{18, 264, 132}}},
        {36, 0, 0.5, {}},
        {300, 290, 0.5, {}},
        {300, 156, nan, {}},
        {200, 0, 0.25, {{18, 164, 41}}},
        {200, 40, 0.75, {{18, 44, 44}, {138, 44, 22}}},
        {200, 40, -1, {{18, 44, 0}, {138, 44, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " gap " + std::to_string(row.gap) + " at " +
                     std::to_string(row.fraction));
        EXPECT_EQ(TimerEdge::bars(row.width, TimerEdge::inset, row.gap, row.fraction), row.bars);
    }
}
