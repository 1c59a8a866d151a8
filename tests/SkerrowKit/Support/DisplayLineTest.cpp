/*
 * Checks the cleaning that fits arbitrary text onto one displayed line: line breaks and escape
 * characters become spaces, direction controls vanish, and long text is cut.
 */
#include "SkerrowKit/Support/DisplayLine.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(DisplayLine, nothingInTheTextBreaksTheLineOrTurnsItsDirection)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "loja-web", "loja-web"},
        {"line ends and tabs", "a\nb\r\tc\u2028d", "a b  c d"},
        {"escape sequences", "\x1b[31mred", " [31mred"},
        {"right-to-left override", "txt.\u202Eexe", "txt.exe"},
        {"isolates and marks", "\u2066a\u2069\u200F\u061Cb", "ab"},
        {"real right-to-left letters stay", "שלום", "שלום"},
        {"emoji joiners stay", "👩‍💻", "👩‍💻"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayLine::clean(c.text), c.shown);
    }
}

TEST(DisplayLine, longTextIsCutWithAnEllipsis)
{
    // The ellipsis counts towards the limit: four x and one ellipsis make 5, while a text of
    // exactly 5 stays whole.
    EXPECT_EQ(DisplayLine::clean(std::string(1 << 20, 'x'), 5), "xxxx…");
    EXPECT_EQ(DisplayLine::clean("abcde", 5), "abcde");
}
