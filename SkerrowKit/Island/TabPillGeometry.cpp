/*
 * Computes hit tests and lens positions for the tab pill from its slot count, slot width and
 * inset. Hovering, through underIndex, can miss, while pick hands the position to TabPick::slot
 * and clamps it.
 */
#include "SkerrowKit/Island/TabPillGeometry.h"

#include "SkerrowKit/Island/TabPick.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

std::optional<int> TabPillGeometry::underIndex(double x) const
{
    for (int i = 0; i < count; ++i) {
        // The comparison is strict: with inset 3 and slot 32 the first centres are 19 and 51, so x
        // = 35 is 16 from both and hits neither.
        if (std::abs(x - centre(i)) < slot * 0.5) return i;
    }
    return std::nullopt;
}

double TabPillGeometry::restX(std::optional<int> selected) const
{
    return selected && *selected >= 0 && *selected < count ? centre(*selected) : inset + slot * 0.5;
}

double TabPillGeometry::dragX(double x) const
{
    if (count <= 0) return centre(0);
    return std::min(centre(count - 1), std::max(centre(0), x));
}

std::optional<int> TabPillGeometry::pick(double x) const
{
    if (count <= 0) return std::nullopt;
    return TabPick::slot(x, inset, slot, count);
}

bool TabPillGeometry::drags(bool dragging, double translationX)
{
    return dragging || std::abs(translationX) > dragThreshold;
}

double TabPillGeometry::stretch(double x, double target, double slot, bool stretches)
{
    if (!stretches || !(slot > 0)) return 0;
    return std::min(1.0, std::abs(x - target) / slot);
}

}  // namespace skerrow
