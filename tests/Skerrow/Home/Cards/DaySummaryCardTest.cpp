/*
 * Checks the text of the day summary card, which comes from one of two places: a sentence the card
 * builds itself from sessions and events, or one that a language model wrote through
 * AgentInsightService. The fake model records what it was asked and answers only when a test tells
 * it to, so the state between question and answer can be examined. Service and card read the same
 * `now`, which the tests move by assigning to it. The last two tests cover the layout chosen for a
 * size and how the QML view follows it.
 */
#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Home/Cards/DaySummaryCardModel.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/FakeLanguageModel.h"

#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// A session without a remote host, so it counts as one of this machine.
AgentSession working()
{
    AgentSession session;
    session.id = "s";
    session.state = AgentState::working;
    return session;
}

// The card uses the service and the service uses the fake model, so they are declared in that
// order and destroyed in reverse.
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
    // Opening is what sends the question, and it goes out once for the session set earlier.
    ASSERT_EQ(model.asked.size(), 1u);
    EXPECT_EQ(card.text(), "1 agente trabalhando.") << "the written text until the model answers";
    model.answer(std::string("Um agente segue trabalhando."));
    EXPECT_EQ(card.text(), "Um agente segue trabalhando.");
    EXPECT_TRUE(card.generated());
}

TEST_F(DaySummaryCardTest, sessionsOfOtherMachinesNeverCount)
{
    AgentSession remote = working();
    remote.id = "remote:mac:1";
    remote.remoteHost = "outro-mac";
    card.setSessions({remote});
    EXPECT_EQ(card.text(), "Dia livre: sem eventos, lembretes ou agentes ativos.");
    card.setSessions({remote, working()});
    EXPECT_EQ(card.text(), "1 agente trabalhando.");
}

TEST_F(DaySummaryCardTest, theDayMovesOnWithTheClock)
{
    model.modelState = TextAssist::ModelState::unsupported;
    CalendarEvent meeting;
    meeting.id = "m";
    meeting.title = "Reunião";
    // The meeting runs from 10 to 20 minutes ahead. Moving the clock by 30 minutes puts its end in
    // the past.
    meeting.start = now + 600;
    meeting.end = now + 1200;
    card.setEvents({meeting});
    // The first 16 characters end at "à", before the hour, which depends on the time zone of the
    // machine running the test.
    EXPECT_EQ(card.text().left(16), "1 evento hoje, à");
    now = now + 1800;
    // Assigning to `now` notifies nobody, so the card has to be told to write its text again.
    card.refresh();
    EXPECT_EQ(card.text(), "Dia livre: sem eventos, lembretes ou agentes ativos.") << "the event is over";
}

TEST_F(DaySummaryCardTest, theSizePicksTheLayoutAndTheLines)
{
    const struct {
        double width, height;
        const char* layout;
        int lines;
    } cases[] = {
        {150, 100, "column", 2}, {150, 300, "column", 16}, {300, 100, "row", 4},    {300, 200, "header", 9},
        {300, 70, "row", 2},     {160, 129, "row", 6},     {160, 130, "header", 4}, {300, 0, "row", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        card.setWidth(c.width);
        card.setHeight(c.height);
        EXPECT_EQ(card.layout(), c.layout);
        EXPECT_EQ(card.lines(), c.lines);
    }
}

TEST_F(DaySummaryCardTest, theViewDrawsEveryLayoutAndMarksOnlyTheModelsText)
{
    DesignHarness harness;
    harness.engine().rootContext()->setContextProperty("cardModel", &card);
    const QByteArray source =
        "import QtQuick\nimport Skerrow.Home.Cards\n"
        "DaySummaryCard { model: cardModel; tile: Component { Rectangle { width: 20; height: 20 } } }\n";
    card.setSessions({working()});
    // These sizes cover the column, the row at two heights and the header. The card is still
    // closed here, so no model text exists and the sparkle must stay hidden in each.
    for (const auto& [w, h] : {std::pair{150, 150}, {300, 100}, {300, 200}, {300, 70}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        QQuickItem* root = harness.show(source, w, h);
        ASSERT_TRUE(root);
        QQuickItem* text = findItem(root, "daySummaryText");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("text").toString(), "1 agente trabalhando.");
        // The view reports its size to the model, so card.lines() already belongs to the size just
        // shown.
        EXPECT_EQ(text->property("maximumLineCount").toInt(), card.lines());
        EXPECT_EQ(findItem(root, "daySummaryHeader")->isVisible(), h >= 130 && w >= 160);
        EXPECT_FALSE(findItem(root, "daySummarySparkle")->isVisible());
        harness.grab();
    }
    // The sessions were set above, so opening asks the model at once and there is a question to
    // answer on the next line.
    card.setOpen(true);
    model.answer(std::string("Um agente segue trabalhando."));
    QQuickItem* text = findItem(harness.show(source, 300, 200), "daySummaryText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), "Um agente segue trabalhando.");
    // The root was not kept, so the search for the sparkle starts two parents above the text. This
    // depends on how the items are nested in the QML.
    EXPECT_TRUE(findItem(text->parentItem()->parentItem(), "daySummarySparkle")->isVisible());
    harness.grab();
}

}  // namespace
