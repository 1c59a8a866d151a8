#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Points and rectangles here are in the global y-up screen space; screen rectangles are full frames.

enum class DockEdge { left, right };

namespace DockEdges {

std::string_view rawValue(DockEdge edge);
std::optional<DockEdge> fromRawValue(std::string_view raw);

}  // namespace DockEdges

/// At home under the notch, or docked at a screen edge with the tab's vertical centre at `centerY`.
struct DockPlacement {
    struct Side {
        DockEdge edge = DockEdge::left;
        double centerY = 0;

        bool operator==(const Side&) const = default;
    };

    /// Nothing for the notch.
    std::optional<Side> side;

    static DockPlacement notch() { return {}; }
    static DockPlacement onSide(DockEdge edge, double centerY) { return {Side{edge, centerY}}; }
    bool isNotch() const { return !side; }

    bool operator==(const DockPlacement&) const = default;
};

/// Docking the island at a screen edge: the drop decision, the fling projection and the docked frames.
namespace SideDock {

/// How close to an edge a drop must land to dock.
inline constexpr double snapDistance = 40;
/// The docked closed island.
inline constexpr Size tabSize{28, 96};
/// Per-millisecond decay of a fling's velocity.
inline constexpr double decelerationRate = 0.998;

DockPlacement placement(Point dropAt, const Rect& screen, Size tab);
/// Where a fling released at `position` with `velocity` (points per second) comes to rest.
Point projected(Point position, Point velocity, double rate);
/// The drop decision after projecting the fling; a release outside the screen returns to the notch.
DockPlacement placement(Point dropAt, Point velocity, const Rect& screen, Size tab);
/// The docked closed tab; nothing for the notch or an empty screen.
std::optional<Rect> frame(const DockPlacement& placement, const Rect& screen, Size tab);
/// The open panel against the same edge, keeping the tab's centre unless the screen edge forces it inward.
std::optional<Rect> openFrame(const DockPlacement& placement, Size size, const Rect& screen);

}  // namespace SideDock

namespace DockDrag {

/// Only samples this recent (in seconds) count for the release velocity.
inline constexpr double maxSampleAge = 0.1;

struct Sample {
    double t = 0;
    Point p;

    bool operator==(const Sample&) const = default;
};

/// Points per second between the first and last recent samples, oldest first; (0, 0) without two distinct times.
Point velocity(const std::vector<Sample>& samples, double releaseAt);
/// The first screen under the point, else `current`.
std::optional<std::size_t> screenIndex(Point dropAt, const std::vector<Rect>& frames,
                                       std::optional<std::size_t> current);
/// The screen that holds the island after a drop, by position: a return to the notch keeps it on its screen
/// (the drop screen when it has none); a side placement moves it to the drop screen.
std::size_t screenAfterDrop(const DockPlacement& placement, std::size_t dropScreen, std::optional<std::size_t> current);

/// What a release decides: where the island docks and which screen holds it then, by name (the screen choice
/// and the dock store) and by its own key (the host, so that of two screens with one name it stays on the one it
/// was put on), and whether that is another screen than the one it was dragged from.
struct Drop {
    DockPlacement placement;
    std::string screenName;
    std::string hostKey;
    bool otherScreen = false;

    bool operator==(const Drop&) const = default;
};

/// The drop at `at` with the release velocity among the screens' frames and names; nothing when the point lies on
/// no screen and the island was on none.
std::optional<Drop> drop(Point at, Point velocity, const std::vector<Rect>& frames,
                         const std::vector<std::string>& names, std::optional<std::size_t> current);

}  // namespace DockDrag
}  // namespace skerrow
