#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <vector>

namespace skerrow {

/// Turns a drag of a card's resize handle into the span the card snaps to.
namespace CardResize {

/// A size in cells, not yet snapped.
struct FractionalSpan {
    double w = 0;
    double h = 0;

    bool operator==(const FractionalSpan&) const = default;
};

/// Where the motion comes to rest: `deceleration` is the rate per millisecond, between 0 and 1.
Size projected(Size translation, Size velocity, double deceleration);
/// The span plus the translation in cells of `cell` + `gap` (a pitch of 1 when that is 1 or less).
FractionalSpan cells(CardSpan from, Size translation, Size cell, double gap);
/// The nearest of `reachable` (or of every span the grid allows the widget) to the dragged size; the current span
/// wins ties, and among equally near candidates the earlier one.
CardSpan target(CardSpan from, HomeWidget widget, int columns, int rows, Size translation, Size cell, double gap,
                const std::optional<std::vector<CardSpan>>& reachable);

}  // namespace CardResize
}  // namespace skerrow
