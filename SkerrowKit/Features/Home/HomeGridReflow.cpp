/*
 * Moves and resizes cards and finds new places for the cards they land on. Both edits start from
 * the cards as placed for the island size, build a whole layout on the side and hand it to commit
 * only when each displaced card has a place, so a refused edit leaves the items untouched. pushing
 * tries one place for a resized card; reachableSpans runs such resizes on copies, and step walks
 * through the spans it finds.
 */
#include "SkerrowKit/Features/Home/HomeGrid.h"

#include "SkerrowKit/Features/Home/GridScan.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace skerrow {
namespace {

std::vector<HomeGridItem> without(const std::vector<HomeGridItem>& cards, HomeWidget widget)
{
    std::vector<HomeGridItem> others;
    for (const auto& card : cards) {
        if (card.widget != widget) others.push_back(card);
    }
    return others;
}

/// Splits `others` into the cards `card` lands on and the rest, and starts a layout of the rest and `card`.
std::vector<HomeGridItem> layoutAround(const HomeGridItem& card, const std::vector<HomeGridItem>& others,
                                       std::vector<HomeGridItem>& displaced)
{
    std::vector<HomeGridItem> layout;
    for (const auto& other : others) (other.overlaps(card) ? displaced : layout).push_back(other);
    layout.push_back(card);
    return layout;
}

}  // namespace

bool HomeGrid::move(HomeWidget widget, int toCol, int toRow, IslandSize size)
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    const auto shown = placed(size).items;
    const auto card = GridScan::cardOf(shown, widget);
    // std::clamp needs a lower bound no greater than the upper one, so a card larger than the grid
    // is refused before the clamps below.
    if (!card || card->w > columns || card->h > rows) return false;

    HomeGridItem moved = *card;
    // A target past the edge is pulled back: with 8 columns, a card 2 wide dropped at column 7
    // lands at 6.
    moved.col = std::clamp(toCol, 0, columns - card->w);
    moved.row = std::clamp(toRow, 0, rows - card->h);

    std::vector<HomeGridItem> displaced;
    auto layout = layoutAround(moved, without(shown, widget), displaced);
    for (auto other : displaced) {
        // A displaced card is first offered the place the moved card left, which makes a plain
        // swap: with two 2 by 1 cards at columns 0 and 2, dropping the first on the second sends
        // the second to column 0. A moved card that had no place, with a negative column or row,
        // leaves nothing to offer.
        const HomeGridItem atOldPlace{other.widget, other.w, other.h, card->col, card->row, other.fullWidth};
        if (card->col >= 0 && card->row >= 0 && atOldPlace.inside(columns, rows) &&
            GridScan::isFree(atOldPlace, layout, columns, rows)) {
            layout.push_back(atOldPlace);
            continue;
        }
        const auto cell = GridScan::firstFree(other.span(), layout, columns, rows);
        // One card without room refuses the whole move; nothing has been committed yet.
        if (!cell) return false;
        other.col = cell->col;
        other.row = cell->row;
        layout.push_back(other);
    }

    // The copy is needed because commit replaces items. The result says whether the stored items
    // changed, not just that the move fitted.
    const HomeGrid before = *this;
    commit(layout, before, widget, {});
    return items != before.items;
}

// Takes places from the layout but spans from the old grid, so that a span shown differently at
// this size is not written over the stored one. The edited card and those in keepSizes keep their
// layout spans, since the new places were worked out with them.
void HomeGrid::commit(const std::vector<HomeGridItem>& layout, const HomeGrid& old, HomeWidget edited,
                      const std::set<HomeWidget>& keepSizes)
{
    std::vector<HomeGridItem> cards;
    for (auto card : layout) {
        const auto stored = old.item(card.widget);
        if (card.widget != edited && !keepSizes.contains(card.widget) && stored) {
            card.setSpan(stored->span());
            card.fullWidth = stored->fullWidth;
        }
        cards.push_back(card);
    }
    // A card the old grid does not hold sorts as if it were its first.
    const auto oldIndex = [&](HomeWidget widget) {
        const std::size_t index = GridScan::indexOf(old.items, widget);
        return index == old.items.size() ? 0 : index;
    };
    // Restores the old order, because the layout holds the edited card and the displaced ones
    // last. Otherwise the callers' comparison with the earlier items would see a change in order
    // alone.
    std::stable_sort(cards.begin(), cards.end(),
                     [&](const auto& a, const auto& b) { return oldIndex(a.widget) < oldIndex(b.widget); });
    // Cards the layout left out are carried over as they were, so an edit does not lose them.
    for (const auto& card : old.items) {
        if (!GridScan::cardOf(layout, card.widget)) cards.push_back(card);
    }
    items = std::move(cards);
}

bool HomeGrid::resizeReflow(HomeWidget widget, CardSpan span, IslandSize size)
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    const auto shown = placed(size).items;
    const auto card = GridScan::cardOf(shown, widget);
    if (!card) return false;
    if (span.w < HomeWidgetInfo::minSpan(widget).w || span.h < 1 || span.w > columns || span.h > rows) return false;

    // The place nearest to the card's own where the new span fits: with 8 columns, a card at
    // column 6 growing to 4 wide is anchored at column 4. The span check above keeps the clamp
    // bounds valid.
    const int anchorCol = std::clamp(card->col, 0, columns - span.w);
    const int anchorRow = std::clamp(card->row, 0, rows - span.h);
    const auto others = without(shown, widget);
    std::vector<HomeGridItem> big;
    for (const auto& other : others) {
        // Measured against the new span, not the old one, so a card may push more neighbours the
        // larger it grows.
        if (other.span().area() >= span.area()) big.push_back(other);
    }

    const auto resized = [&](int col, int row) {
        return HomeGridItem{widget, span.w, span.h, col, row, span.w >= columns};
    };
    std::vector<HomeGridItem> candidates;
    for (int row = 0; row <= rows - span.h; ++row) {
        for (int col = 0; col <= columns - span.w; ++col) candidates.push_back(resized(col, row));
    }
    const auto distance = [&](const HomeGridItem& c) {
        return std::abs(c.col - anchorCol) + std::abs(c.row - anchorRow);
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        // Nearest to the anchor first, then towards the top left, then the upper row. Round an
        // anchor at column 2, row 1, the order of the direct neighbours is (2,0), (1,1), (3,1),
        // (2,2), as column and row.
        return std::tuple(distance(a), a.col + a.row, a.row) < std::tuple(distance(b), b.col + b.row, b.row);
    });

    const HomeGrid before = *this;
    const auto apply = [&](const Push& push) {
        commit(push.layout, before, widget, push.shrunk);
        return items != before.items;
    };
    // A growing card prefers places where it only pushes smaller cards; it overlaps an equal or larger card only
    // at its own anchor, as the last resort.
    for (const auto& candidate : candidates) {
        const bool overBig = std::any_of(big.begin(), big.end(), [&](const auto& b) { return b.overlaps(candidate); });
        if (overBig) continue;
        // The first place that works ends the search, even if committing it changes nothing.
        if (auto push = pushing(candidate, others, size)) return apply(*push);
    }
    if (auto push = pushing(resized(anchorCol, anchorRow), others, size)) return apply(*push);
    return false;
}

// A refused resize gives back an equal copy, so a caller has to look at the card's span to know
// whether it worked.
HomeGrid HomeGrid::resizedReflow(HomeWidget widget, CardSpan span, IslandSize size) const
{
    HomeGrid copy = *this;
    copy.resizeReflow(widget, span, size);
    return copy;
}

std::optional<HomeGrid::Push> HomeGrid::pushing(const HomeGridItem& card, const std::vector<HomeGridItem>& others,
                                                IslandSize size)
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    std::vector<HomeGridItem> displaced;
    Push push{layoutAround(card, others, displaced), {}};
    // Displaced cards choose in reading order, so the upper left ones get the first free cells.
    std::stable_sort(displaced.begin(), displaced.end(),
                     [](const auto& a, const auto& b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });

    for (auto other : displaced) {
        if (other.w <= columns && other.h <= rows) {
            if (auto cell = GridScan::firstFree(other.span(), push.layout, columns, rows)) {
                other.col = cell->col;
                other.row = cell->row;
                push.layout.push_back(other);
                continue;
            }
        }
        const auto ladder = shrinkLadder(other.span(), other.widget);
        // The search begins at the second rung, so the ladder must hold at least one span. The
        // first rung that fits is taken.
        const auto smaller = std::find_if(ladder.begin() + 1, ladder.end(), [&](CardSpan span) {
            return GridScan::firstFree(span, push.layout, columns, rows).has_value();
        });
        if (smaller == ladder.end()) return std::nullopt;
        const auto cell = *GridScan::firstFree(*smaller, push.layout, columns, rows);
        push.layout.push_back({other.widget, smaller->w, smaller->h, cell.col, cell.row, smaller->w >= columns});
        // Noted so that commit keeps the smaller span; with the stored one put back, the card
        // could overlap its neighbours.
        push.shrunk.insert(other.widget);
    }
    return push;
}

// Resizes a copy to each span and keeps those the placed grid really shows. The current span is
// listed first, untried. A grid of 8 by 3 with a minimum width of 1 takes 23 trial reflows, so
// avoid calling this on every pointer move.
std::vector<CardSpan> HomeGrid::reachableSpans(HomeWidget widget, IslandSize size) const
{
    const auto card = GridScan::cardOf(placed(size).items, widget);
    if (!card) return {};
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    std::vector<CardSpan> spans{card->span()};
    for (int w = HomeWidgetInfo::minSpan(widget).w; w <= columns; ++w) {
        for (int h = 1; h <= rows; ++h) {
            const CardSpan span{w, h};
            if (span == card->span()) continue;
            const auto shown = GridScan::cardOf(resizedReflow(widget, span, size).placed(size).items, widget);
            if (shown && shown->span() == span) spans.push_back(span);
        }
    }
    return spans;
}

std::optional<CardSpan> HomeGrid::step(HomeWidget widget, int by, IslandSize size) const
{
    const auto card = GridScan::cardOf(placed(size).items, widget);
    if (!card) return std::nullopt;
    auto spans = reachableSpans(widget, size);
    // Smaller areas come first, and the wider of two equal areas: 4 by 1 comes before 2 by 2.
    std::stable_sort(spans.begin(), spans.end(),
                     [](CardSpan a, CardSpan b) { return a.area() != b.area() ? a.area() < b.area() : a.w > b.w; });
    const auto current = std::find(spans.begin(), spans.end(), card->span());
    if (current == spans.end()) return std::nullopt;
    // Signed arithmetic lets a step below the first span come out negative and be refused instead
    // of wrapping round.
    const auto index = (current - spans.begin()) + static_cast<std::ptrdiff_t>(by);
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(spans.size())) return std::nullopt;
    return spans[static_cast<std::size_t>(index)];
}

}  // namespace skerrow
