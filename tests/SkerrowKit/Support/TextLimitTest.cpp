/*
 * Checks cutting text to a limit counted in characters, with the ellipsis included in the count.
 */
#include "SkerrowKit/Support/TextLimit.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(TextLimit, cutsAtAWordWhenThatKeepsHalf)
{
    struct Case {
        const char* text;
        std::size_t limit;
        const char* cut;
    };
    // With limit 8, "a bcdefghij" is cut inside a word, because stopping at its space would keep
    // one character.
    const Case cases[] = {
        {"abcdef ghij", 8, "abcdef…"}, {"a bcdefghij", 8, "a bcdef…"},   {"abcdefgh", 8, "abcdefgh"},
        {"abcdefghi", 8, "abcdefg…"},  {"  spaced  ", 10, "  spaced  "}, {"one, two; three", 10, "one, two…"},
        {"abc: defgh", 6, "abc…"},     {"ab - cdefghij", 7, "ab…"},      {"çãéíõúàâê", 5, "çãéí…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextLimit::cut(c.text, c.limit), c.cut);
    }
}
