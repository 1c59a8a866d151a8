#pragma once

#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Support/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Whether a full-screen window of the frontmost application hides the island on one screen. Unlike the rest of
/// the island's rules, the rectangles here are in the window system's y-down space (origin at the top left of
/// the primary screen).
namespace FullscreenRule {

struct Window {
    /// Identifier of the owning application; nothing when unknown.
    std::optional<std::string> ownerBundleID;
    Rect bounds;
    /// 0 is the layer of ordinary application windows.
    std::int64_t layer = 0;

    bool operator==(const Window&) const = default;
};

/// Hides only for an ordinary window of the frontmost application (not this program, not an allowed one) that
/// matches the screen within 1 point in left, top, width and height.
bool shouldHide(const ConcealSettings& settings, const std::optional<std::string>& frontmostBundleID,
                const std::optional<std::string>& ownBundleID, const std::vector<Window>& windows, const Rect& screen);

}  // namespace FullscreenRule
}  // namespace skerrow
