/*
 * Covers how a notification's body is read: whether it is a voice message and how long that lasts,
 * and how many lines the card needs for it. The tests are tables of bodies and expected results,
 * each row traced by its body or name.
 */
#include "SkerrowKit/Activity/NotificationCard.h"
#include "SkerrowKit/Activity/NotificationBody.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {
std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
}  // namespace

TEST(NotificationBody, recognisesVoiceMessages)
{
    struct Case {
        const char* body;
        // No value means the body is not a voice message; an empty VoiceNote means it is one of
        // unknown length.
        std::optional<VoiceNote> expected;
    };
    // The length is minutes times 60 plus seconds, so 12:30 gives 750. The whole body must match,
    // apart from space around it; one-digit seconds or four-digit minutes make it ordinary text.
    const Case cases[] = {
        {"Mensagem de voz (1:05)", VoiceNote{65}},
        {"VOICE MESSAGE (12:30)", VoiceNote{750}},
        {"  Áudio  ", VoiceNote{}},
        {"audio(0:07)", VoiceNote{7}},
        {"Audio", VoiceNote{}},
        {"\n🎤 Mensagem de voz (0:42)\n", VoiceNote{42}},
        {" 🎤 ", VoiceNote{}},
        {"🎤", VoiceNote{}},
        {"🎤 hello", std::nullopt},
        {"áudio (1:5)", std::nullopt},
        {"audio (1234:00)", std::nullopt},
        {"Mensagem de voz enviada", std::nullopt},
        {"ouça este audio", std::nullopt},
        {"", std::nullopt},
        {"audio (١:٠٥)", VoiceNote{}},  // other decimal digits match but name no length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(NotificationBody::voice(c.body), c.expected);
    }
}

TEST(NotificationBody, durationText)
{
    EXPECT_EQ(VoiceNote{65}.durationText(), "1:05");
    EXPECT_EQ(VoiceNote{600}.durationText(), "10:00");
    // Fractions are cut off, not rounded up to 1:00.
    EXPECT_EQ(VoiceNote{59.9}.durationText(), "0:59");
    EXPECT_EQ(VoiceNote{}.durationText(), std::nullopt);
}

TEST(NotificationCard, bodyLines)
{
    // A line holds 42 characters, so this one just fits and one more starts a second line.
    const std::string line42(42, 'a');
    const std::string line10(10, 'b');
    struct Case {
        const char* name;
        std::string body;
        int lines;
    };
    // The count stops at 2 even for three lines. A body of line ends alone still takes one line,
    // while an empty body takes none. Forty-two accented letters are 84 bytes or more but fill one
    // line, since a letter and its combining accent count once.
    const Case cases[] = {
        {"empty", "", 0},
        {"voice message", "Mensagem de voz (1:05)", 1},
        {"short", "Oi", 1},
        {"exactly one line", line42, 1},
        {"one character over", line42 + "a", 2},
        {"two short lines", line10 + "\n" + line10, 2},
        {"three lines", "a\nb\nc", 2},
        {"empty lines are dropped", "\n\r\n" + line10 + "\n\n", 1},
        {"only line ends", "\n\r\n\u2028", 1},
        {"other line ends split", line10 + "\u2029" + line10, 2},
        {"42 accented letters count as characters, not bytes", repeated("é", 42), 1},
        {"42 letters with combining accents", repeated("e\u0301", 42), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((NotificationCard{"Cabeçalho", c.body}).bodyLines(), c.lines);
    }
}
