/*
 * These tests cover the logic of asking a question: the phases an answer goes through, the prompt
 * that is built, what the buttons allow and the local calculator. An event and the current phase
 * give the next phase, and the buttons then depend on that phase and on the typed text. Question
 * and copied text are trimmed before they are measured or cut, and that order shows up in several
 * tests.
 */
#include "SkerrowKit/Features/Assistant/AskIsland.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::AskIsland;
using TextAssist::Failure;

TEST(AskIsland, thePhaseMachine)
{
    const Phase empty = Phase::empty(), loading = Phase::loading(), streaming = Phase::streaming(" Olá \n"),
                answer = Phase::answer("Oi"), failed = Phase::failed(Failure::guardrail);
    struct Case {
        const char* name;
        Phase phase;
        Event event;
        Phase next;
    };
    // Each partial event carries the whole text so far, so it replaces the old text and is not
    // appended. Partial and finished events that arrive after an answer, a failure or a clear
    // leave the phase alone, so a late reply cannot bring back an old one. Finishing with nothing
    // but spaces is a failure, not an empty answer.
    const Case cases[] = {
        {"ask from empty", empty, Event::ask(), loading},
        {"ask from answer", answer, Event::ask(), loading},
        {"ask from failed", failed, Event::ask(), loading},
        {"ask while streaming", streaming, Event::ask(), loading},
        {"clear anywhere", streaming, Event::clear(), empty},
        {"failed anywhere", answer, Event::failed(Failure::contextExceeded), Phase::failed(Failure::contextExceeded)},
        {"first text", loading, Event::partial("O"), Phase::streaming("O")},
        {"empty first text", loading, Event::partial(""), loading},
        {"more text", streaming, Event::partial("Olá mundo"), Phase::streaming("Olá mundo")},
        {"empty snapshot while streaming", streaming, Event::partial(""), streaming},
        {"spaces are text", loading, Event::partial(" "), Phase::streaming(" ")},
        {"snapshot after the answer", answer, Event::partial("late"), answer},
        {"snapshot when empty", empty, Event::partial("late"), empty},
        {"snapshot after a failure", failed, Event::partial("late"), failed},
        {"finished streaming trims", streaming, Event::finished(), Phase::answer("Olá")},
        {"finished with no text", loading, Event::finished(), Phase::failed(Failure::other)},
        {"finished on spaces", Phase::streaming(" \n "), Event::finished(), Phase::failed(Failure::other)},
        {"finished when empty", empty, Event::finished(), empty},
        {"finished after the answer", answer, Event::finished(), answer},
        {"finished after a failure", failed, Event::finished(), failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(next(c.phase, c.event), c.next);
    }
}

TEST(AskIsland, thePromptCarriesTheQuestionAndTheCopiedText)
{
    EXPECT_EQ(prompt("  Quanto dura?  ", std::nullopt), "PERGUNTA:\nQuanto dura?");
    EXPECT_EQ(prompt("Resuma", std::string(" texto \n")), "CONTEXTO:\ntexto\n\nPERGUNTA:\nResuma");
    EXPECT_EQ(prompt("Resuma", std::string("\n\n")), "PERGUNTA:\nResuma");
    // Copied text alone is not a question, so there is no prompt.
    EXPECT_EQ(prompt("   ", std::string("texto")), std::nullopt);
    EXPECT_EQ(prompt(std::string(700, 'q'), std::nullopt), "PERGUNTA:\n" + std::string(600, 'q'));
    // The leading newline goes before the cut, so it does not use up one of the 2000 characters.
    const std::string copied = "\n" + std::string(3000, 'c') + " ";
    EXPECT_EQ(prompt("Q", copied), "CONTEXTO:\n" + std::string(2000, 'c') + "\n\nPERGUNTA:\nQ");
}

TEST(AskIsland, theContextIsCutAtTwoThousandCharacters)
{
    EXPECT_EQ(context(std::nullopt), std::nullopt);
    EXPECT_EQ(context(std::string(" \n\t")), std::nullopt);
    // The flag tells whether text was lost; trimmed spaces do not count as a loss.
    EXPECT_EQ(context("  " + std::string(2000, 'a') + "\n"), (Context{std::string(2000, 'a'), false}));
    EXPECT_EQ(context(std::string(2001, 'a')), (Context{std::string(2000, 'a'), true}));
    // The limit counts characters, not bytes: the ç is the 2000th character though it takes two
    // bytes, and the é is cut whole.
    EXPECT_EQ(context(std::string(1999, 'a') + "çé"), (Context{std::string(1999, 'a') + "ç", true}));
}

TEST(AskIsland, whatTheButtonsMayDo)
{
    EXPECT_TRUE(canAsk("Oi", Phase::empty()));
    EXPECT_TRUE(canAsk("Oi", Phase::answer("x")));
    EXPECT_FALSE(canAsk("Oi", Phase::loading()));
    EXPECT_FALSE(canAsk("Oi", Phase::streaming("x")));
    EXPECT_FALSE(canAsk(" \n ", Phase::failed(Failure::other)));

    const auto calculated = QuickCalc::outcome("2^10", "pt_BR");
    const auto divided = QuickCalc::outcome("1/0", "pt_BR");
    EXPECT_EQ(copyable(Phase::answer("Resposta"), divided), "Resposta");
    // A calculated result goes before the written answer, but a failed calculation such as 1/0
    // leaves the answer to be copied.
    EXPECT_EQ(copyable(Phase::answer("Resposta"), calculated), "1024");
    EXPECT_EQ(copyable(Phase::empty(), calculated), "1024");
    EXPECT_EQ(copyable(Phase::failed(Failure::other), calculated), "1024");
    // While an answer is being loaded or written nothing can be copied, not even a finished
    // calculation.
    EXPECT_EQ(copyable(Phase::streaming("x"), calculated), std::nullopt);
    EXPECT_EQ(copyable(Phase::loading(), std::nullopt), std::nullopt);
    EXPECT_EQ(copyable(Phase::empty(), divided), std::nullopt);

    EXPECT_FALSE(canClear(Phase::empty(), ""));
    // A single space can be cleared although it cannot be asked.
    EXPECT_TRUE(canClear(Phase::empty(), " "));
    EXPECT_TRUE(canClear(Phase::loading(), ""));
}

TEST(AskIsland, theLocalAnswerLooksAtTheUsedQuestionOnly)
{
    EXPECT_EQ(quick("  12*(3+4) \n", "pt_BR")->answer->display, "84");
    EXPECT_EQ(quick("Qual a capital do Peru?", "pt_BR"), std::nullopt);
    // The blanks are dropped first, so 250 of them do not hide the sum.
    EXPECT_EQ(quick(std::string(250, ' ') + "1+1", "pt_BR")->answer->display, "2");
}

TEST(AskIsland, theInstructionsAreExact)
{
    // Counting both characters and bytes catches more edits: replacing an accented letter with a
    // plain one keeps the 309 characters but changes the 316 bytes.
    EXPECT_EQ(TextUnits::characterCount(instructions()), 309u);
    EXPECT_EQ(instructions().size(), 316u);
}
