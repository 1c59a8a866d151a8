/*
 * Follows one drag of a card's resize handle, from begin through follow to released. The target is
 * worked out each time from the span at the start and the whole movement so far, so rounding does
 * not build up between pointer events. preview reflows the grid to the target, while pointerFrame
 * moves smoothly with the pointer.
 */
#include "SkerrowKit/Features/Home/HomeResizing.h"

#include "SkerrowKit/Features/Home/CardResize.h"
#include "SkerrowKit/Features/Home/HomeGridMetrics.h"

namespace skerrow {

HomeResizing HomeResizing::begin(const HomeGrid& grid, const HomeGridItem& card, IslandSize size)
{
    HomeResizing resizing;
    resizing.widget = card.widget;
    resizing.from = card.span();
    resizing.target = card.span();
    resizing.reachable = grid.reachableSpans(card.widget, size);
    resizing.start = card;
    return resizing;
}

void HomeResizing::follow(Size moved, Size cell, double gap, IslandSize size)
{
    translation = moved;
    target = CardResize::target(from, widget, IslandSizes::columns(size), IslandSizes::rows(size), moved, cell, gap,
                                reachable);
}

CardSpan HomeResizing::released(Size moved, Size velocity, Size cell, double gap, IslandSize size) const
{
    // Same choice as in follow, but for the movement projected from the velocity; target itself is
    // not changed.
    return CardResize::target(from, widget, IslandSizes::columns(size), IslandSizes::rows(size),
                              CardResize::projected(moved, velocity, deceleration), cell, gap, reachable);
}

HomeGrid HomeResizing::preview(const HomeGrid& grid, IslandSize size) const
{
    return grid.resizedReflow(widget, target, size);
}

Rect HomeResizing::pointerFrame(Size cell, double gap, IslandSize size) const
{
    // The limit counts from the card's own corner: starting at column 6 of 8, it can be two cells
    // and one gap wide.
    const int columnsLeft = IslandSizes::columns(size) - start.col;
    const int rowsLeft = IslandSizes::rows(size) - start.row;
    const Size spanned = HomeGridMetrics::size(start.span(), cell, gap);
    const double width = rubberBand(spanned.width + translation.width, cell.width,
                                    cell.width * columnsLeft + gap * (columnsLeft - 1));
    const double height = rubberBand(spanned.height + translation.height, cell.height,
                                     cell.height * rowsLeft + gap * (rowsLeft - 1));
    return {(cell.width + gap) * start.col, (cell.height + gap) * start.row, width, height};
}

double HomeResizing::rubberBand(double value, double minimum, double maximum)
{
    const double c = rubberCoefficient;
    // The excess is damped and stays below maximum itself: 200 against a maximum of 100 gives 100
    // + 5500 / 155, about 135.5.
    if (value > maximum) return maximum + maximum * (value - maximum) * c / (maximum + (value - maximum) * c);
    if (value < minimum) return minimum - minimum * (minimum - value) * c / (minimum + (minimum - value) * c);
    return value;
}

}  // namespace skerrow
