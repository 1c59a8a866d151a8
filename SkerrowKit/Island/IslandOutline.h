#pragma once

#include "SkerrowKit/Support/Geometry.h"

namespace skerrow {

/// The island's shape in a frame (y grows downwards): the filled body with its top and bottom corner radii, and the
/// line of its outline, which leaves out the top edge where the island hangs from the screen's edge.
namespace IslandOutline {

/// A rectangle with one radius for both top corners and one for both bottom corners.
struct Rounded {
    Rect rect;
    double top = 0;
    double bottom = 0;
    bool operator==(const Rounded&) const = default;
};

/// The radii made to fit the rectangle: none above half its width, and the two of a side together not above its
/// height (both shrink alike). Negative radii count as 0.
Rounded body(const Rect& rect, double bottom, double top);

/// Whether a disc at `centre` of `radius` keeps inside the rounded corners of `shape`; the straight edges are left
/// to a rectangular clip.
bool clearOfCorners(const Rounded& shape, Point centre, double radius);

/// The outline without a top edge: from `start` down the left side, a quarter circle round each bottom corner,
/// and up the right side to `end`.
struct OpenU {
    Point start;
    Point end;
    double radius = 0;
    Point leftCentre;
    Point rightCentre;
    /// y of the bottom edge.
    double bottom = 0;
    bool operator==(const OpenU&) const = default;
};

/// Inset half a point at the sides and the bottom so a one-point line stays inside. The radius is kept to half
/// the inset width and to the height less that half point, so the corners never reach above the frame.
OpenU openU(const Rect& rect, double radius);

/// With a top radius the outline is the whole rounded shape inset by half a point; without one it is `openU`.
inline bool isClosed(double topRadius) { return topRadius > 0; }
Rounded closed(const Rect& rect, double bottom, double top);

}  // namespace IslandOutline
}  // namespace skerrow
