/*
 * Checks a teleprompter from its text rules up to timed playback. Table rows pin how a script is
 * broken into lines, how words turn into seconds and how speed levels are labelled. The reader
 * tests then build on those rules: a position counts lines, with its fraction telling how far the
 * current line has been read, and each advance moves it by elapsed seconds divided by that line's
 * duration. Time is passed in by hand, so no clock is involved.
 */
#include "SkerrowKit/Features/Camera/TeleprompterReader.h"
#include "SkerrowKit/Features/Camera/TeleprompterScript.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Lines = std::vector<std::string>;

TEST(TeleprompterScript, wrapsParagraphsAtSpacesAndTabsOnly)
{
    const std::string fortyFour(44, 'x');
    const std::string longWord(60, 'w');
    // Width counts visible characters, spaces included: 42 x's, a space and "y" make 44 and fit,
    // while "yz" makes 45 and moves down. A word longer than the width is kept whole on its own
    // line. The two rows of width 3 pin a floor of 8: "aaa bbbb" is 8 long and stays together,
    // "aaaa bbbb" would be 9 and breaks.
    const struct {
        std::string text;
        int width;
        Lines lines;
    } cases[] = {
        {"", 44, {}},
        {" \t\n\r\n  ", 44, {}},
        {"a  b\t\tc", 44, {"a b c"}},
        {"a\n\n\nb", 44, {"a", "b"}},
        {"a\r\nb", 44, {"a", "b"}},
        {"a\u2028b\u0085c", 44, {"a", "b", "c"}},
        {std::string(42, 'x') + " y", 44, {std::string(42, 'x') + " y"}},
        {std::string(42, 'x') + " yz", 44, {std::string(42, 'x'), "yz"}},
        {"um dois " + longWord + " tres", 32, {"um dois", longWord, "tres"}},
        {"aaaa bbbb cccc", 3, {"aaaa", "bbbb", "cccc"}},
        // Control characters other than line ends belong to their word; vertical tab and form feed end a line.
        {"a\x07"
         "b\x01 c\vd\fe",
         44,
         {"a\x07"
          "b\x01 c",
          "d", "e"}},
        {"aaa bbbb", 3, {"aaa bbbb"}},
        // A no-break space joins; accented letters, composed or not, count once.
        {"a\u00a0b c", 8, {"a\u00a0b c"}},
        {"e\u0301e\u0301e\u0301e\u0301 cafe\u0301", 9, {"e\u0301e\u0301e\u0301e\u0301 cafe\u0301"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TeleprompterScript::lines(c.text, c.width), c.lines);
    }
    EXPECT_EQ(fortyFour.size(), 44u);
}

TEST(TeleprompterScript, countsWordsAndEstimatesTheReadingTime)
{
    EXPECT_EQ(TeleprompterScript::totalWords(""), 0);
    EXPECT_EQ(TeleprompterScript::totalWords("a\nb\u00a0c  d"), 4);
    EXPECT_EQ(TeleprompterScript::wordCount("a\u00a0b c"), 2);
    EXPECT_EQ(TeleprompterScript::wordCount(""), 1);

    const auto words = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "palavra ";
        return text;
    };
    // Level 3 reads 2.5 words a second, and level 1 runs at half and level 5 at one and a half
    // times that. So 100 words take 40, 80 and 26.7 seconds, the last shown as 27. One word at
    // level 3 needs only 0.4 seconds yet reports 1.
    const struct {
        int words;
        int level;
        int seconds;
    } cases[] = {{0, 3, 0}, {1, 3, 1}, {1, 1, 1}, {100, 3, 40}, {100, 1, 80}, {100, 5, 27}, {147, 3, 59}, {150, 3, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(TeleprompterScript::estimatedSeconds(words(c.words), c.level), c.seconds)
            << c.words << "@" << c.level;
    }
    EXPECT_EQ(TeleprompterScript::wordsLabel(0), "0 palavras");
    EXPECT_EQ(TeleprompterScript::wordsLabel(1), "1 palavra");
    EXPECT_EQ(TeleprompterScript::wordsLabel(120), "120 palavras");
}

TEST(TeleprompterSettings, speedLabelsFollowTheLocaleAndClampTheLevel)
{
    const Lines portuguese = {"0,5×", "0,75×", "1,0×", "1,25×", "1,5×"};
    const Lines english = {"0.5×", "0.75×", "1.0×", "1.25×", "1.5×"};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(TeleprompterSettings::label(level, "pt_BR"), portuguese[level - 1]);
        EXPECT_EQ(TeleprompterSettings::label(level, "en_US"), english[level - 1]);
    }
    // Levels outside 1 to 5 take the label of the nearest end.
    EXPECT_EQ(TeleprompterSettings::label(0, "pt_BR"), "0,5×");
    EXPECT_EQ(TeleprompterSettings::label(9, "pt_BR"), "1,5×");
}

TEST(TeleprompterReader, anEmptyScriptNeverPlays)
{
    TeleprompterReader reader(" \n\t ", TeleprompterSize::normal, 3);
    EXPECT_TRUE(reader.isEmpty());
    EXPECT_EQ(reader.currentIndex(), 0);
    EXPECT_EQ(reader.displayPosition(true), 0);
    reader.play();
    reader.toggle();
    EXPECT_EQ(reader.state, TeleprompterReader::State::paused);
}

TEST(TeleprompterReader, advancesByTimeAcrossLinesAndFinishesHalfWayThroughTheLast)
{
    TeleprompterReader single("one two three four five", TeleprompterSize::normal, 3);
    // Five words at 2.5 a second.
    EXPECT_DOUBLE_EQ(single.duration(0), 2.0);
    single.play();
    single.advance(1);
    EXPECT_DOUBLE_EQ(single.position, 0.5);
    single.advance(1.5);
    EXPECT_DOUBLE_EQ(single.position, 0.5);
    EXPECT_EQ(single.state, TeleprompterReader::State::finished);
    // The copy lets the whole reader be compared, so a finished one must ignore further time in
    // every compared field, not just in its position.
    const TeleprompterReader finished = single;
    single.advance(1);
    EXPECT_EQ(single, finished);
    single.play();
    EXPECT_EQ(single.position, 0);
    EXPECT_EQ(single.state, TeleprompterReader::State::reading);

    // Three short lines of 0.8 s each at level 3: one long tick carries over into the next lines.
    TeleprompterReader three("a\nb\nc", TeleprompterSize::normal, 3);
    three.advance(1);
    EXPECT_EQ(three.position, 0) << "paused";
    three.play();
    three.advance(0);
    three.advance(-1);
    EXPECT_EQ(three.position, 0);
    three.advance(0.8);
    EXPECT_DOUBLE_EQ(three.position, 1.0);
    // The second line uses 0.8 of the 1.2 seconds; the 0.4 left is half of the third, so the
    // position is 2.5, where reading ends.
    three.advance(1.2);
    EXPECT_DOUBLE_EQ(three.position, 2.5);
    three.advance(60);
    EXPECT_DOUBLE_EQ(three.position, 2.5);
    EXPECT_EQ(three.state, TeleprompterReader::State::finished);
    EXPECT_EQ(three.currentIndex(), 2);

    TeleprompterReader fast("one two three", TeleprompterSize::normal, 5);
    // Three words at 3.75 a second take 0.8 seconds, and an index past the only line gives the
    // same.
    EXPECT_DOUBLE_EQ(fast.duration(0), 0.8);
    EXPECT_DOUBLE_EQ(fast.duration(7), 0.8);
}

TEST(TeleprompterReader, stepsAndSpeedsStayInRange)
{
    TeleprompterReader reader("a\nb\nc", TeleprompterSize::large, 5);
    reader.faster();
    EXPECT_EQ(reader.level, 5);
    reader.setLevel(-3);
    EXPECT_EQ(reader.level, 1);
    reader.slower();
    EXPECT_EQ(reader.level, 1);

    reader.step(10);
    EXPECT_EQ(reader.position, 2);
    reader.step(1);
    EXPECT_EQ(reader.position, 2);
    reader.step(-10);
    EXPECT_EQ(reader.position, 0);

    reader.play();
    reader.advance(100);
    ASSERT_EQ(reader.state, TeleprompterReader::State::finished);
    reader.step(-1);
    EXPECT_EQ(reader.state, TeleprompterReader::State::paused);
    EXPECT_EQ(reader.position, 1);
    EXPECT_EQ(TeleprompterReader("x", TeleprompterSize::normal, 0).level, 1);
}
