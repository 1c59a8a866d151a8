#include "SkerrowKit/Features/Home/HomeWiggle.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(HomeWiggle, flippedCardsSwingAgainstTheOthersAndSwapEveryHalfPeriod)
{
    // A quarter period in, an unflipped card leans fully one way and a flipped one the other.
    const double quarter = HomeWiggle::period / 4;
    EXPECT_NEAR(HomeWiggle::angle(quarter, false), 0.6, 1e-12);
    EXPECT_NEAR(HomeWiggle::angle(quarter, true), -0.6, 1e-12);
    EXPECT_NEAR(HomeWiggle::angle(quarter + 0.13, false), -0.6, 1e-12);
    EXPECT_NEAR(HomeWiggle::angle(quarter + 0.13, true), 0.6, 1e-12);
    for (double t : {0.0, 0.01, 0.2, 1e6 + 0.123}) {
        EXPECT_NEAR(HomeWiggle::angle(t, false), -HomeWiggle::angle(t, true), 1e-9) << t;
        EXPECT_LE(std::abs(HomeWiggle::angle(t, false)), 0.6) << t;
        EXPECT_NEAR(HomeWiggle::angle(t + HomeWiggle::period, false), HomeWiggle::angle(t, false), 1e-6) << t;
    }
}
