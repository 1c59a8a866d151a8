#include "Skerrow/Agents/HookServer.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "tests/support/LowerDescriptorLimit.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace skerrow;
using namespace std::chrono_literals;
using test::LowerDescriptorLimit;
using test::RawSocket;

namespace {

/// What a server handed out, collected across its thread.
struct Inbox {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> messages;
    std::vector<std::shared_ptr<HookResponder>> kept;
    bool keep = false;
    /// Kept ones are held as the app holds a request, rather than events it has yet to answer.
    bool holding = true;
    /// Kept only where they may be held, as the app keeps requests; the others are let go.
    bool onlyWithRoom = false;
    std::size_t letGo = 0;

    HookServer::MessageHandler handler()
    {
        return [this](std::string message, std::shared_ptr<HookResponder> responder) {
            std::lock_guard guard(lock);
            messages.push_back(std::move(message));
            if (keep && onlyWithRoom && !responder->mayHold()) {
                ++letGo;
            } else if (keep) {
                if (holding) responder->hold();
                kept.push_back(std::move(responder));
            }
            arrived.notify_all();
        };
    }
    bool waitFor(std::size_t count)
    {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, 5s, [&] { return messages.size() >= count; });
    }
    std::size_t count()
    {
        std::lock_guard guard(lock);
        return messages.size();
    }
    std::size_t letGoCount()
    {
        std::lock_guard guard(lock);
        return letGo;
    }
};

class HookServerTest : public testing::Test {
protected:
    std::string socketPath() const { return HookSocket::path(UserFolders::fromEnvironment()); }
    HookServer& startServer()
    {
        server = std::make_unique<HookServer>(socketPath(), HookSocket::maxMessage, "skerrow.hooks", inbox.handler());
        server->start();
        return *server;
    }

    test::TempHome home;
    Inbox inbox;
    std::unique_ptr<HookServer> server;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(HookServerTest, startReplacesAStaleFileWithAnOwnerOnlySocket)
{
    test::writeFile(socketPath(), "left by an earlier run");
    std::filesystem::permissions(home.dataFolder(), std::filesystem::perms::all);
    startServer();

    test::expectOwnerOnlySocket(socketPath());

    EXPECT_EQ(RawSocket::exchange(socketPath(), "hello"), "");
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.messages[0], "hello");
}

TEST_F(HookServerTest, pathsOver103BytesAreRefused)
{
    const std::string folder = (home.path() / "s").string();
    const auto pathOf = [&](std::size_t bytes) { return folder + "/" + std::string(bytes - folder.size() - 1, 'x'); };

    HookServer fits(pathOf(103), 16, "t", inbox.handler());
    EXPECT_NO_THROW(fits.start());
    EXPECT_TRUE(std::filesystem::exists(pathOf(103)));

    HookServer tooLong(pathOf(104), 16, "t", inbox.handler());
    try {
        tooLong.start();
        FAIL() << "a 104-byte path was bound";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENAMETOOLONG);
    }
    EXPECT_FALSE(std::filesystem::exists(pathOf(104)));
}

TEST_F(HookServerTest, aMessageOfExactlyTheCapIsDeliveredAndOneByteMoreIsNot)
{
    startServer();
    const std::string full(static_cast<std::size_t>(HookSocket::maxMessage), 'a');
    EXPECT_EQ(RawSocket::exchange(socketPath(), full), "");
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.messages[0].size(), full.size());

    EXPECT_EQ(RawSocket::exchange(socketPath(), full + "b"), "");
    // The server goes on serving: the next message arrives, the oversized one never did.
    EXPECT_EQ(RawSocket::exchange(socketPath(), "next"), "");
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(inbox.messages.size(), 2u);
    EXPECT_EQ(inbox.messages[1], "next");
}

TEST_F(HookServerTest, anEmptyConnectionIsNoMessage)
{
    startServer();
    {
        RawSocket silent(socketPath());
        ASSERT_TRUE(silent.connected());
        silent.halfClose();
        EXPECT_TRUE(silent.closedWithin(3s));
    }
    EXPECT_EQ(RawSocket::exchange(socketPath(), "after"), "");
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.messages, std::vector<std::string>{"after"});
}

TEST_F(HookServerTest, aStallingClientIsClosedAfterAboutASecond)
{
    startServer();
    RawSocket stalling(socketPath());
    ASSERT_TRUE(stalling.connected());
    ASSERT_TRUE(stalling.send(R"({"hook_event_name":)"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(stalling.closedWithin(3s));
    const double waited = secondsSince(start);
    EXPECT_GT(waited, 0.8);
    EXPECT_LT(waited, 1.8);
    EXPECT_EQ(inbox.count(), 0u);
}

TEST_F(HookServerTest, aTricklingClientIsClosedAtTheTwoSecondDeadline)
{
    startServer();
    RawSocket trickling(socketPath());
    ASSERT_TRUE(trickling.connected());
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&trickling] {
        for (int i = 0; i < 8 && trickling.send("x"); ++i) std::this_thread::sleep_for(400ms);
    });
    EXPECT_TRUE(trickling.closedWithin(4s));
    const double waited = secondsSince(start);
    writer.join();
    EXPECT_GT(waited, 1.8);
    EXPECT_LT(waited, 3.0);
    EXPECT_EQ(inbox.count(), 0u);
}

TEST_F(HookServerTest, aPeerOfAnotherUserIsClosedBeforeAnythingIsRead)
{
    if (::getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    startServer();
    // The other user must be able to reach the socket at all, so the peer check is what stops it.
    for (auto folder = std::filesystem::path(socketPath()).parent_path(); folder != "/tmp" && folder != "/";
         folder = folder.parent_path()) {
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    }
    ::chmod(socketPath().c_str(), 0777);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
        RawSocket other(socketPath());
        if (!other.connected()) ::_exit(3);
        // Nothing is read: the first byte may already meet the closed connection.
        other.send(R"({"hook_event_name":"Stop","session_id":"x"})");
        other.halfClose();
        const auto reply = other.readToEnd(3s);
        ::_exit(reply && reply->empty() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(RawSocket::exchange(socketPath(), "mine"), "");
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.messages, std::vector<std::string>{"mine"});
}

TEST_F(HookServerTest, stopRemovesTheSocketAndLeavesHeldConnectionsOpen)
{
    inbox.keep = true;
    startServer();
    RawSocket held(socketPath());
    ASSERT_TRUE(held.connected());
    held.send("wait for me");
    held.halfClose();
    ASSERT_TRUE(inbox.waitFor(1));

    server->stop();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    EXPECT_FALSE(RawSocket(socketPath()).connected());
    EXPECT_FALSE(held.readToEnd(200ms)) << "the held connection closed with the server";
    inbox.kept[0]->reply(PermissionDecision::allow);
    EXPECT_EQ(held.readToEnd(1s), "allow");
}

TEST_F(HookServerTest, aResponderWritesOneWordOnceAndCloses)
{
    inbox.keep = true;
    startServer();
    struct Case {
        std::optional<PermissionDecision> decision;  ///< nothing: dropped unanswered
        const char* bytes;
    };
    const Case cases[] = {
        {PermissionDecision::allow, "allow"},
        {PermissionDecision::deny, "deny"},
        {PermissionDecision::terminal, ""},
        {std::nullopt, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].bytes);
        RawSocket client(socketPath());
        client.send("request");
        client.halfClose();
        ASSERT_TRUE(inbox.waitFor(i + 1));
        auto responder = inbox.kept.back();
        inbox.kept.pop_back();
        if (cases[i].decision) {
            responder->reply(*cases[i].decision);
            responder->reply(PermissionDecision::deny);
        }
        responder.reset();
        EXPECT_EQ(client.readToEnd(1s), cases[i].bytes);
    }
}

TEST_F(HookServerTest, aGoneHelperIsToldFromARunningOne)
{
    inbox.keep = true;
    startServer();
    const pid_t child = ::fork();
    if (child == 0) {
        RawSocket socket(socketPath());
        socket.send("held");
        socket.halfClose();
        socket.readToEnd(10s);
        ::_exit(0);
    }
    ASSERT_TRUE(inbox.waitFor(1));
    const auto responder = inbox.kept.at(0);
    EXPECT_EQ(responder->peerPID(), child);
    EXPECT_FALSE(responder->helperGone());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(responder->helperGone());
}

TEST_F(HookServerTest, silentAndTricklingClientsHoldUpNoOtherConnection)
{
    startServer();
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(std::make_unique<RawSocket>(socketPath()));
        ASSERT_TRUE(silent.back()->connected());
    }
    RawSocket trickling(socketPath());
    ASSERT_TRUE(trickling.connected());
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done && trickling.send("x")) std::this_thread::sleep_for(300ms);
    });

    // Served one after another, the event would wait a second for each silent client, which would be closed
    // by then; served side by side, it is answered while every slow client is still open.
    EXPECT_EQ(RawSocket::exchange(socketPath(), "normal"), "");
    ASSERT_TRUE(inbox.waitFor(1));
    for (auto& client : silent) EXPECT_TRUE(client->stillOpen());
    EXPECT_TRUE(trickling.stillOpen());

    // Their own limits still hold: each is closed without its message reaching anyone.
    for (auto& client : silent) EXPECT_TRUE(client->closedWithin(5s));
    EXPECT_TRUE(trickling.closedWithin(5s));
    done = true;
    writer.join();
    EXPECT_EQ(inbox.messages, std::vector<std::string>{"normal"});
}

TEST_F(HookServerTest, heldConnectionsLeaveOrdinaryEventsReadAndOnlyReadingIsCapped)
{
    const LowerDescriptorLimit limit(512);
    inbox.keep = true;
    startServer();
    const std::size_t cap = server->maxConnections();
    ASSERT_EQ(cap, HookSocket::maxConnections(512));
    // More held than the reading cap: each was read, then handed out.
    std::vector<std::unique_ptr<RawSocket>> held;
    for (std::size_t i = 0; i < cap + 16; ++i) {
        held.push_back(std::make_unique<RawSocket>(socketPath()));
        held.back()->send("held");
        held.back()->halfClose();
        ASSERT_TRUE(inbox.waitFor(i + 1));
    }
    RawSocket ordinary(socketPath());
    ordinary.send("ordinary");
    ordinary.halfClose();
    ASSERT_TRUE(inbox.waitFor(cap + 17));
    EXPECT_EQ(inbox.messages.back(), "ordinary");

    // Connections being read are capped: silent ones fill the cap and the newest gets the empty reply at once.
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (std::size_t i = 0; i < cap; ++i) silent.push_back(std::make_unique<RawSocket>(socketPath()));
    RawSocket tooMany(socketPath());
    tooMany.send("one too many");
    EXPECT_TRUE(tooMany.closedWithin(5s));
    EXPECT_TRUE(held.back()->stillOpen()) << "the held ones stay";
    inbox.kept[0]->reply(PermissionDecision::allow);
    EXPECT_EQ(held[0]->readToEnd(), "allow");
    EXPECT_EQ(std::count(inbox.messages.begin(), inbox.messages.end(), "one too many"), 0);
}

// Held connections keep their descriptors for long: they stop at a line that leaves the reserve and as many again
// free, so that however many requests wait, an ordinary event is still read. Past that line a request is read and
// handed over, but may not be held, and its connection closes as its owner lets it go.
TEST_F(HookServerTest, heldConnectionsLeaveTheDescriptorsThatOrdinaryEventsAreReadWith)
{
    const LowerDescriptorLimit limit(512);
    inbox.keep = true;
    inbox.onlyWithRoom = true;
    startServer();
    std::vector<std::unique_ptr<RawSocket>> held;
    // Far more than 512 descriptors would hold: two for each held one on the server's side, one on this side.
    for (std::size_t i = 0; i < 400; ++i) {
        auto request = std::make_unique<RawSocket>(socketPath());
        request->send("request");
        request->halfClose();
        ASSERT_TRUE(inbox.waitFor(i + 1)) << "request " << i << " was not read";
        if (inbox.letGoCount() == 0) {
            held.push_back(std::move(request));
            continue;
        }
        EXPECT_TRUE(request->closedWithin(5s));
        EXPECT_EQ(request->readToEnd(), "");
    }
    EXPECT_GT(held.size(), 16u);
    EXPECT_EQ(held.size() + inbox.letGoCount(), 400u);
    for (const auto& request : held) EXPECT_TRUE(request->stillOpen());

    RawSocket ordinary(socketPath());
    ordinary.send("ordinary");
    ordinary.halfClose();
    ASSERT_TRUE(inbox.waitFor(401));
    EXPECT_EQ(inbox.messages.back(), "ordinary");
}

TEST_F(HookServerTest, theDescriptorLimitOfTheMomentKeepsAReserveFree)
{
    inbox.keep = true;
    startServer();
    const auto lowestFree = LowerDescriptorLimit::lowestFree;
    {
        // Lowered while serving: a connection that would leave the app fewer than the reserve is refused.
        // The client's own socket takes the lowest descriptor, the server's end the next one.
        const LowerDescriptorLimit lowered(lowestFree() + 8);
        RawSocket crowded(socketPath());
        crowded.send("crowded");
        crowded.halfClose();
        EXPECT_TRUE(crowded.closedWithin(5s));
        EXPECT_EQ(crowded.readToEnd(), "");
    }
    // Raised again, the next one is served.
    RawSocket later(socketPath());
    later.send("later");
    later.halfClose();
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.messages, std::vector<std::string>{"later"});
}

TEST_F(HookServerTest, nearTheReserveAnEventWaitsForTheAppRatherThanBeingTurnedAway)
{
    inbox.keep = true;
    inbox.holding = false;
    startServer();
    const rlim_t lowest = LowerDescriptorLimit::lowestFree();
    ASSERT_EQ(HookSocket::descriptorReserve(lowest + 19), 16u) << "the arithmetic below takes the smallest reserve";
    std::optional<RawSocket> second;
    {
        // The first connection takes the server a descriptor just short of the reserve's line (16 under so low a
        // limit), its watch the next; the second's would be beyond it. The first is handed over and not yet
        // answered, as while the app's main thread is behind.
        const LowerDescriptorLimit lowered(lowest + 19);
        RawSocket first(socketPath());
        first.send("first");
        first.halfClose();
        ASSERT_TRUE(inbox.waitFor(1));
        second.emplace(socketPath());
        second->send("second");
        second->halfClose();
        // It waits in the backlog, unread rather than turned away...
        EXPECT_FALSE(second->closedWithin(300ms));
        EXPECT_EQ(inbox.count(), 1u);
        // ...until the app answers the first, which frees its descriptors.
        std::lock_guard guard(inbox.lock);
        inbox.kept.clear();
    }
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(inbox.messages, (std::vector<std::string>{"first", "second"}));
}

// Short of the line, the helpers behind are read while the app is still behind with the first: waiting for it
// after each one would serve a backlog one turn of the app's main thread at a time.
TEST_F(HookServerTest, nearTheReserveEventsAreStillReadSideBySideUntilTheLine)
{
    inbox.keep = true;
    inbox.holding = false;
    startServer();
    const rlim_t lowest = LowerDescriptorLimit::lowestFree();
    ASSERT_EQ(HookSocket::descriptorReserve(lowest + 28), 16u) << "the arithmetic below takes the smallest reserve";
    // Both connections leave less than two reserves free (so once each was served alone), the second's
    // descriptors still short of the reserve's line.
    const LowerDescriptorLimit lowered(lowest + 28);
    RawSocket first(socketPath());
    first.send("first");
    first.halfClose();
    ASSERT_TRUE(inbox.waitFor(1));
    RawSocket second(socketPath());
    second.send("second");
    second.halfClose();
    ASSERT_TRUE(inbox.waitFor(2)) << "the second waited for the app to answer the first";
    EXPECT_EQ(inbox.messages, (std::vector<std::string>{"first", "second"}));
    std::lock_guard guard(inbox.lock);
    inbox.kept.clear();
}

// While its owner is full of what it was handed, the server takes no new connection: the helpers wait in the
// backlog, unread rather than turned away, until the owner has taken some.
TEST_F(HookServerTest, whileTheOwnerIsFullHelpersWaitInTheBacklog)
{
    std::atomic<bool> full{false};
    server = std::make_unique<HookServer>(socketPath(), HookSocket::maxMessage, "skerrow.hooks", inbox.handler(),
                                          HookServer::ClosedHandler{}, [&full] { return full.load(); });
    server->start();
    EXPECT_EQ(RawSocket::exchange(socketPath(), "first"), "");
    ASSERT_TRUE(inbox.waitFor(1));
    full = true;
    RawSocket waiting(socketPath());
    waiting.send("second");
    waiting.halfClose();
    EXPECT_FALSE(waiting.closedWithin(300ms));
    EXPECT_EQ(inbox.count(), 1u);
    full = false;
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(inbox.messages, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HookServerTest, helpersWaitInTheBacklogWhileTheServerCannotAccept)
{
    startServer();
    constexpr int helpers = 100;
    std::vector<int> sockets(helpers);
    for (int& fd : sockets) fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath().data(), socketPath().size());
    int refused = 0;
    {
        // No descriptor left to accept with: the app stands still as if stopped, and the helpers queue.
        const LowerDescriptorLimit none(LowerDescriptorLimit::lowestFree());
        for (const int fd : sockets) {
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ++refused;
                continue;
            }
            [[maybe_unused]] const auto sent = ::send(fd, "queued", 6, MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
        }
    }
    EXPECT_EQ(refused, 0) << "the backlog is the system's largest";
    EXPECT_TRUE(inbox.waitFor(helpers));
    for (const int fd : sockets) ::close(fd);
}

TEST_F(HookServerTest, aHeldConnectionClosedByItsHelperIsReportedAtOnce)
{
    inbox.keep = true;
    std::mutex lock;
    std::condition_variable reported;
    std::vector<std::shared_ptr<HookResponder>> closed;
    server = std::make_unique<HookServer>(socketPath(), HookSocket::maxMessage, "skerrow.hooks", inbox.handler(),
                                          [&](const std::shared_ptr<HookResponder>& responder) {
                                              std::lock_guard guard(lock);
                                              closed.push_back(responder);
                                              reported.notify_all();
                                          });
    server->start();
    const auto waitForReports = [&](std::size_t count) {
        std::unique_lock guard(lock);
        return reported.wait_for(guard, 5s, [&] { return closed.size() >= count; });
    };
    const auto send = [&](std::size_t count) {
        auto client = std::make_unique<RawSocket>(socketPath());
        client->send("held");
        client->halfClose();
        EXPECT_TRUE(inbox.waitFor(count));
        return client;
    };

    send(1).reset();  // its helper ends, unanswered
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(closed[0], inbox.kept[0]);
    EXPECT_TRUE(closed[0]->helperGone());

    // Answered or dropped by the owner, a connection is not reported when it closes.
    auto answered = send(2);
    inbox.kept[1]->reply(PermissionDecision::deny);
    EXPECT_EQ(answered->readToEnd(), "deny");
    answered.reset();
    auto dropped = send(3);
    inbox.kept.pop_back();
    EXPECT_EQ(dropped->readToEnd(), "");
    dropped.reset();
    send(4).reset();
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1], inbox.kept.back());
}

TEST_F(HookServerTest, aFolderThatIsNotOursAloneIsRefusedAndNothingListens)
{
    namespace fs = std::filesystem;
    const fs::path folder = home.dataFolder();
    const auto expectRefused = [&](const char* situation) {
        SCOPED_TRACE(situation);
        HookServer refused(socketPath(), HookSocket::maxMessage, "skerrow.hooks", inbox.handler());
        EXPECT_THROW(refused.start(), HookServer::UnsafeFolder);
        EXPECT_FALSE(fs::exists(fs::symlink_status(socketPath())));
    };

    const fs::path elsewhere = home.path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    fs::create_directories(folder.parent_path());
    fs::create_directory_symlink(elsewhere, folder);
    expectRefused("a link to a folder of ours");
    EXPECT_TRUE(test::namesIn(elsewhere).empty());
    fs::remove(folder);

    if (::getuid() != 0) return;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    expectRefused("a folder of another user");
}
