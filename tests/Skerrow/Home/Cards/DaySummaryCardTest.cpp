#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Home/Cards/DaySummaryCardModel.h"

#include "tests/support/FakeLanguageModel.h"

#include <gtest/gtest.h>

using namespace skerrow;
using test::FakeLanguageModel;

namespace {

AgentSession working()
{
    AgentSession session;
    session.id = "s";
    session.state = AgentState::working;
    return session;
}

class DaySummaryCardTest : public ::testing::Test {
protected:
    FakeLanguageModel model;
    Date now{1'800'000'000};
    AgentInsightService insight{
        {.model = model, .locale = [] { return std::string("pt_BR"); }, .now = [this] { return now; }}};
    DaySummaryCardModel card{{.insight = insight, .now = [this] { return now; }, .locale = "pt_BR"}};
};

TEST_F(DaySummaryCardTest, withoutAModelTheCardWritesTheDayItself)
{
    model.modelState = TextAssist::ModelState::unsupported;
    card.setOpen(true);
    card.setSessions({working()});
    EXPECT_EQ(card.text(), "1 agente trabalhando.");
    EXPECT_FALSE(card.generated()) << "no sparkle on a text written here";
    EXPECT_EQ(card.accessibleText(), "Resumo do dia. 1 agente trabalhando.");
    EXPECT_TRUE(model.asked.empty());
}

TEST_F(DaySummaryCardTest, theModelsTextReplacesItOnlyOnceWrittenAndOnlyWhileOpen)
{
    card.setSessions({working()});
    EXPECT_TRUE(model.asked.empty()) << "never while the island is closed";
    card.setOpen(true);
    ASSERT_EQ(model.asked.size(), 1u);
    EXPECT_EQ(card.text(), "1 agente trabalhando.") << "the written text until the model answers";
    model.answer(std::string("Um agente segue trabalhando."));
    EXPECT_EQ(card.text(), "Um agente segue trabalhando.");
    EXPECT_TRUE(card.generated());
}

}  // namespace
