#pragma once

#include <cstdint>

namespace skerrow {

/// The text colours as 0xRRGGBB.
namespace PaletteHex {

inline constexpr std::uint32_t text = 0xF5F5F7;
inline constexpr std::uint32_t text2 = 0xAEAEB2;
inline constexpr std::uint32_t text3 = 0x98989D;
/// Brighter secondary texts, readable on the season skies.
inline constexpr std::uint32_t seasonText2 = 0xEBEBF0;
inline constexpr std::uint32_t seasonText3 = 0xD9D9DE;

}  // namespace PaletteHex
}  // namespace skerrow
