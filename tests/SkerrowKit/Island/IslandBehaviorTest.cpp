/*
 * Checks that stored JSON settings count only when type and value fit exactly, with a default
 * otherwise, and that delay titles and motion values come out as expected.
 */
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/IslandMotion.h"

#include <gtest/gtest.h>

using namespace skerrow;
using nlohmann::json;

TEST(IslandBehavior, delaysMustBeOneOfTheOptionsExactly)
{
    struct Case {
        const char* name;
        std::optional<json> stored;
        double open;
        double close;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, 0.09, 0.15}, {"a text that reads as an option", json("0.2"), 0.09, 0.15},
        {"a Bool", json(true), 0.09, 0.15},    {"0.8", json(0.8), 0.8, 0.15},
        {"0.85", json(0.85), 0.09, 0.15},      {"whole 0", json(0), 0, 0.15},
        {"whole 2", json(2), 0.09, 2},         {"0.5", json(0.5), 0.09, 0.5},
        {"0.25", json(0.25), 0.09, 0.15},      {"0.1", json(0.1), 0.09, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each stored value goes through both readers because their option lists differ: 0.8 is
        // valid only for opening, 0.5 only for closing. Whole numbers are accepted, so a stored 0
        // means no open delay and not the 0.09 default.
        EXPECT_EQ(IslandBehavior::openDelay(c.stored), c.open);
        EXPECT_EQ(IslandBehavior::closeDelay(c.stored), c.close);
    }
}

TEST(IslandBehavior, delayTitles)
{
    EXPECT_EQ(IslandBehavior::openDelayTitle(0), "Na hora");
    EXPECT_EQ(IslandBehavior::openDelayTitle(0.09), "90 ms");
    EXPECT_EQ(IslandBehavior::openDelayTitle(0.2), "200 ms");
    EXPECT_EQ(IslandBehavior::openDelayTitle(0.8), "800 ms");
    // The locale picks the decimal separator, and one decimal stays even for whole seconds.
    EXPECT_EQ(IslandBehavior::closeDelayTitle(0.5, "pt_BR"), "0,5 s");
    EXPECT_EQ(IslandBehavior::closeDelayTitle(2, "pt_BR"), "2,0 s");
    EXPECT_EQ(IslandBehavior::closeDelayTitle(0.3, "en_US"), "0.3 s");
}

TEST(IslandBehavior, flagTakesOnlyBools)
{
    EXPECT_TRUE(IslandBehavior::flag(json(true), false));
    EXPECT_FALSE(IslandBehavior::flag(json(false), true));
    // The fallback is the opposite of what a loose conversion would give, so reading the text or
    // the 1 as a flag would fail here.
    EXPECT_TRUE(IslandBehavior::flag(json("false"), true));
    EXPECT_FALSE(IslandBehavior::flag(json(1), false));
    EXPECT_TRUE(IslandBehavior::flag(std::nullopt, true));
}

TEST(IslandMotion, primedSizeAndTabDelays)
{
    EXPECT_EQ(IslandMotion::primed(Size{200, 28}), (Size{212, 31}));
    struct Case {
        int index;
        int count;
        double delay;
    };
    const Case cases[] = {{2, 3, 0}, {0, 3, 0.1}, {1, 3, 0.05}, {3, 3, 0}, {-1, 3, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        // A tab waits 0.05 s for each tab after it: with three, the first gets 2 * 0.05 = 0.1 and
        // the last 0. An index outside the range, or no tabs, gives 0.
        EXPECT_DOUBLE_EQ(IslandMotion::tabDelay(c.index, c.count), c.delay);
    }
}
