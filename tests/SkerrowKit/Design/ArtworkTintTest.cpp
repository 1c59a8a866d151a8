/*
 * Checks the path from artwork pixels to a background tint: average reduces RGBA bytes to one
 * colour, and background darkens it until light text can be read on it. Fixed cases pin the edges
 * and rounded results, and a sweep over the colour cube checks the limits that hold for each
 * sampled colour.
 */
#include "SkerrowKit/Design/ArtworkTint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace skerrow;
using ArtworkTint::RGB;

namespace {

// The default tolerance suits expected values written with four decimals; exact cases pass a
// tighter one.
void expectNear(const RGB& actual, const RGB& expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace

TEST(ArtworkTint, theAverageCountsOnlyPixelsThatShow)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rgba;
        std::optional<RGB> average;
    };
    // Components are divided by 255 and not by alpha: 128 at alpha 128 stays 128/255, and 255 at
    // alpha 16 counts as 1.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"less than a pixel", {255, 255, 255}, std::nullopt},
        {"every alpha 15 or less", {255, 255, 255, 15, 255, 0, 0, 0}, std::nullopt},
        {"alpha 16 counts", {255, 0, 0, 16}, RGB{1, 0, 0}},
        {"two pixels", {255, 0, 0, 255, 0, 0, 255, 255}, RGB{0.5, 0, 0.5}},
        {"a transparent pixel is left out, not averaged as black", {51, 102, 153, 255, 0, 0, 0, 0}, RGB{0.2, 0.4, 0.6}},
        {"premultiplied: half transparent counts darker",
         {128, 128, 128, 128},
         RGB{128 / 255.0, 128 / 255.0, 128 / 255.0}},
        {"the last incomplete pixel is left out", {0, 255, 0, 255, 255, 255, 255}, RGB{0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto average = ArtworkTint::average(c.rgba);
        // Stops the test on a mismatch, so the dereference below does not meet an empty expected
        // value.
        ASSERT_EQ(average.has_value(), c.average.has_value());
        if (average) expectNear(*average, *c.average, 1e-12);
    }
}

TEST(ArtworkTint, brightColoursAreDarkenedToTheLimitAndDarkOnesKept)
{
    // White has luminance 1 and is scaled until it reaches 0.08, where each sRGB component is
    // 0.3133.
    const std::pair<RGB, RGB> cases[] = {
        {{1, 1, 1}, {0.3133, 0.3133, 0.3133}},
        {{1, 0, 0}, {0.6471, 0, 0}},
        {{0, 0, 1}, {0, 0, 1}},  // luminance 0.0722: already dark enough
        {{0, 0, 0}, {0, 0, 0}},
        {{0.2, 0.2, 0.2}, {0.2, 0.2, 0.2}},
    };
    for (const auto& [colour, tint] : cases) {
        SCOPED_TRACE(testing::Message() << colour.r << "," << colour.g << "," << colour.b);
        expectNear(ArtworkTint::background(colour), tint);
    }
    EXPECT_EQ(ArtworkTint::background({0, 0, 1}), (RGB{0, 0, 1})) << "returned unchanged";
}

TEST(ArtworkTint, everyTintKeepsItsHueAndTheLightTextReadable)
{
    // The primary text's luminance is about 0.9143, so no tint gives less than (0.9143 + 0.05) / (0.08 + 0.05).
    const double floor = (0.9143 + 0.05) / (ArtworkTint::maxLuminance + 0.05);
    EXPECT_NEAR(floor, 7.4, 0.05);
    EXPECT_NEAR(ArtworkTint::textContrast({0, 0, 0}), (0.9143 + 0.05) / 0.05, 1e-3);
    // Steps of 0.125 are exact in binary, so each loop does reach 1: nine values a component, 729
    // colours.
    for (double r = 0; r <= 1; r += 0.125) {
        for (double g = 0; g <= 1; g += 0.125) {
            for (double b = 0; b <= 1; b += 0.125) {
                SCOPED_TRACE(testing::Message() << r << "," << g << "," << b);
                const RGB tint = ArtworkTint::background({r, g, b});
                // No tolerance here: the result may not pass the limit even by a rounding error.
                EXPECT_LE(tint.luminance(), ArtworkTint::maxLuminance);
                EXPECT_GE(ArtworkTint::textContrast(tint), floor - 1e-3);
                // One factor for all three components.
                const double largest = std::max({r, g, b});
                // Black has no largest component to divide by.
                if (largest == 0) continue;
                const double factor = std::max({tint.r, tint.g, tint.b}) / largest;
                EXPECT_LE(factor, 1);
                EXPECT_NEAR(tint.r, r * factor, 1e-12);
                EXPECT_NEAR(tint.g, g * factor, 1e-12);
                EXPECT_NEAR(tint.b, b * factor, 1e-12);
            }
        }
    }
}
