/*
 * Checks the waits between retries: they double from 1 to 32, stop at 60 instead of 64, and start
 * over after answered().
 */
#include "SkerrowKit/Support/RetryBackoff.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skerrow;

TEST(RetryBackoff, doublesUpToAMinuteAndStartsAgainOnceAnswered)
{
    RetryBackoff backoff;
    std::vector<double> waits;
    for (int i = 0; i < 9; ++i) waits.push_back(backoff.next());
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));

    backoff.answered();
    EXPECT_EQ(backoff.next(), 1);
    EXPECT_EQ(backoff.next(), 2);
}
