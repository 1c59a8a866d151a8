/*
 * Checks the arithmetic behind the timer's ring, dial and ruler, all on plain numbers. Counts of
 * lit ticks come from a fraction, from minutes or from elapsed seconds; tick positions follow a
 * rounded outline; pointer offsets turn into minutes. Odd input such as NaN, zero counts and empty
 * sizes must still give a defined result.
 */
#include "SkerrowKit/Features/Timer/TimerTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace skerrow;
using std::numbers::pi;

TEST(TimerTicks, litCounts)
{
    // Any time left lights at least one tick, as the product is rounded up: 0.001 * 60 = 0.06
    // gives 1. Fractions above 1 stop at the full count.
    EXPECT_EQ(TimerTicks::lit(0.001, 60), 1);
    EXPECT_EQ(TimerTicks::lit(0.5, 60), 30);
    EXPECT_EQ(TimerTicks::lit(1.2, 60), 60);
    EXPECT_EQ(TimerTicks::lit(0, 60), 0);
    EXPECT_EQ(TimerTicks::lit(std::nan(""), 60), 0);
    EXPECT_EQ(TimerTicks::lit(0.5, 0), 0);
    EXPECT_EQ(TimerTicks::lit(1.0 / 1500, 60), 1);

    EXPECT_EQ(TimerTicks::idleLit(25, 60), 25);
    // Divided, multiplied, then rounded up in floating point: 31 minutes light 32 ticks.
    EXPECT_EQ(TimerTicks::idleLit(31, 60), 32);
    EXPECT_EQ(TimerTicks::idleLit(90, 60), 60);
    EXPECT_EQ(TimerTicks::idleLit(0, 60), 0);

    // The stopwatch shows the whole seconds of the current minute, so the ring empties at 60 and
    // 125 lights 5.
    const std::pair<double, int> stopwatch[] = {{0, 0}, {59.9, 59}, {60, 0}, {61, 1}, {125, 5}};
    for (const auto& [elapsed, lit] : stopwatch) EXPECT_EQ(TimerTicks::stopwatchLit(elapsed, 60), lit) << elapsed;
}

TEST(TimerTicks, positionsWalkTheOutlineClockwiseFromTheTop)
{
    const auto square = TimerTicks::positions(100, 100, 0, 4);
    // Four ticks on a perimeter of 400 lie 100 apart, starting at the middle of the top edge. y
    // grows downwards, and the angle points outwards, hence -pi / 2 at the top.
    const std::vector<TimerTicks::Tick> corners = {{50, 0, -pi / 2}, {100, 50, 0}, {50, 100, pi / 2}, {0, 50, pi}};
    EXPECT_EQ(square, corners);

    // A radius of 80 exceeds half the side, so it has to be held to 78, which makes the outline a
    // circle. Tick 15 of 60 is then a quarter turn on.
    const auto circle = TimerTicks::positions(156, 156, 80, 60);
    ASSERT_EQ(circle.size(), 60u);
    EXPECT_NEAR(circle[0].x, 78, 1e-9);
    EXPECT_NEAR(circle[0].y, 0, 1e-9);
    EXPECT_NEAR(circle[0].angle, -pi / 2, 1e-9);
    EXPECT_NEAR(circle[15].x, 156, 1e-9);
    EXPECT_NEAR(circle[15].y, 78, 1e-9);
    EXPECT_NEAR(circle[15].angle, 0, 1e-9);
    for (const auto& tick : circle) EXPECT_NEAR(std::hypot(tick.x - 78, tick.y - 78), 78, 1e-9);

    // The ring's own square: every tick on the outline of a 147-point square with 22-point corners.
    for (const auto& tick : TimerTicks::positions(147, 147, 22, 60)) {
        EXPECT_GE(tick.x, -1e-9);
        EXPECT_LE(tick.x, 147 + 1e-9);
        EXPECT_GE(tick.y, -1e-9);
        EXPECT_LE(tick.y, 147 + 1e-9);
    }
    EXPECT_TRUE(TimerTicks::positions(100, 100, 10, 0).empty());
    EXPECT_TRUE(TimerTicks::positions(0, 100, 10, 60).empty());
}

TEST(TimerTicks, dialMinutesDoNotWrapAcrossTwelve)
{
    struct Row {
        double dx, dy;
        std::optional<int> previous;
        int minutes;
    };
    // Minutes run clockwise from the top at 6 degrees each. The previous value settles the side of
    // twelve: after 58 an angle of 2 gives 60, and after 1 an angle of 58 gives 0. The centre has
    // no angle, so it keeps the previous value, or 0 without one.
    const Row rows[] = {
        {10, 0, std::nullopt, 15},
        {0, 10, std::nullopt, 30},
        {-10, 0, std::nullopt, 45},
        {0, -10, std::nullopt, 0},
        {0, 0, 7, 7},
        {0, 0, std::nullopt, 0},  // two minutes past 12 after 58: the full hour
        {std::sin(2 * pi * 2 / 60), -std::cos(2 * pi * 2 / 60), 58, 60},
        {std::sin(2 * pi * 58 / 60), -std::cos(2 * pi * 58 / 60), 1, 0},
        {std::sin(2 * pi * 20 / 60), -std::cos(2 * pi * 20 / 60), 17, 20},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TimerTicks::minutes(row.dx, row.dy, row.previous), row.minutes) << row.dx << "," << row.dy;
    }
}

TEST(TimerRulerMath, dragFromTheStartValue)
{
    // The offset is turned into whole minutes before it is subtracted: 30 / 12 = 2.5 counts as 3,
    // giving 22 one way and 28 the other.
    EXPECT_EQ(TimerRulerMath::minutes(25, 30, 12), 22);
    EXPECT_EQ(TimerRulerMath::minutes(25, -30, 12), 28);
    EXPECT_EQ(TimerRulerMath::minutes(2, 100, 10), 1);
    EXPECT_EQ(TimerRulerMath::minutes(25, 34, 17), 23);
    EXPECT_EQ(TimerRulerMath::minutes(25, 8, 17), 25);
    EXPECT_EQ(TimerRulerMath::minutes(25, 9, 17), 24);
    EXPECT_EQ(TimerRulerMath::minutes(100, -5000, 17), 120);
    // A spacing of zero or NaN must not escape the range of 1 to 120 minutes.
    EXPECT_EQ(TimerRulerMath::minutes(300, 0, 0), 120);
    EXPECT_EQ(TimerRulerMath::minutes(0, 5, std::nan("")), 1);
    // Minutes are held to the same range, then turned into seconds: 500 becomes 120 * 60.
    EXPECT_EQ(TimerRulerMath::duration(0), 60);
    EXPECT_EQ(TimerRulerMath::duration(500), 7200);
}
