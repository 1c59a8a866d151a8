/*
 * Reads the preview's tabs and size from the preferences and computes its scale.
 */
#include "SkerrowKit/Island/IslandPreviewSync.h"

#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>

namespace skerrow {

IslandPreviewSync IslandPreviewSync::read(const Preferences& defaults, IslandTab shown)
{
    IslandPreviewSync sync;
    const auto order = defaults.string(TabLayout::orderKey);
    const auto hidden = defaults.string(TabLayout::hiddenKey);
    sync.tabLayout = TabLayout(order, hidden, ModuleSet(defaults).unavailableTabs());
    const auto visible = sync.tabLayout.visible();
    // With no visible tab at all, `tab` stays empty and no switch is asked for.
    if (!sync.tabLayout.isVisible(shown) && !visible.empty()) sync.tab = visible.front();
    sync.islandSize = IslandSizes::fromStored(defaults.string(IslandSizes::key));
    return sync;
}

double IslandPreviewSync::scale(Size open, double availableWidth)
{
    // Rejecting sizes of zero or less also keeps the divisions below valid.
    if (open.width <= 0 || open.height <= 0 || availableWidth <= 0) return 0;
    // An open size of 780 × 300 in a width of 390 gives min(1, 0.63, 0.5) = 0.5.
    return std::min({1.0, maxHeight / open.height, availableWidth / open.width});
}

}  // namespace skerrow
