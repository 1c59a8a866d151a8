/*
 * Checks the home grid with small fixed cases, whose expected cards are written as short texts
 * such as "music 3x2@0,0" (span, then column and row), and with a seeded random run. The random
 * run builds a stored text, resolves it into a grid, then moves, resizes and steps one widget on
 * that same grid, so each operation starts from the result of the one before. After these
 * operations expectDrawable lays the grid out and checks bounds, overlaps and missing cards. The
 * fixture's single generator feeds all random choices, so adding or removing a draw changes the
 * data of the rounds after it.
 */
#include "tests/SkerrowKit/Features/Home/GridNotation.h"

#include "SkerrowKit/Features/Home/HomeGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>
#include <set>

using namespace skerrow;
using W = HomeWidget;

namespace {

std::vector<std::string> spanTexts(const std::vector<CardSpan>& spans)
{
    std::vector<std::string> out;
    for (const auto span : spans) out.push_back(GridNotation::text(span));
    return out;
}

}  // namespace

TEST(HomeGrid, shrinkLadderGoesFromTheSpanDownToTheMinimum)
{
    // The expected order runs by falling area, 6, 4, 3, 2, 2 and 1 cells, with the wider 2x1 ahead
    // of the equally large 1x2.
    EXPECT_EQ(spanTexts(HomeGrid::shrinkLadder({3, 2}, W::music)),
              (std::vector<std::string>{"3x2", "2x2", "3x1", "2x1", "1x2", "1x1"}));
    EXPECT_EQ(spanTexts(HomeGrid::shrinkLadder({2, 1}, W::board)), std::vector<std::string>{"2x1"});
    // A stack is at least two columns wide, so the one-column rungs that music gets are left out.
    EXPECT_EQ(spanTexts(HomeGrid::shrinkLadder({3, 2}, W::stack)),
              (std::vector<std::string>{"3x2", "2x2", "3x1", "2x1"}));
    // Spans already below what the ladder can hold are tried as they are.
    EXPECT_EQ(spanTexts(HomeGrid::shrinkLadder({1, 1}, W::board)), std::vector<std::string>{"1x1"});
    EXPECT_EQ(spanTexts(HomeGrid::shrinkLadder({3, 0}, W::music)), std::vector<std::string>{"3x0"});
}

TEST(HomeGrid, normalisingKeepsTheFirstCardOfAWidgetAndTheMinimumSpan)
{
    // The first board card asks for 1x0 and is raised to the board's minimum of 2x1, while its
    // place 4,-1 stays as given even though it is off the grid. The second board card is dropped
    // although its own span is valid.
    const HomeGrid grid({{W::board, 1, 0, 4, -1, false}, {W::music, 3, 2, 0, 0, false}, {W::board, 2, 1, 0, 0, false}});
    EXPECT_EQ(GridNotation::texts(grid.items), (std::vector<std::string>{"board 2x1@4,-1", "music 3x2@0,0"}));
}

TEST(HomeGrid, listOperationsKeepOneCardPerWidget)
{
    HomeGrid grid({{W::music, 3, 2, 0, 0, false}});
    // Music already has a card, so restoring another adds nothing; restoring no card at all is
    // accepted too.
    grid.restore(HomeGridItem{W::music, 1, 1, 5, 1, false});
    grid.restore(std::nullopt);
    EXPECT_EQ(grid.items.size(), 1u);
    // A card is put back with exactly the place it carries, even -1,-1.
    grid.restore(HomeGridItem{W::mirror, 1, 1, -1, -1, false});
    EXPECT_EQ(grid.item(W::mirror), (HomeGridItem{W::mirror, 1, 1, -1, -1, false}));
    EXPECT_EQ(grid.item(W::board), std::nullopt);

    // A hand-made list may repeat a widget: removing takes every card of it.
    grid.items.push_back({W::music, 1, 1, 5, 0, false});
    grid.remove(W::music);
    EXPECT_EQ(GridNotation::texts(grid.items), std::vector<std::string>{"mirror 1x1@-1,-1"});
    // Removing a widget that has no card leaves the list as it is.
    grid.remove(W::weather);
    EXPECT_EQ(grid.items.size(), 1u);
}

TEST(HomeGrid, firstFormatItemsAreReadForSixColumnsUnlessTold)
{
    // A named size has no width of its own and is scaled to the column count: "large" becomes 3 of
    // 6 columns by default and 5 of 10 when ten are given.
    const std::string text = R"({"items":[{"widget":"music","size":"large","col":0,"row":0}]})";
    EXPECT_EQ(GridNotation::texts(HomeGrid::fromStored(text)->items), std::vector<std::string>{"music 3x2@0,0"});
    EXPECT_EQ(GridNotation::texts(HomeGrid::fromStored(text, 10)->items), std::vector<std::string>{"music 5x2@0,0"});
    EXPECT_EQ(HomeGrid::fromStored(std::nullopt), std::nullopt);
}

TEST(HomeGrid, hostileTextIsUnreadableNotFatal)
{
    // In turn: arrays nested 100,000 deep, a number too large for a double, a byte that is not
    // valid UTF-8, and a leading NUL. The last needs its explicit length of 3, or the string would
    // end at the NUL and be empty.
    const std::string texts[] = {
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"items":[{"widget":"music","w":1e400,"h":1,"col":0,"row":0}]})",
        "{\"items\":[{\"widget\":\"mus\xffic\",\"w\":1,\"h\":1,\"col\":0,\"row\":0}]}",
        std::string("\0{}", 3),
    };
    for (const auto& text : texts) {
        // The first text has 200,000 characters, so only its start goes into the failure message.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(HomeGrid::fromStored(text), std::nullopt);
    }
}

// Random stored grids, valid and broken, through every operation: each result is a layout the view can draw.
class RandomGrids : public testing::Test {
protected:
    // The fixed seed makes a failing round come back on the next run of the same build. How a
    // distribution maps the generator's output may differ between standard libraries.
    std::mt19937 random{20240917};

    // Both ends are included, so pick(0, 19) == 0 is a chance of one in twenty.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Four in five numbers are small integers in or near the grid. The rest are the two ends of
    // the 64-bit range, a huge double and whole numbers stored as doubles such as 2.0, which catch
    // overflow in sums like column plus width.
    nlohmann::json number()
    {
        switch (pick(0, 19)) {
        case 0: return 9223372036854775807LL;
        // Written as a subtraction because the positive literal 9223372036854775808 does not fit a
        // signed 64-bit integer.
        case 1: return -9223372036854775807LL - 1;
        case 2: return 1e18;
        case 3: return pick(-3, 3) + 0.0;
        default: return pick(-3, 12);
        }
    }

    /// Mostly readable texts, a few with an unknown widget, a wrong type or not JSON at all.
    std::string storedText()
    {
        if (pick(0, 49) == 0) return "{\"items\": [";
        nlohmann::json items = nlohmann::json::array();
        // With 15 widgets to draw from, 16 or more cards are certain to repeat one, and smaller
        // counts often do, so dropping duplicates is exercised all the time.
        const int count = pick(0, 18);
        for (int i = 0; i < count; ++i) {
            nlohmann::json item;
            const auto widget = HomeWidgetInfo::allCases[pick(0, 14)];
            item["widget"] = pick(0, 199) == 0 ? std::string("clock") : std::string(HomeWidgetInfo::rawValue(widget));
            item["col"] = number();
            item["row"] = number();
            // One card in five uses the older form with a named size instead of w and h, so both
            // forms meet in one text.
            if (pick(0, 4) == 0) {
                item["size"] = std::string(CardSizes::rawValue(CardSizes::allCases[pick(0, 3)]));
            } else {
                item["w"] = number();
                item["h"] = number();
                if (pick(0, 5) == 0) item["full"] = true;
            }
            if (pick(0, 299) == 0) item["row"] = "2";
            items.push_back(item);
        }
        return nlohmann::json{{"items", items}}.dump();
    }

    // Each widget is in with a chance of two in three. The shuffle keeps the list order from
    // matching the enum order, so the grid can't come to rely on it.
    HomeWidgets randomWidgets()
    {
        std::vector<HomeWidget> widgets;
        for (const auto widget : HomeWidgetInfo::allCases) {
            if (pick(0, 2) != 0) widgets.push_back(widget);
        }
        std::shuffle(widgets.begin(), widgets.end(), random);
        return HomeWidgets(widgets);
    }
};

namespace {

// Checks what the view relies on at one island size: placed cards lie inside the grid, keep their
// minimum span and don't overlap, and each stored widget is accounted for once. It takes the grid
// as const, so one grid can be checked against several sizes in a row.
void expectDrawable(const HomeGrid& grid, IslandSize size)
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    const auto placement = grid.placed(size);
    std::set<HomeWidget> seen;
    for (std::size_t i = 0; i < placement.items.size(); ++i) {
        const auto& card = placement.items[i];
        EXPECT_TRUE(card.inside(columns, rows)) << GridNotation::text(card);
        EXPECT_GE(card.w, HomeWidgetInfo::minSpan(card.widget).w) << GridNotation::text(card);
        EXPECT_GE(card.h, 1) << GridNotation::text(card);
        EXPECT_TRUE(seen.insert(card.widget).second) << GridNotation::text(card) << " twice";
        for (std::size_t j = i + 1; j < placement.items.size(); ++j) {
            EXPECT_FALSE(card.overlaps(placement.items[j]))
                << GridNotation::text(card) << " overlaps " << GridNotation::text(placement.items[j]);
        }
    }
    // The same set is used for placed and outside widgets, so a widget reported in both lists
    // fails here.
    for (const auto widget : placement.outside) EXPECT_TRUE(seen.insert(widget).second);
    std::set<HomeWidget> stored;
    for (const auto& card : grid.items) stored.insert(card.widget);
    EXPECT_EQ(seen, stored) << "every card is shown or reported outside";
    EXPECT_EQ(stored.size(), grid.items.size()) << "one card per widget";

    // Filling gaps widens or heightens cards, so bounds and overlaps have to be checked again on
    // its result.
    const auto filled = HomeGrid::fillingGaps(placement.items, size);
    for (std::size_t i = 0; i < filled.size(); ++i) {
        EXPECT_TRUE(filled[i].inside(columns, rows));
        for (std::size_t j = i + 1; j < filled.size(); ++j) EXPECT_FALSE(filled[i].overlaps(filled[j]));
    }
}

}  // namespace

TEST_F(RandomGrids, everyResultIsADrawableLayout)
{
    for (int round = 0; round < 3000; ++round) {
        const std::string text = storedText();
        const auto size = IslandSizes::allCases[pick(0, 2)];
        const auto legacy = IslandSizes::allCases[pick(0, 2)];
        SCOPED_TRACE(testing::Message() << "round " << round << " " << IslandSizes::rawValue(size) << ": " << text);

        HomeGrid grid = HomeGrid::resolve(text, randomWidgets(), size, legacy);
        expectDrawable(grid, size);
        EXPECT_EQ(HomeGrid::fromStored(grid.stored()), grid) << "the stored text reads back";

        const auto widget = HomeWidgetInfo::allCases[pick(0, 14)];
        const HomeGrid beforeMove = grid;
        // The targets reach beyond the edges and the widget may have no card, so refusals are
        // common. A refused move must leave the grid untouched, not half changed.
        if (!grid.move(widget, pick(-2, 11), pick(-2, 5), size)) {
            EXPECT_EQ(grid, beforeMove) << "refused move";
        }
        expectDrawable(grid, size);

        const HomeGrid beforeResize = grid;
        if (!grid.resizeReflow(widget, {pick(-1, 11), pick(-1, 5)}, size)) {
            EXPECT_EQ(grid, beforeResize) << "refused resize";
        }
        expectDrawable(grid, size);

        if (round % 10 == 0) {
            // A span a step offers is one the resize really reaches (the current span, a step of 0, is not tried).
            const int by = pick(0, 1) == 0 ? pick(-2, -1) : pick(1, 2);
            if (const auto span = grid.step(widget, by, size)) {
                // The return value isn't needed: the comparison of the shown span with the offered
                // one below proves that the resize took place.
                grid.resizeReflow(widget, *span, size);
                const auto shown = grid.placed(size).items;
                const auto card = std::find_if(shown.begin(), shown.end(), [&](auto& c) { return c.widget == widget; });
                // Has to be fatal, since the next line reads through the iterator.
                ASSERT_NE(card, shown.end());
                EXPECT_EQ(card->span(), *span);
                expectDrawable(grid, size);
            }
        }
        // A grid made for one size stays drawable in every other.
        for (const auto other : IslandSizes::allCases) expectDrawable(grid, other);
        // Stops after the first failing round, so the output names one text instead of thousands.
        if (HasFailure()) break;
    }
}
