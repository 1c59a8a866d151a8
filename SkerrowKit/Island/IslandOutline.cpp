/*
 * Fits corner radii to a rectangle and builds the outline from them. `closed` insets the rectangle
 * and passes it to `body`, which scales both radii, while `openU` limits its single radius itself.
 * `clearOfCorners` uses the radii of a shape as they are.
 */
#include "SkerrowKit/Island/IslandOutline.h"

#include <algorithm>
#include <cmath>

namespace skerrow::IslandOutline {

Rounded body(const Rect& rect, double bottom, double top)
{
    const double width = std::max(rect.width, 0.0);
    const double height = std::max(rect.height, 0.0);
    double t = std::clamp(top, 0.0, width / 2);
    double b = std::clamp(bottom, 0.0, width / 2);
    // Scaling both by one factor keeps their ratio: top 10 and bottom 30 in a height of 20 give a
    // factor of 0.5, so 5 and 15.
    if (t + b > height && t + b > 0) {
        const double factor = height / (t + b);
        t *= factor;
        b *= factor;
    }
    return {rect, t, b};
}

bool clearOfCorners(const Rounded& shape, Point centre, double radius)
{
    const Rect& r = shape.rect;
    const bool top = centre.y < r.minY() + shape.top;
    const double corner = top ? shape.top : shape.bottom;
    if (corner <= 0) return true;
    const double cy = top ? r.minY() + corner : r.maxY() - corner;
    // Level with the straight sides there is no corner to cross.
    if (!top && centre.y <= cy) return true;
    double cx = 0;
    if (centre.x < r.minX() + corner) {
        cx = r.minX() + corner;
    } else if (centre.x > r.maxX() - corner) {
        cx = r.maxX() - corner;
    } else {
        return true;
    }
    // A disc fits in a circle when the centres lie no further apart than the difference of the
    // radii: corner 20 and disc 4 allow 16.
    return std::hypot(centre.x - cx, centre.y - cy) <= corner - radius;
}

OpenU openU(const Rect& rect, double radius)
{
    const double left = rect.minX() + 0.5;
    const double right = rect.maxX() - 0.5;
    const double width = std::max(right - left, 0.0);
    const double bottom = rect.maxY() - 0.5;
    const double r = std::max(std::min({radius, width / 2, rect.height - 0.5}), 0.0);
    OpenU u;
    u.start = {left, rect.minY()};
    u.end = {right, rect.minY()};
    u.radius = r;
    u.leftCentre = {left + r, bottom - r};
    u.rightCentre = {right - r, bottom - r};
    u.bottom = bottom;
    return u;
}

Rounded closed(const Rect& rect, double bottom, double top)
{
    const Rect inset{rect.x + 0.5, rect.y + 0.5, std::max(rect.width - 1, 0.0), std::max(rect.height - 1, 0.0)};
    return body(inset, bottom, top);
}

}  // namespace skerrow::IslandOutline
