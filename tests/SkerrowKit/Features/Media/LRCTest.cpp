/*
 * Checks how timed lyrics text is parsed into sorted lines, and how a playback time is matched to
 * one of them. Malformed tags yield no line instead of an error, and the lookup relies on the
 * sorted order that the parser produces.
 */
#include "SkerrowKit/Features/Media/LRC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;

namespace {

std::vector<LyricLine> lines(std::initializer_list<LyricLine> list) { return list; }

}  // namespace

TEST(LRC, parsesTagsAsTheFormatHasThem)
{
    // Stacked tags give one line each, sorted by time, and equal times keep their order in the
    // text. Seconds must stay below 60 and a fraction has one to three digits. An offset is in
    // milliseconds and is subtracted: +500 turns 3.00 into 2.5 and clamps 0.20 to 0, and it also
    // reaches lines written before it. Tags after the first text are kept as text.
    const struct {
        const char* text;
        std::vector<LyricLine> lines;
    } cases[] = {
        {"[00:12.34]Hello", lines({{12.34, "Hello"}})},
        {"[01:02]x", lines({{62, "x"}})},
        {"[1:02.5]x", lines({{62.5, "x"}})},
        {"[100:00.00]x", lines({{6000, "x"}})},
        {"[00:01.005]x", lines({{1.005, "x"}})},
        {"[00:10.00][00:05.00]Chorus", lines({{5, "Chorus"}, {10, "Chorus"}})},
        {"[00:61.00]x", {}},
        {"[00:01.1234]x", {}},
        {"[00:01.]x", {}},
        {"[01:02:03]x", {}},
        {"[ 00:01.00]x", {}},
        {"[-1:02]x", {}},
        {"[99999999999999999999:00]x", {}},
        {"[00:05.00]", lines({{5, ""}})},
        {"  [00:05.00]  Hi  ", lines({{5, "Hi"}})},
        {"[ar:Someone]\n[ti:Title]", {}},
        {"[offset:+500]\n[00:00.20]a\n[00:03.00]b", lines({{0, "a"}, {2.5, "b"}})},
        {"[00:01.00]a\n[offset:-1000]", lines({{2, "a"}})},
        {"[Offset: 250]\n[00:01.00]a", lines({{0.75, "a"}})},
        {"[offset:abc]\n[offset:nan]\n[00:01.00]a", lines({{1, "a"}})},
        {"[00:05.00]<00:05.10>Hel<00:05.50>lo", lines({{5, "Hello"}})},
        {"[00:05.00]a <b> <1:2.>", lines({{5, "a <b> <1:2.>"}})},
        {"[00:05.00]a [b]", lines({{5, "a [b]"}})},
        {"[00:05.00][xyz", lines({{5, "[xyz"}})},
        {"[00:01.00]Hello[00:02.00]", lines({{1, "Hello[00:02.00]"}})},
        {"[00:01.00] [00:02.00]x", lines({{1, "[00:02.00]x"}})},
        {"Hello [00:01.00]", {}},
        {"[00:02.00]b\n[00:02.00]a", lines({{2, "b"}, {2, "a"}})},
        {"plain text without tags", {}},
        {"[00:01.00]a\r[00:02.00]b\r\n[00:03.00]c\xE2\x80\xA8[00:04.00]d",
         lines({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}})},
    };
    for (const auto& c : cases) {
        const auto parsed = LRC::parse(c.text);
        // Must stop on a mismatch, because the loop reads both lists by the parsed size.
        ASSERT_EQ(parsed.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            // Subtracting an offset in floating point need not be exact.
            EXPECT_NEAR(parsed[i].time, c.lines[i].time, 1e-9) << c.text;
            EXPECT_EQ(parsed[i].text, c.lines[i].text) << c.text;
        }
    }
}

TEST(LRC, keepsHugeLinesAndControlCharactersAsText)
{
    const std::string huge(100000, 'x');
    // The "[31m" belongs to a terminal escape in the middle of the line and must not be read as a
    // tag.
    const auto parsed = LRC::parse("[00:01.00]" + huge + "\n[00:02.00]a\x01\x1b[31mb");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].text, huge);
    EXPECT_EQ(parsed[1].text, "a\x01\x1b[31mb");
}

TEST(LyricsTimeline, findsTheLastLineAtOrBeforeTheTime)
{
    // Two lines share the time 5, and the later one, index 2, is the answer from 5 until just
    // before 10.
    const std::vector<LyricLine> song = {{0, "a"}, {5, "b"}, {5, "c"}, {10, "d"}};
    const struct {
        double time;
        std::optional<std::size_t> index;
    } cases[] = {
        {0, 0},
        {4.9, 0},
        {5, 2},
        {9.99, 2},
        {100, 3},
        {-1, std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LyricsTimeline::index(song, c.time), c.index) << c.time;
    EXPECT_EQ(LyricsTimeline::index({}, 3), std::nullopt);
    EXPECT_EQ(LyricsTimeline::index({{2, "late"}}, 1), std::nullopt);
}
