#pragma once

#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/FullscreenRule.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One pass of concealment over the island panel and the presence panels. Screens are y-up; the windows are in
/// the window system's y-down space, as `FullscreenRule` takes them.
namespace Concealment {

/// What the window system shows now.
struct Scene {
    ConcealSettings settings;
    std::optional<std::string> frontmostBundleID;
    std::optional<std::string> ownBundleID;
    /// Empty unless full-screen hiding is on: the list need not be read otherwise.
    std::vector<FullscreenRule::Window> windows;
    /// The primary screen's frame, whose height turns y-up frames into the windows' space.
    std::optional<Rect> primaryScreen;

    bool operator==(const Scene&) const = default;
};

/// A y-up screen frame in the y-down space of the primary screen of height `primaryHeight`.
Rect windowSpaceRect(const Rect& screen, double primaryHeight);

/// A full-screen window of the frontmost application covers this screen (y-up frame).
bool fullscreenHides(const Scene& scene, const Rect& screen);

/// Whether a panel is hidden: always while the manual hide is in force; else when a full-screen window covers
/// its screen. A panel without a screen shows (the island panel passes the main screen when it has none).
bool hidesPanel(bool manualHideActive, const Scene& scene, const std::optional<Rect>& screen);

/// A shown island panel takes the pointer only within 2 points of the island's own rectangle.
bool acceptsMouse(const Rect& islandRect, Point pointer);

}  // namespace Concealment
}  // namespace skerrow
