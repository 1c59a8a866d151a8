#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeGridItem.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <vector>

namespace skerrow {

/// What the Home tab's space gives as a cell.
struct HomeGridMeasure {
    enum class Kind {
        /// The cells would be smaller than the minimum; the cell is raised to at least the minimum.
        tooSmall,
        ok,
        /// No usable container yet.
        unmeasured,
    };

    Kind kind = Kind::unmeasured;
    Size cell;

    static HomeGridMeasure tooSmall(Size cell) { return {Kind::tooSmall, cell}; }
    static HomeGridMeasure ok(Size cell) { return {Kind::ok, cell}; }
    static HomeGridMeasure unmeasured() { return {}; }

    std::optional<Size> drawableCell() const;

    bool operator==(const HomeGridMeasure& other) const;
};

/// Cell sizes of the Home grid from the space it has.
namespace HomeGridMetrics {

inline constexpr Size minimumContainer{640, 100};
inline constexpr Size minimumCell{24, 24};
/// The fixed height of the usage strip's row.
inline constexpr double stripHeight = 80;

/// With `stripRow`, the last row takes `stripHeight` and the others share the rest. A container narrower than
/// `minimumWidth` or lower than `minimumHeight` is not measured.
HomeGridMeasure measure(Size container, int columns, int rows, double gap, bool stripRow,
                        double minimumWidth = minimumContainer.width, double minimumHeight = minimumContainer.height);
/// The least height of a grid whose page something above it shares: each row the minimum cell.
double sharedMinimumHeight(int rows, double gap);
/// A usage card as wide as the grid, one row high, on the last row (its full-width flag is not asked).
bool hasStripRow(const std::vector<HomeGridItem>& items, int columns, int rows);
/// The strip row is drawn at its fixed height only when the other rows still get the minimum cell height.
bool stripApplies(const std::vector<HomeGridItem>& items, Size container, int columns, int rows, double gap);
/// A card's size in points.
Size size(CardSpan span, Size cell, double gap);

}  // namespace HomeGridMetrics
}  // namespace skerrow
