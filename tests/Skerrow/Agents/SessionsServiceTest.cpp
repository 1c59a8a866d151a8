/*
 * Tests the sessions service from the hook socket to its published values. Events come in through
 * the real helper program or a raw socket, are queued for the test's thread, and change the
 * session board or, for permission requests, the desk that keeps the helper waiting until a
 * decision, an expiry or a suspension. Since the service runs on this same thread, nothing is
 * applied until the test lets events run, and several tests hold them back on purpose. Expiry,
 * pruning and the grace for hidden requests follow the scheduler moved by hand; sockets and
 * processes take real time.
 */
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Agents/KeychainPeerKeyStore.h"
#include "Skerrow/Agents/PermissionDesk.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"
#include "tests/support/ServedExchange.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>

#include <filesystem>
#include <thread>

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::RawSocket;

namespace {

const std::string helper = BRIMLET_HOOK_PATH;

const std::string permissionRequest =
    R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp/proj","tool_name":"Bash",)"
    R"("tool_input":{"command":"ls -la","description":"Lista"}})";

// Compared with the helper's output as text, so the alphabetical order of the keys matters, and so
// does the absence of a newline at the end.
const std::string allowOutput =
    R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
const std::string denyOutput =
    R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"Negado pelo usuário no Brimlet."},)"
    R"("hookEventName":"PermissionRequest"}})";

// `extra` is put in as it is before the closing brace, so it has to start with a comma and be
// valid JSON. Nothing is escaped in any of the arguments.
std::string event(const char* kind, const char* session, const std::string& extra = "")
{
    return std::string(R"({"hook_event_name":")") + kind + R"(","session_id":")" + session + R"(","cwd":"/tmp/proj")" +
           extra + "}";
}

// The home is declared first so that the folders read from the environment are the temporary ones,
// and the desk and feeds before the service that is built on them. The counters are connected in
// the constructor and so include what start() publishes.
class SessionsServiceTest : public testing::Test {
protected:
    SessionsServiceTest()
        : desk(scheduler, [this] { return Date{start + scheduler.now()}; }),
          feeds(preferences, UserFolders::fromEnvironment(), scheduler,
                [this] { return Date{start + scheduler.now()}; }),
          service(
              preferences, UserFolders::fromEnvironment(), scheduler, [this] { return Date{start + scheduler.now()}; },
              desk, feeds.feeds())
    {
        QObject::connect(&service, &SessionsService::sessionsChanged, [this] { ++sessionsSignals; });
        QObject::connect(&desk, &PermissionDesk::pendingPermissionsChanged, [this] { ++pendingSignals; });
    }

    std::string socketPath() const { return HookSocket::path(UserFolders::fromEnvironment()); }

    /// One raw exchange on the hook socket while the service keeps working.
    std::optional<std::string> exchange(const std::string& message)
    {
        // This thread keeps handling events during the exchange. RawSocket::exchange() called
        // directly runs nothing here, which some tests use to keep an event queued.
        return test::servedExchange(socketPath(), message);
    }

    /// Runs the real helper with a payload and lets the service take the event.
    std::unique_ptr<ChildProcess> runHelper(const std::string& payload, std::vector<std::string> arguments = {})
    {
        // Returns once the program has been started, without waiting for it. The caller has to let
        // events run, through finish() or a wait, before looking for an effect.
        arguments.insert(arguments.begin(), helper);
        return std::make_unique<ChildProcess>(std::move(arguments), payload);
    }
    /// Lets the service work until the helper has ended.
    void finish(ChildProcess& child)
    {
        // Blocking in child.finish() straight away would stop the thread that a waiting helper
        // gets its answer from.
        ASSERT_TRUE(test::waitUntil([&] { return !child.running(); }));
        ASSERT_TRUE(child.finish());
        EXPECT_EQ(child.exitCode(), 0);
        // Its event was queued for this thread before its answer: run it.
        QCoreApplication::sendPostedEvents();
    }
    /// The helper of a permission request, once the service holds the request.
    std::unique_ptr<ChildProcess> waitingHelper(const std::string& payload = permissionRequest)
    {
        // Compared with the count before, so it also works while other requests wait. The new
        // request is then the last one in the desk's list.
        const std::size_t before = desk.pendingPermissions().size();
        auto child = runHelper(payload);
        EXPECT_TRUE(test::waitUntil([&] { return desk.pendingPermissions().size() > before; }));
        return child;
    }
    // Points into the published list, so look the session up again after anything that may
    // publish.
    const AgentSession* session(const std::string& id) const
    {
        for (const auto& s : service.sessions()) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }

    test::TempHome home;
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    const double start = 1'760'000'000;
    PermissionDesk desk;
    test::TestSessionFeeds feeds;
    SessionsService service;
    int sessionsSignals = 0;
    int pendingSignals = 0;
};

}  // namespace

TEST_F(SessionsServiceTest, listensOnAnOwnerOnlySocketWhileStarted)
{
    service.start();
    test::expectOwnerOnlySocket(socketPath());

    service.suspend();
    // A left-over file would make a helper try to reach a service that is off, so suspending has
    // to remove it, and starting again has to put it back.
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    service.start();
    EXPECT_TRUE(std::filesystem::exists(socketPath()));
}

TEST_F(SessionsServiceTest, theHelperWaitsForTheUsersDecisionAndPrintsIt)
{
    // Answered here, the session works on at once; handed to the terminal, it waits there for the user.
    struct Case {
        PermissionDecision decision;
        std::string output;
        AgentState after;
    };
    const Case cases[] = {
        {PermissionDecision::allow, allowOutput, AgentState::working},
        {PermissionDecision::deny, denyOutput, AgentState::working},
        {PermissionDecision::terminal, "", AgentState::waiting},
    };
    service.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PermissionDecisions::rawValue(c.decision)));
        auto child = waitingHelper();
        ASSERT_EQ(desk.pendingPermissions().size(), 1u);
        // A copy, because the answer takes the entry out of the list while the id is still needed
        // for the second answer.
        const PendingPermission request = desk.pendingPermissions()[0];
        EXPECT_EQ(request.detail, "ls -la");
        const AgentSession* s1 = session("s1");
        ASSERT_TRUE(s1);
        EXPECT_EQ(s1->state, AgentState::waiting);
        EXPECT_EQ(s1->waitReason, WaitReason::approval);
        EXPECT_TRUE(service.needsAttention());

        // Real time, with this thread handling nothing: a helper that printed a default or gave up
        // would have ended by now.
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(child->running()) << "the helper did not wait for the decision";

        desk.answer({request.id, c.decision});
        EXPECT_TRUE(desk.pendingPermissions().empty());
        ASSERT_TRUE(session("s1"));
        // Checked without a wait, as answer() updates the board within the call. With `terminal`
        // the session goes on waiting, so attention is still needed.
        EXPECT_EQ(session("s1")->state, c.after);
        EXPECT_EQ(service.needsAttention(), c.after == AgentState::waiting);
        finish(*child);
        EXPECT_EQ(child->output(), c.output);
        // Answered once: a second answer does nothing.
        desk.answer({request.id, PermissionDecision::deny});
    }
}

TEST_F(SessionsServiceTest, anAllowIsRefusedForARequestThatCannotBeApprovedHere)
{
    service.start();
    // Builds a command of an exact length, to stand on either side of the limit for approval.
    const auto bash = [](std::size_t length) {
        return event("PermissionRequest", "s1",
                     R"(,"tool_name":"Bash","tool_input":{"command":")" + std::string(length, 'a') + R"("})");
    };
    auto tooLong = waitingHelper(bash(4001));
    const std::string refused = desk.pendingPermissions().back().id;
    // At 4001 characters the allow changes nothing: the request stays in the list and the helper
    // goes on waiting, so the user can still decide otherwise.
    desk.answer({refused, PermissionDecision::allow});
    EXPECT_EQ(desk.pendingPermissions().size(), 1u);
    EXPECT_TRUE(tooLong->running());
    // Ids the desk does not hold are ignored, whichever the decision.
    desk.answer({"no-such-request", PermissionDecision::allow});
    desk.answer({"no-such-request", PermissionDecision::deny});
    EXPECT_EQ(desk.pendingPermissions().size(), 1u);

    // 4000 characters is the longest that can still be allowed. This second request comes from the
    // same session, and the first stays held beside it.
    auto longest = waitingHelper(bash(4000));
    desk.answer({desk.pendingPermissions().back().id, PermissionDecision::allow});
    finish(*longest);
    EXPECT_EQ(longest->output(), allowOutput);

    // The refused allow has not used the request up: a deny still reaches its helper.
    desk.answer({refused, PermissionDecision::deny});
    finish(*tooLong);
    EXPECT_EQ(tooLong->output(), denyOutput);
}

TEST_F(SessionsServiceTest, aWaitingRequestEndsWhenItsHelperIsKilled)
{
    service.start();
    auto child = waitingHelper();
    child->kill();
    ASSERT_TRUE(child->finish());
    // One interval of the desk's own check is enough to find that the helper has gone.
    scheduler.advance(PermissionDesk::expiryInterval);
    EXPECT_TRUE(desk.pendingPermissions().empty());
    // The tick that emptied the queue was the last one.
    EXPECT_EQ(scheduler.pending(), 1u) << "only the prune timer is left";
}

TEST_F(SessionsServiceTest, aLaterEventOfItsSessionSettlesAWaitingRequest)
{
    service.start();
    auto waiting = waitingHelper();
    // The stop comes from another helper process but names the same session, and that is what
    // settles the request. The waiting helper prints nothing, so no decision is given in the
    // user's name.
    auto stop = runHelper(event("Stop", "s1"));
    finish(*stop);
    EXPECT_EQ(stop->output(), "");
    finish(*waiting);
    EXPECT_EQ(waiting->output(), "");
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_EQ(session("s1")->state, AgentState::idle);
}

TEST_F(SessionsServiceTest, aRequestExpiresAfterOneHundredSeconds)
{
    service.start();
    auto child = waitingHelper();
    // Five seconds short of the limit the helper is still held; 95 + 5 reaches the hundred. An
    // expired request ends with empty output, neither allowed nor denied.
    scheduler.advance(95);
    EXPECT_EQ(desk.pendingPermissions().size(), 1u);
    EXPECT_TRUE(child->running());
    scheduler.advance(5);
    EXPECT_TRUE(desk.pendingPermissions().empty());
    finish(*child);
    EXPECT_EQ(child->output(), "");
}

TEST_F(SessionsServiceTest, suspendingHandsEveryRequestBackAndEmptiesEverything)
{
    service.start();
    auto first = waitingHelper();
    // Requests of two sessions, so that handing back just the newest, or one session's, would be
    // noticed.
    auto second = waitingHelper(
        event("PermissionRequest", "s2", R"(,"tool_name":"Read","tool_input":{"file_path":"/a"})"));
    auto report = runHelper(R"({"rate_limits":{"five_hour":{"used_percentage":5}}})", {"--statusline"});
    ASSERT_TRUE(test::waitUntil([&] { return service.rateLimits().has_value(); }));
    finish(*report);

    service.suspend();
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_TRUE(service.sessions().empty());
    EXPECT_FALSE(service.rateLimits());
    EXPECT_FALSE(service.needsAttention());
    for (auto* child : {first.get(), second.get()}) {
        // Waited for without running any events: suspend() itself has to release both helpers
        // before it returns.
        ASSERT_TRUE(child->finish());
        EXPECT_EQ(child->output(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    // Neither the expiry timer nor the prune timer may outlive the suspension.
    EXPECT_EQ(scheduler.pending(), 0u);

    // Switched off, the helper finds no app and ends at once.
    auto late = runHelper(permissionRequest);
    // Three seconds at most: with no socket to reach, the helper must not hold the agent up.
    ASSERT_TRUE(late->finish(3s));
    EXPECT_EQ(late->output(), "");
}

TEST_F(SessionsServiceTest, anEventAcceptedJustBeforeSuspendingIsNotApplied)
{
    service.start();
    RawSocket client(socketPath());
    ASSERT_TRUE(client.connected());
    client.send(permissionRequest);
    client.halfClose();
    // The server reads it and hands it to the main thread, which runs no events until after suspend().
    std::this_thread::sleep_for(300ms);
    service.suspend();
    // The condition is never true; the wait just runs events for 200 milliseconds, so that the
    // queued request would take effect now if it still could.
    test::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_TRUE(service.sessions().empty());
    // The agent's side gets the end of the connection and no decision.
    EXPECT_EQ(client.readToEnd(1s), "");
    EXPECT_EQ(scheduler.pending(), 0u) << "no expiry timer was started";
}

TEST_F(SessionsServiceTest, otherEventsAreAppliedAndClosedWithoutAReply)
{
    service.start();
    auto child = runHelper(event("UserPromptSubmit", "s1", R"(,"prompt":"Arrume o teste")"));
    finish(*child);
    EXPECT_EQ(child->output(), "");
    ASSERT_TRUE(session("s1"));
    EXPECT_EQ(session("s1")->state, AgentState::working);
    EXPECT_TRUE(service.isWorking());
    EXPECT_TRUE(desk.pendingPermissions().empty());
}

TEST_F(SessionsServiceTest, aStatusLineReportUpdatesTheRateLimits)
{
    service.start();
    int reports = 0;
    QObject::connect(&service, &SessionsService::rateLimitsChanged, [&reports] { ++reports; });
    const std::string report = R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":41.6},)"
                               R"("seven_day":{"used_percentage":12.5}}})";
    // Two equal reports. Both have to be announced, as the second one tells that the figures are
    // still current.
    for (int round = 0; round < 2; ++round) {
        auto child = runHelper(report, {"--statusline"});
        finish(*child);
        // The line is rounded to whole percent, with halves going up: 41.6 gives 42 and 12.5 gives
        // 13. The service keeps the figures as they were sent, which is checked below.
        EXPECT_EQ(child->output(), "5h 42% · 7d 13%");
    }
    ASSERT_TRUE(test::waitUntil([&] { return reports == 2; })) << "an equal report is published again";
    ASSERT_TRUE(service.rateLimits());
    EXPECT_DOUBLE_EQ(service.rateLimits()->fiveHour->usedPercentage, 41.6);
    EXPECT_DOUBLE_EQ(service.rateLimits()->sevenDay->usedPercentage, 12.5);
    EXPECT_TRUE(service.sessions().empty()) << "a report is no hook event";
}

TEST_F(SessionsServiceTest, badInputIsDroppedAndTheServerKeepsServing)
{
    service.start();
    // In order: no JSON, JSON cut short, an event name in the wrong case, a local event claiming
    // an id with the prefix of bridged sessions, an array around the event, and a message one byte
    // over the limit.
    const std::string cases[] = {
        "not json at all",
        R"({"hook_event_name":"PermissionRequest","session_id":)",
        R"({"hook_event_name":"permissionrequest","session_id":"s1"})",
        R"({"hook_event_name":"Stop","session_id":"vps:s1"})",
        R"([{"hook_event_name":"Stop","session_id":"s1"}])",
        std::string(static_cast<std::size_t>(HookSocket::maxMessage) + 1, '{'),
    };
    for (const auto& message : cases) {
        SCOPED_TRACE(message.substr(0, 60));
        EXPECT_EQ(exchange(message), "");
    }
    {
        // A peer that vanishes halfway through its message.
        RawSocket vanishing(socketPath());
        // The socket closes at the end of this block, with 40 bytes sent and no end to the
        // message.
        vanishing.send(permissionRequest.substr(0, 40));
    }
    auto good = runHelper(event("SessionStart", "after"));
    finish(*good);
    // One session in the list means that none of the input above left one behind, not even under
    // its own id.
    ASSERT_EQ(service.sessions().size(), 1u);
    EXPECT_EQ(service.sessions()[0].id, "after");
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_EQ(scheduler.pending(), 1u) << "no expiry timer, only the prune timer";
}

TEST_F(SessionsServiceTest, publishedValuesChangeOnlyOnRealChanges)
{
    service.start();
    // The clock stands still between the two events, so the second leaves every field as it was,
    // times included.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(exchange(event("SessionStart", "s1")), "");
    }
    ASSERT_TRUE(test::waitUntil([&] { return session("s1"); }));
    // Lets the second event be applied as well; without this the count could be right just because
    // it came too early.
    test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(sessionsSignals, 1) << "the same event at the same moment changes nothing";
    EXPECT_EQ(pendingSignals, 0);
}

TEST_F(SessionsServiceTest, pruningFollowsThePollingPolicy)
{
    service.start();
    EXPECT_EQ(exchange(event("SessionStart", "s1")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session("s1"); }));

    PollingPolicy concealed;
    concealed.concealed = true;
    service.setPolicy(concealed);
    // Concealing takes away the timer that the session had armed.
    EXPECT_EQ(scheduler.pending(), 0u);
    scheduler.advance(SessionBoard::staleAfter + 60);
    EXPECT_TRUE(session("s1")) << "no pruning while concealed";

    const int before = sessionsSignals;
    // Setting the same policy again must not bring the timer back.
    service.setPolicy(concealed);
    EXPECT_EQ(scheduler.pending(), 0u);
    // The prune happens inside this call and not at a next tick, and it makes one signal. With the
    // board empty no timer is armed afterwards.
    service.setPolicy(PollingPolicy{});
    EXPECT_FALSE(session("s1")) << "pruned at once when pruning is allowed again";
    EXPECT_EQ(sessionsSignals, before + 1);
    EXPECT_EQ(scheduler.pending(), 0u) << "nothing left to prune";
}

TEST_F(SessionsServiceTest, thePruneRunsOnlyWhileASessionIsThere)
{
    service.start();
    EXPECT_EQ(scheduler.pending(), 0u) << "an idle program is woken by nothing";
    EXPECT_EQ(exchange(event("SessionStart", "s1")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session("s1"); }));
    EXPECT_EQ(scheduler.pending(), 1u);
    // Every prune finds the session still there until it has been silent too long; the last one arms none.
    scheduler.advance(SessionBoard::staleAfter + SessionsService::pruneInterval);
    EXPECT_FALSE(session("s1"));
    EXPECT_EQ(scheduler.pending(), 0u);
    EXPECT_EQ(exchange(event("SessionStart", "s2")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session("s2"); }));
    // A new session arms the timer that the last prune left off.
    EXPECT_EQ(scheduler.pending(), 1u);
}

TEST_F(SessionsServiceTest, staleSessionsArePrunedOnTheTimer)
{
    service.start();
    EXPECT_EQ(exchange(event("SessionStart", "s1")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session("s1"); }));
    // The two steps add up to exactly staleAfter, so a session silent for just that long is
    // already stale.
    scheduler.advance(SessionBoard::staleAfter - 60);
    EXPECT_TRUE(session("s1"));
    scheduler.advance(60);
    EXPECT_FALSE(session("s1"));
}

TEST_F(SessionsServiceTest, pairedSessionsComeAfterTheLocalOnesAndNeverNeedAttention)
{
    service.start();
    EXPECT_EQ(exchange(event("SessionStart", "local")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session("local"); }));

    AgentSession idle;
    idle.id = "remote-idle";
    idle.remoteHost = "mac-b";
    // Differs from the idle one in id and state, so the state alone can decide their order.
    AgentSession waiting = idle;
    waiting.id = "remote-waiting";
    waiting.state = AgentState::waiting;
    // Hands the sessions over as the paired service would, without a connection. They go in idle
    // first and come out with the waiting one ahead, yet still behind the idle local session.
    service.paired().onRemoteChange({idle, waiting});

    ASSERT_EQ(service.sessions().size(), 3u);
    EXPECT_EQ(service.sessions()[0].id, "local");
    EXPECT_EQ(service.sessions()[1].id, "remote-waiting");
    EXPECT_EQ(service.sessions()[2].id, "remote-idle");
    EXPECT_FALSE(service.needsAttention());

    service.suspend();
    EXPECT_TRUE(service.sessions().empty()) << "stopping the paired service reports no remote sessions";
}

TEST_F(SessionsServiceTest, anEventIsAnsweredOnceQueuedNotOnceRun)
{
    service.start();
    // This thread runs nothing during the exchange: the empty reply does not wait for what the event sets off.
    EXPECT_EQ(RawSocket::exchange(socketPath(), event("Stop", "s1")), "");
    // The reply has been read and the event still lies in the queue, so an agent is not held up by
    // work on this thread.
    EXPECT_FALSE(session("s1"));
    ASSERT_TRUE(test::waitUntil([&] { return session("s1"); }));
}

TEST_F(SessionsServiceTest, alertsOfTheEventsReachTheIslandModel)
{
    std::vector<AgentAlert> alerts;
    // Set before start(), so that no event can arrive without a receiver.
    service.onAlert = [&alerts](const AgentAlert& alert) { alerts.push_back(alert); };
    service.start();
    EXPECT_EQ(exchange(event("UserPromptSubmit", "s1", R"(,"prompt":"oi")")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session("s1"); }));
    scheduler.advance(30);
    EXPECT_EQ(exchange(event("Stop", "s1")), "");
    ASSERT_TRUE(test::waitUntil([&] { return !alerts.empty(); }));
    // The first alert is the one for the end of the turn, so the prompt before it raised none.
    EXPECT_EQ(alerts[0].kind, AgentAlert::Kind::finished);
    EXPECT_EQ(alerts[0].sessionID, "s1");
}

TEST_F(SessionsServiceTest, aSocketThatCannotOpenIsShownLoggedAndTheServiceGoesOn)
{
    // A data folder that is a link: whoever owns where it points could put their own socket there.
    const auto elsewhere = home.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // The target is given to its owner alone, so that the link is the one thing left to object to.
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(home.path() / "linked");
    std::filesystem::create_directory_symlink(elsewhere, home.path() / "linked" / "Brimlet");
    // The text for the user and the text in the log are separate, because the first is translated
    // and the second may say more exactly what was wrong.
    struct Case {
        const char* name;
        std::string dataHome;
        std::string shown;
        const char* logged;
    };
    // A folder name of 100 characters, with the home before it and the socket's name after it,
    // exceeds the 108 bytes that a Unix socket address holds on Linux.
    const Case cases[] = {
        {"path too long", (home.path() / std::string(100, 'd')).string(), "File name too long", "File name too long"},
        {"data folder is a link", (home.path() / "linked").string(), "a pasta de dados não é só sua",
         "is not a folder of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        // Each case builds its own service after the variable is set, as the folders are read from
        // the environment at construction. The fixture's service is not started here.
        MemoryPreferences otherPreferences;
        PermissionDesk otherDesk(scheduler, [] { return Date{}; });
        test::TestSessionFeeds otherFeeds(otherPreferences, UserFolders::fromEnvironment(), scheduler,
                                          [] { return Date{}; });
        SessionsService other(
            otherPreferences, UserFolders::fromEnvironment(), scheduler, [] { return Date{}; }, otherDesk,
            otherFeeds.feeds());
        other.start();
        EXPECT_EQ(other.lastError().toStdString(), "Não deu para abrir o canal dos hooks (" + c.shown + ").");
        // Without its socket the service still counts as started, so the rest of it goes on
        // working.
        EXPECT_TRUE(other.isStarted());
        // Taken in every round, so that each case is held to exactly one warning of its own.
        const QStringList warnings = test::takeWarnings();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(c.logged)) << warnings[0].toStdString();
        other.suspend();
    }
    EXPECT_TRUE(test::namesIn(elsewhere).empty()) << "nothing was put where the link points";
}

TEST_F(SessionsServiceTest, pairedMacsUseTheDevelopmentKeychainName)
{
    // The cast gives null for any other kind of store, which the assertion reports before the
    // names are read.
    const auto* keyring = dynamic_cast<const KeychainPeerKeyStore*>(service.paired().store().get());
    ASSERT_TRUE(keyring);
    EXPECT_EQ(keyring->name().service, "com.vardel.brimlet.paired.dev");
    EXPECT_EQ(keyring->name().account, "peers");
}

namespace {

/// Sends each message on a connection of its own from another thread, while the service works.
void sendAll(const std::string& path, const std::vector<std::string>& messages, const std::function<bool()>& taken)
{
    std::thread sender([&] {
        for (const auto& message : messages) RawSocket::exchange(path, message);
    });
    // Expected and not asserted: an early return would destroy a thread that has not been joined,
    // and that ends the whole program. The sender needs this thread to keep running events, so the
    // join comes after the wait.
    EXPECT_TRUE(test::waitUntil(taken, 60000));
    sender.join();
}

}  // namespace

// What one event costs on the main thread, counted in heap allocations: the same with thousands of sessions on
// the board as with ten, because nothing but the event's own session is copied, compared or moved far.
TEST_F(SessionsServiceTest, anEventCostsTheSameWithThousandsOfSessions)
{
    if (!test::AllocationCount::available()) GTEST_SKIP() << "allocations are counted through the sanitizers";
    service.start();
    const auto flood = [&](int count) {
        std::vector<std::string> messages;
        for (int i = 0; i < count; ++i)
            messages.push_back(event("UserPromptSubmit", ("flood-" + std::to_string(i)).c_str()));
        // The condition is the number of sessions, so a later, larger flood counts those already
        // on the board: flood(3000) sends the first ten again and ends at 3000, not 3010.
        sendAll(socketPath(), messages, [&] { return service.sessions().size() >= static_cast<std::size_t>(count); });
    };
    // The event goes to a session that exists in both measurements. The round number changes the
    // command, so that something is really published; an event that changed nothing would send no
    // signal to wait for.
    const auto costOfOneEvent = [&](int round) {
        const std::string message = event("PreToolUse", "flood-5",
                                          R"(,"tool_name":"Bash","tool_input":{"command":"ls )" +
                                              std::to_string(round) + R"("})");
        const int before = sessionsSignals;
        test::AllocationCount count;
        std::thread sender([&] { RawSocket::exchange(socketPath(), message); });
        EXPECT_TRUE(test::waitUntil([&] { return sessionsSignals > before; }));
        // Read before the join, so that just the time until the signal is counted.
        const std::size_t allocations = count.allocations();
        sender.join();
        return allocations;
    };
    flood(10);
    // The first event is left out of the comparison, since it also pays for what is set up once.
    costOfOneEvent(0);
    const std::size_t few = costOfOneEvent(1);
    flood(3000);
    const std::size_t many = costOfOneEvent(2);
    // Between the two measurements 2990 sessions were added. Even a single allocation for each
    // would exceed the margin of 300 ten times over.
    EXPECT_LT(many, few + 300);
}

// The same for waiting requests: a new one, and an answer, cost the same with hundreds waiting as with a few; a
// request of a mebibyte costs a few times its size while it is taken, and nothing whenever another one changes.
TEST_F(SessionsServiceTest, aRequestCostsTheSameWithHundredsWaiting)
{
    if (!test::AllocationCount::available()) GTEST_SKIP() << "allocations are counted through the sanitizers";
    service.start();
    std::vector<std::unique_ptr<RawSocket>> held;
    // Half-closing ends the message but keeps the way back open for the answer. The socket goes
    // into `held` because closing it would take the request away again.
    const auto hold = [&](const std::string& message) {
        const std::size_t before = desk.pendingPermissions().size();
        auto socket = std::make_unique<RawSocket>(socketPath());
        socket->send(message);
        socket->halfClose();
        held.push_back(std::move(socket));
        EXPECT_TRUE(test::waitUntil([&] { return desk.pendingPermissions().size() > before; }, 30000));
    };
    const std::string request = event("PermissionRequest", "s1",
                                      R"(,"tool_name":"Bash","tool_input":{"command":")" + std::string(1000, 'x') +
                                          R"(","timeout":1})");
    // Measures one arrival and one answer apart. The request answered is the one just added, so
    // the number waiting is the same before and after.
    const auto costs = [&] {
        test::AllocationCount arrival;
        hold(request);
        const std::size_t arrived = arrival.allocations();
        test::AllocationCount answer;
        desk.answer({desk.pendingPermissions().back().id, PermissionDecision::deny});
        return std::pair(arrived, answer.allocations());
    };
    for (int i = 0; i < 5; ++i) hold(request);
    // A first round whose figures are dropped, so that one-time costs fall outside both
    // measurements.
    costs();
    const auto few = costs();
    while (held.size() < 300) hold(request);
    // `held` also contains the sockets of the two requests answered so far, so at 300 sockets
    // there are 298 requests waiting, against 5 in the first measurement.
    const auto many = costs();
    EXPECT_LT(many.first, few.first + 300);
    EXPECT_LT(many.second, few.second + 50);

    std::string command;
    // Stops within one piece of a mebibyte less 200 bytes. The JSON around the command takes less
    // than those 200, so the whole message stays just under the mebibyte.
    for (int word = 0; command.size() < (1 << 20) - 200; ++word) command += "echo " + std::to_string(word) + " && ";
    const std::string large = event("PermissionRequest", "s1",
                                    R"(,"tool_name":"Bash","tool_input":{"command":")" + command + R"(true"})");
    test::AllocationCount taking;
    // The first counter follows this thread and the second the whole process, since the bytes are
    // read from the socket on another thread.
    test::ProcessAllocationCount takingEverywhere;
    hold(large);
    EXPECT_LT(taking.peakBytes(), 12u << 20);
    // The socket's reader and the main thread together, from the first byte read to the request shown: a few
    // times its size while it is taken, and about twice its size kept while it waits.
    EXPECT_LT(takingEverywhere.peakBytes(), 16u << 20);
    EXPECT_LT(takingEverywhere.heldBytes(), 4ll << 20);
    // Nothing else that waits pays for it: answering another request copies none of it.
    test::AllocationCount answering;
    // Answers a small request at the front while the large one waits at the back. Copying the
    // large one would take about a mebibyte, sixteen times what is allowed here.
    desk.answer({desk.pendingPermissions().front().id, PermissionDecision::deny});
    EXPECT_LT(answering.bytes(), 64u << 10);
}

TEST_F(SessionsServiceTest, aRequestAnsweredInTheTerminalIsDroppedAtOnce)
{
    service.start();
    auto child = waitingHelper(test::readFixture("claude-code/events/PermissionRequest/i_manual_nothing.Bash.json"));
    // The agent ends the helper as soon as the user answers in its own dialog.
    child->kill();
    ASSERT_TRUE(child->finish());
    // No expiry tick runs: the closed connection alone takes the request away.
    EXPECT_TRUE(test::waitUntil([&] { return desk.pendingPermissions().empty(); }));
    // The clock has not moved, so no timer can have had a part in this.
    EXPECT_EQ(scheduler.now(), 0);
}

TEST_F(SessionsServiceTest, aRunNobodyAnswersInTheTerminalWaitsWhileTheIslandShowsRequestsOrCanShowThemUnread)
{
    service.start();
    // The helper learns from this variable how the agent was started: sdk-cli for a run without a
    // dialog, cli for one in a terminal. It is set for the child alone.
    const auto startedAs = [](const char* entrypoint) {
        ChildProcess::Options options;
        options.environment = {{"CLAUDE_CODE_ENTRYPOINT", entrypoint}};
        return options;
    };
    const std::string printMode = test::readFixture("claude-code/events/PermissionRequest/p_ask_empty.Bash.json");
    const std::string interactive = test::readFixture(
        "claude-code/events/PermissionRequest/i_manual_nothing.Bash.json");

    // Print mode has no dialog of its own: with no island to show it, the request is handed back at once, so
    // the run refuses the tool now instead of after the whole hold time.
    ChildProcess unshown({helper}, printMode, startedAs("sdk-cli"));
    finish(unshown);
    EXPECT_EQ(unshown.output(), "");
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_EQ(scheduler.pending(), 0u) << "no expiry timer, and no session to prune";

    // Says that there is an island able to show requests; which card is on screen is told
    // separately through showing().
    desk.setRequestsShown(true);
    auto shown = std::make_unique<ChildProcess>(std::vector<std::string>{helper}, printMode, startedAs("sdk-cli"));
    // Waited for before the second helper starts, which fixes the order: print mode at index 0,
    // the interactive one at index 1.
    ASSERT_TRUE(test::waitUntil([&] { return desk.pendingPermissions().size() == 1; }));
    auto inTerminal = std::make_unique<ChildProcess>(std::vector<std::string>{helper}, interactive, startedAs("cli"));
    ASSERT_TRUE(test::waitUntil([&] { return desk.pendingPermissions().size() == 2; }));

    const std::string printModeID = desk.pendingPermissions()[0].id;
    const auto now = [this] { return Date{start + scheduler.now()}; };

    // Hidden before the user could read it (the island flickered, or closed as the card came): it waits to be
    // shown again, within the hold time.
    desk.showing().show(printModeID, now());
    // Shown and taken off at the same moment of the clock, so it does not count as read, and even
    // more than the grace spent hidden leaves it waiting.
    desk.showing().show(std::nullopt, now());
    desk.setRequestsShown(false);
    scheduler.advance(PermissionDesk::hiddenGrace + 1);
    EXPECT_EQ(desk.pendingPermissions().size(), 2u);

    // Read on the card, then hidden: back only once hidden for the grace, so a flicker keeps it.
    desk.setRequestsShown(true);
    desk.showing().show(printModeID, now());
    // One second on screen is enough to count as read, and from here on the grace applies.
    scheduler.advance(1);
    desk.setRequestsShown(false);
    desk.showing().show(std::nullopt, now());
    // Back on screen after half the grace. The count has to start afresh: twice the grace passes
    // next and the request is still there.
    scheduler.advance(PermissionDesk::hiddenGrace / 2);
    desk.setRequestsShown(true);
    desk.showing().show(printModeID, now());
    scheduler.advance(PermissionDesk::hiddenGrace * 2);
    EXPECT_EQ(desk.pendingPermissions().size(), 2u) << "the island flickered";
    desk.setRequestsShown(false);
    desk.showing().show(std::nullopt, now());
    // A tenth of a second short of the grace both requests are held; the next step completes it.
    scheduler.advance(PermissionDesk::hiddenGrace - 0.1);
    EXPECT_EQ(desk.pendingPermissions().size(), 2u);
    scheduler.advance(0.1);

    // The print-mode request has gone back; the interactive one keeps waiting beside its dialog.
    finish(*shown);
    EXPECT_EQ(shown->output(), "");
    ASSERT_EQ(desk.pendingPermissions().size(), 1u);
    EXPECT_EQ(desk.pendingPermissions()[0].sessionID, "33a08955-68d6-40f5-8703-86bfbb713c5d");
    EXPECT_TRUE(inTerminal->running());
    // The request left over can still be answered here, even though the island is hidden by now.
    desk.answer({desk.pendingPermissions()[0].id, PermissionDecision::allow});
    finish(*inTerminal);
    EXPECT_EQ(inTerminal->output(), allowOutput);
}

TEST_F(SessionsServiceTest, aFailedTurnShowsAtOnce)
{
    std::vector<AgentAlert> alerts;
    service.onAlert = [&alerts](const AgentAlert& alert) { alerts.push_back(alert); };
    service.start();
    // The id recorded in the failure event read below, so that it meets a session which is already
    // working.
    const std::string id = "97251de4-98e3-4f1e-91dd-ee9d97aa9081";
    EXPECT_EQ(exchange(event("UserPromptSubmit", id.c_str(), R"(,"prompt":"oi")")), "");
    ASSERT_TRUE(test::waitUntil([&] { return session(id); }));
    EXPECT_TRUE(service.isWorking());

    auto failed = runHelper(test::readFixture("claude-code/events/StopFailure/i_apierror.authentication_failed.json"));
    finish(*failed);
    EXPECT_EQ(failed->output(), "");
    ASSERT_TRUE(test::waitUntil([&] { return !service.isWorking(); }));
    EXPECT_EQ(session(id)->state, AgentState::idle);
    EXPECT_EQ(session(id)->step, "Parou com erro");
    // One alert for the whole turn, and it tells of the failure instead of a normal end.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AgentAlert::Kind::failed);
}

namespace {

/// A private tmux server whose socket lives in the test's home, as the app looks for it.
class PrivateTmux {
public:
    // Sets the variable for this process, as the service looks for tmux from here. The server
    // object has to live until the last jump is over.
    explicit PrivateTmux(const std::filesystem::path& folder) : m_folder(folder)
    {
        std::filesystem::create_directories(m_folder);
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        ::setenv("TMUX_TMPDIR", m_folder.c_str(), 1);
    }
    ~PrivateTmux()
    {
        // Ends the detached server while its folder is still there; the temporary home is removed
        // later, with the fixture.
        run({"kill-server"});
        ::unsetenv("TMUX_TMPDIR");
    }
    std::string run(std::vector<std::string> arguments) const
    {
        // A separate socket name and an empty configuration: the user's sessions stay untouched,
        // and windows are numbered from 0.
        arguments.insert(arguments.begin(), {"/usr/bin/tmux", "-L", "skerrowtest", "-f", "/dev/null"});
        ChildProcess child(arguments, "", {.environment = {{"TMUX_TMPDIR", m_folder.string()}, {"TMUX", {}}}});
        // Tells whether the program ended, not whether tmux succeeded; a command that failed shows
        // in the output the callers compare.
        EXPECT_TRUE(child.finish());
        return child.output();
    }

private:
    std::filesystem::path m_folder;
};

}  // namespace

TEST_F(SessionsServiceTest, theJumpSelectsTheTmuxWindowOfTheSessionsTerminal)
{
    const PrivateTmux server(home.path() / "tmux");
    const auto tmux = [&](std::vector<std::string> arguments) { return server.run(std::move(arguments)); };
    tmux({"new-session", "-d", "-s", "main", "-x", "80", "-y", "24"});
    // After these two the windows are 0, 1 and 2 and the last is current, so window 1 can become
    // current only through the jump.
    tmux({"new-window", "-t", "main"});
    tmux({"new-window", "-t", "main"});
    const std::string second = tmux({"display", "-p", "-t", "main:1", "#{pane_tty}"});
    ASSERT_FALSE(second.empty());
    const std::string tty = second.substr(0, second.find('\n'));

    QSignalSpy jumped(&service, &SessionsService::jumped);
    // The terminal's name is what leads to the pane; the first member of the target is left empty.
    service.jump(TerminalJump::Target{std::nullopt, tty, "/w"});
    ASSERT_TRUE(test::waitUntil([&] { return jumped.count() == 1; }));
    EXPECT_EQ(tmux({"display", "-p", "-t", "main", "#{window_index}"}), "1\n");
    EXPECT_TRUE(service.lastError().isEmpty());

    service.jump(TerminalJump::Target{std::nullopt, "/dev/pts/9999", "/w"});
    // A failed jump is reported as finished too, so the wait is the same and the error text makes
    // the difference.
    ASSERT_TRUE(test::waitUntil([&] { return jumped.count() == 2; }));
    EXPECT_EQ(service.lastError(), QString::fromUtf8("Não deu para escolher a aba no terminal. Rode o agente dentro do "
                                                     "tmux para o Brimlet achar o painel, ou abra a aba à mão."));
}

TEST_F(SessionsServiceTest, demonstrationDataStandsInUntilTheNextPublish)
{
    service.start();
    AgentSession asking;
    asking.id = "demo-1";
    asking.state = AgentState::waiting;
    AgentSession busy;
    busy.id = "demo-2";
    busy.state = AgentState::working;
    std::vector<AgentHookEvent> requests;
    for (const char* command : {"ls", "pwd", "make"}) {
        requests.push_back(*AgentHookEvent::parse(
            std::string(R"({"hook_event_name":"PermissionRequest","session_id":"demo-1","tool_name":"Bash",)") +
            R"("tool_input":{"command":")" + command + R"("}})"));
    }
    const RateLimits limits{.fiveHour = RateLimits::Window{42, std::nullopt}};

    // Puts the values in place directly. The requests get ids by position, from foto-0 on, and
    // have no helper waiting behind them.
    service.photoFixture({asking, busy}, requests, limits);

    EXPECT_EQ(service.sessions(), (std::vector<AgentSession>{asking, busy}));
    std::vector<std::string> ids;
    for (const auto& request : desk.pendingPermissions()) ids.push_back(request.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"foto-0", "foto-1", "foto-2"}));
    EXPECT_EQ(desk.pendingPermissions()[2].detail, "make");
    EXPECT_EQ(service.rateLimits(), limits);
    EXPECT_TRUE(service.needsAttention());
    EXPECT_TRUE(service.isWorking());
    // The deny finds no connection to answer, so all three stay for display.
    desk.answer({"foto-1", PermissionDecision::deny});
    EXPECT_EQ(desk.pendingPermissions().size(), 3u) << "nothing real to answer";

    // The first real event publishes from the board and the desk, which never held the
    // demonstration data, so all of it goes at once.
    ASSERT_TRUE(exchange(R"({"hook_event_name":"Stop","session_id":"real","cwd":"/w"})"));
    ASSERT_EQ(service.sessions().size(), 1u);
    EXPECT_EQ(service.sessions()[0].id, "real");
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_FALSE(service.needsAttention());
    EXPECT_FALSE(service.isWorking());
}

// Neither Gemini nor Copilot says when a compaction the user asked for is over: the session's next event ends
// it, and so does its bound.
TEST_F(SessionsServiceTest, aCompactionEndsWithTheSessionsNextEventOrItsBound)
{
    service.start();
    // Sends a recorded Gemini event through the helper, replacing the recorded trigger when one is
    // given. The --gemini argument tells the helper whose format it is, and the session's id comes
    // out with gemini- in front.
    const auto gemini = [&](const std::string& name, const char* trigger = nullptr) {
        nlohmann::json payload = nlohmann::json::parse(test::readFixture("other-agents/gemini/events/" + name));
        if (trigger) payload["trigger"] = trigger;
        auto child = runHelper(payload.dump(), {"--gemini"});
        finish(*child);
    };
    const std::string id = "gemini-00164548-27a5-4b96-a0b2-0b26abb5c449";
    gemini("SessionStart.tui.json");
    gemini("BeforeAgent.tui.json");
    gemini("AfterAgent.tui.json");
    // A finished turn first, so that there is a known state for the compaction to return to.
    ASSERT_TRUE(test::waitUntil([&] { return session(id) && session(id)->step == "Pronto"; }));

    // "/compress", even when Gemini finds nothing worth compressing.
    gemini("PreCompress.tui.json", "manual");
    ASSERT_TRUE(test::waitUntil([&] { return session(id)->step == "Compactando o contexto"; }));
    EXPECT_TRUE(service.isWorking());
    // One second before the bound the compaction still shows; the next second ends it and brings
    // back the idle session with its earlier step.
    scheduler.advance(SessionBoard::compactionBound - 1);
    EXPECT_EQ(session(id)->step, "Compactando o contexto");
    scheduler.advance(1);
    EXPECT_EQ(session(id)->step, "Pronto");
    EXPECT_EQ(session(id)->state, AgentState::idle);
    EXPECT_FALSE(service.isWorking());

    // A prompt right after it: the bound leaves the new turn alone.
    gemini("PreCompress.tui.json", "manual");
    ASSERT_TRUE(test::waitUntil([&] { return session(id)->step == "Compactando o contexto"; }));
    gemini("BeforeAgent.tui.json");
    ASSERT_TRUE(test::waitUntil([&] { return session(id)->step == "Pensando…"; }));
    // The whole bound passes once more. A timer left from the compaction would now put the session
    // back to idle in the middle of its new turn.
    scheduler.advance(SessionBoard::compactionBound);
    EXPECT_EQ(session(id)->step, "Pensando…");
    EXPECT_TRUE(service.isWorking());
}
