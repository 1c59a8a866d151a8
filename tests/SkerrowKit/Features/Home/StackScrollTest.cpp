/*
 * Checks how scroll events become single steps through a stack, 1 for upward and -1 for downward
 * movement. One scroll object remembers the distance travelled and whether the current gesture has
 * already stepped, so the order and times of the events matter. Touchpad gestures are bounded by
 * their begin and end marks or, where these are missing, by a pause; wheel events each stand
 * alone.
 */
#include "SkerrowKit/Features/Home/StackScroll.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace skerrow;
using Event = StackScroll::Event;

namespace {

/// A touchpad gesture that begins, moves by each delta a hundredth of a second apart, and ends; the steps it made.
std::vector<int> gesture(StackScroll& scroll, const std::vector<double>& deltas, double at = 0)
{
    std::vector<int> steps;
    // With a single delta the same event both begins and ends the gesture, and it must still be
    // able to step.
    for (std::size_t i = 0; i < deltas.size(); ++i) {
        const auto outcome = scroll.feed({.precise = true,
                                          .began = i == 0,
                                          .ended = i + 1 == deltas.size(),
                                          .dy = deltas[i],
                                          .time = at + double(i) * 0.01});
        // Events that make no step are consumed too.
        EXPECT_TRUE(outcome.consumed);
        if (outcome.step) steps.push_back(*outcome.step);
    }
    return steps;
}

}  // namespace

TEST(StackScroll, aTouchpadGestureStepsOnceAfterFourteenPointsOneWay)
{
    struct Case {
        const char* name;
        std::vector<double> deltas;
        std::vector<int> steps;
    };
    // Twenty deltas of -5 travel 100 points, about seven times the threshold, yet give one step.
    // In the last case the sum is 10 - 24 = -14, so turning round within a gesture can still step.
    const Case cases[] = {
        {"13 points", {5, 5, 3}, {}},
        {"14 points down: back", {7, 7}, {-1}},
        {"14 points up: forward", {-14}, {1}},
        {"100 points", std::vector<double>(20, -5), {1}},
        {"+10 then falling by 24", {10, -12, -12}, {1}},
    };
    for (const auto& c : cases) {
        StackScroll scroll;
        EXPECT_EQ(gesture(scroll, c.deltas), c.steps) << c.name;
    }
    // Shared by both gestures, so a step made in the first must not block the second.
    StackScroll scroll;
    EXPECT_EQ(gesture(scroll, {-20}), std::vector<int>{1});
    EXPECT_EQ(gesture(scroll, {-20}, 1), std::vector<int>{1}) << "a new gesture steps again";
}

TEST(StackScroll, momentumIsSwallowedAndAWheelStepsPerNotch)
{
    StackScroll scroll;
    EXPECT_EQ(scroll.feed({.precise = true, .momentum = true, .dy = -50}),
              (StackScroll::Outcome{.consumed = true, .step = std::nullopt}));
    // A wheel event steps at once, without the 14 points a touchpad has to travel.
    EXPECT_EQ(scroll.feed({.dy = -120}), (StackScroll::Outcome{.consumed = true, .step = 1}));
    EXPECT_EQ(scroll.feed({.dy = 120}), (StackScroll::Outcome{.consumed = true, .step = -1}));
    EXPECT_EQ(scroll.feed({.dy = 0}), (StackScroll::Outcome{}));
}

TEST(StackScroll, withoutPhasesAPauseStartsTheNextGesture)
{
    StackScroll scroll;
    // No begin or end marks are sent, so only the times can separate one swipe from the next.
    const auto at = [&](double time, double dy) { return scroll.feed({.precise = true, .dy = dy, .time = time}).step; };
    EXPECT_EQ(at(0, -10), std::nullopt);
    // The two events add up to -20, past the threshold of 14 that the first alone did not reach.
    EXPECT_EQ(at(0.02, -10), 1);
    EXPECT_EQ(at(0.04, -30), std::nullopt) << "the same swipe";
    EXPECT_EQ(at(0.04 + StackScroll::idleGap + 0.01, 20), -1) << "after a pause";
}
