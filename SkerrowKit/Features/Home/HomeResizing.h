#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeGridItem.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <vector>

namespace skerrow {

/// A card being resized by its handle: where the drag began and the span the card would take if let go now.
struct HomeResizing {
    /// How fast a flick's momentum dies away, per millisecond.
    static constexpr double deceleration = 0.998;
    /// How stiffly the pointer's frame resists being dragged past the grid's edges.
    static constexpr double rubberCoefficient = 0.55;

    HomeWidget widget = HomeWidget::music;
    CardSpan from;
    Size translation;
    CardSpan target;
    /// Worked out once, when the resize begins: each candidate costs a whole reflow.
    std::vector<CardSpan> reachable;
    /// The card as it was drawn when the resize began.
    HomeGridItem start;

    /// The resize of `card` as it begins on `grid`, not yet moved.
    static HomeResizing begin(const HomeGrid& grid, const HomeGridItem& card, IslandSize size);
    /// Follows the pointer: `translation` is counted from where the drag began, in points.
    void follow(Size translation, Size cell, double gap, IslandSize size);
    /// Where a release with `velocity` (points per second) comes to rest: a flick carries the size on.
    CardSpan released(Size translation, Size velocity, Size cell, double gap, IslandSize size) const;
    /// `grid` with the card at its target and the others reflowed round it: what is drawn while the handle is held.
    HomeGrid preview(const HomeGrid& grid, IslandSize size) const;
    /// The frame that follows the pointer from the start's top-leading corner, between one cell and the grid's
    /// trailing and bottom edges, with a rubber band beyond them.
    Rect pointerFrame(Size cell, double gap, IslandSize size) const;

    /// `value` kept between `minimum` and `maximum`, giving ever more slowly beyond either.
    static double rubberBand(double value, double minimum, double maximum);
};

}  // namespace skerrow
