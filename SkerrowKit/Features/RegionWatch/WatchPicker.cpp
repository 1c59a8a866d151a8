/*
 * Turns a drag in a screen's picker into the window and region to watch. The drag is first moved
 * into global top-left space, the space of the window frames, and then matched against the window
 * list, whose front-to-back order decides between overlapping windows.
 */
#include "SkerrowKit/Features/RegionWatch/WatchPicker.h"

#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"

#include <cmath>

namespace skerrow::WatchPicker {

Rect rect(Point from, Point to)
{
    return {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(from.x - to.x), std::abs(from.y - to.y)};
}

bool isValid(const Rect& rect) { return rect.width >= RegionWatch::minSide && rect.height >= RegionWatch::minSide; }

Rect toTopLeft(const Rect& rect, double primaryHeight)
{
    return {rect.x, primaryHeight - rect.maxY(), rect.width, rect.height};
}

Rect fromPicker(const Rect& dragged, const Rect& screenFrame, double primaryHeight)
{
    // With a primary height of 900 and a screen frame of 1920 by 1080 at (1440, 0), a 100 by 50
    // drag at (10, 20) has its lower edge at 1080 - 70 = 1010, and its top-left y becomes 900 -
    // 1060 = -160, above the primary screen.
    const Rect inScreenSpace(screenFrame.minX() + dragged.x, screenFrame.maxY() - dragged.maxY(), dragged.width,
                             dragged.height);
    return toTopLeft(inScreenSpace, primaryHeight);
}

std::optional<WatchTarget> target(const Rect& dragged, const std::vector<WatchWindow>& windows,
                                  std::int32_t ignoringPID)
{
    if (!isValid(dragged)) return std::nullopt;
    const double needed = dragged.width * dragged.height * 0.5;
    for (const auto& window : windows) {
        if (window.layer != 0 || window.ownerPID == ignoringPID) continue;
        const auto common = window.frame.intersection(dragged);
        if (!common || common->width <= 0 || common->height <= 0) continue;
        if (common->width * common->height < needed) continue;
        const Rect region(common->x - window.frame.x, common->y - window.frame.y, common->width, common->height);
        // Half the drag may still be too small: a window holding 20 by 40 of a 40 by 40 drag
        // passes the share test but is under 24 wide, so the search goes on behind it.
        if (isValid(region)) return WatchTarget{window.id, window.ownerName, region};
    }
    return std::nullopt;
}

}  // namespace skerrow::WatchPicker
