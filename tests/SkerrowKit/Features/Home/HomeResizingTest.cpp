/*
 * Follows one drag that resizes the calendar card in a full 6 by 2 grid. The start records the
 * card, its span and the spans it can reach; each pointer position then picks a target among
 * those, and the preview reflows the other cards round it. Letting go adds the pointer's speed to
 * the distance before a span is chosen. Apart from these whole-cell spans, a pointer frame follows
 * the drag point by point and resists beyond its limits.
 */
#include "tests/SkerrowKit/Features/Home/GridNotation.h"

#include "SkerrowKit/Features/Home/HomeResizing.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// With the gap of 8, one column is a pitch of 108 points and one row a pitch of 58; the distances
// in the tests below build on these.
constexpr Size cell{100, 50};
constexpr double gap = 8;

HomeGrid standard()
{
    HomeGrid grid;
    grid.items = GridNotation::cards(
        {"music 3x2@0,0", "calendar 2x1@3,0", "timer 1x1@5,0", "agents 1x1@3,1", "usage 2x1@4,1"});
    return grid;
}

HomeResizing calendarResize()
{
    const HomeGrid grid = standard();
    return HomeResizing::begin(grid, *grid.item(HomeWidget::calendar), IslandSize::normal);
}

}  // namespace

TEST(HomeResizing, theRubberBandGivesEverMoreSlowlyBeyondEitherEnd)
{
    // Beyond a limit L by d points, the value goes on by L * d * 0.55 / (L + d * 0.55). For 400
    // that is 300 + 16500 / 355, about 346.5, and for 50 it is 100 - 2750 / 127.5, about 78.4.
    // Values from 100 to 300, ends included, pass unchanged.
    const struct {
        double value;
        double expected;
    } cases[] = {
        {150, 150},  // in between
        {100, 100},
        {300, 300},
        {400, 300 + 300 * 100 * 0.55 / (300 + 100 * 0.55)},
        {700, 300 + 300 * 400 * 0.55 / (300 + 400 * 0.55)},
        {50, 100 - 100 * 50 * 0.55 / (100 + 50 * 0.55)},
        {-1000, 100 - 100 * 1100 * 0.55 / (100 + 1100 * 0.55)},
    };
    for (const auto& c : cases) EXPECT_NEAR(HomeResizing::rubberBand(c.value, 100, 300), c.expected, 1e-9) << c.value;
    // Past the edge it never reaches the maximum plus itself, nor the minimum's zero.
    EXPECT_LT(HomeResizing::rubberBand(1e9, 100, 300), 600);
    EXPECT_GT(HomeResizing::rubberBand(-1e9, 100, 300), 0);
}

TEST(HomeResizing, beginsAtTheCardsSpanAndWorksOutWhereItCanGoOnce)
{
    const HomeResizing resizing = calendarResize();
    EXPECT_EQ(resizing.from, (CardSpan{2, 1}));
    EXPECT_EQ(resizing.target, (CardSpan{2, 1}));
    EXPECT_EQ(resizing.translation, (Size{0, 0}));
    EXPECT_EQ(resizing.reachable, standard().reachableSpans(HomeWidget::calendar, IslandSize::normal));
    EXPECT_EQ(GridNotation::text(resizing.start), "calendar 2x1@3,0");
    EXPECT_EQ(resizing.preview(standard(), IslandSize::normal), standard()) << "unmoved, nothing reflows";
}

TEST(HomeResizing, thePreviewShowsTheTargetWithTheOthersReflowedRoundIt)
{
    HomeResizing resizing = calendarResize();
    // One pitch to the right makes the calendar three columns wide, from column 3 to 5. That
    // covers the timer's cell at 5,0, so the preview has to move other cards.
    resizing.follow({108, 0}, cell, gap, IslandSize::normal);
    EXPECT_EQ(resizing.target, (CardSpan{3, 1}));
    const HomeGrid shown = resizing.preview(standard(), IslandSize::normal);
    EXPECT_EQ(shown, standard().resizedReflow(HomeWidget::calendar, {3, 1}, IslandSize::normal));
    EXPECT_EQ(shown.item(HomeWidget::calendar)->span(), (CardSpan{3, 1}));

    // The target only ever is one of the spans reachable at the start, however far the pointer goes.
    resizing.follow({5000, 5000}, cell, gap, IslandSize::normal);
    EXPECT_NE(std::find(resizing.reachable.begin(), resizing.reachable.end(), resizing.target),
              resizing.reachable.end());
    // The translation is the whole distance from the start and not an increment, so zero leads
    // back to the first span even after a far drag.
    resizing.follow({0, 0}, cell, gap, IslandSize::normal);
    EXPECT_EQ(resizing.target, (CardSpan{2, 1})) << "back where it began";
}

TEST(HomeResizing, aFlickCarriesTheSizeFurtherThanThePointerAlone)
{
    const HomeResizing resizing = calendarResize();
    // 40 points are well under half of the 108 point pitch, so at no speed the span stays.
    EXPECT_EQ(resizing.released({40, 0}, {0, 0}, cell, gap, IslandSize::normal), (CardSpan{2, 1}));
    // 40 points plus 0.499 s of a flick at 150 points a second: a little more than one pitch.
    EXPECT_EQ(resizing.released({40, 0}, {150, 0}, cell, gap, IslandSize::normal), (CardSpan{3, 1}));
    EXPECT_EQ(resizing.released({0, 0}, {0, 0}, cell, gap, IslandSize::normal), resizing.from)
        << "a press let go without moving keeps the span";
}

TEST(HomeResizing, thePointerFrameGrowsFromTheStartsCornerWithinTheGrid)
{
    HomeResizing resizing = calendarResize();
    // At rest the frame starts at 3 * 108 = 324 and is 2 * 100 + 8 = 208 wide. Dragging by 208
    // asks for 416, which is 100 past the 316 available; dragging by -158 asks for 50, which is 50
    // short of one cell.
    const struct {
        const char* name;
        Size translation;
        Rect expected;
    } cases[] = {
        {"at rest, the card's own frame", {0, 0}, {324, 0, 208, 50}},
        {"follows the pointer inside the grid", {60, 30}, {324, 0, 268, 80}},
        // From column 3 the grid leaves 3 columns (316 points) and 2 rows (108 points).
        {"stretches past the trailing edge", {208, 0}, {324, 0, 316 + 316 * 100 * 0.55 / (316 + 100 * 0.55), 50}},
        {"never below one cell",
         {-158, -40},
         {324, 0, 100 - 100 * 50 * 0.55 / (100 + 50 * 0.55), 50 - 50 * 40 * 0.55 / (50 + 40 * 0.55)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly instead of through follow, so the target stays 2x1 and the frame is seen to
        // depend on the pointer alone.
        resizing.translation = c.translation;
        const Rect frame = resizing.pointerFrame(cell, gap, IslandSize::normal);
        // The corner stays put and is compared almost exactly, while the rubber band's divisions
        // need a tolerance in the sizes.
        EXPECT_DOUBLE_EQ(frame.x, c.expected.x);
        EXPECT_DOUBLE_EQ(frame.y, c.expected.y);
        EXPECT_NEAR(frame.width, c.expected.width, 1e-9);
        EXPECT_NEAR(frame.height, c.expected.height, 1e-9);
    }
}
