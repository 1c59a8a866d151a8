#pragma once

#include "SkerrowKit/Features/Home/CardSize.h"
#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace skerrow {

/// One card of the Home grid: its widget, the cells it covers and its top-left cell. A negative column or row
/// marks a card without a place, which the layout places anew where there is room.
struct HomeGridItem {
    HomeWidget widget = HomeWidget::music;
    int w = 1;
    int h = 1;
    int col = -1;
    int row = -1;
    /// The card spans the grid's whole width whatever the column count (the usage strip).
    bool fullWidth = false;

    /// A card of the first format, which stored a named size instead of a span.
    static HomeGridItem legacy(HomeWidget widget, CardSize size, int columns, int col, int row);

    constexpr CardSpan span() const { return {w, h}; }
    constexpr void setSpan(CardSpan span)
    {
        w = span.w;
        h = span.h;
    }

    /// Lies within a grid of `columns` × `rows` cells.
    constexpr bool inside(int columns, int rows) const
    {
        return col >= 0 && row >= 0 && col + w <= columns && row + h <= rows;
    }
    /// Column and row ranges both intersect; touching edges do not overlap.
    constexpr bool overlaps(const HomeGridItem& other) const
    {
        return col < other.col + other.w && other.col < col + w && row < other.row + other.h && other.row < row + h;
    }

    /// The size name written for readers of the first format.
    CardSize sizeHint() const;

    /// The stored object: "col", "h", "row", "size", "w", "widget", and "full" only when true.
    nlohmann::json json() const;
    /// Nothing when a required key is missing or of the wrong type. An item without both "w" and "h" takes its span
    /// from the first format's "size", read for a grid of `columns` columns.
    static std::optional<HomeGridItem> fromJSON(const nlohmann::json& value, int columns);

    bool operator==(const HomeGridItem&) const = default;
};

}  // namespace skerrow
