#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeGridItem.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace skerrow {

/// The searches over a list of cards that every Home layout operation shares.
namespace GridScan {

struct Cell {
    int col = 0;
    int row = 0;

    bool operator==(const Cell&) const = default;
};

/// No card of `cards` that lies inside the grid overlaps `rect`; cards partly or wholly outside never block.
bool isFree(const HomeGridItem& rect, const std::vector<HomeGridItem>& cards, int columns, int rows);

/// The first free cell for `span`, rows from the top and within a row from the left; nothing when the span is
/// empty or larger than the grid.
std::optional<Cell> firstFree(CardSpan span, const std::vector<HomeGridItem>& cards, int columns, int rows);

/// The index of the widget's first card; the list's size when it has none.
std::size_t indexOf(const std::vector<HomeGridItem>& cards, HomeWidget widget);
std::optional<HomeGridItem> cardOf(const std::vector<HomeGridItem>& cards, HomeWidget widget);

}  // namespace GridScan
}  // namespace skerrow
