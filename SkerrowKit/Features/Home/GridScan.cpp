/*
 * Answers by linear search whether a rectangle is free, where the first free cell lies and which
 * card belongs to a widget. firstFree slides a probe over the grid and asks isFree at each cell,
 * and cardOf builds on indexOf.
 */
#include "SkerrowKit/Features/Home/GridScan.h"

namespace skerrow::GridScan {

bool isFree(const HomeGridItem& rect, const std::vector<HomeGridItem>& cards, int columns, int rows)
{
    for (const auto& card : cards) {
        if (card.inside(columns, rows) && card.overlaps(rect)) return false;
    }
    return true;
}

std::optional<Cell> firstFree(CardSpan span, const std::vector<HomeGridItem>& cards, int columns, int rows)
{
    if (span.w < 1 || span.h < 1 || span.w > columns || span.h > rows) return std::nullopt;
    // The probe's widget is only a filler: isFree compares cells, so music has no effect on the
    // result.
    HomeGridItem rect{HomeWidget::music, span.w, span.h, 0, 0, false};
    for (rect.row = 0; rect.row <= rows - span.h; ++rect.row) {
        // The last start column is included: a span 2 wide in 6 columns is tried at columns 0 to
        // 4.
        for (rect.col = 0; rect.col <= columns - span.w; ++rect.col) {
            if (isFree(rect, cards, columns, rows)) return Cell{rect.col, rect.row};
        }
    }
    return std::nullopt;
}

std::size_t indexOf(const std::vector<HomeGridItem>& cards, HomeWidget widget)
{
    std::size_t index = 0;
    while (index < cards.size() && cards[index].widget != widget) ++index;
    return index;
}

std::optional<HomeGridItem> cardOf(const std::vector<HomeGridItem>& cards, HomeWidget widget)
{
    const std::size_t index = indexOf(cards, widget);
    if (index == cards.size()) return std::nullopt;
    return cards[index];
}

}  // namespace skerrow::GridScan
