/*
 * Reduces artwork pixels to one mean colour, darkens that colour to a luminance limit, and
 * measures how well light text stands out on it. Luminance and contrast come from ContrastRatio,
 * so the limit and the measurement follow the same formula.
 */
#include "SkerrowKit/Design/ArtworkTint.h"

#include "SkerrowKit/Design/ContrastRatio.h"

namespace skerrow::ArtworkTint {
namespace {

/// Pixels this transparent or more are left out of the average.
constexpr std::uint8_t maxIgnoredAlpha = 15;
constexpr int bisectionSteps = 24;

RGB scaled(RGB colour, double factor) { return {colour.r * factor, colour.g * factor, colour.b * factor}; }

}  // namespace

double RGB::luminance() const { return ContrastRatio::luminance(r, g, b); }

std::optional<RGB> average(std::span<const std::uint8_t> rgba)
{
    double red = 0, green = 0, blue = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        if (rgba[i + 3] <= maxIgnoredAlpha) continue;
        red += rgba[i];
        green += rgba[i + 1];
        blue += rgba[i + 2];
        ++count;
    }
    if (count == 0) return std::nullopt;
    const double scale = static_cast<double>(count) * 255.0;
    return RGB{red / scale, green / scale, blue / scale};
}

RGB background(RGB colour)
{
    if (colour.luminance() <= maxLuminance) return colour;
    // Luminance grows with the factor, so halving works: low stays within the limit, starting from
    // black, and high stays above it. Returning low therefore keeps the result within the limit.
    // White ends near a factor of 0.31.
    double low = 0, high = 1;
    for (int step = 0; step < bisectionSteps; ++step) {
        const double mid = (low + high) * 0.5;
        if (scaled(colour, mid).luminance() > maxLuminance) high = mid;
        else low = mid;
    }
    return scaled(colour, low);
}

double textContrast(RGB background)
{
    // At the luminance limit of 0.08 the ratio comes to about 7.4.
    const double text = ContrastRatio::luminance(245.0 / 255.0, 245.0 / 255.0, 247.0 / 255.0);
    return ContrastRatio::ratio(text, background.luminance());
}

}  // namespace skerrow::ArtworkTint
