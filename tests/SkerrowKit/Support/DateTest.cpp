/*
 * Checks Date's arithmetic around the 2001 reference date and its two UTC text stamps.
 */
#include "SkerrowKit/Support/Date.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(Date, referenceDateIsTheStartOf2001)
{
    EXPECT_EQ(Date::fromReference(0).secondsSince1970, 978307200.0);
    EXPECT_EQ(Date{978307260.5}.sinceReference(), 60.5);
    EXPECT_EQ(Date{100} + 5.5, Date{105.5});
    EXPECT_EQ(Date{100} - Date{40}, 60.0);
    EXPECT_LT(Date{1}, Date{2});
}

TEST(Date, stampsAreUTCToTheSecond)
{
    const Date date{1797307608.9};  // 2026-12-15T04:06:48.9Z
    // The .9 of a second is dropped, not rounded up to 49.
    EXPECT_EQ(iso8601(date), "2026-12-15T04:06:48Z");
    EXPECT_EQ(backupStamp(date), "2026-12-15T04-06-48Z");
}
