#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include "tests/support/TestSupport.h"

using namespace skerrow;

TEST(UsageRecord, parseDateReadsTheFormsTranscriptsAndReportsUse)
{
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0.0},
        {"2024-02-29T23:59:59.5Z", 1709251199.5},
        {"2024-01-01T00:00:00+00:00", 1704067200.0},
        {"2024-01-01T02:30:00+02:30", 1704067200.0},
        {"2023-12-31T21:00:00.250-03:00", 1704067200.25},
        // 31 February is 2 March in a leap year: the day is not checked against the month.
        {"2024-02-31T00:00:00Z", 1709337600.0},
        {"2024-01-01T00:00:60Z", 1704067260.0},
        {"", std::nullopt},
        {"2024-01-01T00:00:00.Z", std::nullopt},  // 21 bytes, and no fraction digit either
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-01-01 00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00", std::nullopt},
        {"2024-01-01T00:00:00+0000", std::nullopt},
        {"2024-01-01T00:00:0xZ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = UsageRecord::parseDate(c.text);
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            EXPECT_DOUBLE_EQ(date->secondsSince1970, *c.seconds);
        }
    }
}

TEST(UsageRecord, fastPathTakesOnlyUtcWithZ)
{
    EXPECT_TRUE(UsageRecord::fastUTC("2024-01-01T00:00:00.123Z"));
    EXPECT_FALSE(UsageRecord::fastUTC("2024-01-01T00:00:00+00:00"));
    EXPECT_FALSE(UsageRecord::fastUTC("2024-01-01T00:00:0Z"));
}
