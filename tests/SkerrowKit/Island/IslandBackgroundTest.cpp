/*
 * Checks which background the island uses and the numbers that keep its text readable. A stored
 * name, the system version and the presence of a picture resolve to one kind. A stored intensity
 * becomes a tint opacity for glass, and a picture's brightest luminance becomes a dimming amount.
 */
#include "SkerrowKit/Island/IslandBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;
using B = IslandBackground;

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
}  // namespace

TEST(IslandBackground, rawValuesTitlesAndGlass)
{
    struct Row {
        B kind;
        const char* raw;
        const char* title;
        bool glass;
    };
    const Row rows[] = {
        {B::black, "black", "Preto", false},
        {B::glass, "glass", "Liquid Glass", true},
        {B::blackGlass, "blackGlass", "Preto + glass", true},
        {B::image, "image", "Imagem", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(IslandBackgrounds::rawValue(row.kind), row.raw);
        EXPECT_EQ(IslandBackgrounds::fromRawValue(row.raw), row.kind);
        EXPECT_EQ(IslandBackgrounds::title(row.kind), row.title);
        EXPECT_EQ(IslandBackgrounds::needsGlass(row.kind), row.glass);
    }
    // Matching is exact, case included; text that names no kind gives no value instead of a
    // default.
    EXPECT_EQ(IslandBackgrounds::fromRawValue("Black"), std::nullopt);
    EXPECT_EQ(IslandBackgrounds::fromRawValue(""), std::nullopt);
}

TEST(IslandBackground, optionsOfferGlassOnlyFromItsSystemVersion)
{
    EXPECT_EQ(IslandBackgrounds::options(25), (std::vector<B>{B::black, B::image}));
    EXPECT_EQ(IslandBackgrounds::options(26), (std::vector<B>{B::black, B::glass, B::blackGlass, B::image}));
}

TEST(IslandBackground, resolveFallsBackToBlack)
{
    struct Row {
        std::optional<std::string> stored;
        int major;
        bool image;
        B expected;
    };
    const Row rows[] = {
        {std::nullopt, 15, false, B::black}, {std::nullopt, 26, true, B::glass},
        {"glass", 25, false, B::black},      {"glass", 26, false, B::glass},
        {"purple", 26, true, B::black},      {"", 26, true, B::black},
        {"blackGlass", 25, true, B::black},  {"blackGlass", 26, false, B::blackGlass},
        {"image", 26, false, B::black},      {"image", 15, false, B::black},
        {"image", 15, true, B::image},       {"black", 26, true, B::black},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.value_or("<none>") + " on " + std::to_string(row.major) +
                     (row.image ? " with" : " without") + " picture");
        // Nothing stored is not the same as an unknown name: on 26 the first gives glass, the
        // second black. An image needs a picture but no recent system, so 15 with a picture keeps
        // it.
        EXPECT_EQ(IslandBackgrounds::resolve(row.stored, row.major, row.image), row.expected);
    }
}

TEST(GlassIntensity, clampedFallsBackForMissingAndNonFiniteValues)
{
    struct Row {
        std::optional<double> in;
        double out;
    };
    const Row rows[] = {{std::nullopt, 0.35},
                        {notANumber, 0.35},
                        {infinity, 0.35},
                        {-infinity, 0.35},
                        {-2, 0},
                        {0, 0},
                        {7, 1},
                        {1, 1},
                        {0.6, 0.6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in ? std::to_string(*row.in) : "<none>");
        // Non-finite values must be caught before clamping: infinity gives the default 0.35, not
        // the upper bound 1. Finite ones are held to 0..1, so 7 becomes 1 and -2 becomes 0.
        EXPECT_EQ(GlassIntensity::clamped(row.in), row.out);
    }
}

TEST(GlassIntensity, tintRunsFromTheOpenFloorToTheMaximum)
{
    EXPECT_DOUBLE_EQ(GlassIntensity::minOpenOpacity(), 0.88);
    EXPECT_DOUBLE_EQ(GlassIntensity::minTint(), 0.88);
    EXPECT_DOUBLE_EQ(GlassIntensity::tintOpacity(0, B::glass), 0.88);
    EXPECT_DOUBLE_EQ(GlassIntensity::tintOpacity(1, B::glass), 0.97);
    // A missing intensity counts as 0.35: 0.88 + 0.35 * (0.97 - 0.88) = 0.9115.
    EXPECT_DOUBLE_EQ(GlassIntensity::tintOpacity(std::nullopt, B::glass), 0.9115);
    for (double i : {-1.0, 0.0, 0.5, 1.0}) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(GlassIntensity::tintOpacity(i, B::blackGlass), GlassIntensity::tintOpacity(i, B::glass));
    }
}

TEST(GlassIntensity, clearGlassAndSolidFloor)
{
    EXPECT_FALSE(GlassIntensity::usesClearGlass(0.5, B::glass));
    // The limit is strict: 0.5 is no longer clear, 0.49 is. A missing value counts as 0.35 and so
    // falls below it.
    EXPECT_TRUE(GlassIntensity::usesClearGlass(0.49, B::glass));
    EXPECT_TRUE(GlassIntensity::usesClearGlass(std::nullopt, B::glass));
    for (auto kind : {B::blackGlass, B::black, B::image}) {
        for (double i : {0.0, 0.3, 1.0}) EXPECT_FALSE(GlassIntensity::usesClearGlass(i, kind));
    }
    // The floor drops to 0 only when the kind needs glass and the flag is true; otherwise it is 1.
    EXPECT_EQ(GlassIntensity::solidFloor(B::glass, false), 1);
    EXPECT_EQ(GlassIntensity::solidFloor(B::image, true), 1);
    EXPECT_EQ(GlassIntensity::solidFloor(B::blackGlass, true), 0);
    EXPECT_EQ(GlassIntensity::solidFloor(B::glass, true), 0);
}

TEST(BackgroundContrast, luminanceClampsChannels)
{
    EXPECT_DOUBLE_EQ(BackgroundContrast::luminance(300, 300, 300), 1);
    EXPECT_DOUBLE_EQ(BackgroundContrast::luminance(-4, 0, 0), 0);
    EXPECT_DOUBLE_EQ(BackgroundContrast::luminance(255, 0, 0), 0.2126);
    // 10 / 255 is about 0.039, below the sRGB threshold where the power curve starts, so the
    // channel is just divided by 12.92. The three channel weights add up to 1 and leave a grey
    // unchanged.
    EXPECT_DOUBLE_EQ(BackgroundContrast::luminance(10, 10, 10), 10.0 / 255 / 12.92);  // the linear segment
    EXPECT_DOUBLE_EQ(BackgroundContrast::textLuminance(), 0.9143269331086399);
    EXPECT_DOUBLE_EQ(BackgroundContrast::ratio(1, 0), 21);
    EXPECT_DOUBLE_EQ(BackgroundContrast::ratio(0, 1), 21);
}

TEST(BackgroundContrast, dimmingOfWhiteAndDarkPictures)
{
    const double text = BackgroundContrast::textLuminance();
    struct Row {
        const char* name;
        double maxLuminance;
        double dim;
    };
    const Row rows[] = {
        {"white picture", BackgroundContrast::luminance(255, 255, 255), 0.8357},
        {"dark picture", BackgroundContrast::luminance(40, 40, 40), 0.35},
        {"mid", 0.3, 0.4524},
        {"black", 0, 0.35},
        {"0.1", 0.1, 0.35},
        {"at the allowed luminance", 0.16429, 0.35},
        {"NaN counts as white", notANumber, 0.8357},
        {"above 1 counts as 1", 4, 0.8357},
        {"negative", -1, 0.35},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Dimming is 1 - allowed / brightest, but at least 0.35. With about 0.16429 allowed, white
        // gives 0.8357 and 0.3 gives 0.4524, while 0.1 needs none and still gets 0.35. The
        // tolerance fits the four decimals in the table.
        EXPECT_NEAR(BackgroundContrast::dimming(row.maxLuminance, text), row.dim, 5e-5);
    }
    // The dimmed brightest pixel keeps exactly the target contrast.
    const double m = 0.7;
    const double dimmed = m * (1 - BackgroundContrast::dimming(m, text));
    EXPECT_NEAR(BackgroundContrast::ratio(text, dimmed), BackgroundContrast::target, 1e-9);
}
