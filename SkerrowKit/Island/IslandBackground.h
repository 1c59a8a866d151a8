#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What fills the open island; closed, it is always drawn solid.
enum class IslandBackground { black, glass, blackGlass, image };

namespace IslandBackgrounds {

inline constexpr std::string_view storageKey = "islandBackground";
inline constexpr std::string_view imageBookmarkKey = "islandBackgroundImage";
/// The system major version from which the two glass styles exist.
inline constexpr int glassMinimumMajor = 26;

inline constexpr std::array<IslandBackground, 4> allCases = {IslandBackground::black, IslandBackground::glass,
                                                             IslandBackground::blackGlass, IslandBackground::image};

std::string_view rawValue(IslandBackground kind);
std::optional<IslandBackground> fromRawValue(std::string_view raw);
std::string title(IslandBackground kind);
constexpr bool needsGlass(IslandBackground kind)
{
    return kind == IslandBackground::glass || kind == IslandBackground::blackGlass;
}

/// The styles offered in the settings, in `allCases` order; glass only from `glassMinimumMajor`.
std::vector<IslandBackground> options(int osMajor);

/// The style actually shown for a stored raw value: glass when nothing is stored and the system has it, black
/// for unknown texts, unavailable glass and a picture that is not loaded.
IslandBackground resolve(const std::optional<std::string>& stored, int osMajor, bool imageAvailable);

}  // namespace IslandBackgrounds

/// How strongly the glass is tinted with the island colour.
namespace GlassIntensity {

inline constexpr std::string_view storageKey = "glassIntensity";
inline constexpr double defaultValue = 0.35;
inline constexpr double clearBelow = 0.5;
inline constexpr double openFloor = 0.88;
inline constexpr double maxTint = 0.97;
inline constexpr double blackGlassFloor = 0.55;
/// The relative luminance assumed behind the glass when its least tint is computed.
inline constexpr double worstBackdropLuminance = 0.6;
inline constexpr double topBandOpacity = 0.96;
inline constexpr double topBandHeight = 44;

/// The least tint of the open island: what keeps the text readable on the worst backdrop, at least `openFloor`.
double minOpenOpacity();
/// The tint at intensity 0.
double minTint();

/// Intensity to 0...1; nothing, NaN and infinities give `defaultValue`.
double clamped(std::optional<double> intensity);
double tintOpacity(std::optional<double> intensity, IslandBackground kind);
/// Opacity of the solid island colour beneath the fill: 0 under open glass, otherwise 1.
double solidFloor(IslandBackground kind, bool expanded);
/// Only `glass` below `clearBelow` uses the clear variant.
bool usesClearGlass(std::optional<double> intensity, IslandBackground kind);

}  // namespace GlassIntensity

/// Readability of the island's light text over a picture (WCAG 2 relative luminance and contrast).
namespace BackgroundContrast {

inline constexpr double target = 4.5;
inline constexpr double minimumDim = 0.35;

/// Relative luminance of channels on a 0-255 scale (clamped).
double luminance(double r, double g, double b);
double ratio(double first, double second);
/// Luminance of the island's text colour (245, 245, 247).
double textLuminance();
/// Opacity of a layer of the island colour over a picture whose brightest pixel has `maxLuminance`, so that
/// `text` keeps a contrast of `target`; between `minimumDim` and 1. A luminance that is not finite counts as 1.
double dimming(double maxLuminance, double text);

}  // namespace BackgroundContrast

}  // namespace skerrow
