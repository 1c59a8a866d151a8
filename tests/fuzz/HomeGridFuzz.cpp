// The Home grid as stored in the preferences, which any editor may have touched: a grid read is written back the
// same, and in every island size the placed cards lie inside the grid, overlap none and account for every card,
// also after the edits a user makes.
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include "tests/fuzz/Fuzzing.h"

#include <functional>
#include <set>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

// A set folds repeats together, so callers find a widget held twice by comparing its size with the
// number of items.
std::set<HomeWidget> widgetsOf(const std::vector<HomeGridItem>& items)
{
    std::set<HomeWidget> widgets;
    for (const auto& item : items) widgets.insert(item.widget);
    return widgets;
}

// Checks the grid as placed in one island size, then the same placement once its gaps are filled.
void expectPlaced(const HomeGrid& grid, IslandSize size)
{
    const int columns = IslandSizes::columns(size), rows = IslandSizes::rows(size);
    const auto placement = grid.placed(size);
    // Each card is compared only with those before it, which meets every pair once.
    for (std::size_t at = 0; at < placement.items.size(); ++at) {
        const auto& card = placement.items[at];
        expect(card.inside(columns, rows), "a placed card outside the grid");
        for (std::size_t other = 0; other < at; ++other) {
            expect(!card.overlaps(placement.items[other]), "two placed cards overlap");
        }
    }
    auto placed = widgetsOf(placement.items);
    // This count must be checked before the cards left outside join the same set. After they do,
    // the set holds both groups and has to equal the grid's own widgets.
    expect(placed.size() == placement.items.size(), "a widget placed twice");
    for (const HomeWidget widget : placement.outside) expect(placed.insert(widget).second, "a card both in and out");
    expect(placed == widgetsOf(grid.items), "the placement lost a card or made one up");

    const auto filled = HomeGrid::fillingGaps(placement.items, size);
    for (std::size_t at = 0; at < filled.size(); ++at) {
        expect(filled[at].inside(columns, rows), "a widened card outside the grid");
        for (std::size_t other = 0; other < at; ++other) expect(!filled[at].overlaps(filled[other]), "widened overlap");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    // The choices come from a hash of the text, so they use up none of its bytes. The hash is the
    // standard library's own, so another library may pick another island or card for the same
    // input.
    const std::size_t choice = std::hash<std::string_view>()(text);
    const IslandSize island = IslandSizes::allCases[choice % IslandSizes::allCases.size()];

    if (const auto grid = HomeGrid::fromStored(text, IslandSizes::columns(island))) {
        expect(widgetsOf(grid->items).size() == grid->items.size(), "a widget with two cards");
        const std::string stored = grid->stored();
        // Read back without a column count, unlike the first read, and still expected to equal the
        // grid.
        const auto again = HomeGrid::fromStored(stored);
        expect(again && *again == *grid && again->stored() == stored, "the stored grid reads back as another");
        for (const IslandSize size : IslandSizes::allCases) expectPlaced(*grid, size);

        // An empty grid has no card to pick, and the remainder by its size would divide by zero.
        if (!grid->items.empty()) {
            const HomeWidget widget = grid->items[choice / 7 % grid->items.size()].widget;
            HomeGrid moved = *grid;
            // The targets run from -2 to 9 and from -1 to 4, so negative ones are tried too. With
            // a choice of 1001, 1001 / 11 = 91 leaves 7 and gives 5, and 1001 / 13 = 77 leaves 5
            // and gives 4.
            moved.move(widget, int(choice / 11 % 12) - 2, int(choice / 13 % 6) - 1, island);
            expectPlaced(moved, island);
            // Each span is applied to the grid as read, not to the moved one or to the last
            // resize.
            for (const CardSpan span : grid->reachableSpans(widget, island)) {
                expectPlaced(grid->resizedReflow(widget, span, island), island);
            }
        }
    }
    // Outside the condition above, so text refused as a stored grid must still resolve to one that
    // places well.
    const HomeGrid resolved = HomeGrid::resolve(text, HomeWidgets::all(), island, IslandSize::normal);
    expectPlaced(resolved, island);
    return 0;
}
