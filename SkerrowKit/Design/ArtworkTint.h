#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace skerrow {

/// The music card's tint from its artwork: the artwork's average colour, darkened until the island's light text
/// reads well on it.
namespace ArtworkTint {

/// sRGB components 0 to 1.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    /// Relative luminance, as the contrast rules count it.
    double luminance() const;

    bool operator==(const RGB&) const = default;
};

/// The brightest a tint may be.
inline constexpr double maxLuminance = 0.08;

/// The mean colour of the pixels of a premultiplied RGBA buffer whose alpha is above 15, so that half-transparent
/// pixels count darker; nothing without one. The bytes of a last incomplete pixel are left out.
std::optional<RGB> average(std::span<const std::uint8_t> rgba);
/// The colour scaled down, its hue kept, until its luminance is at most `maxLuminance`; darker colours unchanged.
RGB background(RGB colour);
/// The contrast ratio of the island's primary text, sRGB (245, 245, 247), on `background`.
double textContrast(RGB background);

}  // namespace ArtworkTint
}  // namespace skerrow
