#pragma once

#include <algorithm>

namespace skerrow {

/// How a card appears when the island reveals its content: cards further right start later.
namespace CardReveal {

/// The island width over which the stagger runs.
inline constexpr double span = 780;
inline constexpr double hiddenScale = 0.96;
/// Points a hidden card sits below its place.
inline constexpr double hiddenOffset = 6;
/// Hiding plays the settle spring this much faster.
inline constexpr double hideSpeed = 1.6;

/// The card's place along the island, 0 to 1, from its left edge in the island's coordinates.
inline constexpr double position(double minX) { return std::clamp(minX / span, 0.0, 1.0); }
/// Seconds before a card starts to appear.
inline constexpr double delay(double position, bool reduceMotion)
{
    return reduceMotion ? 0.0 : 0.04 + 0.14 * std::clamp(position, 0.0, 1.0);
}
inline constexpr double scale(bool revealed, bool reduceMotion) { return revealed || reduceMotion ? 1.0 : hiddenScale; }
inline constexpr double offset(bool revealed, bool reduceMotion)
{
    return revealed || reduceMotion ? 0.0 : hiddenOffset;
}

}  // namespace CardReveal
}  // namespace skerrow
