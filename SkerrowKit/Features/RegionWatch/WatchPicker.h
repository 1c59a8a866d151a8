#pragma once

#include "SkerrowKit/Features/RegionWatch/WatchWindow.h"
#include "SkerrowKit/Support/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skerrow::WatchPicker {

/// The rectangle two points span, whatever their order.
Rect rect(Point from, Point to);
/// Both sides at least `RegionWatch::minSide`.
bool isValid(const Rect& rect);
/// A rectangle of y-up screen space in global top-left space.
Rect toTopLeft(const Rect& rect, double primaryHeight);
/// A rectangle dragged in one screen's picker (origin at its top-left corner, y downward) in global top-left
/// space, given that screen's frame in y-up screen space and the primary screen's height.
Rect fromPicker(const Rect& dragged, const Rect& screenFrame, double primaryHeight);
/// The first window, front to back, of layer 0 and not ours, that holds at least half of the dragged rectangle
/// and a clipped region of at least the least side; the region is in that window's space.
std::optional<WatchTarget> target(const Rect& dragged, const std::vector<WatchWindow>& windows,
                                  std::int32_t ignoringPID);

}  // namespace skerrow::WatchPicker
