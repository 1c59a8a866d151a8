/*
 * Checks the helpers that count, cut, validate, classify, trim, split and fold UTF-8 text. A
 * character here is a grapheme cluster, so it may span several scalars and many more bytes, and
 * cuts by character fall between clusters. Malformed bytes are counted as replacement characters
 * instead of being refused. The tests share no state and may run in any order.
 */
#include "SkerrowKit/Support/TextUnits.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(TextUnits, charactersAreGraphemeClusters)
{
    struct Case {
        const char* text;
        std::size_t characters;
        std::size_t scalars;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"ção", 3, 3},
        {"e\u0301", 1, 2},  // e + combining acute
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, 5},  // family emoji
        {"\U0001F1E7\U0001F1F7", 1, 2},  // flag
        {"a\r\nb", 3, 4},  // CR LF is one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextUnits::characterCount(c.text), c.characters);
        EXPECT_EQ(TextUnits::scalars(c.text).size(), c.scalars);
        const auto split = TextUnits::characters(c.text);
        EXPECT_EQ(split.size(), c.characters);
        std::string joined;
        for (const auto& character : split) joined += character;
        // The pieces must join into the same bytes, so splitting may neither drop nor normalize
        // anything.
        EXPECT_EQ(joined, c.text);
    }
}

TEST(TextUnits, prefixAndSuffixNeverSplitACharacter)
{
    // Four characters: a, an accented e of two scalars, a flag of two scalars, and z. A count past
    // four gives the whole text.
    const std::string text = "ae\u0301\U0001F1E7\U0001F1F7z";
    EXPECT_EQ(TextUnits::prefixCharacters(text, 2), "ae\u0301");
    EXPECT_EQ(TextUnits::prefixCharacters(text, 3), "ae\u0301\U0001F1E7\U0001F1F7");
    EXPECT_EQ(TextUnits::prefixCharacters(text, 10), text);
    EXPECT_EQ(TextUnits::prefixCharacters(text, 0), "");
    EXPECT_EQ(TextUnits::suffixCharacters(text, 2), "\U0001F1E7\U0001F1F7z");
    EXPECT_EQ(TextUnits::suffixCharacters(text, 9), text);
}

TEST(TextUnits, invalidBytesCountAsReplacementCharacters)
{
    EXPECT_FALSE(TextUnits::isValidUTF8("a\xff"));
    // A lead byte with no continuation byte after it is a cut-off sequence.
    EXPECT_FALSE(TextUnits::isValidUTF8("\xc3"));
    EXPECT_TRUE(TextUnits::isValidUTF8("ação"));
    EXPECT_EQ(TextUnits::scalars("a\xff"), std::u32string(U"a\uFFFD"));
    EXPECT_EQ(TextUnits::characterCount("a\xff"), 2u);
}

TEST(TextUnits, aBoundOnTheCountAgreesWithTheCountAtEveryEdge)
{
    std::string combining = "e";
    for (int i = 0; i < 50; ++i) combining += "\u0301";  // one character of 101 bytes
    // The long clusters pull byte length and character count apart: combining + combining + "x" is
    // 203 bytes but three characters, while the 5000 letters are as many characters as bytes. A
    // bound judged by bytes alone would fail on the first.
    const std::string texts[] = {"",
                                 "abc",
                                 "e\u0301e\u0301",
                                 "\U0001F1E7\U0001F1F7\U0001F1E7\U0001F1F7",
                                 "a\r\nb",
                                 "a\xff\xc3z",
                                 combining + combining + "x",
                                 std::string(5000, 'a')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const std::size_t count = TextUnits::characterCount(text);
        // One below the count, the count itself and one above. Empty text keeps 0 as its lower
        // bound, since count - 1 would wrap around in an unsigned type.
        for (const std::size_t bound : {count == 0 ? 0 : count - 1, count, count + 1}) {
            EXPECT_EQ(TextUnits::hasAtMostCharacters(text, bound), count <= bound) << bound;
        }
    }
}

TEST(TextUnits, whiteSpaceClasses)
{
    struct Case {
        char32_t scalar;
        bool whitespace;
        bool newline;
    };
    // The two classes do not overlap: vertical tab and U+0085 are newlines and not whitespace, and
    // the zero-width space U+200B is neither.
    const Case cases[] = {
        {U' ', true, false},      {U'\t', true, false},     {U'\u00A0', true, false},  {U'\u2003', true, false},
        {U'\n', false, true},     {U'\r', false, true},     {U'\u000B', false, true},  {U'\u0085', false, true},
        {U'\u2028', false, true}, {U'\u2029', false, true}, {U'\u200B', false, false}, {U'a', false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.scalar));
        EXPECT_EQ(TextUnits::isWhitespace(c.scalar), c.whitespace);
        EXPECT_EQ(TextUnits::isNewline(c.scalar), c.newline);
        EXPECT_EQ(TextUnits::isWhitespaceOrNewline(c.scalar), c.whitespace || c.newline);
    }
    EXPECT_EQ(TextUnits::generalCategory(U'\u200B'), GeneralCategory::Cf);
    EXPECT_EQ(TextUnits::generalCategory(U'A'), GeneralCategory::Lu);
    EXPECT_EQ(TextUnits::generalCategory(U'\u0301'), GeneralCategory::Mn);
}

TEST(TextUnits, trimmingAndCase)
{
    EXPECT_EQ(TextUnits::trimmed(" \t\n olá \u00A0\r\n"), "olá");
    // A newline is no space here, so trimming from the end removes the last space and stops at the
    // newline.
    EXPECT_EQ(TextUnits::trimmedSpaces(" \tolá\n "), "olá\n");
    EXPECT_EQ(TextUnits::trimmed("   "), "");
    // Only the ASCII asked for goes: a no-break space and bytes that are no UTF-8 stay as they came.
    EXPECT_EQ(TextUnits::trimmedASCII(" \t\u00A0olá\xFF \t"), "\u00A0olá\xFF");
    // The second argument replaces the set of bytes to strip. It lacks the newline, so the leading
    // trim takes the \r and stops there.
    EXPECT_EQ(TextUnits::trimmedASCII("\r\n x \r", " \r"), "\n x");
    EXPECT_EQ(TextUnits::trimmedASCII(" \t "), "");
    EXPECT_EQ(TextUnits::lowercased("ÇÃO Ab"), "ção ab");
    EXPECT_EQ(TextUnits::uppercased("ção"), "ÇÃO");
}

TEST(TextUnits, nonEmptyLines)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TextUnits::nonEmptyLines(""), Lines{});
    EXPECT_EQ(TextUnits::nonEmptyLines("\n\r\n"), Lines{});
    // Seven separators give eight lines; CR LF leaves no empty line between a and b.
    EXPECT_EQ(TextUnits::nonEmptyLines("a\r\nb\rc\u000Bd\u000Ce\u0085f\u2028g\u2029h"),
              (Lines{"a", "b", "c", "d", "e", "f", "g", "h"}));
    // A line of spaces is not empty, and lines keep their own spaces.
    EXPECT_EQ(TextUnits::nonEmptyLines("  \n\nolá "), (Lines{"  ", "olá "}));
}

TEST(TextUnits, shortenedCountsCharacters)
{
    EXPECT_EQ(TextUnits::shortened("abcd", 4), "abcd");
    // The ellipsis takes one of the four places, which leaves three letters.
    EXPECT_EQ(TextUnits::shortened("abcde", 4), "abc\u2026");
    // Six scalars but three characters, so the text fits and comes back whole.
    EXPECT_EQ(TextUnits::shortened("e\u0301e\u0301e\u0301", 3), "e\u0301e\u0301e\u0301");
    EXPECT_EQ(TextUnits::shortened("e\u0301e\u0301e\u0301e\u0301", 3), "e\u0301e\u0301\u2026");
}

TEST(TextUnits, searchIgnoresCaseAndAccents)
{
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    // Folding may change the length, as ß matches SS. An empty part is found, while spaces must
    // match exactly: one space does not match two.
    const Case cases[] = {
        {"Câmera", "camera", true},   {"Sessão", "SESSAO", true},  {"Cronômetro nas reuniões", "cronometro", true},
        {"Cafe\u0301", "café", true}, {"Straße", "STRASSE", true}, {"Timer", "", true},
        {"Abas", "abas e", false},    {"Clima", "ç", true},        {"Ilha fechada", "ilha  fechada", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(TextUnits::containsForSearch(c.text, c.part), c.found);
    }
    EXPECT_EQ(TextUnits::foldedForSearch("ÁGUA Ç"), "agua c");
}
