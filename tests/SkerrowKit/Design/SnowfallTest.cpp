/*
 * Snowflake positions are a pure function of index, time and size, with no random source or stored
 * state. The tests pin exact samples, the formulas for opacity and speed, and the range that
 * positions stay in.
 */
#include "SkerrowKit/Design/Snowfall.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skerrow;

TEST(Snowfall, flakesAreTheSameOnEveryMachine)
{
    // Values of the hash and drift worked out independently of this code.
    struct Case {
        std::int64_t index;
        double size;
        double time;
        Snowfall::Position position;
    };
    // Indexes may be negative, and large times must keep their precision: the samples are held to
    // 1e-9 even at 812345678.25 seconds.
    const Case cases[] = {
        {0, 1.2, 0, {0.8725521858976849, 0.3941130451178916}},
        {0, 1.2, 812345678.25, {0.8394724602081002, 0.0005630403757095337}},
        {1, 3.2, 0, {0.1892966901047058, 0.2775631036922708}},
        {7, 2.0, 812345678.25, {0.6837186313176554, 0.2782919332385063}},
        {-1, 3.2, 812345678.25, {0.431662080768449, 0.543956346809864}},
        {33, 2.0, 0, {0.3608934508612209, 0.22216425959069297}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flake " << c.index << " at " << c.time);
        EXPECT_EQ(Snowfall::size(c.index), c.size);
        const auto position = Snowfall::position(c.index, c.time, c.size);
        EXPECT_NEAR(position.x, c.position.x, 1e-9);
        EXPECT_NEAR(position.y, c.position.y, 1e-9);
        EXPECT_EQ(Snowfall::position(c.index, c.time, c.size), position);
    }
}

TEST(Snowfall, sizesOpacitiesAndSpeeds)
{
    // The opacities fit 0.22 + 0.11 × size: 1.2 gives 0.352, and 10 would give 1.32 but stops at
    // 0.6. The fall rates fit 0.025 + 0.018 × size.
    EXPECT_NEAR(Snowfall::opacity(1.2), 0.352, 1e-12);
    EXPECT_NEAR(Snowfall::opacity(2.0), 0.44, 1e-12);
    EXPECT_NEAR(Snowfall::opacity(3.2), 0.572, 1e-12);
    EXPECT_EQ(Snowfall::opacity(10), 0.6);
    EXPECT_NEAR(Snowfall::fallRate(3.2), 0.0826, 1e-12);
    EXPECT_NEAR(Snowfall::fallRate(1.2), 0.0466, 1e-12);

    // A flake falls one layer height per 1 / fallRate seconds and comes back to where it started.
    const double lap = 1 / Snowfall::fallRate(3.2);
    const auto start = Snowfall::position(1, 0, 3.2);
    // Half a lap adds 0.5 to the height, and the remainder wraps a flake that passes the bottom.
    EXPECT_NEAR(Snowfall::position(1, lap / 2, 3.2).y, std::fmod(start.y + 0.5, 1.0), 1e-9);
    for (std::int64_t index = 0; index < Snowfall::openCount; ++index) {
        for (const double time : {0.0, 0.5, 1e9}) {
            const auto at = Snowfall::position(index, time, Snowfall::size(index));
            EXPECT_GE(at.x, 0);
            // The upper bound is exclusive: 1 is the same place as 0 after wrapping.
            EXPECT_LT(at.x, 1);
            EXPECT_GE(at.y, 0);
            EXPECT_LT(at.y, 1);
        }
    }
}
