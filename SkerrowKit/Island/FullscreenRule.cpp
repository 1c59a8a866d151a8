/*
 * Runs the cheap exclusions on settings and application first, then looks for one window of the
 * frontmost application that covers the given screen.
 */
#include "SkerrowKit/Island/FullscreenRule.h"

#include <algorithm>
#include <cmath>

namespace skerrow::FullscreenRule {

bool shouldHide(const ConcealSettings& settings, const std::optional<std::string>& frontmostBundleID,
                const std::optional<std::string>& ownBundleID, const std::vector<Window>& windows, const Rect& screen)
{
    if (!settings.hideInFullscreen || !frontmostBundleID) return false;
    if (ownBundleID && *ownBundleID == *frontmostBundleID) return false;
    if (settings.allowed.contains(*frontmostBundleID)) return false;
    // The limit is inclusive and applies to each measure separately: a left edge off by 1 passes,
    // by 1.5 fails.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1; };
    return std::any_of(windows.begin(), windows.end(), [&](const Window& window) {
        // frontmostBundleID holds a value by now, so a window with an unknown owner cannot equal
        // it.
        return window.layer == 0 && window.ownerBundleID == frontmostBundleID &&
               near(window.bounds.minX(), screen.minX()) && near(window.bounds.minY(), screen.minY()) &&
               near(window.bounds.width, screen.width) && near(window.bounds.height, screen.height);
    });
}

}  // namespace skerrow::FullscreenRule
