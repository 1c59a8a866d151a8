/*
 * Checks how running processes become sessions before a hook event is heard from them. A process
 * is first judged by its executable and arguments, its folder is then turned into a transcript
 * folder name, and a lister supplied by the caller returns the transcripts found there. sessions
 * pairs the two, and merge joins the result with the sessions known from hooks, leaving out those
 * already covered. Processes and transcripts are made up in memory, so no real process or file is
 * needed.
 */
#include "SkerrowKit/Agents/SessionDiscovery.h"

#include <gtest/gtest.h>

#include <map>

using namespace skerrow;
using SessionDiscovery::Process;
using SessionDiscovery::Transcript;

namespace {

// Has a path that counts as an agent, so only the arguments can rule it out. Its date of 100
// appears in no expected session: times come from the transcript or from the time passed in.
Process claude(std::int32_t pid, std::string cwd, std::vector<std::string> args = {"claude"})
{
    return Process{pid, "/home/me/.local/bin/claude", std::move(args), std::move(cwd), std::nullopt, Date{100}};
}

// With the default time of 0, sessions tie on their update and the id settles their order.
AgentSession session(std::string id, std::string cwd, std::optional<std::string> tty = std::nullopt, double updated = 0)
{
    AgentSession s;
    s.id = std::move(id);
    s.cwd = std::move(cwd);
    s.tty = std::move(tty);
    s.updatedAt = Date{updated};
    return s;
}

std::vector<std::string> ids(const std::vector<AgentSession>& sessions)
{
    std::vector<std::string> out;
    for (const auto& s : sessions) out.push_back(s.id);
    return out;
}

}  // namespace

// The executable or, under node, the script in argument 1 or 2 identifies the agent. Print
// switches rule a process out wherever they stand, but a subcommand does so only as element 1, so
// "--resume mcp" still counts.
TEST(SessionDiscovery, whichProcessesAreInteractiveAgentSessions)
{
    struct Case {
        std::string path;
        std::vector<std::string> args;
        bool agent;
    };
    const std::string script = "/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js";
    // Under this path neither -p nor a subcommand rules the process out, unlike for the
    // command-line program.
    const std::string desktop = "/Users/me/Library/Application Support/Claude/claude-code/2.0/claude";
    const Case cases[] = {
        {"/opt/anything/claude", {"claude"}, true},
        {"/home/me/.local/share/claude/versions/2.1.3", {"2.1.3"}, true},
        {"/usr/bin/node", {"node", script}, true},
        {"/usr/bin/node", {"node", "--no-warnings", script}, true},
        {"/usr/bin/node", {"node", "--a", "--b", script}, false},  // third argument is not looked at
        {"/usr/bin/node", {"node", "/srv/claude-code/cli.js"}, true},
        {"/usr/bin/node", {"node", "server.js"}, false},
        {"/usr/bin/claude-desktop", {"claude-desktop"}, false},
        {"/usr/bin/python3", {"claude"}, false},  // only the executable counts
        {"/opt/anything/claude", {"claude", "-p", "oi"}, false},
        {"/opt/anything/claude", {"claude", "--model", "x", "--print"}, false},
        {"/opt/anything/claude", {"claude", "mcp", "serve"}, false},
        {"/opt/anything/claude", {"claude", "doctor"}, false},
        {"/opt/anything/claude", {"claude", "--resume", "mcp"}, true},  // only element 1 names a subcommand
        {"/opt/anything/claude", {}, true},
        {"/usr/bin/node", {"node", script, "update"}, true},  // element 1 is the script here
        {desktop, {"claude", "-p", "x"}, true},
        {desktop, {"claude", "mcp"}, true},
    };
    for (const auto& c : cases) {
        // One row has no arguments at all, so element 1 is read only when it exists.
        SCOPED_TRACE(c.path + " " + (c.args.size() > 1 ? c.args[1] : ""));
        EXPECT_EQ(SessionDiscovery::isClaudeCode(Process{1, c.path, c.args, "/w", {}, {}}), c.agent);
    }
    // The app is recognised from the path alone; the argument list is empty here.
    EXPECT_EQ(SessionDiscovery::appID(Process{1, desktop, {}, "/w", {}, {}}), "com.anthropic.claudefordesktop");
    EXPECT_EQ(SessionDiscovery::appID(claude(1, "/w")), std::nullopt);
}

TEST(SessionDiscovery, commandLineSwitches)
{
    using Args = std::vector<std::string>;
    // Both spellings of the switch work. "--permission-mode=" gives an empty mode, while the
    // switch as last argument gives none. Skipping permissions wins over a mode named before it,
    // and is found even in element 0.
    const std::pair<Args, std::optional<std::string>> modes[] = {
        {{"claude", "--permission-mode", "plan"}, "plan"},
        {{"claude", "--permission-mode=acceptEdits"}, "acceptEdits"},
        {{"claude", "--permission-mode="}, ""},
        {{"claude", "--permission-mode"}, std::nullopt},
        {{"claude", "--permission-mode", "plan", "--dangerously-skip-permissions"}, "bypassPermissions"},
        {{"--dangerously-skip-permissions"}, "bypassPermissions"},
        {{"claude", "--model", "opus"}, std::nullopt},
    };
    for (const auto& [args, mode] : modes) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(SessionDiscovery::permissionMode(claude(1, "/w", args)), mode);
    }
    // A remote switch must match exactly or be followed by "=", so "--remotely" does not count.
    const std::pair<Args, bool> remotes[] = {
        {{"claude", "remote-control"}, true},     {{"claude", "--remote"}, true},
        {{"claude", "--remote-control=x"}, true}, {{"claude", "--remote=host"}, true},
        {{"claude", "--remotely"}, false},        {{"remote-control"}, false},  // element 0 is the program
    };
    for (const auto& [args, remote] : remotes) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(SessionDiscovery::entrypoint(claude(1, "/w", args)),
                  remote ? std::optional<std::string>("remote") : std::nullopt);
    }
}

TEST(SessionDiscovery, projectFolderNames)
{
    // Each character outside the plain letters becomes one dash, counted by code point and not by
    // byte: "é" gives one dash, and the final "/" plus the emoji give two. An empty folder stays
    // empty.
    const std::pair<std::string, std::string> cases[] = {
        {"/Users/me/dev/my.app", "-Users-me-dev-my-app"},
        {"/Users/me/Projetos/caf\u00e9", "-Users-me-Projetos-caf-"},
        {"/home/a_b/x y/\U0001F600", "-home-a-b-x-y--"},
        {"", ""},
    };
    for (const auto& [cwd, folder] : cases) EXPECT_EQ(SessionDiscovery::projectFolderName(cwd), folder) << cwd;
}

// Agents are taken in pid order, here 10, 30, 40 and 50. In /w/a, pid 30 claims "newer" and pid 40
// is left with "older"; pid 50 finds no transcript and is named after its pid.
TEST(SessionDiscovery, pairsEachProcessWithTheNewestUnclaimedTranscriptOfItsFolder)
{
    std::map<std::string, int> asked;
    const auto lister = [&](const std::string& folder) {
        ++asked[folder];
        // Listed oldest first, so the newest has to be chosen by date and not by position.
        if (folder == "-w-a") return std::vector<Transcript>{{"older", Date{10}}, {"newer", Date{20}}};
        if (folder == "-w-b") return std::vector<Transcript>{{"weeks-old", Date{5}}};
        return std::vector<Transcript>{};
    };
    Process notAgent = claude(2, "/w/a", {"claude", "-p", "x"});
    Process withTerminal = claude(30, "/w/a", {"claude", "--permission-mode", "plan"});
    withTerminal.tty = "/dev/pts/4";
    // The list is out of pid order on purpose of the check below; pid 2 is a print run and pid 20
    // has no folder, so neither gives a session.
    const std::vector<Process> processes = {
        claude(40, "/w/a"), withTerminal, notAgent, claude(10, "/w/b"), claude(20, ""), claude(50, "/w/c"),
    };

    const auto sessions = SessionDiscovery::sessions(processes, lister, Date{999});

    EXPECT_EQ(ids(sessions), (std::vector<std::string>{"weeks-old", "newer", "older", "proc-50"}));
    // Two processes share /w/a, yet it is listed once, and no lookup is made for the empty folder.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"-w-a", 1}, {"-w-b", 1}, {"-w-c", 1}}));
    const AgentSession& first = sessions[0];
    EXPECT_EQ(first.cwd, "/w/b");
    EXPECT_EQ(first.state, AgentState::idle);
    EXPECT_EQ(first.step, "Aberta · sem atividade ainda");
    EXPECT_TRUE(first.isDiscovered);
    EXPECT_EQ(first.startedAt, Date{5});
    // A paired session takes both times from its transcript, however old; without one, both are
    // the time passed in, 999.
    EXPECT_EQ(first.updatedAt, Date{5});
    EXPECT_EQ(sessions[1].tty, "/dev/pts/4");
    EXPECT_EQ(sessions[1].permissionMode, "plan");
    EXPECT_EQ(sessions[3].startedAt, Date{999});
    EXPECT_EQ(sessions[3].updatedAt, Date{999});
    EXPECT_EQ(sessions[3].tty, std::nullopt);
}

// Pids 7 and 8 use up the two transcripts, newest first, so pid 9 becomes "proc-9" although it was
// passed first.
TEST(SessionDiscovery, aThirdProcessInAFolderOfTwoTranscriptsGetsItsPid)
{
    const auto lister = [](const std::string&) { return std::vector<Transcript>{{"t1", Date{1}}, {"t2", Date{2}}}; };
    const auto sessions = SessionDiscovery::sessions({claude(9, "/p"), claude(7, "/p"), claude(8, "/p")}, lister,
                                                     Date{50});
    EXPECT_EQ(ids(sessions), (std::vector<std::string>{"t2", "t1", "proc-9"}));
}

TEST(SessionDiscovery, aRefusedTerminalIsDropped)
{
    Process odd = claude(1, "/p");
    odd.tty = "/dev/pts/3; rm";
    // The terminal value is refused because of the text after the device name, but the session
    // itself stays. With an empty lister it is still reported.
    const auto sessions = SessionDiscovery::sessions({odd}, {}, Date{1});
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].tty, std::nullopt);
}

TEST(SessionDiscovery, mergeDropsWhatTheHookSessionsCover)
{
    struct Case {
        std::string name;
        std::vector<AgentSession> hooks;
        std::vector<AgentSession> discovered;
        std::vector<std::string> merged;
    };
    // A hook session covers a discovered one by id, then by terminal, even when the folders
    // differ. By folder it covers at most one, and only if one of the two has no terminal: "h"
    // takes "d1" and leaves "d2". One that already matched by id takes no second. Hook sessions
    // come first in their given order; the rest follow by latest update, then id, so 9, 5, 5 gives
    // "c", "a", "b".
    const Case cases[] = {
        {"same id", {session("a", "/x")}, {session("a", "/y")}, {"a"}},
        {"same terminal, other id", {session("h", "/x", "/dev/pts/1")}, {session("d", "/y", "/dev/pts/1")}, {"h"}},
        {"same folder, one without terminal: one per hook session",
         {session("h", "/x")},
         {session("d1", "/x", "/dev/pts/1", 2), session("d2", "/x", std::nullopt, 1)},
         {"h", "d2"}},
        {"same folder, both terminals, different devices",
         {session("h", "/x", "/dev/pts/1")},
         {session("d", "/x", "/dev/pts/2")},
         {"h", "d"}},
        {"a hook session that covers one by id takes no other of its folder",
         {session("d1", "/x")},
         {session("d1", "/x"), session("d2", "/x")},
         {"d1", "d2"}},
        {"latest first, then by id",
         {session("h", "/h")},
         {session("b", "/1", {}, 5), session("c", "/2", {}, 9), session("a", "/3", {}, 5)},
         {"h", "c", "a", "b"}},
        {"hook sessions keep their order", {session("z", "/1"), session("a", "/2")}, {}, {"z", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(SessionDiscovery::merge(c.hooks, c.discovered)), c.merged);
    }
}
