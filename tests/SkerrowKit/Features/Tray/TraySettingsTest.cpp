/*
 * Checks that stored tray settings are taken only when they have the right type and are among the
 * offered choices, each falling back to its own default otherwise.
 */
#include "SkerrowKit/Features/Tray/TrayStore.h"

#include <gtest/gtest.h>

using namespace skerrow;
using nlohmann::json;

TEST(TraySettings, storedValuesOutsideTheChoicesFallBack)
{
    struct Case {
        std::optional<json> keep, limit, maxAge;
        bool keepOnQuit;
        int expectedLimit, expectedMaxAge;
    };
    // In the third row the text "false" is no boolean, and 50 and 3 are not offered. The fourth
    // accepts 10.0 as 10 but not 0 as false.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, true, 30, 0},
        {false, 100, 7, false, 100, 7},
        {"false", 50, 3, true, 30, 0},
        {0, 10.0, 30, true, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit.value_or("none").dump());
        const TraySettings settings(c.keep, c.limit, c.maxAge);
        EXPECT_EQ(settings.keepOnQuit, c.keepOnQuit);
        EXPECT_EQ(settings.limit, c.expectedLimit);
        EXPECT_EQ(settings.maxAgeDays, c.expectedMaxAge);
    }
}
