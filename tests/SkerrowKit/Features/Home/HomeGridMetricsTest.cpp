/*
 * Checks the arithmetic that turns a container into grid cells and cells into card sizes, along
 * with the small types around it. A measure is either ok, too small with its cell raised to the
 * minimum, or unmeasured with no cell. The strip tests cover when a usage card along the last row
 * gets its own fixed height. The rest cover legacy card sizes, spans as JSON and the usage label.
 * Most tests are tables whose rows are named in the failure trace.
 */
#include "SkerrowKit/Features/Home/HomeGridMetrics.h"
#include "SkerrowKit/Features/Home/CardSize.h"
#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/UsageLabel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace skerrow;
using M = HomeGridMeasure;

namespace {

// Compares cells only when both measures have one and the kinds agree; a differing kind has
// already failed. The tolerance allows for rounding in divisions such as 740 / 6.
void expectMeasure(const M& actual, const M& expected)
{
    EXPECT_EQ(actual.kind, expected.kind);
    if (actual.kind != M::Kind::unmeasured && actual.kind == expected.kind) {
        EXPECT_NEAR(actual.cell.width, expected.cell.width, 1e-9);
        EXPECT_NEAR(actual.cell.height, expected.cell.height, 1e-9);
    }
}

}  // namespace

TEST(HomeGridMetrics, measureGivesTheCellOrSaysWhyNot)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Size container;
        int columns;
        int rows;
        bool strip;
        M expected;
    };
    // Gaps of 8 lie between cells only. For 780 by 300 with 6 columns and 2 rows the cell is (780
    // - 5 * 8) / 6 by (300 - 8) / 2 = 146. Four rows in 100 points get (100 - 24) / 4 = 19, raised
    // to 24 and marked too small. With a strip, 420 less 80 and two gaps leaves 324, so the other
    // two rows get 162 each.
    const Case cases[] = {
        {"the normal island", {780, 300}, 6, 2, false, M::ok({740.0 / 6, 146})},
        {"a cell height raised to the minimum", {640, 100}, 10, 4, false, M::tooSmall({56.8, 24})},
        {"both dimensions raised", {640, 100}, 40, 6, false, M::tooSmall({24, 24})},
        {"the strip row keeps 80 points", {1000, 420}, 8, 3, true, M::ok({118, 162})},
        {"one row ignores the strip", {700, 200}, 6, 1, true, M::ok({(700.0 - 40) / 6, 200})},
        {"a container one point too narrow", {639, 300}, 6, 2, false, M::unmeasured()},
        {"a container one point too low", {780, 99}, 6, 2, false, M::unmeasured()},
        {"no columns", {780, 300}, 0, 2, false, M::unmeasured()},
        {"negative rows", {780, 300}, 6, -1, false, M::unmeasured()},
        {"an undefined width", {nan, 300}, 6, 2, false, M::unmeasured()},
        {"an infinite height", {780, inf}, 6, 2, false, M::unmeasured()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectMeasure(HomeGridMetrics::measure(c.container, c.columns, c.rows, 8, c.strip), c.expected);
    }
    // Beside the gallery the grid may be narrower: the normal island's content less the gallery and its gap.
    expectMeasure(HomeGridMetrics::measure({504, 220}, 6, 2, 8, false, 396), M::ok({(504.0 - 40) / 6, 106}));
    // The minimum width passed in replaces the usual 640 and is inclusive: 396 would be measured,
    // 395 is not.
    expectMeasure(HomeGridMetrics::measure({395, 220}, 6, 2, 8, false, 396), M::unmeasured());
    // Under a banner the grid is measured as long as each row gets the smallest cell.
    const double shared = HomeGridMetrics::sharedMinimumHeight(2, 8);
    // Two smallest cells and the one gap between them, 56 points in all.
    EXPECT_EQ(shared, 24 + 8 + 24);
    // 89 points are below the usual minimum of 100 but above the 56 passed in, so each row gets
    // (89 - 8) / 2 = 40.5.
    expectMeasure(HomeGridMetrics::measure({780, 89}, 6, 2, 8, false, 640, shared), M::ok({(780.0 - 40) / 6, 40.5}));
    expectMeasure(HomeGridMetrics::measure({780, 55}, 6, 2, 8, false, 640, shared), M::unmeasured());
    EXPECT_EQ(HomeGridMetrics::sharedMinimumHeight(4, 8), 4 * 24 + 3 * 8);
}

TEST(HomeGridMetrics, measuresCompareByCaseAndCell)
{
    // The kind counts as well as the cell, so equal cells still differ between ok and too small. A
    // grid that is too small can still be drawn with its raised cell; only an unmeasured one has
    // none.
    EXPECT_EQ(M::unmeasured(), M::unmeasured());
    EXPECT_EQ(M::ok({30, 40}), M::ok({30, 40}));
    EXPECT_NE(M::ok({30, 40}), M::tooSmall({30, 40}));
    EXPECT_NE(M::ok({30, 40}), M::ok({30, 41}));
    EXPECT_EQ(M::tooSmall({24, 30}).drawableCell(), (Size{24, 30}));
    EXPECT_EQ(M::ok({50, 30}).drawableCell(), (Size{50, 30}));
    EXPECT_EQ(M::unmeasured().drawableCell(), std::nullopt);
}

TEST(HomeGridMetrics, theStripRowIsAUsageCardAcrossTheLastRow)
{
    using W = HomeWidget;
    struct Case {
        const char* name;
        HomeGridItem card;
        int rows;
        bool expected;
    };
    // Card fields are widget, width, height, column, row and the full-width flag. Rows count from
    // 0, so row 2 is the last of three. Width is compared with the grid's 8 columns, which is why
    // 9 passes and 7 fails even with the flag set. A card two rows high fails although it reaches
    // the last row.
    const Case cases[] = {
        {"full width on the last row", {W::usage, 8, 1, 0, 2, true}, 3, true},
        {"wider than the grid", {W::usage, 9, 1, 0, 2, false}, 3, true},
        {"the flag is not asked", {W::usage, 8, 1, 0, 2, false}, 3, true},
        {"not on the last row", {W::usage, 8, 1, 0, 1, true}, 3, false},
        {"two rows high", {W::usage, 8, 2, 0, 1, true}, 3, false},
        {"narrower than the grid", {W::usage, 7, 1, 0, 2, true}, 3, false},
        {"another widget", {W::music, 8, 1, 0, 2, true}, 3, false},
        {"a grid of one row", {W::usage, 8, 1, 0, 0, true}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The music card in front shows that the strip is looked for among all cards, not just in
        // the first.
        EXPECT_EQ(HomeGridMetrics::hasStripRow({{W::music, 2, 1, 0, 0, false}, c.card}, 8, c.rows), c.expected);
    }
}

TEST(HomeGridMetrics, theStripAppliesOnlyWhileTheOtherRowsKeepTheMinimumCell)
{
    const std::vector<HomeGridItem> strip = {{HomeWidget::usage, 10, 1, 0, 3, true}};
    // Four rows and gap 8: the other three rows share the height less 80 and 24 points of gaps.
    EXPECT_TRUE(HomeGridMetrics::stripApplies(strip, {1000, 176}, 10, 4, 8));
    // At 176 points the other rows share 176 - 80 - 24 = 72, exactly 24 each. One point less gives
    // 23.67, below the minimum cell.
    EXPECT_FALSE(HomeGridMetrics::stripApplies(strip, {1000, 175}, 10, 4, 8));
    EXPECT_FALSE(HomeGridMetrics::stripApplies({{HomeWidget::music, 10, 1, 0, 3, true}}, {1000, 500}, 10, 4, 8));
    // A single row is never a strip, however much height there is.
    EXPECT_FALSE(HomeGridMetrics::stripApplies(strip, {1000, 500}, 10, 1, 8));
}

TEST(HomeGridMetrics, cardSizeCoversItsCellsAndTheGapsBetween)
{
    EXPECT_EQ(HomeGridMetrics::size({1, 1}, {123.5, 146}, 8), (Size{123.5, 146}));
    // Three columns and two gaps give 3 * 100 + 2 * 8 = 316; two rows and one gap give 2 * 50 + 8
    // = 108.
    EXPECT_EQ(HomeGridMetrics::size({3, 2}, {100, 50}, 8), (Size{316, 108}));
}

TEST(CardSize, legacySpans)
{
    struct Case {
        CardSize size;
        int columns;
        CardSpan expected;
    };
    // Large takes half the columns, rounded down, but no fewer than 2: 7 columns give 3, and 3
    // columns give 2 instead of 1. Strip takes the full width.
    const Case cases[] = {
        {CardSize::small, 6, {1, 1}}, {CardSize::medium, 6, {2, 1}}, {CardSize::large, 3, {2, 2}},
        {CardSize::large, 6, {3, 2}}, {CardSize::large, 7, {3, 2}},  {CardSize::large, 10, {5, 2}},
        {CardSize::strip, 8, {8, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CardSizes::rawValue(c.size) << " in " << c.columns);
        EXPECT_EQ(CardSizes::span(c.size, c.columns), c.expected);
    }
    // Each size must survive being written and read back. Names are case-sensitive, so "Large" is
    // not a size.
    for (const auto size : CardSizes::allCases) EXPECT_EQ(CardSizes::fromRawValue(CardSizes::rawValue(size)), size);
    EXPECT_EQ(CardSizes::fromRawValue("Large"), std::nullopt);
}

TEST(CardSpan, jsonNeedsBothWholeDimensions)
{
    using nlohmann::json;
    EXPECT_EQ(CardSpan({3, 2}).json(), json::parse(R"({"w": 3, "h": 2})"));
    // 2.0 is accepted because the value is whole, even though JSON parses it as a floating-point
    // number; 1.5 below is rejected, not rounded.
    EXPECT_EQ(CardSpan::fromJSON(json::parse(R"({"w": 3, "h": 2.0})")), (CardSpan{3, 2}));
    for (const char* bad :
         {R"({"w": 3})", R"({"w": "3", "h": 2})", R"({"w": 3, "h": null})", R"({"w": 3, "h": 1.5})", R"([3, 2])"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CardSpan::fromJSON(json::parse(bad)), std::nullopt);
    }
}

TEST(UsageLabel, widerRowsNameTheWindow)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double percent;
        double width;
        std::string expected;
    };
    // Halves round up, so 0.5 gives 1 and 2.5 gives 3, where rounding to even would give 0 and 2.
    // Negative and non-finite values give 0, and huge ones stop at 1e15, which keeps the number
    // within an integer's range. From a width of 200 the window's name is added.
    const Case cases[] = {
        {0.5, 120, "Claude 1%"},
        {2.5, 120, "Claude 3%"},
        {41.4, 120, "Claude 41%"},
        {-3, 120, "Claude 0%"},
        {nan, 120, "Claude 0%"},
        {std::numeric_limits<double>::infinity(), 120, "Claude 0%"},
        {1e300, 120, "Claude 1000000000000000%"},
        {42, 199.5, "Claude 42%"},
        {42, 200, "Claude \u00B7 5 h 42%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " at " << c.width);
        EXPECT_EQ(UsageLabel::text("Claude", "5 h", c.percent, c.width), c.expected);
    }
}
