/*
 * Checks when a service asks a language model for three kinds of short text (session summaries,
 * explanations of permission requests and a summary of the day) and when it holds back. The fake
 * model lists each request in asked and keeps it open until the test calls answer, so the tests
 * can act while a request is under way. Results are kept by the service and read back with
 * summary, explanation and daySummary. The last test uses the real server client against a stub,
 * to see connections being closed.
 */
#include "Skerrow/Features/Assistant/AgentInsightService.h"

#include "Skerrow/Platform/LocalModelServer.h"
#include "SkerrowKit/Agents/PermissionExplain.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/FakeLanguageModel.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ModelServerStub.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Builds a session that is ready for a summary. The id and updatedAt together tell one state of a
// session from another, so tests change the time to make an old summary out of date.
AgentSession finished(std::string id, double updatedAt)
{
    AgentSession session;
    session.id = std::move(id);
    session.cwd = "/home/ana/projetos/brimlet";
    session.state = AgentState::idle;
    session.updatedAt = Date{updatedAt};
    session.changedFiles = {"a.cpp"};
    return session;
}

PendingPermission request(std::string id, std::string detail)
{
    PendingPermission out;
    out.id = std::move(id);
    out.tool = "Bash";
    out.detail = std::move(detail);
    return out;
}

// The number goes into the event title, so that each day gives a different prompt and a test can
// tell which input was sent.
DaySummaryInput day(int number)
{
    DaySummaryInput input;
    input.events = {{.title = "Evento " + std::to_string(number), .time = "14:30"}};
    return input;
}

class AgentInsightServiceTest : public ::testing::Test {
protected:
    FakeLanguageModel model;
    // Declared before the service, whose clock reads it through this. It stays fixed, so no result
    // depends on when the test runs.
    Date now{1'800'000'000};
    AgentInsightService service{
        {.model = model, .locale = [] { return std::string("pt_BR"); }, .now = [this] { return now; }}};
};

TEST_F(AgentInsightServiceTest, summarizesFinishedSessionsOneAtATimeInListOrder)
{
    service.setSessions({finished("a", 100), finished("b", 100)});
    ASSERT_EQ(model.asked.size(), 1u);
    EXPECT_EQ(model.asked[0].instructions, SessionSummary::instructions());
    // The language in the prompt comes from the locale callback: pt_BR becomes "português do
    // Brasil".
    EXPECT_EQ(model.asked[0].prompt, SessionSummary::prompt(finished("a", 100), "português do Brasil"));

    service.setSessions({finished("a", 100), finished("b", 100), finished("c", 100)});
    EXPECT_EQ(model.asked.size(), 1u) << "one request at a time";
    // The answer is cut to its first line and trimmed; the second line must not reach the summary.
    model.answer(std::string("  Corrigiu o build.\nmais texto"));
    EXPECT_EQ(service.summary(finished("a", 100)), "Corrigiu o build.");
    ASSERT_EQ(model.asked.size(), 2u);
    EXPECT_EQ(model.asked[1].prompt, SessionSummary::prompt(finished("b", 100), "português do Brasil"));

    // An answer that leaves no line is not tried again until the session changes.
    model.answer(std::string("   "));
    ASSERT_EQ(model.asked.size(), 3u) << "the same worker goes on to the session that came meanwhile";
    model.answer(TextAssist::ModelError::otherGeneration);
    EXPECT_EQ(takeWarnings().size(), 1) << "an error is logged once";
    service.setSessions({finished("a", 100), finished("b", 100), finished("c", 100)});
    EXPECT_EQ(model.asked.size(), 3u);
    // Just b moves, from 100 to 200, and that makes the fourth request. The failed c is still at
    // 100 and stays untried, like a, which already has its summary.
    service.setSessions({finished("a", 100), finished("b", 200), finished("c", 100)});
    EXPECT_EQ(model.asked.size(), 4u);
    EXPECT_FALSE(service.summary(finished("a", 150))) << "a summary is only for the state it was asked for";
}

TEST_F(AgentInsightServiceTest, explainsAWaitingRequestOnceAndDropsItWithTheRequest)
{
    bool done = false;
    service.explain(request("r1", "rm -rf build"), [&done] { done = true; });
    ASSERT_EQ(model.asked.size(), 1u);
    EXPECT_EQ(model.asked[0].instructions, PermissionExplain::instructions());
    model.answer(std::string("Apaga a pasta build do projeto."));
    EXPECT_TRUE(done);
    // The detail is left empty on purpose: an explanation is found by the id of the request alone.
    const auto explanation = service.explanation(request("r1", ""));
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->sentence, "Apaga a pasta build do projeto.");
    // The model sends back nothing but a sentence, so the risk level has to be worked out on this
    // side.
    EXPECT_EQ(explanation->risk, CommandRisk::deletes);

    service.explain(request("r1", "rm -rf build"));
    service.explain(request("r2", ""));
    service.explain(request("r3", std::string(1501, 'x')));
    EXPECT_EQ(model.asked.size(), 1u) << "no request for one explained, an empty or an over-long detail";

    service.explain(request("r4", "ls"));
    model.answer(std::string("É seguro, pode aprovar."));
    EXPECT_FALSE(service.explanation(request("r4", ""))) << "a reassuring answer is dropped";

    // The list is taken as all that still waits. r1 is not in it, so its explanation is forgotten;
    // a caller that passed a partial list would lose the others in the same way.
    service.setPending({request("r4", "ls")});
    EXPECT_FALSE(service.explanation(request("r1", "")));
}

TEST_F(AgentInsightServiceTest, asksForTheDaySummaryOnlyWhenDueAndServesTheNewestInputAfterwards)
{
    service.requestDaySummary(day(1), false, now);
    EXPECT_TRUE(model.asked.empty()) << "never while the island is closed";
    service.requestDaySummary(day(1), true, now);
    ASSERT_EQ(model.asked.size(), 1u);
    EXPECT_EQ(model.asked[0].prompt, DaySummary::prompt(day(1), "português do Brasil"));
    // Both arrive while day 1 is being written. One waiting place is enough: day 3 takes it from
    // day 2, which is never sent.
    service.requestDaySummary(day(2), true, now);
    service.requestDaySummary(day(3), true, now);
    EXPECT_EQ(model.asked.size(), 1u) << "one at a time";
    model.answer(std::string("Um agente trabalhando."));
    EXPECT_EQ(service.daySummary(day(1), now), "Um agente trabalhando.");
    ASSERT_EQ(model.asked.size(), 2u);
    EXPECT_EQ(model.asked[1].prompt, DaySummary::prompt(day(3), "português do Brasil")) << "only the newest";
}

TEST_F(AgentInsightServiceTest, withoutAModelNothingIsEverAsked)
{
    model.modelState = TextAssist::ModelState::unsupported;
    service.setSessions({finished("a", 100)});
    EXPECT_FALSE(service.isWorking()) << "the worker never starts";
    bool done = false;
    service.explain(request("r1", "rm -rf build"), [&done] { done = true; });
    // The callback runs even though nothing was asked; otherwise a caller that waits for it would
    // hang.
    EXPECT_TRUE(done) << "an explanation returns at once";
    service.requestDaySummary(day(1), true, now);
    EXPECT_TRUE(model.asked.empty());
    EXPECT_FALSE(service.daySummary(day(1), now)) << "the day card keeps its written text";
}

TEST_F(AgentInsightServiceTest, aModelThatComesLaterStartsWhatWaitedForIt)
{
    model.modelState = TextAssist::ModelState::unsupported;
    service.setSessions({finished("a", 100)});
    service.requestDaySummary(day(1), true, now);
    EXPECT_TRUE(model.asked.empty());

    int changes = 0;
    QObject::connect(&service, &AgentInsightService::modelChanged, [&changes] { ++changes; });
    emit model.stateChanged();
    EXPECT_TRUE(model.asked.empty()) << "a change to another state without a model starts nothing";
    model.modelState = TextAssist::ModelState::available;
    emit model.stateChanged();
    EXPECT_EQ(changes, 2) << "the views hear of every change";
    // Both requests are open together: the limit of one at a time holds within each kind of text,
    // not across the session summary and the day summary.
    ASSERT_EQ(model.asked.size(), 2u);
    EXPECT_EQ(model.asked[0].prompt, SessionSummary::prompt(finished("a", 100), "português do Brasil"));
    EXPECT_EQ(model.asked[1].prompt, DaySummary::prompt(day(1), "português do Brasil"));
}

TEST_F(AgentInsightServiceTest, aPreviewNeverReachesTheModel)
{
    // The model is available in this test, so the live switch is the one thing that holds the
    // three calls back.
    service.setLive(false);
    service.setSessions({finished("a", 100)});
    service.explain(request("r1", "rm -rf build"));
    service.requestDaySummary(day(1), true, now);
    EXPECT_TRUE(model.asked.empty());
}

}  // namespace

TEST(AgentInsightServiceModelTest, anExplanationStillBeingWrittenEndsWithItsRequest)
{
    ModelServerStub stub(ModelDialect::ollama);
    // The stub takes each request and keeps it open without an answer, so a connection can close
    // here just because the client ends it.
    stub.answer = ModelServerStub::Answer::silent;
    ASSERT_TRUE(stub.start());
    MemoryPreferences preferences;
    preferences.set(LocalModelSettings::addressKey, stub.address());
    ManualScheduler scheduler;
    LocalModelServer model({preferences, scheduler});
    // The client has to find the server first. An explanation asked before that would return at
    // once and open no connection.
    ASSERT_TRUE(waitUntil([&] { return model.isAvailable(); }));
    AgentInsightService service({.model = model,
                                 .locale = [] { return std::string("pt_BR"); },
                                 .now = [] { return Date{1'800'000'000}; },
                                 .sessions = {}});

    // Requests the terminal answered one after another while the server stayed silent.
    std::vector<PendingPermission> waiting;
    int over = 0;
    for (int i = 0; i < 20; ++i) {
        waiting.push_back(request("r" + std::to_string(i), "rm -rf build" + std::to_string(i)));
        service.explain(waiting.back(), [&over] { ++over; });
    }
    // Explanations are not queued like the summaries: all twenty are under way together, one
    // connection each.
    ASSERT_TRUE(waitUntil([&] { return stub.open() == 20; }));
    waiting.erase(waiting.begin(), waiting.begin() + 15);
    service.setPending(waiting);
    EXPECT_TRUE(waitUntil([&] { return stub.open() == 5; }));
    // A dropped request still runs its callback. 15 of the 20 are gone from the list, so 15
    // callbacks have run and 5 connections stay open until the empty list ends them too.
    EXPECT_EQ(over, 15);
    service.setPending({});
    EXPECT_TRUE(waitUntil([&] { return stub.open() == 0; }));
    EXPECT_EQ(over, 20);
}
