/*
 * Computes relative luminance and contrast ratios: components are made linear, weighted and
 * summed, and two luminances give a ratio. The hex forms unpack their colours and go through the
 * same path.
 */
#include "SkerrowKit/Design/ContrastRatio.h"

#include <algorithm>
#include <cmath>

namespace skerrow::ContrastRatio {
namespace {

double linear(double component)
{
    // WCAG 2.0's threshold; sRGB's own is 0.04045.
    if (component <= 0.03928) return component / 12.92;
    return std::pow((component + 0.055) / 1.055, 2.4);
}

double channel(std::uint32_t hex, int shift) { return static_cast<double>((hex >> shift) & 0xFF) / 255.0; }

}  // namespace

double luminance(double red, double green, double blue)
{
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double luminance(std::uint32_t hex) { return luminance(channel(hex, 16), channel(hex, 8), channel(hex, 0)); }

double ratio(double luminanceA, double luminanceB)
{
    // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

double ratio(std::uint32_t hexA, std::uint32_t hexB) { return ratio(luminance(hexA), luminance(hexB)); }

}  // namespace skerrow::ContrastRatio
