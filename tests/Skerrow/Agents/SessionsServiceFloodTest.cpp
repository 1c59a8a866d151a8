#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/QuitSignals.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/SessionBoard.h"
#include "tests/Skerrow/Agents/SessionFeedsFixture.h"
#include "tests/support/LowerDescriptorLimit.h"
#include "tests/support/RawSocket.h"

#include <QEventLoop>

#include <csignal>

using namespace skerrow;
using test::RawSocket;

namespace {

std::string event(const std::string& kind, const std::string& session, const std::string& extra = "")
{
    return R"({"hook_event_name":")" + kind + R"(","session_id":")" + session + R"(","cwd":"/tmp/burst")" + extra + "}";
}

std::size_t turnsFor(std::size_t events)
{
    return (events + SessionsService::arrivalsPerTurn - 1) / SessionsService::arrivalsPerTurn;
}

class SessionsServiceFloodTest : public test::SessionFeedsFixture {
protected:
    SessionsServiceFloodTest()
    {
        QObject::connect(&service, &SessionsService::sessionsChanged, [this] { ++published; });
        service.start();
    }

    /// Sends each event on a connection of its own while this thread runs nothing, as when the main thread is
    /// busy: each is answered once queued, so all of them wait for it. The reference board takes them too.
    void burst(const std::vector<std::string>& messages)
    {
        for (const auto& message : messages) {
            ASSERT_EQ(RawSocket::exchange(HookSocket::path(UserFolders::fromEnvironment()), message), "");
            reference.apply(*AgentHookEvent::parse(message), now());
        }
    }

    /// The ids and states as published, and as the reference board orders them.
    static std::vector<std::pair<std::string, AgentState>> shape(const std::vector<AgentSession>& sessions)
    {
        std::vector<std::pair<std::string, AgentState>> out;
        for (const auto& s : sessions) out.emplace_back(s.id, s.state);
        return out;
    }

    SessionBoard reference;
    std::size_t published = 0;
};

}  // namespace

// A burst is taken in turns and the list published once a turn, not once an event, so that its cost on the main
// thread grows with the number of sessions once a turn. What is published is the board's order all the same:
// new sessions, sessions that moved and sessions that ended, merged at their places among those left as they were.
TEST_F(SessionsServiceFloodTest, aBurstIsPublishedOnceATurnInTheBoardsOrder)
{
    std::vector<std::string> opening;
    for (int i = 0; i < 600; ++i) opening.push_back(event("SessionStart", "s" + std::to_string(i)));
    std::vector<std::string> later;
    for (int i = 0; i < 600; i += 2) later.push_back(event("UserPromptSubmit", "s" + std::to_string(i)));
    for (int i = 0; i < 600; i += 7) later.push_back(event("SessionEnd", "s" + std::to_string(i)));
    for (int i = 0; i < 600; i += 5) later.push_back(event("Stop", "s" + std::to_string(i)));
    for (int i = 600; i < 650; ++i) later.push_back(event("SessionStart", "s" + std::to_string(i)));

    for (const auto& [messages, secondsBefore] : {std::pair{opening, 0.0}, std::pair{later, 1.0}}) {
        scheduler.advance(secondsBefore);
        const std::size_t before = published;
        burst(messages);
        EXPECT_EQ(published, before) << "nothing is taken while this thread is busy";
        ASSERT_TRUE(test::waitUntil([&] { return shape(service.sessions()) == shape(reference.ordered()); }));
        EXPECT_EQ(published, before + turnsFor(messages.size()));
    }
    EXPECT_TRUE(service.isWorking());
}

// A quit waits behind one turn at most of the events queued before it, not behind all of them; those it left are
// not lost, and are taken as soon as the loop runs again.
TEST_F(SessionsServiceFloodTest, aQuitIsServedAheadOfTheEventsQueuedBeforeIt)
{
    std::vector<std::string> messages;
    for (int i = 0; i < 8 * static_cast<int>(SessionsService::arrivalsPerTurn); ++i)
        messages.push_back(event("SessionStart", "q" + std::to_string(i)));
    burst(messages);

    QuitSignals quitSignals;
    QEventLoop loop;
    QObject::connect(&quitSignals, &QuitSignals::received, &loop, &QEventLoop::quit);
    ::raise(SIGTERM);
    loop.exec();
    EXPECT_LE(service.sessions().size(), SessionsService::arrivalsPerTurn);

    ASSERT_TRUE(test::waitUntil([&] { return service.sessions().size() == messages.size(); }));
    EXPECT_EQ(shape(service.sessions()), shape(reference.ordered()));
}

// Under a low descriptor limit with more requests waiting than it leaves room for, the newest get the empty reply at
// once, their agents asking in their terminals, and the log says so once; the held ones stay, and an ordinary
// event after them all is still read and applied.
TEST_F(SessionsServiceFloodTest, requestsPastTheRoomToHoldAreTurnedAwayAndOrdinaryEventsStillRead)
{
    const test::LowerDescriptorLimit limit(512);
    const std::string path = HookSocket::path(UserFolders::fromEnvironment());
    std::vector<std::unique_ptr<RawSocket>> held;
    std::size_t turnedAway = 0;
    for (int i = 0; i < 300; ++i) {
        auto request = std::make_unique<RawSocket>(path);
        request->send(event("PermissionRequest", "p" + std::to_string(i),
                            R"(,"tool_name":"Bash","tool_input":{"command":"ls"})"));
        request->halfClose();
        const std::size_t waiting = desk.pendingPermissions().size();
        ASSERT_TRUE(
            test::waitUntil([&] { return desk.pendingPermissions().size() > waiting || !request->stillOpen(); }));
        if (desk.pendingPermissions().size() > waiting) {
            held.push_back(std::move(request));
        } else {
            EXPECT_EQ(request->readToEnd(), "");
            ++turnedAway;
        }
    }
    EXPECT_GT(held.size(), 16u);
    EXPECT_GT(turnedAway, 0u);
    EXPECT_EQ(desk.pendingPermissions().size(), held.size());
    const QStringList told = test::takeWarnings();
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("poucos descritores")) << told[0].toStdString();

    sendHookEvent(event("SessionStart", "late"));
    ASSERT_TRUE(test::waitUntil([&] { return hasSession("late"); }));
    for (const auto& request : held) EXPECT_TRUE(request->stillOpen());
}
