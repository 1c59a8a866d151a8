/*
 * Runs the bridge for hook events forwarded from a server against a real socket in a temporary
 * home. Events go in through the server's shell script, run in a made-up server home, or straight
 * over a raw connection, and come out as sessions whose ids start with `vps:`. Because they reach
 * the session list some time after the sender is done, the tests wait for an expected session
 * before checking that others are absent.
 */
#include "Skerrow/Agents/RemoteBridge.h"

#include "SkerrowKit/Agents/VPSBridge.h"
#include "tests/Skerrow/Agents/SessionFeedsFixture.h"
#include "tests/support/RawSocket.h"

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

class RemoteBridgeTest : public SessionFeedsFixture {};

}  // namespace

TEST_F(RemoteBridgeTest, theRemoteBridgeShowsForwardedSessionsAndNeverAnswers)
{
    service.start();
    sendHookEvent(R"({"hook_event_name":"Stop","session_id":"local","cwd":"/here"})");
    const std::string socket = feeds.bridge.socketPath();
    EXPECT_EQ(socket, (home.dataFolder() / "vps.sock").string());
    EXPECT_FALSE(fs::exists(socket)) << "off by default";
    setBridge(true);
    expectOwnerOnlySocket(socket);

    // The server's end of the tunnel: the script on the server, with its socket reaching ours.
    const fs::path server = home.path() / "server";
    fs::create_directories(server / ".brimlet");
    writeFile(server / ".brimlet" / "brimlet-hook", VPSBridge::linuxScript());
    fs::permissions(server / ".brimlet" / "brimlet-hook", fs::perms::owner_all);
    fs::create_symlink(socket, server / ".brimlet" / "hook.sock");
    const auto runScript = [&](const std::string& payload) {
        // HOME leads the script to the made-up server folder, where hook.sock is a link to our
        // socket, so what it sends lands on the bridge. Exit code 0 with no output means the agent
        // is handed no decision.
        ChildProcess script({"/bin/sh", (server / ".brimlet" / "brimlet-hook").string()}, payload,
                            {.environment = {{"HOME", server.string()}}});
        EXPECT_TRUE(script.finish());
        EXPECT_EQ(script.exitCode(), 0);
        EXPECT_EQ(script.output(), "");
    };
    runScript(R"({"hook_event_name":"PermissionRequest","session_id":"abc-1","cwd":"/home/dev/shop-api",)"
              R"("tool_name":"Bash","tool_input":{"command":"ls"}})");
    ASSERT_TRUE(waitUntil([&] { return hasSession("vps:abc-1"); }));
    const AgentSession* remote = session("vps:abc-1");
    EXPECT_EQ(remote->remoteHost, "VPS");
    EXPECT_EQ(remote->cwd, "/vps/shop-api");
    EXPECT_EQ(remote->state, AgentState::waiting);
    EXPECT_TRUE(desk.pendingPermissions().empty()) << "a remote request is never held";
    EXPECT_FALSE(service.needsAttention());

    const std::string stop = R"({"hook_event_name":"Stop","session_id":"big","cwd":"/x","message":")";
    // Prefix, filler and the two closing characters add up to 65537 bytes, one more than 65536.
    runScript(stop + std::string(65537 - stop.size() - 2, 'a') + "\"}");  // dropped by the script
    const std::string over = R"({"hook_event_name":"Stop","session_id":"over","cwd":"/x","message":")";
    EXPECT_EQ(RawSocket::exchange(socket, over + std::string(65537 - over.size() - 2, 'a') + "\"}").value_or(""), "")
        << "over the cap: given up by the socket";
    // Sent after both oversized events, so once this session is listed, the absence of `vps:big`
    // and `vps:over` is a result and not a matter of timing.
    EXPECT_EQ(RawSocket::exchange(socket, R"({"hook_event_name":"Stop","session_id":"direct","cwd":"/x"})"), "")
        << "closed without a reply";
    ASSERT_TRUE(waitUntil([&] { return hasSession("vps:direct"); }));
    EXPECT_FALSE(hasSession("vps:big"));
    EXPECT_FALSE(hasSession("vps:over"));
    std::vector<std::string> order;
    for (const auto& s : service.sessions()) order.push_back(s.id);
    EXPECT_EQ(order, (std::vector<std::string>{"local", "vps:abc-1", "vps:direct"})) << "after the local ones";

    setBridge(false);
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(hasSession("vps:abc-1"));

    // Switched on while suspended: opened by the next start.
    service.suspend();
    setBridge(true);
    EXPECT_FALSE(fs::exists(socket));
    service.start();
    EXPECT_TRUE(fs::exists(socket));
}

TEST_F(RemoteBridgeTest, aRemoteBridgeSocketThatCannotOpenIsReportedAndTriedAgainWhenSwitchedOnAgain)
{
    service.start();
    const fs::path socket = feeds.bridge.socketPath();
    // A directory with something in it cannot be unlinked like a stale socket file, so it blocks
    // the path until the test removes it.
    fs::create_directories(socket / "in-the-way");
    setBridge(true);
    EXPECT_TRUE(service.lastError().startsWith(QString::fromUtf8("Não deu para abrir o canal do VPS (")))
        << service.lastError().toStdString();
    EXPECT_FALSE(feeds.bridge.server());
    EXPECT_EQ(takeWarnings().size(), 1);

    fs::remove_all(socket);
    // The path is free by now, so only the unchanged switch keeps the bridge closed: a change to
    // another preference is no reason to try again, while off and then on is.
    preferences.set("unrelated", 1);
    feeds.bridge.preferencesChanged();
    EXPECT_FALSE(feeds.bridge.server()) << "still remembered as on";
    setBridge(false);
    setBridge(true);
    EXPECT_TRUE(feeds.bridge.server());
    expectOwnerOnlySocket(socket);
}

TEST_F(RemoteBridgeTest, remoteSessionsArePrunedWithTheHookBoard)
{
    service.start();
    setBridge(true);
    EXPECT_EQ(RawSocket::exchange(feeds.bridge.socketPath(), R"({"hook_event_name":"Stop","session_id":"r1"})"), "");
    ASSERT_TRUE(waitUntil([&] { return hasSession("vps:r1"); }));
    // 1740 seconds are 29 minutes, and the 60 that follow make the 30 at which a silent session
    // goes.
    scheduler.advance(1740);
    EXPECT_TRUE(hasSession("vps:r1"));
    scheduler.advance(60);
    EXPECT_FALSE(hasSession("vps:r1")) << "silent for 30 minutes";
}
