/*
 * Computes the island's sizes and positions and how many tabs fit beside it, keeping no state
 * between calls. The screen's inset and side areas give an optional notch, collapsedSize replaces
 * a missing one with the fallback bar, and frame or clamp places a rectangle in its container. The
 * fitting functions report at least one tab, however little room there is.
 */
#include "SkerrowKit/Island/NotchGeometry.h"

#include "SkerrowKit/Island/IslandBehavior.h"

#include <cmath>

namespace skerrow {
namespace NotchGeometry {

std::optional<Size> notchSize(double screenWidth, double safeTop, std::optional<double> auxLeft,
                              std::optional<double> auxRight)
{
    // Written as a negated comparison so that a NaN inset is rejected too. A screen 1500 wide with
    // side areas of 650 each leaves a notch of 200.
    if (!(safeTop > 0) || !auxLeft || !auxRight) return std::nullopt;
    const double width = screenWidth - *auxLeft - *auxRight;
    if (!(width > 0)) return std::nullopt;
    return Size{width, safeTop};
}

Size collapsedSize(std::optional<Size> notch) { return notch.value_or(fallbackBarSize); }

Size activitySize(Size collapsed, double wing) { return {collapsed.width + 2 * wing, collapsed.height}; }

double wingWidth(double islandWidth, double notchWidth, double inset)
{
    // An island of 500 around a notch of 200 with an inset of 10 leaves 140 on each side; one
    // narrower than the notch gives 0.
    return std::max(0.0, (islandWidth - notchWidth) / 2 - inset);
}

double maxClosedWing(std::optional<double> menuSpace)
{
    if (!menuSpace || !std::isfinite(*menuSpace)) return 150;
    // A quarter of the space, held between 72 and 150: 400 gives 100, while 200 would give 50 and
    // is raised to 72.
    return std::min(std::max(std::floor(*menuSpace * 0.25), 72.0), 150.0);
}

Size expandedSize(bool withNowPlayingStrip) { return {780, withNowPlayingStrip ? 300 + nowPlayingStripExtra : 300}; }

Rect frame(Size size, const Rect& container)
{
    // A container dimension of zero or less sets no limit, so the requested size is kept.
    const double width = container.width > 0 ? std::min(size.width, container.width) : size.width;
    const double height = container.height > 0 ? std::min(size.height, container.height) : size.height;
    return {container.midX() - width / 2, container.maxY() - height, width, height};
}

Rect clamp(const Rect& rect, const Rect& container)
{
    // A NaN or infinite rectangle becomes an empty one at the top centre, because the comparisons
    // below could not place it.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
        return {container.midX(), container.maxY(), 0, 0};
    }
    // The outer maximum handles a rectangle that is too wide: 120 in a container from 0 to 100
    // gives a limit of max(0, -20), so x is 0.
    const double x = std::min(std::max(container.minX(), container.maxX() - rect.width),
                              std::max(rect.minX(), container.minX()));
    double y = std::max(container.minY(), std::min(container.maxY() - rect.height, rect.minY()));
    // The line above would align a rectangle that is too tall with the bottom edge; this aligns
    // the top edges and lets the excess hang below.
    if (rect.height > container.height) y = container.maxY() - rect.height;
    return {x, y, rect.width, rect.height};
}

std::optional<std::size_t> preferredScreenIndex(const std::vector<double>& safeTops,
                                                std::optional<std::size_t> mainIndex)
{
    for (std::size_t i = 0; i < safeTops.size(); ++i) {
        if (safeTops[i] > 0) return i;
    }
    if (safeTops.empty()) return std::nullopt;
    if (mainIndex && *mainIndex < safeTops.size()) return mainIndex;
    return 0;
}

double tabButtonWidth(double wing, int count)
{
    if (count <= 0 || !std::isfinite(wing)) return tabButton;
    // Four buttons in a wing of 100 share 94 after three gaps, so each is 23 wide.
    return std::min(std::max(std::floor((wing - (count - 1) * tabSpacing) / count), tabButtonMin), tabButton);
}

int tabsThatFit(double wing, int count)
{
    if (!std::isfinite(wing)) return std::max(1, count);
    const double step = tabButtonWidth(wing, count) + tabSpacing;
    // The last button needs no gap after it, so one spacing is added to the wing. Six tabs in 100
    // shrink to the minimum of 22, and 102 / 24 lets four fit.
    const double n = std::floor((wing + tabSpacing) / step);
    // The minimum is taken as a double, before the cast, so a huge wing cannot overflow the int.
    return std::max(1, static_cast<int>(std::min(static_cast<double>(count), n)));
}

int pillTabsThatFit(double available, int count, double slot, double inset)
{
    if (count <= 0) return 1;
    if (!std::isfinite(available) || slot <= 0) return count;
    // With 200 available, an inset of 3 and slots of 32, 194 / 32 gives six pills.
    const double n = std::clamp(std::floor((available - 2 * inset) / slot), 0.0, static_cast<double>(count));
    return std::max(1, static_cast<int>(n));
}

}  // namespace NotchGeometry

namespace NotchRing {

bool isEnabled(const std::optional<nlohmann::json>& stored) { return IslandBehavior::flag(stored, defaultEnabled); }

Size collapsedSize(Size notch, bool hasNotch, bool enabled)
{
    if (!hasNotch || !enabled) return notch;
    return {notch.width + 2 * margin, notch.height + margin};
}

}  // namespace NotchRing
}  // namespace skerrow
