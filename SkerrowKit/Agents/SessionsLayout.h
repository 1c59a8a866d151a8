#pragma once

#include <cstddef>

namespace skerrow {

/// The sizes of the Sessions tab's card strip.
namespace SessionsLayout {

inline constexpr double minCardWidth = 180;
/// Cards that share the width; more scroll.
inline constexpr std::size_t cardsAcross = 3;
inline constexpr double stripPadding = 16;
inline constexpr double cardSpacing = 8;

/// Up to three cards share the strip's width less its padding and the gaps between them, never narrower than
/// `minCardWidth`.
double cardWidth(double width, std::size_t sessionCount);

/// The fixed heights of the wheel cards of the vice look: the selected card stands out by height.
struct WheelHeights {
    double selected = 0;
    double other = 0;
    bool operator==(const WheelHeights&) const = default;
};
WheelHeights wheelHeights(double height);

}  // namespace SessionsLayout
}  // namespace skerrow
