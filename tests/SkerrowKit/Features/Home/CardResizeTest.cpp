/*
 * Checks how a drag on a card's edge becomes a new span. The three steps are tested apart:
 * projecting where a moving drag comes to rest, turning a translation into fractional cells, and
 * snapping to a span the widget and grid allow. GridNotation.h is included so that failures print
 * spans as "2x1".
 */
#include "tests/SkerrowKit/Features/Home/GridNotation.h"

#include "SkerrowKit/Features/Home/CardResize.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(CardResize, projectionAddsTheDistanceTheMotionStillCovers)
{
    // Velocity is per second and the rate per millisecond: 1000 / 1000 * 0.99 / (1 - 0.99) adds
    // 99, so 10 ends at 109. A rate of 0 adds nothing.
    const Size rest = CardResize::projected({10, 0}, {1000, -1000}, 0.99);
    EXPECT_NEAR(rest.width, 109, 1e-9);
    EXPECT_NEAR(rest.height, -99, 1e-9);
    EXPECT_EQ(CardResize::projected({10, 5}, {800, 800}, 0), (Size{10, 5}));
}

TEST(CardResize, cellsCountTheTranslationInPitches)
{
    // A pitch is a cell plus the gap: 54 / 108 adds half a column, -29 / 58 takes half a row.
    EXPECT_EQ(CardResize::cells({2, 1}, {54, -29}, {100, 50}, 8), (CardResize::FractionalSpan{2.5, 0.5}));
    // A pitch of one point or less counts as one point.
    EXPECT_EQ(CardResize::cells({1, 1}, {3, 2}, {0.5, 1}, 0), (CardResize::FractionalSpan{4, 3}));
}

TEST(CardResize, targetSnapsToTheNearestSpan)
{
    // With gap 8 the pitches are 108 and 58. From one column, 162 points reach 2.5, equally near 2
    // and 3.
    const Size cell{100, 50};
    struct Case {
        const char* name;
        CardSpan from;
        HomeWidget widget;
        int columns;
        Size translation;
        std::optional<std::vector<CardSpan>> reachable;
        CardSpan expected;
    };
    const Case cases[] = {
        {"no drag keeps the span", {2, 1}, HomeWidget::calendar, 6, {0, 0}, std::nullopt, {2, 1}},
        {"halfway keeps the current span", {2, 1}, HomeWidget::calendar, 6, {54, 0}, std::nullopt, {2, 1}},
        {"halfway from below takes the earlier of two",
         {1, 1},
         HomeWidget::calendar,
         6,
         {162, 0},
         std::nullopt,
         {2, 1}},
        {"a drag down adds a row", {2, 1}, HomeWidget::calendar, 6, {0, 58}, std::nullopt, {2, 2}},
        {"far beyond the grid stops at its edge", {2, 1}, HomeWidget::calendar, 6, {5000, 5000}, std::nullopt, {6, 2}},
        {"never below the minimum width", {2, 1}, HomeWidget::board, 6, {-500, 0}, std::nullopt, {2, 1}},
        {"only reachable spans",
         {2, 1},
         HomeWidget::calendar,
         6,
         {5000, 0},
         std::vector<CardSpan>{{2, 1}, {1, 1}, {3, 1}},
         {3, 1}},
        {"no candidates in a grid narrower than the widget",
         {2, 1},
         HomeWidget::board,
         1,
         {-500, 0},
         std::nullopt,
         {2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardResize::target(c.from, c.widget, c.columns, 2, c.translation, cell, 8, c.reachable), c.expected);
    }
}
