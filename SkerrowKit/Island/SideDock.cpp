/*
 * Decides where a dragged island comes to rest and computes its frames there. A release runs from
 * the drag samples through `velocity` into `drop`, which picks a screen, projects the fling, and
 * docks at a side or returns to the notch. `frame` and `openFrame` later turn that placement into
 * rectangles. Nothing is kept between calls, and screens are passed as indices into the caller's
 * lists.
 */
#include "SkerrowKit/Island/SideDock.h"

#include "SkerrowKit/Island/IslandScreenHost.h"
#include "SkerrowKit/Support/RawValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skerrow {
namespace {

constexpr std::array<RawCase<DockEdge>, 2> edgeTable = {{{DockEdge::left, "left"}, {DockEdge::right, "right"}}};

/// Raised to the lower bound first, then lowered to the upper one, so a screen shorter than the item wins.
double clampedCenter(double y, const Rect& screen, double height)
{
    // On a screen 1000 high starting at 0, a tab 96 high keeps its centre within 48 to 952. With a
    // screen only 60 high, half is 30 and the centre is always 30.
    const double half = std::min(screen.height, height) / 2;
    return std::min(std::max(y, screen.minY() + half), screen.maxY() - half);
}

}  // namespace

std::string_view DockEdges::rawValue(DockEdge edge) { return rowOf(edgeTable, edge).raw; }
std::optional<DockEdge> DockEdges::fromRawValue(std::string_view raw) { return caseNamed(edgeTable, raw); }

DockPlacement SideDock::placement(Point dropAt, const Rect& screen, Size tab)
{
    // The negated comparisons also turn away a NaN width or height.
    if (!(screen.width > 0) || !(screen.height > 0) || !screen.contains(dropAt)) return DockPlacement::notch();
    const double left = dropAt.x - screen.minX();
    const double right = screen.maxX() - dropAt.x;
    if (std::min(left, right) > snapDistance) return DockPlacement::notch();
    // Exactly 40 points from an edge still docks, and equal distances go left. On a screen from 0
    // to 1000, a drop at x 970 is 30 from the right and docks there.
    const DockEdge edge = left <= right ? DockEdge::left : DockEdge::right;
    return DockPlacement::onSide(edge, clampedCenter(dropAt.y, screen, tab.height));
}

Point SideDock::projected(Point position, Point velocity, double rate)
{
    if (!(rate > 0 && rate < 1)) return position;
    // Sums the decaying travel of each millisecond: 0.998 / 0.002 / 1000 is 0.499, so 1000 points
    // per second carries about 499 points.
    const double factor = rate / (1 - rate) / 1000;
    const auto travel = [factor](double v) { return std::isfinite(v) ? v * factor : 0.0; };
    return {position.x + travel(velocity.x), position.y + travel(velocity.y)};
}

DockPlacement SideDock::placement(Point dropAt, Point velocity, const Rect& screen, Size tab)
{
    // Tested on the release point itself, because the clamp below would pull an outside point onto
    // an edge and dock it.
    if (!screen.contains(dropAt)) return DockPlacement::notch();
    const Point rest = projected(dropAt, velocity, decelerationRate);
    // The maximum edges lie outside a screen, so a fling to the right or top stops just short of them.
    const Point clamped{std::clamp(rest.x, screen.minX(), std::nextafter(screen.maxX(), screen.minX())),
                        std::clamp(rest.y, screen.minY(), std::nextafter(screen.maxY(), screen.minY()))};
    return placement(clamped, screen, tab);
}

std::optional<Rect> SideDock::frame(const DockPlacement& placement, const Rect& screen, Size tab)
{
    if (!placement.side || !(screen.width > 0) || !(screen.height > 0)) return std::nullopt;
    const double height = std::min(screen.height, tab.height);
    const double width = std::min(screen.width, tab.width);
    // Clamped again, since the placement may come from a taller screen or a shorter item than the
    // one given now.
    const double center = clampedCenter(placement.side->centerY, screen, tab.height);
    const double x = placement.side->edge == DockEdge::right ? screen.maxX() - width : screen.minX();
    return Rect(x, center - height / 2, width, height);
}

std::optional<Rect> SideDock::openFrame(const DockPlacement& placement, Size size, const Rect& screen)
{
    if (!(size.width > 0) || !(size.height > 0)) return std::nullopt;
    return frame(placement, screen, size);
}

Point DockDrag::velocity(const std::vector<Sample>& samples, double releaseAt)
{
    std::vector<Sample> recent;
    for (const auto& sample : samples) {
        if (sample.t <= releaseAt && releaseAt - sample.t <= maxSampleAge) recent.push_back(sample);
    }
    // Samples sharing one time would make `dt` zero. With x 100 at 1.00 s and x 150 at 1.05 s the
    // result is 1000 points per second.
    if (recent.empty() || !(recent.front().t < recent.back().t)) return {0, 0};
    const double dt = recent.back().t - recent.front().t;
    return {(recent.back().p.x - recent.front().p.x) / dt, (recent.back().p.y - recent.front().p.y) / dt};
}

std::optional<std::size_t> DockDrag::screenIndex(Point dropAt, const std::vector<Rect>& frames,
                                                 std::optional<std::size_t> current)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].contains(dropAt)) return i;
    }
    return current;
}

std::size_t DockDrag::screenAfterDrop(const DockPlacement& placement, std::size_t dropScreen,
                                      std::optional<std::size_t> current)
{
    return placement.isNotch() && current ? *current : dropScreen;
}

// `names` must run parallel to `frames`, and `current`, when set, must index both. A release off
// all screens falls back to `current`; the placement is then the notch, because that frame doesn't
// contain the point.
std::optional<DockDrag::Drop> DockDrag::drop(Point at, Point velocity, const std::vector<Rect>& frames,
                                             const std::vector<std::string>& names, std::optional<std::size_t> current)
{
    const auto target = screenIndex(at, frames, current);
    if (!target) return std::nullopt;
    Drop out;
    out.placement = SideDock::placement(at, velocity, frames[*target], SideDock::tabSize);
    const std::size_t held = screenAfterDrop(out.placement, *target, current);
    const auto keys = IslandScreenHost::keys(names);
    out.screenName = names[held];
    out.hostKey = keys[held];
    // Compared by key, not by name, so a move between two screens with the same name can still be
    // told apart.
    out.otherScreen = IslandScreenHost::dropOverrides(keys[held],
                                                      current ? std::optional(keys[*current]) : std::nullopt);
    return out;
}

}  // namespace skerrow
