#pragma once

#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Geometry.h"

namespace skerrow {

class Preferences;

/// What the settings window's small copy of the open island takes from the preferences, and how far it is
/// scaled down to fit.
struct IslandPreviewSync {
    /// Points.
    static constexpr double maxHeight = 190;

    TabLayout tabLayout;
    /// The page to switch to when the one shown is no longer visible.
    std::optional<IslandTab> tab;
    IslandSize islandSize = IslandSize::normal;

    /// `shown` is the page the preview shows now.
    static IslandPreviewSync read(const Preferences& defaults, IslandTab shown);

    /// The factor that fits the open island into the width and at most `maxHeight`; never above 1, and 0 when
    /// there is nothing to fit.
    static double scale(Size open, double availableWidth);

    bool operator==(const IslandPreviewSync&) const = default;
};

}  // namespace skerrow
