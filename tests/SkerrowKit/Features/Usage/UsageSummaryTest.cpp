/*
 * Checks how token records are reduced to two sums, one for the running five-hour block and one
 * for the last seven days, and how a sum is written in short form. The records, the current time
 * and the calendar are all passed to UsageSummary::make, so each case is fixed by its arguments.
 * The last test covers the choice between data, loading and empty that follows from such a summary
 * and the state of the scan.
 */
#include "SkerrowKit/Features/Usage/UsageSummary.h"

#include "tests/support/TestSupport.h"

#include <limits>
#include <string>

using namespace skerrow;

namespace {

/// 2025-03-10 at the given UTC time.
Date at(int hour, int minute, int second = 0) { return Date{1741564800.0 + hour * 3600 + minute * 60 + second}; }

// The last two counts stay zero, so the tokens of such a record are its input plus its output.
UsageRecord record(std::string_view key, Date when, std::int64_t input, std::int64_t output = 0)
{
    return UsageRecord(key, when, input, output, 0, 0);
}

Calendar utc() { return *Calendar::inTimeZone("UTC"); }

}  // namespace

TEST(UsageSummary, blocksStartAtTheHourOfTheirFirstRecordAndLastFiveHours)
{
    struct Case {
        const char* name;
        std::vector<UsageRecord> records;
        Date now;
        std::optional<Date> blockStart;
        std::int64_t blockTokens;
        std::int64_t weekTokens;
    };
    // A first record at 10:20 opens a block from 10:00 up to, but not including, 15:00: at 15:00
    // the block is gone while the week still counts its 15 tokens. For a repeated key the earliest
    // time wins, not the first listed or the largest. A record exactly 604800 seconds old is
    // outside the week, one of 604799 seconds is inside.
    const Case cases[] = {
        {"nothing", {}, at(12, 0), std::nullopt, 0, 0},
        {"one block holds both",
         {record("a", at(10, 20), 10), record("b", at(14, 50), 5)},
         at(14, 55),
         at(10, 0),
         15,
         15},
        {"the block ends at its fifth hour",
         {record("a", at(10, 20), 10), record("b", at(14, 50), 5)},
         at(15, 0),
         std::nullopt,
         0,
         15},
        {"a record at the end opens the next",
         {record("a", at(10, 20), 10), record("b", at(15, 0), 5)},
         at(15, 5),
         at(15, 0),
         5,
         15},
        {"the next opens at its own hour",
         {record("a", at(10, 20), 10), record("b", at(15, 10), 5)},
         at(15, 20),
         at(15, 0),
         5,
         15},
        {"only the running block",
         {record("a", at(8, 10), 10), record("b", at(14, 30), 5)},
         at(14, 40),
         at(14, 0),
         5,
         15},
        {"the earliest of a key counts",
         {record("k", at(9, 30), 500), record("k", at(9, 0), 100)},
         at(9, 45),
         at(9, 0),
         100,
         100},
        {"a future record counts nowhere",
         {record("a", at(9, 0), 1), record("b", at(11, 0), 50)},
         at(10, 0),
         at(9, 0),
         1,
         1},
        {"the week starts after now minus seven days",
         {record("a", at(10, 0) - 604800, 7), record("b", at(10, 0) - 604799, 3)},
         at(10, 0),
         std::nullopt,
         0,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = UsageSummary::make(c.records, c.now, utc());
        EXPECT_EQ(summary.blockStart, c.blockStart);
        // The end exists only with a start, and lies 18000 seconds, five hours, after it.
        EXPECT_EQ(summary.blockEnd, c.blockStart ? std::optional(*c.blockStart + 18000) : std::nullopt);
        EXPECT_EQ(summary.blockTokens, c.blockTokens);
        EXPECT_EQ(summary.weekTokens, c.weekTokens);
    }
}

TEST(UsageSummary, outputIsSummedBesideTheTotals)
{
    const auto summary = UsageSummary::make(
        {UsageRecord("a", at(10, 0), 10, 5, 100, 3000), UsageRecord("b", at(11, 0), 2, 48, 0, 0)}, at(12, 0), utc());
    // All four counts of a record enter the total: 3115 + 50 = 3165, of which 5 + 48 = 53 is
    // output. Both records lie in the block and in the week, so the pair appears twice.
    EXPECT_EQ(summary, (UsageSummary{at(10, 0), at(15, 0), 3165, 53, 3165, 53}));
}

TEST(UsageSummary, aHalfHourZoneStartsBlocksAtItsLocalFullHour)
{
    const auto kolkata = *Calendar::inTimeZone("Asia/Kolkata");
    // 04:50 UTC is 10:20 in Kolkata; its hour began at 04:30 UTC.
    const auto summary = UsageSummary::make({record("a", at(4, 50), 1)}, at(5, 0), kolkata);
    EXPECT_EQ(summary.blockStart, at(4, 30));
}

TEST(UsageSummary, sumsOfHugeCountsStopAtTheLargestValue)
{
    std::vector<UsageRecord> records;
    constexpr std::int64_t most = UsageRecord::maxCount;
    for (int i = 0; i < 2'400'000; ++i) {
        // Each record needs its own key, or duplicates would collapse into one. The four counts
        // together pass the 64-bit limit, while the outputs alone still fit and must stay exact.
        records.emplace_back(std::to_string(i), at(10, 0), most, most, most, most);
    }
    const auto summary = UsageSummary::make(std::move(records), at(11, 0), utc());
    EXPECT_EQ(summary.weekTokens, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(summary.blockTokens, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(summary.weekOutput, 2'400'000 * most);
}

TEST(UsageSummary, compactWritesTheShortFigureOfTheCards)
{
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // The unit is chosen before rounding, so 999999 reads "1000 mil" and does not move up to "M".
    // The decimal is dropped when it is zero or the rounded figure reaches 100. Negative numbers
    // are written out in full.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 mil"},
        {1500, "1,5 mil"},
        {12345, "12,3 mil"},
        {99999, "100 mil"},
        {123456, "123 mil"},
        {999999, "1000 mil"},
        {2500000, "2,5 M"},
        {1234567890, "1,2 bi"},
        {5000000000000, "5000 bi"},
        {-5000, "-5000"},
        {10000, "10 mil"},
    };
    for (const auto& c : cases) EXPECT_EQ(UsageSummary::compact(c.n), c.text) << c.n;
}

TEST(UsageLocalState, blankAndStateFollowTheSummaryAndTheScan)
{
    // The second argument says that a scan is running, which keeps a missing summary from counting
    // as blank. Tokens in the week alone are enough to make a summary not blank.
    EXPECT_FALSE(UsageLocalStates::isBlank(std::nullopt, true));
    EXPECT_TRUE(UsageLocalStates::isBlank(std::nullopt, false));
    EXPECT_TRUE(UsageLocalStates::isBlank(UsageSummary{}, false));
    EXPECT_FALSE(UsageLocalStates::isBlank(UsageSummary{at(1, 0), at(6, 0), 10, 0, 0, 0}, false));
    EXPECT_FALSE(UsageLocalStates::isBlank(UsageSummary{std::nullopt, std::nullopt, 0, 0, 1, 0}, false));

    // Having data wins over a running scan, so a rescan does not bring the loading state back.
    EXPECT_EQ(UsageLocalStates::of(true, true), UsageLocalState::data);
    EXPECT_EQ(UsageLocalStates::of(false, true), UsageLocalState::loading);
    EXPECT_EQ(UsageLocalStates::of(false, false), UsageLocalState::empty);
}
