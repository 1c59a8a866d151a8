#pragma once

#include "SkerrowKit/Features/RegionWatch/WatchState.h"
#include "SkerrowKit/Features/RegionWatch/WatchWindow.h"
#include "SkerrowKit/Support/Geometry.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace skerrow {

/// The desktop's windows as the region watch reads them: the list under a dragged rectangle, whether one is
/// still there, and a capture of part of it. This base is the desktop that offers none of it (a Wayland
/// session): no access, no windows, every capture fails.
class WindowCapture {
public:
    virtual ~WindowCapture() = default;

    /// Whether windows of other programs can be listed and captured here.
    virtual bool hasAccess() { return false; }
    /// The windows on screen, front to back, in global top-left space.
    virtual std::vector<WatchWindow> windowList() { return {}; }
    /// Follow a window from now on, so that its end is noticed even when its number is reused.
    virtual void follow(std::uint32_t) {}
    /// No longer follow it.
    virtual void unfollow(std::uint32_t) {}
    virtual WindowPresence presence(std::uint32_t) { return WindowPresence::gone; }
    /// `region` of the window (window space) at `pixels`; nothing when it cannot be taken. Safe on any thread.
    virtual std::optional<QImage> capture(std::uint32_t, Rect, Size) { return std::nullopt; }
};

}  // namespace skerrow
