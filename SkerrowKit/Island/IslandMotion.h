#pragma once

#include "SkerrowKit/Support/Geometry.h"

namespace skerrow {

/// The timing and geometry of the island's motion, shared by the island model and its views. Seconds unless
/// noted.
namespace IslandMotion {

/// The default open delay.
inline constexpr double intentDelay = 0.09;
/// Points the closed island grows on each side, and downward, while an open is pending.
inline constexpr Size primeGrowth{6, 3};
inline constexpr double openSpringDuration = 0.42;
inline constexpr double closeSpringDuration = 0.34;
inline constexpr double contentDelay = 0.05;
inline constexpr double contentDuration = 0.32;
/// Step between successive tab icons.
inline constexpr double stagger = 0.05;
/// Points.
inline constexpr double contentBlur = 6;
inline constexpr double contentScale = 0.94;
/// Points.
inline constexpr double contentOffset = 4;
inline constexpr double contentOutDuration = 0.12;
inline constexpr double closeShapeDelay = 0;
inline constexpr double closeWidthSpringDuration = 0.28;
inline constexpr double closeHeightDelay = 0.06;
/// How long the panel keeps its open size after a close starts.
inline constexpr double closeHitHold = 0.5;
/// The plain fade used when the user asked for reduced motion.
inline constexpr double reducedFade = 0.15;

/// The closed island's size while an open is pending: it grows at both sides and at the bottom.
constexpr Size primed(Size size) { return {size.width + 2 * primeGrowth.width, size.height + primeGrowth.height}; }

/// The wait before a tab icon comes in; the last tab starts first. 0 for an index outside the tabs.
constexpr double tabDelay(int index, int count)
{
    if (index < 0 || index >= count) return 0;
    return (count - 1 - index) * stagger;
}

}  // namespace IslandMotion
}  // namespace skerrow
