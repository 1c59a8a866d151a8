/*
 * Chooses the cutout family and places the island to match it. A notch keeps the top-centred frame
 * and sizes the closed island, while a floating island is moved under the camera hole. Both
 * placement functions share usableHole(), so without a usable height they leave the rectangle
 * where it was.
 */
#include "SkerrowKit/Island/CutoutShape.h"

#include <algorithm>
#include <cmath>

namespace skerrow::CutoutShapes {
namespace {

bool usableHole(CutoutShape shape, std::optional<Size> cutout)
{
    return shape == CutoutShape::appleIsland && cutout && std::isfinite(cutout->height) && cutout->height > 0;
}

}  // namespace

CutoutShape detect(std::optional<Size> cutout, bool touchScreen, std::optional<CutoutShape> userOverride)
{
    const bool valid = cutout && cutout->width > 0 && cutout->height > 0 && std::isfinite(cutout->width) &&
                       std::isfinite(cutout->height);
    if (!valid) return CutoutShape::none;
    // A stored choice can't bring back a cutout that failed the check above.
    if (userOverride && *userOverride != CutoutShape::none) return *userOverride;
    return touchScreen ? CutoutShape::appleIsland : CutoutShape::notch;
}

std::optional<CutoutShape> override(std::optional<std::string_view> stored)
{
    if (stored == "notch") return CutoutShape::notch;
    if (stored == "appleIsland") return CutoutShape::appleIsland;
    return std::nullopt;
}

std::optional<Size> sizingCutout(CutoutShape shape, std::optional<Size> cutout)
{
    return wrapsCutout(shape) ? cutout : std::nullopt;
}

Rect islandFrame(CutoutShape shape, Size size, std::optional<Size> cutout, const Rect& screen)
{
    Rect frame = NotchGeometry::frame(size, screen);
    if (!usableHole(shape, cutout)) return frame;
    // With y-up coordinates, a screen top of 1000 and a hole 30 high put the island's top at 964;
    // a height of 200 then gives y 764.
    const double top = screen.maxY() - cutout->height - islandGap;
    // Shortened to the room above the screen's bottom, never below 0.
    frame.height = std::max(0.0, std::min(top - screen.minY(), frame.height));
    frame.y = top - frame.height;
    return frame;
}

Rect placeBelow(CutoutShape shape, const Rect& rect, std::optional<Size> cutout, const Rect& screen)
{
    if (!usableHole(shape, cutout)) return rect;
    Rect placed = rect;
    // Unlike islandFrame(), this keeps the height and stops at the screen's bottom.
    placed.y = std::max(screen.minY(), screen.maxY() - cutout->height - islandGap - rect.height);
    return placed;
}

IslandCorners corners(CutoutShape shape, double bottom, double height, bool expanded, bool card)
{
    if (shape == CutoutShape::appleIsland) {
        if (!expanded && !card) {
            const double radius = std::max(height, 0.0) / 2;
            return {radius, radius};
        }
        return {bottom, bottom};
    }
    return {0, bottom};
}

}  // namespace skerrow::CutoutShapes
