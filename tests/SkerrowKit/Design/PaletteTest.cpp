/*
 * These tests check the colours and the contrast arithmetic that judges them. The first ones pin
 * the luminance and ratio formulas against known values, and the later ones use the same formulas
 * to prove that window texts and tile symbols can be read on their fills. The others pin which
 * colour or gradient comes out for a given season and contrast setting. An error in the ratio code
 * would thus weaken the readability tests as well, so look at the ratio tests first when several
 * fail.
 */
#include "SkerrowKit/Design/Palette.h"
#include "SkerrowKit/Design/ContrastBoost.h"
#include "SkerrowKit/Design/ContrastRatio.h"
#include "SkerrowKit/Design/PaletteHex.h"
#include "SkerrowKit/Design/WindowPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace skerrow;
using Palette::Style;

namespace {

constexpr std::optional<SeasonLook> none = std::nullopt;
constexpr std::optional<SeasonLook> vice = SeasonLook::vice;
constexpr std::optional<SeasonLook> christmas = SeasonLook::christmas;

// Drops positions and direction, so a comparison looks only at the colours and their order.
std::vector<Palette::Color> colors(const Style& style)
{
    std::vector<Palette::Color> out;
    for (const auto& stop : style.stops) out.push_back(stop.color);
    return out;
}

}  // namespace

TEST(ContrastRatio, matchesTheReferenceRatios)
{
    constexpr std::uint32_t black = 0x000000;
    constexpr std::uint32_t white = 0xFFFFFF;
    constexpr std::uint32_t viceSkyLow = 0xB0175E;
    struct Case {
        const char* label;
        std::uint32_t a, b;
        double ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05), so white on black is 1.05 / 0.05 = 21. The
    // first two rows swap the arguments to show that their order does not matter.
    const Case cases[] = {
        {"white on black", white, black, 21.0},
        {"black on white", black, white, 21.0},
        {"a colour against itself", viceSkyLow, viceSkyLow, 1.0},
        {"text", PaletteHex::text, black, 19.29},
        {"text2", PaletteHex::text2, black, 9.50},
        {"text3", PaletteHex::text3, black, 7.31},
        {"seasonText2", PaletteHex::seasonText2, black, 17.67},
        {"seasonText3", PaletteHex::seasonText3, black, 14.93},
        {"seasonText2 on the low sky", PaletteHex::seasonText2, viceSkyLow, 5.65},
        {"seasonText3 on the low sky", PaletteHex::seasonText3, viceSkyLow, 4.77},
        {"text2 on the low sky", PaletteHex::text2, viceSkyLow, 3.03},
        {"text3 on the low sky", PaletteHex::text3, viceSkyLow, 2.34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The table holds two decimals, and half of the last digit is the tolerance that goes with
        // that.
        EXPECT_NEAR(ContrastRatio::ratio(c.a, c.b), c.ratio, 0.005);
    }
    // This is the luminance behind the 19.29 in the table: (0.914 + 0.05) / 0.05 is about 19.3.
    EXPECT_NEAR(ContrastRatio::luminance(PaletteHex::text), 0.914, 0.0005);
    // The season texts stay readable on the vice sky where the normal ones do not.
    EXPECT_GE(ContrastRatio::ratio(PaletteHex::seasonText3, viceSkyLow), ContrastRatio::minimumText);
    // Together with the line before, this holds only while the minimum lies above 3.03 and no
    // higher than 4.77.
    EXPECT_LT(ContrastRatio::ratio(PaletteHex::text2, viceSkyLow), ContrastRatio::minimumText);
}

TEST(ContrastRatio, theLinearBranchIncludesItsThreshold)
{
    // At 0.03928 the linear and the power branch differ by well under one percent, so only a
    // near-exact comparison shows which one was taken.
    EXPECT_DOUBLE_EQ(ContrastRatio::luminance(0.03928, 0, 0), 0.2126 * 0.03928 / 12.92);
    EXPECT_DOUBLE_EQ(ContrastRatio::luminance(0, 0.5, 0), 0.7152 * std::pow((0.5 + 0.055) / 1.055, 2.4));
}

TEST(ContrastBoost, levels)
{
    // The increased levels 0.82 and 0.72 come back below as the greys of the second and third text
    // colours. Without the increase, those texts use fixed hex colours instead.
    EXPECT_EQ(ContrastBoost::value(ContrastBoost::Role::border, false), 0.12);
    EXPECT_EQ(ContrastBoost::value(ContrastBoost::Role::text2, true), 0.82);
    EXPECT_EQ(ContrastBoost::value(ContrastBoost::Role::text3, true), 0.72);
    EXPECT_EQ(ContrastBoost::value(ContrastBoost::Role::text3, false), 0.56);
}

TEST(Palette, secondaryTextsFollowContrastAndSeason)
{
    struct Case {
        const char* label;
        std::optional<SeasonLook> season;
        bool increased;
        Palette::Color text2, text3, border;
    };
    // Increased contrast is decided first, then the season, then the plain colours. Both seasons
    // share the same text colours, and the border depends on contrast alone.
    const Case cases[] = {
        {"plain", none, false, Palette::hex(0xAEAEB2), Palette::hex(0x98989D), Palette::white(0.12)},
        {"season", vice, false, Palette::hex(0xEBEBF0), Palette::hex(0xD9D9DE), Palette::white(0.12)},
        {"christmas", christmas, false, Palette::hex(0xEBEBF0), Palette::hex(0xD9D9DE), Palette::white(0.12)},
        {"increased", none, true, Palette::grey(0.82), Palette::grey(0.72), Palette::white(0.35)},
        {"increased wins over the season", vice, true, Palette::grey(0.82), Palette::grey(0.72), Palette::white(0.35)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Palette::text2(c.season, c.increased), c.text2);
        EXPECT_EQ(Palette::text3(c.season, c.increased), c.text3);
        EXPECT_EQ(Palette::border(c.increased), c.border);
    }
}

TEST(Palette, seasonAwareMembers)
{
    EXPECT_EQ(Palette::accent(none), Palette::rgb(34, 211, 238));
    EXPECT_EQ(Palette::accent(vice), Palette::rgb(255, 46, 136));
    EXPECT_EQ(Palette::accent(christmas), Palette::rgb(245, 196, 81));
    EXPECT_EQ(Palette::accent2(none), Palette::violet);
    EXPECT_EQ(Palette::accent2(vice), Palette::viceCyan);
    EXPECT_EQ(Palette::accent2(christmas), Palette::xmasGreen);
    EXPECT_EQ(Palette::seasonBannerGlow(christmas), Palette::withAlpha(Palette::xmasGold, 0.5));
    // Without a season the glow falls back to the vice one, unlike the accents above, which have
    // colours of their own for that case.
    EXPECT_EQ(Palette::seasonBannerGlow(none), Palette::viceGlowPink);

    // An arbitrary colour, so a flat style that carries it must have taken it from the argument.
    const auto scrub = Palette::rgb(1, 2, 3);
    EXPECT_EQ(Palette::sunset(none, scrub), Style::flat(scrub));
    EXPECT_EQ(Palette::neonBar(none, scrub), Style::flat(scrub));
    EXPECT_EQ(Palette::viceBubbleFill(none), Style::flat(Palette::viceCyan));
    EXPECT_EQ(Palette::viceBubbleFill(vice).direction, Style::Direction::leadingToTrailing);

    EXPECT_EQ(Palette::seasonTab(christmas).direction, Style::Direction::topToBottom);
    EXPECT_EQ(Palette::seasonTab(vice).direction, Style::Direction::leadingToTrailing);
    // The tab has no neutral form: without a season it is drawn as in the vice look.
    EXPECT_EQ(Palette::seasonTab(none), Palette::seasonTab(vice));
    EXPECT_EQ(colors(Palette::seasonStroke(christmas)).size(), 3u);
    EXPECT_EQ(colors(Palette::seasonStroke(vice)), (std::vector{Palette::vicePink, Palette::viceCyan}));
    EXPECT_EQ(Palette::seasonStroke(christmas).stops[1].position, 0.5);

    const auto sky = Palette::viceSky();
    // The assertion ends the test on a wrong count, because the lines after it index into the
    // stops.
    ASSERT_EQ(sky.stops.size(), 4u);
    EXPECT_EQ(sky.stops[1], (Style::Stop{Palette::viceSkyMid, 0.45}));
    EXPECT_EQ(sky.stops[2], (Style::Stop{Palette::viceSkyLow, 0.8}));
}

TEST(Palette, tonesMapToTheirColours)
{
    // The neutral tone follows the secondary text, so it reacts to both season and contrast: here
    // the season text, in the next line the grey 0.82. The accent tones follow the season.
    EXPECT_EQ(Palette::tone(ActivityTone::neutral, vice, false), Palette::hex(PaletteHex::seasonText2));
    EXPECT_EQ(Palette::tone(ActivityTone::neutral, none, true), Palette::grey(0.82));
    EXPECT_EQ(Palette::tone(ActivityTone::accent, christmas, false), Palette::xmasGold);
    EXPECT_EQ(Palette::tone(ActivityTone::accent2, none, false), Palette::violet);
    EXPECT_EQ(Palette::tone(ActivityTone::timer, none, false), Palette::timer);
    EXPECT_EQ(Palette::tone(ActivityTone::mic, none, false), Palette::micDot);
    EXPECT_EQ(Palette::tone(ActivityTone::camera, none, false), Palette::cameraDot);
    EXPECT_EQ(Palette::tone(ActivityTone::danger, none, false), Palette::danger);
}

TEST(Palette, everyFixedColourIsNamedOnce)
{
    std::set<std::string> names;
    for (const auto& entry : Palette::fixedColors()) {
        EXPECT_FALSE(entry.name.empty());
        names.insert(std::string(entry.name));
    }
    // A set drops repeats, so equal sizes mean that no name occurs twice. The fixed count after it
    // makes adding or removing a colour a deliberate change here, and the last entry pins the end
    // of the list.
    EXPECT_EQ(names.size(), Palette::fixedColors().size());
    EXPECT_EQ(names.size(), 63u);
    EXPECT_EQ(Palette::fixedColors().back().color, Palette::black(0.35));
}

// The windows' texts read on every fill they are drawn on, in both schemes, with and without Increase Contrast.
TEST(WindowPalette, textsReadOnTheirFillsInTheDarkAndTheLightScheme)
{
    using Color = Palette::Color;
    // Text colours may be translucent, so the text is first blended onto its fill, channel by
    // channel: 1.0 at alpha 0.8 over 0.1 gives 0.8 + 0.02 = 0.82. Judging the raw text colour
    // would overstate its contrast.
    const auto over = [](Color top, Color under) {
        const auto mix = [&](double a, double b) { return a * top.alpha + b * (1 - top.alpha); };
        return ContrastRatio::luminance(mix(top.red, under.red), mix(top.green, under.green),
                                        mix(top.blue, under.blue));
    };
    const auto ratio = [&](Color text, Color fill) {
        // Only the text is blended; the fill enters with its own channels, as an opaque colour.
        return ContrastRatio::ratio(over(text, fill), ContrastRatio::luminance(fill.red, fill.green, fill.blue));
    };
    for (const bool light : {false, true}) {
        for (const bool contrast : {false, true}) {
            SCOPED_TRACE(std::string(light ? "light" : "dark") + (contrast ? ", more contrast" : ""));
            const WindowPalette window = WindowPalette::of(light, none, contrast);
            // Ratios are symmetric, so swapped schemes would still pass the checks below. This
            // ties the light flag to a background that really is light.
            EXPECT_EQ(light, ContrastRatio::luminance(window.background.red, window.background.green,
                                                      window.background.blue) > 0.5);
            // The first two text levels must hold on the whole list of fills, while the third is
            // checked on a shorter one.
            for (const Color fill : {window.background, window.surface, window.sidebar, window.group, window.field,
                                     window.control, window.selection, window.tile}) {
                EXPECT_GE(ratio(window.text, fill), ContrastRatio::minimumText);
                EXPECT_GE(ratio(window.text2, fill), ContrastRatio::minimumText);
            }
            // The headings, captions and placeholders of the third level, on what they are drawn on.
            for (const Color fill : {window.background, window.sidebar, window.group, window.field})
                EXPECT_GE(ratio(window.text3, fill), ContrastRatio::minimumText);
        }
    }
}

// A tile's symbol is white where white stands out 3:1 from the tile, else black.
TEST(Palette, aTilesSymbolStandsOutFromIt)
{
    const struct {
        const char* tile;
        Palette::Color fill;
        Palette::Color symbol;
    } cases[] = {
        {"blue", Palette::blue, Palette::onTile},
        {"the neutral grey", Palette::tileGray, Palette::onTile},
        {"the season's light grey", Palette::hex(PaletteHex::seasonText3), Palette::black()},
        {"success green", Palette::success, Palette::black()},
        {"violet", Palette::violet, Palette::onTile},
    };
    // White's ratio to a fill is 21 divided by the fill's ratio to black. The light grey has 14.93
    // against black, so white would reach only about 1.4, and black is chosen.
    for (const auto& c : cases) {
        EXPECT_EQ(Palette::glyphOn(c.fill), c.symbol) << c.tile;
        const auto luminance = [](Palette::Color color) {
            return ContrastRatio::luminance(color.red, color.green, color.blue);
        };
        // Checks the expected symbol itself, so a wrong entry in the table cannot pass just
        // because the code agrees with it.
        EXPECT_GE(ContrastRatio::ratio(luminance(c.symbol), luminance(c.fill)), 3.0) << c.tile;
    }
}
