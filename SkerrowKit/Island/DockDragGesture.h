#pragma once

#include "SkerrowKit/Island/SideDock.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <vector>

namespace skerrow {

/// A press on the closed island that may turn into a side-dock drag: idle → armed (press on the closed island)
/// → dragging (more than 6 points of travel, the panel following the pointer 1:1) → idle on release. Points and
/// frames are in the global y-up space; times are seconds of uptime.
class DockDragGesture {
public:
    /// Travel that still counts as a click.
    static constexpr double clickSlop = 6;
    /// Samples older than this, before the newest, are dropped.
    static constexpr double sampleSpan = 0.5;

    /// Arms on a press inside the island's rectangle while it is closed; any other press disarms.
    void press(Point mouse, const Rect& panelFrame, const Rect& islandRect, bool islandOpen, double t);

    struct Move {
        /// This move crossed the click slop: the drag begins now.
        bool began = false;
        /// Where the panel goes.
        Rect frame;
    };
    /// The panel's frame for a move while armed beyond the slop or dragging; nothing otherwise.
    std::optional<Move> move(Point mouse, double t);

    /// Ends the press. A drag answers its samples, the release last, for the release velocity; a click nothing.
    std::optional<std::vector<DockDrag::Sample>> release(Point mouse, double t);

    bool dragging() const { return m_dragging; }

private:
    struct Origin {
        Point mouse;
        Rect frame;
    };
    std::optional<Origin> m_origin;
    bool m_dragging = false;
    std::vector<DockDrag::Sample> m_samples;
};

}  // namespace skerrow
