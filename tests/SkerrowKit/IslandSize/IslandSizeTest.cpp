/*
 * Checks how a stored island size is read back, how many grid cells each size has and how large
 * the expanded island becomes on a given screen. All of it goes through the IslandSizes functions
 * with fixed inputs, so no test depends on another.
 */
#include "SkerrowKit/IslandSize/IslandSize.h"

#include <gtest/gtest.h>

using namespace skerrow;
using S = IslandSize;

TEST(IslandSize, storedValueFallsBackToNormal)
{
    struct Case {
        std::optional<std::string_view> stored;
        S expected;
    };
    const Case cases[] = {
        {std::nullopt, S::normal}, {"", S::normal},     {"Half", S::normal},
        {"half", S::half},         {"large", S::large}, {"normal", S::normal},
    };
    for (const auto& c : cases) {
        // Names the absent value in the trace, so that it can be told from the row whose stored
        // text is empty.
        SCOPED_TRACE(std::string(c.stored.value_or("<nothing>")));
        EXPECT_EQ(IslandSizes::fromStored(c.stored), c.expected);
    }
    // The strict lookup reports an unknown name as nullopt, and case counts; only fromStored turns
    // that into normal.
    EXPECT_EQ(IslandSizes::fromRawValue("Half"), std::nullopt);
    EXPECT_EQ(IslandSizes::fromRawValue("large"), S::large);
}

TEST(IslandSize, gridColumnsAndRows)
{
    EXPECT_EQ(IslandSizes::columns(S::normal), 6);
    EXPECT_EQ(IslandSizes::rows(S::normal), 2);
    EXPECT_EQ(IslandSizes::columns(S::large), 8);
    EXPECT_EQ(IslandSizes::rows(S::large), 3);
    EXPECT_EQ(IslandSizes::columns(S::half), 10);
    EXPECT_EQ(IslandSizes::rows(S::half), 4);
}

TEST(IslandSize, expandedSizeFitsTheScreen)
{
    struct Case {
        S size;
        Size screen;
        bool strip;
        Size expected;
    };
    // The strip's 48 is added before the cap at the screen: normal on 700x320 gives 300 + 48 =
    // 348, cut to 320. Half takes half the screen but at least 1000x420, so 1440x900 gives 1000
    // instead of 720 and keeps 450. A screen of zero or less sets no cap.
    const Case cases[] = {
        {S::normal, {1440, 900}, false, {780, 300}},
        {S::normal, {1440, 900}, true, {780, 348}},
        {S::large, {1440, 900}, true, {1000, 468}},
        {S::half, {1440, 900}, false, {1000, 450}},
        {S::half, {1440, 900}, true, {1000, 498}},
        {S::half, {2560, 1600}, false, {1280, 800}},
        {S::half, {2560, 1600}, true, {1280, 848}},
        {S::half, {2000, 840}, false, {1000, 420}},  // the half equals the minimum
        {S::large, {800, 600}, false, {800, 420}},
        {S::large, {800, 600}, true, {800, 468}},
        {S::normal, {700, 320}, true, {700, 320}},
        {S::normal, {0, 0}, true, {780, 348}},
        {S::large, {0, 0}, false, {1000, 420}},
        {S::half, {0, 0}, false, {1000, 420}},
        {S::half, {-5, -5}, true, {1000, 468}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << IslandSizes::rawValue(c.size) << " on " << c.screen.width << "x"
                                        << c.screen.height << (c.strip ? " with strip" : ""));
        EXPECT_EQ(IslandSizes::expandedSize(c.size, c.screen, c.strip), c.expected);
    }
}
