#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <cstdint>
#include <string>

namespace skerrow {

/// One entry of the desktop's window list, front to back. Frames are in global top-left space (origin at the
/// primary screen's top-left corner, y downward).
struct WatchWindow {
    std::uint32_t id = 0;
    std::string ownerName;
    std::int32_t ownerPID = 0;
    Rect frame;
    /// 0 for ordinary application windows; docks, panels and windows kept above are in others.
    int layer = 0;

    bool operator==(const WatchWindow&) const = default;
};

/// The watched window and the region of it, in window space (origin at the window's top-left corner).
struct WatchTarget {
    std::uint32_t windowID = 0;
    std::string appName;
    Rect region;

    bool operator==(const WatchTarget&) const = default;
};

}  // namespace skerrow
