/*
 * Drives TextAssistService with a fake model that records each request in `asked` and replies only
 * when a test calls answer(). run() puts the phase to loading, an answer moves it on to result or
 * failed, and reset() takes it back to idle. The tests can therefore place a reset or a second run
 * between a request and its answer. The last test is apart from this and checks which language
 * LanguageRecognizer names.
 */
#include "Skerrow/Platform/TextAssistService.h"
#include "Skerrow/Platform/LanguageRecognizer.h"

#include "tests/support/FakeLanguageModel.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace skerrow;
using test::FakeLanguageModel;
using Kind = TextAssistService::Phase::Kind;

namespace {

class TextAssistServiceTest : public ::testing::Test {
protected:
    FakeLanguageModel model;
    // Declared after `model`, so it is built from a finished model and destroyed before it.
    TextAssistService service{model};
};

TEST_F(TextAssistServiceTest, aResultIsTrimmedAndAnEmptyOneFails)
{
    service.run(TextAssist::Action::grammar, "  uma frase com erro  ");
    EXPECT_EQ(service.phase().kind, Kind::loading);
    ASSERT_EQ(model.asked.size(), 1u);
    EXPECT_EQ(model.asked[0].instructions, TextAssist::instructions());
    // The prompt is made from the trimmed text: the two spaces on either side do not reach the
    // model.
    EXPECT_EQ(model.asked[0].prompt, TextAssist::prompt(TextAssist::Action::grammar, "uma frase com erro"));
    model.answer(std::string("\n Uma frase sem erro. \n"));
    EXPECT_EQ(service.phase().kind, Kind::result);
    EXPECT_EQ(service.phase().text, "Uma frase sem erro.");
    EXPECT_FALSE(service.phase().cut);

    service.run(TextAssist::Action::shorten, std::string(4000, 'a'));
    // Only white space, so trimming leaves nothing, and that counts as a failure and not as an
    // empty result.
    model.answer(std::string(" \n "));
    EXPECT_EQ(service.phase().kind, Kind::failed);
    EXPECT_EQ(service.phase().failure, TextAssist::Failure::other);
}

TEST_F(TextAssistServiceTest, errorsBecomeTheirFailureWithOneLogLine)
{
    // A refusal and a guardrail error share one failure; an error of another type ends as `other`.
    const struct {
        TextAssist::ModelError error;
        TextAssist::Failure failure;
    } cases[] = {
        {TextAssist::ModelError::refusal, TextAssist::Failure::guardrail},
        {TextAssist::ModelError::guardrail, TextAssist::Failure::guardrail},
        {TextAssist::ModelError::contextExceeded, TextAssist::Failure::contextExceeded},
        {TextAssist::ModelError::unsupportedLanguage, TextAssist::Failure::unsupportedLanguage},
        {TextAssist::ModelError::otherType, TextAssist::Failure::other},
    };
    // One service takes all the rows in turn, so a failed phase must not block the next run. The
    // warnings are taken each time, which ties one log line to each error.
    for (const auto& c : cases) {
        service.run(TextAssist::Action::natural, "um texto qualquer");
        model.answer(c.error);
        EXPECT_EQ(service.phase().failure, c.failure);
        EXPECT_EQ(test::takeWarnings().size(), 1);
    }
}

TEST_F(TextAssistServiceTest, onlyTheLastRunReportsAndResetDropsALateAnswer)
{
    service.run(TextAssist::Action::natural, "primeiro texto");
    service.reset();
    EXPECT_EQ(service.phase().kind, Kind::idle);
    model.answer(std::string("atrasado"));
    EXPECT_EQ(service.phase().kind, Kind::idle) << "an answer after a reset is dropped";

    service.run(TextAssist::Action::natural, "segundo texto");
    // Starts while the run before is still unanswered; the phase then carries the action of this
    // later run together with its text.
    service.run(TextAssist::Action::grammar, "terceiro texto");
    model.answer(std::string("o terceiro"));
    EXPECT_EQ(service.phase().action, TextAssist::Action::grammar);
    EXPECT_EQ(service.phase().text, "o terceiro");
}

TEST(TextAssistServiceWithoutModel, failsAtOnceWithoutARequestOrALogLine)
{
    OnDeviceModel none;
    TextAssistService service{none};
    service.run(TextAssist::Action::natural, "um texto qualquer");
    // Even without a model the phase is loading when run() returns. The failure arrives from the
    // event loop, so callers see the same order of phases as with a model.
    EXPECT_EQ(service.phase().kind, Kind::loading);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.phase().kind, Kind::failed);
    EXPECT_EQ(service.phase().failure, TextAssist::Failure::other);
    EXPECT_TRUE(test::takeWarnings().isEmpty());
}

TEST(LanguageRecognizer, namesTheLanguageOfATextOrNone)
{
    EXPECT_EQ(LanguageRecognizer::dominantLanguage(
                  "Amanhã de manhã vou levar as crianças à escola e depois passo no mercado para comprar pão."),
              "pt");
    EXPECT_EQ(LanguageRecognizer::dominantLanguage(
                  "Tomorrow morning I will take the children to school and then stop at the shop for bread."),
              "en");
    // An empty text gives no language at all, not a default one.
    EXPECT_EQ(LanguageRecognizer::dominantLanguage(""), std::nullopt);
}

}  // namespace
