#pragma once

#include <cstdint>

namespace skerrow {

/// Relative luminance and contrast ratio after WCAG 2.0.
namespace ContrastRatio {

/// The lowest contrast ratio accepted for text.
inline constexpr double minimumText = 4.5;

/// Components 0 to 1; the result 0 to 1.
double luminance(double red, double green, double blue);
/// The luminance of an 0xRRGGBB colour.
double luminance(std::uint32_t hex);
/// 1 to 21; the order of the two does not matter.
double ratio(double luminanceA, double luminanceB);
double ratio(std::uint32_t hexA, std::uint32_t hexB);

}  // namespace ContrastRatio
}  // namespace skerrow
