/*
 * Checks how short colour texts are read into channels from 0 to 1, with or without a leading "#",
 * and which texts are refused.
 */
#include "SkerrowKit/Features/Clipboard/HexColor.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(HexColor, readsThreeSixAndEightDigits)
{
    const auto rgb = [](int r, int g, int b, double a = 1) { return HexColor{r / 255.0, g / 255.0, b / 255.0, a}; };
    struct Case {
        const char* text;
        std::optional<HexColor> colour;
    };
    // Three digits are each doubled, so "a" becomes AA; in eight digits the last pair is the
    // alpha, 0x80 giving 128/255. A sign takes up one of six places: "+12345" reads as 0x012345,
    // while a negative value is refused unless it is zero.
    const Case cases[] = {
        {"#abc", rgb(0xAA, 0xBB, 0xCC)},
        {"abc", rgb(0xAA, 0xBB, 0xCC)},
        {"#1A2B3C80", rgb(0x1A, 0x2B, 0x3C, 128 / 255.0)},
        {"#FFFFFF", rgb(255, 255, 255)},
        {"ffffff", rgb(255, 255, 255)},
        {"+12345", rgb(0x01, 0x23, 0x45)},
        {"-00000", rgb(0, 0, 0)},
        {"-12345", std::nullopt},
        {"#abcd", std::nullopt},
        {"#12345", std::nullopt},
        {"xyzxyz", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"##abc", std::nullopt},
        {" #abc", std::nullopt},
        {"0xabcd", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexColor::parse(c.text), c.colour);
    }
}
