/*
 * Checks the plain rules behind copying the note out: whether to send now, which error text to
 * store, how the sent text is built and how new notes are titled. Each function is called on its
 * own with all its input, even the current time, so no case depends on another.
 */
#include "SkerrowKit/Features/Notes/NotesMirror.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

TEST(NotesMirrorTest, ShouldSendFollowsTheSwitchTheLastTextBlanksAndTheFailurePause)
{
    const Date now{1000};
    struct Case {
        bool enabled;
        std::string text;
        std::optional<std::string> lastSent;
        bool hasNote;
        std::optional<Date> lastFailure;
        bool send;
    };
    // Composed and decomposed é count as the same text, so the third case is not sent again. Blank
    // text goes out when there is a note to empty. A failure 59 seconds ago still blocks sending,
    // and one 60 seconds ago does not.
    const std::vector<Case> cases = {
        {false, "texto", std::nullopt, true, std::nullopt, false},
        {true, "texto", std::string("texto"), true, std::nullopt, false},
        {true, "caf\xC3\xA9", std::string("cafe\xCC\x81"), true, std::nullopt, false},
        {true, " \n\t ", std::nullopt, false, std::nullopt, false},
        {true, " \n\t ", std::nullopt, true, std::nullopt, true},
        {true, "texto", std::nullopt, false, Date{1000 - 59}, false},
        {true, "texto", std::nullopt, false, Date{1000 - 60}, true},
        {true, "texto", std::string("outro"), false, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotesMirror::shouldSend(c.enabled, c.text, c.lastSent, c.hasNote, c.lastFailure, now), c.send)
            << c.text << " enabled " << c.enabled;
}

TEST(NotesMirrorTest, ErrorTexts)
{
    EXPECT_EQ(NotesMirror::errorMessage(NotesMirror::permissionDenied), "Sem permissão para o Gnote");
    EXPECT_EQ(NotesMirror::errorMessage(NotesMirror::sendFailed), "Não foi possível escrever no Gnote");
    // A code without a text of its own gets the general one.
    EXPECT_EQ(NotesMirror::errorMessage(-1728), "Não foi possível escrever no Gnote");
}

TEST(NotesMirrorTest, TheNoteIsItsTitleLineThenTheTextsLines)
{
    struct Case {
        std::string text;
        std::string note;
    };
    // A CRLF becomes LF, but a lone CR stays. Empty text still leaves the title with its line
    // break.
    const std::vector<Case> cases = {
        {"", "Skerrow\n"},
        {"a\n\nb", "Skerrow\na\n\nb"},
        {"a\r\nb\n", "Skerrow\na\nb\n"},
        {"a\rb", "Skerrow\na\rb"},
        // Plain text: the notes application keeps its own markup out of it.
        {"1 < 2 & 3 > 2 &amp; <bold>", "Skerrow\n1 < 2 & 3 > 2 &amp; <bold>"},
    };
    for (const Case& c : cases) EXPECT_EQ(NotesMirror::noteText("Skerrow", c.text), c.note) << c.text;
    EXPECT_EQ(NotesMirror::noteText("Minhas notas", "x"), "Minhas notas\nx");
}

TEST(NotesMirrorTest, NewNotesTakeTheFirstFreeTitle)
{
    EXPECT_EQ(NotesMirror::newNoteTitle(1), "Skerrow");
    EXPECT_EQ(NotesMirror::newNoteTitle(2), "Skerrow (2)");
    EXPECT_EQ(NotesMirror::newNoteTitle(12), "Skerrow (12)");
}

}  // namespace
