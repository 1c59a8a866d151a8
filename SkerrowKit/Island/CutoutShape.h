#pragma once

#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The family of a screen's camera cutout: a notch the island wraps, a camera hole the island floats under, or none.
enum class CutoutShape { notch, appleIsland, none };

namespace CutoutShapes {

/// Gap between a camera hole and the island floating under it.
inline constexpr double islandGap = 6;
/// The user's override of the detected shape; read only, nothing of ours writes it.
inline constexpr std::string_view overrideKey = "cutout.shape";

/// `none` without a valid cutout; else the override when it names a shape, else a floating island on touch screens.
CutoutShape detect(std::optional<Size> cutout, bool touchScreen, std::optional<CutoutShape> userOverride);
/// "notch" and "appleIsland" override; anything else does not.
std::optional<CutoutShape> override(std::optional<std::string_view> stored);

constexpr bool wrapsCutout(CutoutShape shape) { return shape == CutoutShape::notch; }
constexpr bool floats(CutoutShape shape) { return shape == CutoutShape::appleIsland; }
/// Only a wrapped notch sizes the closed island.
std::optional<Size> sizingCutout(CutoutShape shape, std::optional<Size> cutout);

/// The top-centred frame, moved below the camera hole for a floating island.
Rect islandFrame(CutoutShape shape, Size size, std::optional<Size> cutout, const Rect& screen);
/// Lowers a rectangle under the camera hole of a floating island; other shapes leave it.
Rect placeBelow(CutoutShape shape, const Rect& rect, std::optional<Size> cutout, const Rect& screen);
/// A capsule for a closed floating island; square top corners where the island meets the screen edge.
IslandCorners corners(CutoutShape shape, double bottom, double height, bool expanded, bool card);

}  // namespace CutoutShapes
}  // namespace skerrow
