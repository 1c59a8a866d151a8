/*
 * Fits cards into the columns and rows of one island size, working on copies. placed first settles
 * the cards that can stay where they are, then takes the displaced ones in placement order: each
 * tries the spans of its ladder in the free cells, and when none fits, squeeze shrinks settled
 * cards until one does. A card that still finds no place is reported as outside. fillingGaps works
 * on its own on a list of cards and widens them into the columns left empty.
 */
#include "SkerrowKit/Features/Home/HomeGrid.h"

#include "SkerrowKit/Features/Home/GridScan.h"

#include <algorithm>
#include <utility>

namespace skerrow {
namespace {

// A widget missing from the order would get the array's size and so sort last.
std::size_t placementIndex(HomeWidget widget)
{
    const auto& order = HomeGrid::placementOrder;
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), widget) - order.begin());
}

bool canShrink(const HomeGridItem& card) { return card.w > HomeWidgetInfo::minSpan(card.widget).w || card.h > 1; }

/// Shrinks one cell in place: taller cards lose a row, the others a column, and a card at its minimum width a row.
void shrinkOneStep(HomeGridItem& card)
{
    // Call this only when canShrink holds, since a card at its minimum width and one row would
    // drop to zero rows. With a minimum width of 1, a 3×2 card goes to 2×2, 1×2 and then 1×1.
    const bool atMinimumWidth = card.w <= HomeWidgetInfo::minSpan(card.widget).w;
    if (atMinimumWidth || (card.w < card.h && card.h > 1)) --card.h;
    else --card.w;
}

/// The card placed with the first span of its ladder that has a free cell among `cards`.
std::optional<HomeGridItem> placedOnLadder(HomeGridItem card, const std::vector<HomeGridItem>& cards, int columns,
                                           int rows)
{
    // A card larger than the grid starts at the grid's size: 8×1 in 6 columns starts as 6×1. Where
    // the grid is narrower than the widget's minimum width, the ladder holds just this clamped
    // span.
    const CardSpan start{std::min(columns, card.w), std::min(rows, card.h)};
    for (const auto span : HomeGrid::shrinkLadder(start, card.widget)) {
        if (span.w > columns || span.h > rows) continue;
        if (auto cell = GridScan::firstFree(span, cards, columns, rows)) {
            card.setSpan(span);
            card.col = cell->col;
            card.row = cell->row;
            return card;
        }
    }
    return std::nullopt;
}

}  // namespace

HomeGrid::Placement HomeGrid::placed(IslandSize size) const
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);

    std::vector<HomeGridItem> copies = items;
    for (auto& copy : copies) {
        // Full-width cards take the current column count before any test, so the fit and overlap
        // checks see the width they will be shown with.
        if (copy.fullWidth) {
            copy.w = columns;
            copy.col = 0;
        }
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const auto& a, const auto& b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });

    // Where cards overlap, the one nearer the top, then the left, keeps its place.
    std::vector<HomeGridItem> settled;
    std::vector<HomeGridItem> displaced;
    for (const auto& copy : copies) {
        // Cards with a negative column or row sort first but fail inside, so they are displaced
        // without blocking others.
        const bool fits = copy.inside(columns, rows) && GridScan::isFree(copy, settled, columns, rows);
        (fits ? settled : displaced).push_back(copy);
    }
    std::stable_sort(displaced.begin(), displaced.end(),
                     [](const auto& a, const auto& b) { return placementIndex(a.widget) < placementIndex(b.widget); });

    Placement result;
    for (const auto& card : displaced) {
        // settled grows with each success, so widgets earlier in the placement order get the first
        // choice of the free cells.
        if (auto fitted = placedOnLadder(card, settled, columns, rows)) {
            settled.push_back(*fitted);
        } else if (auto squeezed = squeeze(card, size, settled)) {
            settled = std::move(*squeezed);
        } else {
            result.outside.push_back(card.widget);
        }
    }

    // The sorting by place and the later additions have mixed up the cards, so the grid's own
    // order is restored from their positions in items.
    std::stable_sort(settled.begin(), settled.end(), [this](const auto& a, const auto& b) {
        return GridScan::indexOf(items, a.widget) < GridScan::indexOf(items, b.widget);
    });
    result.items = std::move(settled);
    return result;
}

std::vector<CardSpan> HomeGrid::shrinkLadder(CardSpan from, HomeWidget widget)
{
    const int minimum = HomeWidgetInfo::minSpan(widget).w;
    // No smaller span is allowed below the minimum width, so the ladder is the given span alone.
    if (from.w < minimum || from.h <= 0) return {from};
    std::vector<CardSpan> smaller;
    for (int w = minimum; w <= from.w; ++w) {
        for (int h = 1; h <= from.h; ++h) {
            if (CardSpan{w, h} != from) smaller.push_back({w, h});
        }
    }
    // With a minimum width of 1, the ladder from 2×2 is 2×2, 2×1, 1×2, 1×1.
    std::stable_sort(smaller.begin(), smaller.end(), [](const CardSpan& a, const CardSpan& b) {
        return a.area() != b.area() ? a.area() > b.area() : a.w > b.w;
    });
    smaller.insert(smaller.begin(), from);
    return smaller;
}

std::optional<std::vector<HomeGridItem>> HomeGrid::squeeze(const HomeGridItem& card, IslandSize size,
                                                           std::vector<HomeGridItem> among)
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    // Every round takes a cell from some card, so the loop ends once every card is at its minimum.
    while (true) {
        auto largest = among.end();
        for (auto candidate = among.begin(); candidate != among.end(); ++candidate) {
            if (!canShrink(*candidate)) continue;
            // The largest area gives way first and, on equal area, the wider card; on a full tie
            // the earlier one is kept.
            if (largest == among.end() || candidate->span().area() > largest->span().area() ||
                (candidate->span().area() == largest->span().area() && candidate->w > largest->w)) {
                largest = candidate;
            }
        }
        if (largest == among.end()) return std::nullopt;
        // The card keeps its top-left cell, so the freed cells lie along its right or bottom edge.
        shrinkOneStep(*largest);
        // The shrinking stops at the first round in which any span of the card's ladder fits, even
        // the smallest.
        if (auto fitted = placedOnLadder(card, among, columns, rows)) {
            among.push_back(*fitted);
            return among;
        }
    }
}

std::vector<HomeGridItem> HomeGrid::fillingGaps(std::vector<HomeGridItem> cards, IslandSize size)
{
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    // Tests a strip one column wide and as high as the card, so one neighbour in any of its rows
    // is enough to block the widening.
    const auto columnIsFree = [&](std::size_t index, int col) {
        const HomeGridItem& card = cards[index];
        const HomeGridItem strip{card.widget, 1, card.h, col, card.row, false};
        for (std::size_t other = 0; other < cards.size(); ++other) {
            if (other != index && cards[other].inside(columns, rows) && cards[other].overlaps(strip)) return false;
        }
        return true;
    };

    // Every change widens a card that stays inside the grid, so the passes end.
    bool changed = true;
    while (changed) {
        changed = false;
        // Indexes are sorted instead of the cards, so the caller's order is kept. They are sorted
        // anew in each pass because widening to the left changes a card's column.
        std::vector<std::size_t> order(cards.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::pair(cards[a].row, cards[a].col) < std::pair(cards[b].row, cards[b].col);
        });
        for (const auto index : order) {
            HomeGridItem& card = cards[index];
            if (card.fullWidth || !card.inside(columns, rows)) continue;
            // The right side is tried before the left, one column per card and pass, so neighbours
            // share a gap. In 6 columns, cards 2 wide at columns 0 and 4 each gain one column and
            // end up 3 wide.
            if (card.col + card.w + 1 <= columns && columnIsFree(index, card.col + card.w)) {
                ++card.w;
                changed = true;
            } else if (card.col > 0 && columnIsFree(index, card.col - 1)) {
                --card.col;
                ++card.w;
                changed = true;
            }
        }
    }
    return cards;
}

}  // namespace skerrow
