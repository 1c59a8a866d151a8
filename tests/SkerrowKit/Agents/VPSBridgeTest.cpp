/*
 * Checks both ends of the bridge that carries hook events from a remote host. On the receiving
 * side a payload is parsed, cut down and marked with a "vps:" session id, then applied to a board
 * with a limit on remote sessions. On the setup side host and home are validated before they enter
 * the ssh command line, and the script and hook settings for the remote host are produced. Both
 * sides depend on the same socket path under ~/.brimlet, so it must change in all of them
 * together.
 */
#include "SkerrowKit/Agents/VPSBridge.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// The given fields go in before the closing brace, so they must start with a comma or be empty.
std::string payload(const std::string& fields)
{
    return R"({"hook_event_name":"PreToolUse","session_id":"abc-1","cwd":"/home/dev/shop-api")" + fields + "}";
}

// Skips the parsing step, so the caller has to supply the "vps:" prefix itself.
AgentHookEvent remoteEvent(const std::string& id, AgentHookEvent::Kind kind = AgentHookEvent::Kind::sessionStart)
{
    AgentHookEvent event;
    event.kind = kind;
    event.sessionID = id;
    event.cwd = "/vps/x";
    return event;
}

}  // namespace

TEST(VPSBridge, aForwardedPayloadBecomesASanitisedRemoteEvent)
{
    // Lengths are chosen above the limits, so the cuts show: 100 to 60 for the tool name, 200 to
    // 80 for the message and 50 to 40 for the permission mode.
    const std::string fields =
        R"(,"tool_name":")" + std::string(100, 't') + R"(","message":")" + std::string(200, 'm') +
        R"(","permission_mode":")" + std::string(50, 'p') +
        R"(","tool_input":{"command":"rm -rf /"},"prompt":"x","skerrow_tty":"/dev/pts/1",)"
        R"("skerrow_terminal":"com.apple.Terminal","skerrow_entrypoint":"cli","agent_type":"a\u0007b")";
    const auto event = VPSBridge::event(payload(fields));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, AgentHookEvent::Kind::preToolUse);
    EXPECT_EQ(event->sessionID, "vps:abc-1");
    // Only the last folder of the remote path is kept, under /vps, so the path is not one of a
    // local folder.
    EXPECT_EQ(event->cwd, "/vps/shop-api");
    EXPECT_EQ(event->toolName, std::string(60, 't'));
    EXPECT_EQ(event->message, std::string(80, 'm'));
    EXPECT_EQ(event->permissionMode, std::string(40, 'p'));
    EXPECT_EQ(event->agentType, "ab");
    // Tool input, prompt and the terminal fields are dropped although the payload has them: a
    // device or terminal reported by the remote host says nothing about this machine.
    EXPECT_TRUE(event->toolInput.is_null());
    EXPECT_EQ(event->toolInputJSON(), "");
    EXPECT_EQ(event->prompt, std::nullopt);
    EXPECT_EQ(event->tty, std::nullopt);
    EXPECT_EQ(event->terminalAppID, std::nullopt);
    EXPECT_EQ(event->entrypoint, std::nullopt);
}

TEST(VPSBridge, remoteFolders)
{
    // The doubled backslashes leave JSON escapes in the text, which the parser turns into control
    // and zero-width characters. Those are removed, and a name with nothing left, like an empty
    // path, becomes "vps".
    const std::pair<std::string, std::string> cases[] = {
        {"/home/dev/shop-api", "/vps/shop-api"},
        {"/home/dev/\\u0001\\u0002", "/vps/vps"},
        {"/home/dev/a\\u200bb\\u0000c", "/vps/abc"},
        {"", "/vps/vps"},
    };
    for (const auto& [cwd, remote] : cases) {
        SCOPED_TRACE(cwd);
        const auto event = VPSBridge::event(R"({"hook_event_name":"Stop","session_id":"s","cwd":")" + cwd + "\"}");
        ASSERT_TRUE(event);
        EXPECT_EQ(event->cwd, remote);
    }
}

TEST(VPSBridge, refusedPayloads)
{
    const std::string stop = R"({"hook_event_name":"Stop","session_id":"s","cwd":"/x","message":")";
    // The 2 stands for the closing quote and brace, so the payload is exactly maxMessage bytes
    // long. The next one takes off 1 instead and is a single byte too long.
    std::string fits = stop + std::string(VPSBridge::maxMessage - stop.size() - 2, 'a') + "\"}";
    ASSERT_EQ(fits.size(), 65536u);
    EXPECT_TRUE(VPSBridge::event(fits));
    EXPECT_FALSE(VPSBridge::event(stop + std::string(VPSBridge::maxMessage - stop.size() - 1, 'a') + "\"}"));
    const char* refused[] = {
        R"({"hook_event_name":"Stop","session_id":7})",
        R"({"hook_event_name":"Stop"})",
        R"({"hook_event_name":"Stop","session_id":"a/b"})",
        R"({"hook_event_name":"Nope","session_id":"s"})",
        R"(["hook_event_name"])",
        "not json",
        "",
    };
    for (const char* bytes : refused) EXPECT_FALSE(VPSBridge::event(bytes)) << bytes;
}

TEST(VPSBridge, sessionIDs)
{
    // The longest id accepted has 80 characters, here 77 + 3. Dots are allowed inside but not two
    // in a row, and a colon is refused, which keeps the "vps:" prefix apart from the id itself.
    const std::pair<std::string, bool> cases[] = {
        {"", false},           {".", false},
        {"..", false},         {"a..b", false},
        {"a/b", false},        {"a:b", false},
        {"a b", false},        {std::string(81, 'a'), false},
        {"s\u00e9", false},    {std::string(77, 'a') + "._-", true},
        {"abc-DEF_1.2", true},
    };
    for (const auto& [id, valid] : cases) EXPECT_EQ(VPSBridge::isValidSessionID(id), valid) << id;
}

TEST(VPSBridge, theRemoteBoardKeepsTwentySessions)
{
    SessionBoard board;
    // Fills the board to its limit with times 100 to 119, so s0 starts out as the oldest.
    for (int i = 0; i < 20; ++i) VPSBridge::apply(remoteEvent("vps:s" + std::to_string(i)), board, Date{100.0 + i});
    // Two share the oldest time: the smaller id goes first.
    VPSBridge::apply(remoteEvent("vps:s1"), board, Date{100});
    ASSERT_EQ(board.sessions().size(), 20u);

    VPSBridge::apply(remoteEvent("vps:s5"), board, Date{200});  // known: removes none
    EXPECT_EQ(board.sessions().size(), 20u);
    // A new id on a full board pushes out the oldest session. s0 and s1 both stand at 100, so the
    // smaller id, s0, goes.
    VPSBridge::apply(remoteEvent("vps:new"), board, Date{201});
    EXPECT_EQ(board.sessions().size(), 20u);
    EXPECT_FALSE(board.session("vps:s0"));
    EXPECT_TRUE(board.session("vps:s1"));
    EXPECT_TRUE(board.session("vps:new"));
    // s1 is now the oldest and would be the next to go; that it stays shows that an end event for
    // an unknown session pushes nothing out.
    VPSBridge::apply(remoteEvent("vps:other", AgentHookEvent::Kind::sessionEnd), board, Date{202});
    EXPECT_TRUE(board.session("vps:s1")) << "an ending event makes no room";

    const SessionBoard before = board;
    // An id without the "vps:" prefix is ignored here, so the bridge cannot touch a local session.
    VPSBridge::apply(remoteEvent("local"), board, Date{203});
    EXPECT_EQ(board, before);
}

TEST(VPSBridge, hostsAndHomes)
{
    // A leading dash, in the host or in the user, would make ssh read the name as an option. The
    // longest host accepted has 253 characters.
    const std::pair<std::string, bool> hosts[] = {
        {"", false},
        {"-oProxy", false},
        {"user@", false},
        {"@host", false},
        {"a@b@c", false},
        {"-u@host", false},
        {"user@-host", false},
        {"my host", false},
        {"ho'st", false},
        {std::string(254, 'h'), false},
        {"vps.example.com", true},
        {"dev_1@vps-2.example.com", true},
        {std::string(253, 'h'), true},
    };
    for (const auto& [host, valid] : hosts) EXPECT_EQ(VPSBridge::isValidHost(host), valid) << host;
    // The home goes into a remote shell command and a socket path, so spaces and ".." are refused,
    // and it must be absolute.
    const std::pair<std::string, bool> homes[] = {
        {"home/dev", false},
        {"/home/../etc", false},
        {"/home/my dev", false},
        {"/" + std::string(200, 'a'), false},
        {"/home/dev", true},
        {"/home/dev/", true},
        {"/", true},
    };
    for (const auto& [home, valid] : homes) EXPECT_EQ(VPSBridge::isValidHome(home), valid) << home;
}

TEST(VPSBridge, theTunnelCommandLine)
{
    // The first ssh removes a socket file left by an earlier tunnel: with it in place the forward
    // would fail, and ExitOnForwardFailure would end the second ssh. The semicolon lets the tunnel
    // start even if that removal fails. Three unanswered probes 15 s apart end a dead connection
    // after about 45 s.
    const std::string expected =
        "'ssh' '--' 'dev@vps.example.com' 'rm -f /home/dev/.brimlet/hook.sock'; 'ssh' '-N' '-o' "
        "'ExitOnForwardFailure=yes' '-o' 'ServerAliveInterval=15' '-o' 'ServerAliveCountMax=3' '-R' "
        "'/home/dev/.brimlet/hook.sock:/tmp/h/data/Brimlet/vps.sock' '--' 'dev@vps.example.com'";
    EXPECT_EQ(VPSBridge::tunnelCommand("dev@vps.example.com", "/home/dev", "/tmp/h/data/Brimlet/vps.sock"), expected);
    // A trailing slash in the home makes no difference; the command must not contain a double
    // slash.
    EXPECT_EQ(VPSBridge::tunnelCommand("dev@vps.example.com", "/home/dev/", "/tmp/h/data/Brimlet/vps.sock"), expected);
    const auto quoted = VPSBridge::tunnelCommand("h", "/r", "/tmp/it's mine/vps.sock");
    ASSERT_TRUE(quoted);
    // A single quote cannot stand inside a single-quoted shell word, so the word is closed, an
    // escaped quote added and the word opened again.
    EXPECT_NE(quoted->find("'/r/.brimlet/hook.sock:/tmp/it'\\''s mine/vps.sock'"), std::string::npos);
    // The -R argument separates the remote and local socket with a colon, so a colon in the local
    // path would make the split ambiguous.
    for (const char* socket : {"/tmp/a:b", "/tmp/a\nb", "tmp/vps.sock"}) {
        EXPECT_EQ(VPSBridge::tunnelCommand("h", "/r", socket), std::nullopt) << socket;
    }
    EXPECT_EQ(VPSBridge::tunnelCommand("-oProxyCommand=x", "/r", "/s"), std::nullopt);
    EXPECT_EQ(VPSBridge::tunnelCommand("h", "/r/..", "/s"), std::nullopt);
}

TEST(VPSBridge, theRemoteFiles)
{
    // Only the start, the end and the socket path are checked. The closing "exit 0" makes the
    // script report success even when sending failed, and the path must match the remote end of
    // the tunnel.
    const std::string& script = VPSBridge::linuxScript();
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n# brimlet-hook: manda o evento"));
    EXPECT_TRUE(script.ends_with("' 2>/dev/null\nexit 0\n"));
    EXPECT_NE(script.find("path = os.path.expanduser(\"~/.brimlet/hook.sock\")\n"), std::string::npos);
    const std::string handler = R"([{"hooks":[{"command":"~/.brimlet/brimlet-hook","type":"command"}]}])";
    // The two tool events need a matcher, here for any tool; the other events are registered
    // without one.
    const std::string matched = R"([{"hooks":[{"command":"~/.brimlet/brimlet-hook","type":"command"}],"matcher":"*"}])";
    EXPECT_THAT(VPSBridge::hooksJSON(),
                test::EqualsJSON(R"({"hooks":{"Notification":)" + handler + R"(,"PostToolUse":)" + matched +
                                 R"(,"PreCompact":)" + handler + R"(,"PreToolUse":)" + matched + R"(,"SessionEnd":)" +
                                 handler + R"(,"SessionStart":)" + handler + R"(,"Stop":)" + handler +
                                 R"(,"SubagentStop":)" + handler + R"(,"UserPromptSubmit":)" + handler + "}}"));
    // The JSON comparison cannot see this: "\/" and "/" parse to the same text, so the raw output
    // is searched.
    EXPECT_NE(VPSBridge::hooksJSON().find("\"~/.brimlet/brimlet-hook\""), std::string::npos) << "slashes unescaped";
}
