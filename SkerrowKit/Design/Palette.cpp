/*
 * Maps the season look, the contrast setting and activity tones to concrete colours and fills.
 * Fixed colours come from the header constants and are also listed by name in one table. The
 * season-aware functions choose among those constants on each call and keep no state, so a caller
 * has to ask again when the look or the contrast setting changes. Fills are built as flat or
 * gradient styles, and the text colours share one helper that ranks contrast above season.
 */
#include "SkerrowKit/Design/Palette.h"

#include "SkerrowKit/Design/ContrastRatio.h"
#include "SkerrowKit/Design/PaletteHex.h"

#include <array>

namespace skerrow::Palette {
namespace {

using Direction = Style::Direction;

// The size is written out, so it has to grow with the list: an extra entry fails to compile, while
// a missing one leaves an empty name with opaque black at the end.
constexpr std::array<NamedColor, 63> fixed = {{
    {"islandBg", islandBg},
    {"surface", surface},
    {"surfaceHover", surfaceHover},
    {"text", text},
    {"violet", violet},
    {"vicePink", vicePink},
    {"viceOrange", viceOrange},
    {"viceCyan", viceCyan},
    {"viceSkyTop", viceSkyTop},
    {"viceSkyMid", viceSkyMid},
    {"viceSkyLow", viceSkyLow},
    {"viceSkyHorizon", viceSkyHorizon},
    {"viceSunTop", viceSunTop},
    {"viceWorkingDeep", viceWorkingDeep},
    {"viceNeedsDeep", viceNeedsDeep},
    {"viceNeedsBright", viceNeedsBright},
    {"viceIdleDeep", viceIdleDeep},
    {"viceIdleBright", viceIdleBright},
    {"viceScrim", viceScrim},
    {"viceGlowPink", viceGlowPink},
    {"viceStar", viceStar},
    {"viceStarOff", viceStarOff},
    {"viceBubbleText", viceBubbleText},
    {"xmasSkyTop", xmasSkyTop},
    {"xmasSkyMid", xmasSkyMid},
    {"xmasSkyLow", xmasSkyLow},
    {"xmasFrost", xmasFrost},
    {"xmasCandle", xmasCandle},
    {"xmasRed", xmasRed},
    {"xmasRedDeep", xmasRedDeep},
    {"xmasGold", xmasGold},
    {"xmasGreen", xmasGreen},
    {"xmasScrim", xmasScrim},
    {"xmasFlake", xmasFlake},
    {"warning", warning},
    {"danger", danger},
    {"success", success},
    {"timer", timer},
    {"micDot", micDot},
    {"cameraDot", cameraDot},
    {"today", today},
    {"timerCancelFill", timerCancelFill},
    {"timerTickOff", timerTickOff},
    {"notchBorder", notchBorder},
    {"scrubKnob", scrubKnob},
    {"weatherTop", weatherTop},
    {"card", card},
    {"cardSheen", cardSheen},
    {"cardRimTop", cardRimTop},
    {"cardRimBottom", cardRimBottom},
    {"artShadow", artShadow},
    {"cardStrong", cardStrong},
    {"track", track},
    {"blue", blue},
    {"pink", pink},
    {"info", info},
    {"onTile", onTile},
    {"tileGray", tileGray},
    {"onAccent", onAccent},
    {"shutter", shutter},
    {"cameraControl", cameraControl},
    {"cameraControlStroke", cameraControlStroke},
    {"pickerScrim", pickerScrim},
}};

// Increased contrast wins over the season: the role's grey is returned before the look is
// examined. Otherwise any look, vice or christmas alike, selects the `season` value, and no look
// selects `base`.
Color boosted(std::uint32_t base, ContrastBoost::Role role, std::uint32_t season, std::optional<SeasonLook> look,
              bool increasedContrast)
{
    if (increasedContrast) return grey(ContrastBoost::increased(role));
    return hex(look ? season : base);
}

// An empty optional never equals a value, so no look gives false. Callers that test only this
// therefore draw their vice variant when no look is in force.
bool isChristmas(std::optional<SeasonLook> season) { return season == SeasonLook::christmas; }

}  // namespace

std::span<const NamedColor> fixedColors() { return fixed; }

// A flat fill still carries one stop, at position 0, so its colour is read from `stops` just as a
// gradient's is.
Style Style::flat(Color color) { return {Direction::flat, {{color, 0}}}; }

Style Style::gradient(Direction direction, std::vector<Color> colors)
{
    Style style{direction, {}};
    const auto count = colors.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the last colour exactly at 1: three colours land at 0, 0.5
        // and 1. A single colour takes position 0, which avoids dividing zero by zero, and an
        // empty list gives a style without stops.
        style.stops.push_back({colors[i], count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0});
    }
    return style;
}

Color text2(std::optional<SeasonLook> season, bool increasedContrast)
{
    return boosted(PaletteHex::text2, ContrastBoost::Role::text2, PaletteHex::seasonText2, season, increasedContrast);
}

Color text3(std::optional<SeasonLook> season, bool increasedContrast)
{
    return boosted(PaletteHex::text3, ContrastBoost::Role::text3, PaletteHex::seasonText3, season, increasedContrast);
}

// Unlike the text colours, the contrast value is used here as the opacity of white, not as a grey
// level, so the border still blends with what lies under it.
Color border(bool increasedContrast)
{
    return white(ContrastBoost::value(ContrastBoost::Role::border, increasedContrast));
}

Color glyphOn(Color tile)
{
    // This local hides the `white()` function for the rest of the body, which is why the result
    // uses the `onTile` constant; `black()` stays callable.
    const double white = ContrastRatio::ratio(ContrastRatio::luminance(1, 1, 1),
                                              ContrastRatio::luminance(tile.red, tile.green, tile.blue));
    // A ratio of exactly 3 still keeps the white symbol. The tile's alpha plays no part, so a
    // translucent tile is judged as if it were opaque.
    return white >= 3 ? onTile : black();
}

Color accent(std::optional<SeasonLook> season)
{
    if (!season) return rgb(34, 211, 238);
    // The look is tested only against vice, so a value added to `SeasonLook` would silently take
    // the christmas colour here and in the other functions written this way.
    return *season == SeasonLook::vice ? vicePink : xmasGold;
}

Color accent2(std::optional<SeasonLook> season)
{
    if (!season) return violet;
    return *season == SeasonLook::vice ? viceCyan : xmasGreen;
}

Color seasonBannerGlow(std::optional<SeasonLook> season)
{
    return isChristmas(season) ? withAlpha(xmasGold, 0.5) : viceGlowPink;
}

Style seasonTab(std::optional<SeasonLook> season)
{
    if (isChristmas(season)) return Style::gradient(Direction::topToBottom, {xmasRed, xmasRedDeep});
    return Style::gradient(Direction::leadingToTrailing, {vicePink, viceOrange});
}

Style seasonStroke(std::optional<SeasonLook> season)
{
    if (isChristmas(season)) {
        // The same gold at both ends with frost between makes the stroke symmetrical; the even
        // spacing puts the frost at 0.5.
        return Style::gradient(Direction::leadingToTrailing,
                               {withAlpha(xmasGold, 0.55), withAlpha(xmasFrost, 0.3), withAlpha(xmasGold, 0.55)});
    }
    return Style::gradient(Direction::leadingToTrailing, {vicePink, viceCyan});
}

Style viceBannerSky(std::optional<SeasonLook> season)
{
    if (isChristmas(season)) return Style::gradient(Direction::topToBottom, {xmasSkyTop, xmasSkyMid});
    return Style::gradient(Direction::topToBottom, {viceSkyTop, viceSkyLow});
}

Style viceSky()
{
    // The stops are written by hand because they are uneven: `Style::gradient` would put these
    // four colours at 0, 1/3, 2/3 and 1.
    return {Direction::topToBottom, {{viceSkyTop, 0}, {viceSkyMid, 0.45}, {viceSkyLow, 0.8}, {viceSkyHorizon, 1}}};
}

// With no look the bubble keeps the vice cyan as a flat fill, so this function, unlike `sunset`
// and `neonBar`, needs no fallback colour from the caller.
Style viceBubbleFill(std::optional<SeasonLook> season)
{
    if (!season) return Style::flat(viceCyan);
    if (*season == SeasonLook::vice) return Style::gradient(Direction::leadingToTrailing, {vicePink, viceCyan});
    return Style::gradient(Direction::leadingToTrailing, {xmasGold, xmasGreen});
}

// `color` counts only while no look is in force; under either look it is ignored and the look's
// own gradient is used.
Style sunset(std::optional<SeasonLook> season, Color color)
{
    if (!season) return Style::flat(color);
    if (*season == SeasonLook::vice) return Style::gradient(Direction::leadingToTrailing, {vicePink, viceOrange});
    return Style::gradient(Direction::leadingToTrailing, {xmasRed, xmasGold});
}

Style neonBar(std::optional<SeasonLook> season, Color color)
{
    if (!season) return Style::flat(color);
    if (*season == SeasonLook::vice) return Style::gradient(Direction::leadingToTrailing, {vicePink, viceCyan});
    return Style::gradient(Direction::leadingToTrailing, {xmasGold, xmasGreen});
}

// Only the neutral tone reacts to increased contrast, and only neutral and the two accents follow
// the season. The remaining tones keep one meaning and one colour under every look.
Color tone(ActivityTone tone, std::optional<SeasonLook> season, bool increasedContrast)
{
    switch (tone) {
    case ActivityTone::neutral: return text2(season, increasedContrast);
    case ActivityTone::accent: return accent(season);
    case ActivityTone::accent2: return accent2(season);
    case ActivityTone::success: return success;
    case ActivityTone::warning: return warning;
    case ActivityTone::danger: return danger;
    case ActivityTone::timer: return timer;
    case ActivityTone::mic: return micDot;
    case ActivityTone::camera: return cameraDot;
    }
    // Reached only by a value outside the listed tones, for example one cast from an integer; it
    // is then drawn as neutral.
    return text2(season, increasedContrast);
}

}  // namespace skerrow::Palette
