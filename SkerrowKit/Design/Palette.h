#pragma once

#include "SkerrowKit/Activity/ActivityKind.h"
#include "SkerrowKit/Design/ContrastBoost.h"
#include "SkerrowKit/Design/SeasonLook.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace skerrow {

/// The island's named colours, made for its black body: nothing here follows the light or dark appearance.
/// Colours are sRGB; season-aware members take the look in force for drawing (none while "vice.theme" is off).
namespace Palette {

/// Components and opacity, each 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const Color&) const = default;
};

constexpr Color rgb(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0, 1.0}; }
constexpr Color hex(std::uint32_t value)
{
    return rgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF));
}
constexpr Color white(double alpha = 1) { return {1, 1, 1, alpha}; }
constexpr Color black(double alpha = 1) { return {0, 0, 0, alpha}; }
/// An opaque grey of a white level.
constexpr Color grey(double level) { return {level, level, level, 1}; }
constexpr Color withAlpha(Color color, double alpha) { return {color.red, color.green, color.blue, alpha}; }

inline constexpr Color islandBg = black();
inline constexpr Color surface = rgb(22, 22, 24);
inline constexpr Color surfaceHover = rgb(33, 33, 37);
inline constexpr Color text = rgb(245, 245, 247);
inline constexpr Color violet = rgb(139, 92, 246);
inline constexpr Color vicePink = rgb(255, 46, 136);
inline constexpr Color viceOrange = rgb(255, 138, 61);
inline constexpr Color viceCyan = rgb(34, 228, 242);
inline constexpr Color viceSkyTop = rgb(18, 5, 31);
inline constexpr Color viceSkyMid = rgb(58, 12, 74);
inline constexpr Color viceSkyLow = rgb(176, 23, 94);
inline constexpr Color viceSkyHorizon = rgb(255, 106, 61);
inline constexpr Color viceSunTop = rgb(255, 210, 63);
inline constexpr Color viceWorkingDeep = rgb(14, 108, 120);
inline constexpr Color viceNeedsDeep = rgb(176, 23, 94);
inline constexpr Color viceNeedsBright = rgb(255, 46, 136);
inline constexpr Color viceIdleDeep = rgb(59, 42, 120);
inline constexpr Color viceIdleBright = rgb(139, 92, 246);
inline constexpr Color viceScrim = rgb(18, 5, 31);
inline constexpr Color viceGlowPink = withAlpha(rgb(255, 46, 136), 0.6);
inline constexpr Color viceStar = rgb(255, 214, 10);
inline constexpr Color viceStarOff = white(0.18);
inline constexpr Color viceBubbleText = rgb(11, 30, 36);
inline constexpr Color xmasSkyTop = rgb(5, 8, 15);
inline constexpr Color xmasSkyMid = rgb(10, 18, 34);
inline constexpr Color xmasSkyLow = rgb(17, 28, 51);
inline constexpr Color xmasFrost = rgb(191, 214, 242);
inline constexpr Color xmasCandle = rgb(245, 196, 81);
inline constexpr Color xmasRed = rgb(226, 59, 59);
inline constexpr Color xmasRedDeep = rgb(179, 32, 42);
inline constexpr Color xmasGold = rgb(245, 196, 81);
inline constexpr Color xmasGreen = rgb(47, 163, 107);
inline constexpr Color xmasScrim = rgb(5, 8, 15);
inline constexpr Color xmasFlake = white();
inline constexpr Color warning = rgb(255, 214, 10);
inline constexpr Color danger = rgb(255, 69, 58);
inline constexpr Color success = rgb(48, 209, 88);
/// The platform's orange and red system colours as they look on a dark surface.
inline constexpr Color timer = rgb(255, 159, 10);
inline constexpr Color micDot = rgb(255, 159, 10);
inline constexpr Color cameraDot = rgb(50, 215, 75);
inline constexpr Color today = rgb(255, 69, 58);
inline constexpr Color timerCancelFill = white(0.18);
inline constexpr Color timerTickOff = white(0.12);
inline constexpr Color notchBorder = white();
inline constexpr Color scrubKnob = white();
inline constexpr Color weatherTop = rgb(58, 109, 168);
inline constexpr Color card = white(0.05);
inline constexpr Color cardSheen = white(0.035);
inline constexpr Color cardRimTop = white(0.14);
inline constexpr Color cardRimBottom = white(0.02);
inline constexpr Color artShadow = black(0.45);
inline constexpr Color cardStrong = white(0.1);
inline constexpr Color track = white(0.18);
inline constexpr Color blue = rgb(10, 132, 255);
inline constexpr Color pink = rgb(255, 55, 95);
inline constexpr Color info = rgb(100, 210, 255);
inline constexpr Color onTile = white();
/// A neutral tile, dark enough for a white symbol.
inline constexpr Color tileGray = rgb(142, 142, 147);
inline constexpr Color onAccent = black();
inline constexpr Color shutter = white();
inline constexpr Color cameraControl = black(0.35);
inline constexpr Color cameraControlStroke = white(0.15);
inline constexpr Color pickerScrim = black(0.35);

struct NamedColor {
    std::string_view name;
    Color color;
};
/// Every fixed colour with its name, in the order above.
std::span<const NamedColor> fixedColors();

/// A fill: one flat colour, or a linear gradient with its stops.
struct Style {
    enum class Direction { flat, leadingToTrailing, topToBottom };
    struct Stop {
        Color color;
        double position = 0;
        bool operator==(const Stop&) const = default;
    };

    Direction direction = Direction::flat;
    std::vector<Stop> stops;

    static Style flat(Color color);
    /// Colours spaced evenly from start to end.
    static Style gradient(Direction direction, std::vector<Color> colors);

    bool operator==(const Style&) const = default;
};

/// The secondary and tertiary texts: opaque greys under Increase Contrast, brighter while a look is in force.
Color text2(std::optional<SeasonLook> season, bool increasedContrast);
Color text3(std::optional<SeasonLook> season, bool increasedContrast);
/// The hairline border of fields, bubbles and previews.
Color border(bool increasedContrast);
/// The symbol on a coloured tile: `onTile`, or black on a tile too light for it to stand out 3:1.
Color glyphOn(Color tile);

Color accent(std::optional<SeasonLook> season);
Color accent2(std::optional<SeasonLook> season);
Color seasonBannerGlow(std::optional<SeasonLook> season);
Style seasonTab(std::optional<SeasonLook> season);
Style seasonStroke(std::optional<SeasonLook> season);
Style viceBannerSky(std::optional<SeasonLook> season);
/// The same four-stop vice sky whatever the look.
Style viceSky();
Style viceBubbleFill(std::optional<SeasonLook> season);
/// The media scrub bar: the look's sunset, or the colour given.
Style sunset(std::optional<SeasonLook> season, Color color);
/// The usage provider bars: the look's neon, or the colour given.
Style neonBar(std::optional<SeasonLook> season, Color color);

/// The colour of an activity's tone.
Color tone(ActivityTone tone, std::optional<SeasonLook> season, bool increasedContrast);

}  // namespace Palette
}  // namespace skerrow
