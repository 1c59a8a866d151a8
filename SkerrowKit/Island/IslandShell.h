#pragma once

#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Geometry.h"

namespace skerrow {

/// The sizes the island views draw at.
namespace IslandShell {

/// The open island at the chosen size on its screen.
inline Size openSize(IslandSize size, Size screen, bool stripShown)
{
    return IslandSizes::expandedSize(size, screen, stripShown);
}

/// The closed shell: a real notch grows by the ring's margin while the ring, a waiting request or a drag over
/// the island draws it; the bar of a screen without a notch never grows.
inline Size shellSize(Size collapsed, bool hasNotch, bool ringOn, bool attention, bool dropTargeted)
{
    return NotchRing::collapsedSize(collapsed, hasNotch, ringOn || attention || dropTargeted);
}

}  // namespace IslandShell
}  // namespace skerrow
