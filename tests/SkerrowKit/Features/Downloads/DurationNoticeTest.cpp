/*
 * Checks the text shown for a number of seconds: none for 4.9, -3 or NaN, otherwise whole units
 * rounded down. So 119 gives "1 min", and 7322 gives "2 h 2 min" with 2 seconds dropped.
 */
#include "SkerrowKit/Features/Downloads/DurationNotice.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skerrow;

TEST(DurationNotice, format)
{
    const std::pair<double, std::optional<std::string>> cases[] = {
        {4.9, std::nullopt}, {-3, std::nullopt},  {std::nan(""), std::nullopt},
        {5, "5 s"},          {59.9, "59 s"},      {60, "1 min"},
        {119, "1 min"},      {3599, "59 min"},    {3600, "1 h"},
        {3660, "1 h 1 min"}, {7322, "2 h 2 min"}, {7200, "2 h"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(DurationNotice::format(seconds), text);
    }
}
