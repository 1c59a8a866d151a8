/*
 * These tests pin the numeric rules behind the look and motion of controls: reveal delays, press
 * feedback, corner radii, spring curves, named animations and fonts, and text widths. The code
 * under test is called as plain functions of its arguments, so the tests share no state and can
 * run in any order. Exact comparison is used where a value is a set constant, and a tolerance
 * where it comes out of floating-point arithmetic. Changing a design constant therefore means
 * changing its expected value here too.
 */
#include "SkerrowKit/Design/ButtonFeedback.h"
#include "SkerrowKit/Design/CardReveal.h"
#include "SkerrowKit/Design/Concentric.h"
#include "SkerrowKit/Design/Motion.h"
#include "SkerrowKit/Design/TypeScale.h"
#include "SkerrowKit/Design/WingMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

using namespace skerrow;

TEST(CardReveal, cardsFurtherRightStartLater)
{
    // The delays fit 0.04 + 0.14 × minX / 780 with the fraction held between 0 and 1: 390 is
    // halfway and gives 0.11, while 1200 and -50 stop at the two ends.
    const std::pair<double, double> cases[] = {{0, 0.04}, {390, 0.11}, {780, 0.18}, {1200, 0.18}, {-50, 0.04}};
    for (const auto& [minX, delay] : cases) {
        SCOPED_TRACE(minX);
        EXPECT_NEAR(CardReveal::delay(CardReveal::position(minX), false), delay, 1e-12);
        EXPECT_EQ(CardReveal::delay(CardReveal::position(minX), true), 0);
    }
    EXPECT_EQ(CardReveal::scale(false, false), 0.96);
    EXPECT_EQ(CardReveal::offset(false, false), 6);
    // With the second flag set, a card that is not yet shown already has its resting scale and
    // offset, so nothing moves.
    EXPECT_EQ(CardReveal::scale(false, true), 1);
    EXPECT_EQ(CardReveal::offset(false, true), 0);
}

TEST(ButtonFeedback, onlyEnabledButtonsReact)
{
    // The second flag swaps the kind of feedback: without it a press shrinks the button, with it
    // the size stays at 1 and opacity and brightness change instead.
    EXPECT_EQ(ButtonFeedback::scale(true, false), 0.96);
    EXPECT_EQ(ButtonFeedback::scale(true, true), 1.0);
    EXPECT_EQ(ButtonFeedback::opacity(true, true), 0.7);
    EXPECT_EQ(ButtonFeedback::opacity(true, false), 1.0);
    EXPECT_EQ(ButtonFeedback::brightness(true, true), 0.12);
    EXPECT_EQ(ButtonFeedback::brightness(true, false), 0.0);
}

TEST(ButtonFeedback, brightenedComponentsStayWithinTheirCoverage)
{
    // Opaque grey rises by 0.12 of full; a half-covered edge by half that; near-white and empty pixels stop.
    EXPECT_EQ(ButtonFeedback::brightened(128, 255, 0.12), 159);
    // 64 + 0.12 × 128 is 79.36, which rounds to 79. The second argument is also the ceiling, so
    // 250 + 30.6 stops at 255.
    EXPECT_EQ(ButtonFeedback::brightened(64, 128, 0.12), 79);
    EXPECT_EQ(ButtonFeedback::brightened(250, 255, 0.12), 255);
    EXPECT_EQ(ButtonFeedback::brightened(0, 0, 0.12), 0);
    EXPECT_EQ(ButtonFeedback::brightened(128, 255, 0.0), 128);
}

TEST(Concentric, radii)
{
    EXPECT_EQ(Concentric::outer(10, 6), 16);
    EXPECT_EQ(Concentric::inner(22, 6), 16);
    EXPECT_EQ(Concentric::inner(4, 6), 0);
    // A negative gap counts as zero, and so does a negative radius in the last case; inner radii
    // stop at 0 and do not go negative.
    EXPECT_EQ(Concentric::outer(10, -6), 10);
    EXPECT_EQ(Concentric::inner(22, -6), 22);
    EXPECT_EQ(Concentric::outer(-3, 2), 2);
}

TEST(Spring, criticalSpringsSettleWithoutOvershoot)
{
    const Spring settle{0.32, 1.0};
    EXPECT_EQ(settle.value(0), 0);
    double previous = 0;
    for (double t = 0.01; t < 1; t += 0.01) {
        const double value = settle.value(t);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 1);
        previous = value;
    }
    // The opening spring is at about 94 % after 0.3 s.
    EXPECT_NEAR((Spring{0.42, 1.0}.value(0.3)), 0.94, 0.01);
    // The settling duration is the moment when 0.001 of the way is left, which for this spring is
    // about 0.47 s.
    const double settled = settle.settlingDuration();
    EXPECT_NEAR(1 - settle.value(settled), 0.001, 1e-6);
    EXPECT_NEAR(settled, 0.47, 0.01);
}

TEST(Spring, underdampedSpringsOvershootAndSettle)
{
    const Spring press{0.25, 0.8};
    double peak = 0;
    // The peak comes at about 0.21 s, so steps of 1 ms over one second catch it closely enough for
    // the tolerance below.
    for (double t = 0; t < 1; t += 0.001) peak = std::max(peak, press.value(t));
    // The overshoot of a damping fraction of 0.8 is exp(-πζ/√(1-ζ²)), about 1.5 %.
    EXPECT_NEAR(peak, 1 + std::exp(-std::numbers::pi * 0.8 / 0.6), 1e-3);
    EXPECT_NEAR(press.value(press.settlingDuration() + 0.5), 1, 1e-3);
}

TEST(Motion, namedAnimations)
{
    std::map<std::string, Motion::Animation> byName;
    // The map keeps one entry per name, so two animations sharing a name among the twelve would
    // make the count fall short.
    for (const auto& animation : Motion::animations()) byName.emplace(std::string(animation.name), animation);
    EXPECT_EQ(byName.size(), 12u);
    EXPECT_EQ(byName.at("hover").spring, (Spring{0.2, 1.0}));
    EXPECT_EQ(byName.at("press").spring, (Spring{0.25, 0.8}));
    EXPECT_EQ(byName.at("reduced").curve, Motion::Curve::easeInOut);
    EXPECT_EQ(byName.at("reduced").length(), 0.15);
    EXPECT_EQ(byName.at("fade").curve, Motion::Curve::easeOut);
    EXPECT_TRUE(byName.at("pulse").repeatsForever);
    EXPECT_TRUE(byName.at("pulse").autoreverses);
    EXPECT_FALSE(Motion::animation("bounce"));
}

TEST(TypeScale, namedFonts)
{
    EXPECT_EQ(TypeScale::fonts().size(), 37u);
    EXPECT_EQ(TypeScale::font("caption"), (TypeScale::Font{"caption", 11, TypeScale::Weight::medium}));
    EXPECT_EQ(TypeScale::font("wingCount")->design, TypeScale::Design::monospaced);
    EXPECT_EQ(TypeScale::font("clockThin")->weight, TypeScale::Weight::thin);
    EXPECT_FALSE(TypeScale::font("huge"));

    const auto vice = TypeScale::viceTitle(SeasonLook::vice);
    EXPECT_EQ(vice.weight, TypeScale::Weight::black);
    EXPECT_TRUE(vice.italic);
    // Christmas gets the upright semibold title; the heavy italic belongs to the vice look.
    const auto plain = TypeScale::viceTitle(SeasonLook::christmas);
    EXPECT_EQ(plain.size, 15);
    EXPECT_EQ(plain.weight, TypeScale::Weight::semibold);
    EXPECT_FALSE(plain.italic);
}

TEST(WingMetrics, widthSumsAdvancesAndRoundsUp)
{
    // A font that draws ASCII letters 6.25 points wide and nothing else.
    const WingMetrics::AdvanceLookup advance = [](char32_t character) -> std::optional<double> {
        if (character < 0x80) return 6.25;
        return std::nullopt;
    };
    struct Case {
        const char* label;
        std::u16string text;
        double width;
    };
    const Case cases[] = {
        {"empty", u"", 0},
        {"letters", u"abc", 19},  // 18.75
        {"a character without a glyph", u"é", 15},  // 11 × 1.3 = 14.3
        {"an emoji counts once", u"\U0001F600", 15},  // a surrogate pair
        {"emoji between letters", u"a\U0001F600b", 27},  // 6.25 + 14.3 + 6.25
        {"a lone low surrogate adds nothing", std::u16string(1, char16_t(0xDC00)), 0},
        {"a lone high surrogate counts", std::u16string(1, char16_t(0xD800)), 15},
    };
    // Rounding up happens once, on the sum: the mixed case adds to 26.8 and gives 27, where
    // rounding each character would give 29.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WingMetrics::width(c.text, 11, advance), c.width);
    }
}
