/*
 * Computes card sizes from the available space, clamped to fixed limits.
 */
#include "SkerrowKit/Agents/SessionsLayout.h"

#include <algorithm>
#include <cmath>

namespace skerrow::SessionsLayout {

double cardWidth(double width, std::size_t sessionCount)
{
    // At least 1, so no sessions cannot divide by zero. Three cards in 600 get (600 - 32 - 16) / 3
    // = 184.
    const auto across = static_cast<double>(std::clamp<std::size_t>(sessionCount, 1, cardsAcross));
    return std::max((width - 2 * stripPadding - cardSpacing * (across - 1)) / across, minCardWidth);
}

WheelHeights wheelHeights(double height)
{
    // A height of 150 gives 134 and round(112.8) = 113.
    const double selected = std::min(std::max(height - 16, 120.0), 190.0);
    // std::round rounds halves away from zero.
    const double other = std::min(std::max(std::round(selected * 160 / 190), 100.0), 160.0);
    return {selected, other};
}

}  // namespace skerrow::SessionsLayout
