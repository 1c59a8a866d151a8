/*
 * Checks how scroll events become single steps forward or back. Precise events are summed into a
 * gesture that steps at most once, while wheel notches step at once but need some time between
 * them. The stepper keeps the sum, the direction and the time of the last event, so events must be
 * fed in order.
 */
#include "SkerrowKit/Features/Calendar/HorizontalStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace skerrow;

namespace {

struct Feed {
    double dx, dy;
    bool precise;
    double at;
    std::optional<int> step;
};

// Claims are read only after the last event and so reflect how that one was judged.
void run(const char* name, const std::vector<Feed>& feeds, bool claimsAtEnd)
{
    SCOPED_TRACE(name);
    HorizontalStepper stepper;
    for (std::size_t i = 0; i < feeds.size(); ++i) {
        SCOPED_TRACE(i);
        const Feed& f = feeds[i];
        EXPECT_EQ(stepper.feed(f.dx, f.dy, f.precise, f.at), f.step);
    }
    EXPECT_EQ(stepper.claims(), claimsAtEnd);
}

}  // namespace

TEST(HorizontalStepper, oneStepPerGestureAndSpacedWheelSteps)
{
    // Three deltas of -5 step at -15, since -10 is not enough; the fourth adds nothing because the
    // gesture has stepped.
    run("a sideways swipe steps once, forward for a negative delta",
        {{-5, 0, true, 0.0, {}}, {-5, 0, true, 0.1, {}}, {-5, 0, true, 0.2, 1}, {-5, 0, true, 0.3, {}}}, true);
    run("a positive delta steps back", {{8, 0, true, 0.0, {}}, {8, 0, true, 0.1, -1}}, true);
    // The first judgement holds for the whole gesture, so even -20 sideways does not step.
    run("judged vertical first: no step", {{0, -7, true, 0.0, {}}, {-20, 0, true, 0.1, {}}}, false);
    run("equal sizes count as vertical", {{6, 6, true, 0.0, {}}, {20, 0, true, 0.1, {}}}, false);
    run("a pause starts a new gesture that can step again",
        {{-15, 0, true, 0.0, 1}, {-15, 0, true, 0.1, {}}, {-15, 0, true, 0.5, 1}}, true);
    // The notch after 0.05 s is too soon, the one at 0.13 s counts.
    run("wheel notches",
        {{3, 1, false, 0.0, -1},
         {3, 1, false, 0.05, {}},
         {3, 1, false, 0.13, -1},
         {1, 2, false, 1.0, {}},
         {0, 0, false, 2.0, {}}},
        false);
}

TEST(HorizontalStepper, aDeltaThatIsNotANumberChangesNothing)
{
    HorizontalStepper stepper;
    EXPECT_EQ(stepper.feed(-4, 0, true, 0.0), std::nullopt);
    EXPECT_EQ(stepper.feed(NAN, 0, true, 0.3), std::nullopt);
    // The gap is still measured from the event at 0.0, so 0.36 s starts a new gesture.
    EXPECT_EQ(stepper.feed(-4, 0, true, 0.36), std::nullopt);
    // The new gesture stands at -12, short of a step, and the last -2 reaches it. Had the first -4
    // been carried over, the sum would be -16 and step here already.
    EXPECT_EQ(stepper.feed(-8, 0, true, 0.4), std::nullopt);
    EXPECT_EQ(stepper.feed(-2, 0, true, 0.45), 1);
}
