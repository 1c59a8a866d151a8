/*
 * Runs the real helper as a child with a hook event on its input, then checks its output, its exit
 * code and what came through the socket. The order matters: TempHome first, because the socket's
 * path comes from the environment, then the listening FakeApp, then the child. Where an event must
 * not be sent, some tests send an acceptable one after it and expect that to be the first message
 * recorded, which shows the earlier one never came. The tests about a linked folder and another
 * user's server bring servers of their own.
 */
#include "SkerrowKit/Agents/HookSocket.h"
#include "tests/HookHelper/FakeApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::FakeApp;
using test::socketPath;

namespace {

const std::string helper = BRIMLET_HOOK_PATH;

// A small but complete request. Its last character must remain the closing brace of the outer
// object, because a test below inserts further members right before it.
std::string permissionPayload()
{
    return R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp/proj","tool_name":"Bash",)"
           R"("tool_input":{"command":"ls -la","description":"Lista"}})";
}

}  // namespace

TEST(HelperProcess, withoutTheAppEveryEventEndsAtOnceWithNothingPrinted)
{
    test::TempHome home;
    const std::vector<std::string> fixtures = {
        "claude-code/events/PermissionRequest/i_manual_nothing.Bash.json",
        "claude-code/events/SessionStart/i_auto_list.startup.json",
        "claude-code/events/UserPromptSubmit/i_manual_nothing.json",
        "claude-code/events/Stop/i_manual_nothing.json",
    };
    // An ASSERT that fails in here leaves only the lambda, so the other situation is still tried.
    // The 2 second bound is tighter than the 5 seconds of finish(), so a helper that ends but
    // dawdles fails too.
    const auto runAll = [&](const char* situation) {
        for (const auto& fixture : fixtures) {
            SCOPED_TRACE(std::string(situation) + " " + fixture);
            const auto start = std::chrono::steady_clock::now();
            ChildProcess run({helper}, test::readFixture(fixture));
            ASSERT_TRUE(run.finish(5s));
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
            EXPECT_EQ(run.exitCode(), 0);
            EXPECT_EQ(run.output(), "");
        }
    };
    runAll("no socket file");

    // A socket file left by a crashed app: nobody listens behind it.
    std::filesystem::create_directories(home.dataFolder());
    // bind() creates the file and closing the socket does not remove it. As listen() was never
    // called, a connection to it is refused, unlike the first situation, where there is no file at
    // all.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath().c_str());
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    runAll("stale socket");
}

TEST(HelperProcess, forwardsThePayloadWithTheTerminalTtyAndEntryPoint)
{
    test::TempHome home;
    // With no answer chosen, the handler drops the responder without a reply, and the helper must
    // still end by itself.
    FakeApp app(std::nullopt);
    ChildProcess::Options options;
    options.environment = {{"TERM_PROGRAM", "vscode"}, {"CLAUDE_CODE_ENTRYPOINT", "cli"}};
    options.withTerminal = true;
    const std::string payload = test::readFixture("claude-code/events/Stop/i_manual_nothing.json");
    ChildProcess run({helper}, payload, options);
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.output(), "");

    // Comparing parsed objects ignores the order of the members but still shows that none was lost
    // and that nothing beyond the three skerrow_ members was added.
    auto expected = nlohmann::json::parse(payload);
    expected["skerrow_terminal"] = "com.microsoft.VSCode";
    expected["skerrow_entrypoint"] = "cli";
    // The controlling terminal, though stdin is the payload pipe.
    expected["skerrow_tty"] = run.terminal();
    EXPECT_EQ(nlohmann::json::parse(app.message()), expected);
}

TEST(HelperProcess, printsTheDecisionOnlyForAPermissionRequest)
{
    // Compared as text with what the helper prints, so the order of the members counts, and so
    // does the absence of a final newline.
    const std::string allowOutput =
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
    struct Case {
        const char* name;
        std::optional<PermissionDecision> answer;
        std::string payload;
        std::string output;
    };
    // Output needs both a permission request and an answer of allow. The middle two have the right
    // event without that answer, the last has the answer with the wrong event, and all of these
    // must print nothing.
    const Case cases[] = {
        {"allowed request", PermissionDecision::allow, permissionPayload(), allowOutput},
        {"request handed to the terminal", PermissionDecision::terminal, permissionPayload(), ""},
        {"request dropped", std::nullopt, permissionPayload(), ""},
        {"other event answered anyway", PermissionDecision::allow, R"({"hook_event_name":"Stop","session_id":"s1"})",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and server for each case, so that no answer or socket carries over from the
        // one before.
        test::TempHome home;
        FakeApp app(c.answer);
        ChildProcess run({helper}, c.payload);
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(run.output(), c.output);
    }
}

// The report arrives exactly as it was given, without the members added to hook events. The
// percentages are rounded to whole numbers with halves going up: 41.6 gives 42 and 12.5 gives 13.
TEST(HelperProcess, statusLineForwardsTheReportAndPrintsTheLimits)
{
    test::TempHome home;
    FakeApp app(std::nullopt);
    const std::string report = R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":41.6},)"
                               R"("seven_day":{"used_percentage":12.5}}})";
    ChildProcess run({helper, "--statusline"}, report);
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.output(), "5h 42% · 7d 13%");
    EXPECT_EQ(app.message(), report);
}

TEST(HelperProcess, anOversizedOrTooDeepPayloadIsNotSent)
{
    test::TempHome home;
    // It would allow a request, so a payload that got through would also show as a printed
    // decision.
    FakeApp app(PermissionDecision::allow);
    std::string oversized = permissionPayload();
    // Inserting before the closing brace keeps the JSON valid. The padding alone is as long as the
    // largest message, so the whole is certain to be over the limit.
    oversized.insert(oversized.size() - 1, ",\"pad\":\"" + std::string(HookSocket::maxMessage, 'x') + "\"");
    std::string tooDeep = permissionPayload();
    // Far below any size that matters next to the case above, the nesting is what must stop this
    // one.
    tooDeep.insert(tooDeep.size() - 1, ",\"pad\":" + test::nestedJSON(30000));
    for (const std::string& payload : {oversized, tooDeep}) {
        ChildProcess refused({helper}, payload);
        ASSERT_TRUE(refused.finish());
        EXPECT_EQ(refused.exitCode(), 0);
        EXPECT_EQ(refused.output(), "");
    }

    ChildProcess next({helper}, R"({"hook_event_name":"Stop","session_id":"after"})");
    ASSERT_TRUE(next.finish());
    EXPECT_THAT(app.message(0), testing::HasSubstr("\"after\""));
}

TEST(HelperProcess, anAgentThatNeverClosesStdinGetsNothingSent)
{
    test::TempHome home;
    FakeApp app(PermissionDecision::allow);
    ChildProcess::Options options;
    // The whole payload is written but its end never comes, so the helper has to stop waiting by
    // itself, and it must not act on input that it cannot know to be complete.
    options.keepInputOpen = true;
    ChildProcess stuck({helper}, permissionPayload(), options);
    ASSERT_TRUE(stuck.finish(10s)) << "the helper still waits for the end of its input";
    EXPECT_EQ(stuck.exitCode(), 0);
    EXPECT_EQ(stuck.output(), "");

    ChildProcess next({helper}, R"({"hook_event_name":"Stop","session_id":"after"})");
    ASSERT_TRUE(next.finish());
    EXPECT_THAT(app.message(0), testing::HasSubstr("\"after\"")) << "the first message the app got";
}

TEST(HelperProcess, theTerminalComesFromTheAgentsProcessWhenTheHookHasNone)
{
    // The agent runs its hooks in a session of their own, without a controlling terminal; "$$" stands for the
    // agent, which keeps the terminal.
    struct Case {
        const char* name;
        const char* script;
        const char* fixture;
        bool terminal;
    };
    const char* stop = "claude-code/events/Stop/i_manual_nothing.json";
    // The word after the script, here the helper's path, becomes $0. exec keeps the shell's pid
    // for setsid, so $$ still names the agent, and -w waits for the helper and passes on its exit
    // code. In the third case the inner shell is the agent: it has no terminal while a process
    // above it does, and the helper must not take that one. Its closing "exit 0" keeps that shell
    // in place as the helper's parent.
    const Case cases[] = {
        {"the agent's terminal", R"(export CLAUDE_PID=$$; exec setsid -w "$0")", stop, true},
        {"the agent's terminal without its pid", R"(exec setsid -w "$0")", stop, true},
        {"never above an agent without a terminal",
         R"(exec setsid -w /bin/sh -c 'export CLAUDE_PID=$$; "$0"; exit 0' "$0")", stop, false},
        // A tool event comes in a turn whose start told the terminal: the helper does not look again.
        {"not looked up for a tool event", R"(export CLAUDE_PID=$$; exec setsid -w "$0")",
         "claude-code/events/PreToolUse/i_auto_list.Bash.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempHome home;
        FakeApp app(std::nullopt);
        ChildProcess::Options options;
        options.withTerminal = true;
        const std::string payload = test::readFixture(c.fixture);
        ChildProcess run({"/bin/sh", "-c", c.script, helper}, payload, options);
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.exitCode(), 0);
        // If nothing arrives, message() gives an empty string after its wait and parsing that
        // throws, so a lost event cannot pass for one without a terminal.
        const auto message = nlohmann::json::parse(app.message());
        if (c.terminal) {
            EXPECT_EQ(message.value("skerrow_tty", ""), run.terminal());
        } else {
            // The member has to be left out, not sent empty.
            EXPECT_FALSE(message.contains("skerrow_tty"));
        }
    }
}

TEST(HelperProcess, nothingIsSentThroughAFolderThatIsNotOursAlone)
{
    namespace fs = std::filesystem;
    test::TempHome home;
    const std::string stop = R"({"hook_event_name":"Stop","session_id":"s1"})";
    const auto run = [&](const std::string& payload) {
        ChildProcess child({helper}, payload);
        EXPECT_TRUE(child.finish());
        EXPECT_EQ(child.exitCode(), 0);
    };
    {
        // The server is already listening when the folder is opened to the group, so a missing
        // server cannot be why the first event stays away. The second goes out once the folder is
        // the owner's alone again.
        FakeApp app(std::nullopt);
        fs::permissions(home.dataFolder(), fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
        run(stop);
        fs::permissions(home.dataFolder(), fs::perms::owner_all, fs::perm_options::replace);
        run(R"({"hook_event_name":"Stop","session_id":"private again"})");
        EXPECT_THAT(app.message(0), testing::HasSubstr("private again")) << "the first message the app got";
    }

    // The data folder is a link to where a server listens.
    const fs::path elsewhere = home.path() / "elsewhere";
    fs::remove_all(home.dataFolder());
    fs::create_directories(elsewhere);
    // The target is private, so the link itself is what must make the helper refuse.
    fs::permissions(elsewhere, fs::perms::owner_all);
    fs::create_directory_symlink(elsewhere, home.dataFolder());
    // The handler uses both by reference, so they are declared before the server and outlive it.
    std::mutex lock;
    std::vector<std::string> received;
    // The socket has to bear the name the helper looks for in its data folder, or an empty list
    // would prove nothing.
    HookServer linked((elsewhere / "hook.sock").string(), HookSocket::maxMessage, "t",
                      [&](std::string message, std::shared_ptr<HookResponder>) {
                          std::lock_guard guard(lock);
                          received.push_back(std::move(message));
                      });
    linked.start();
    run(stop);
    linked.stop();
    std::lock_guard guard(lock);
    EXPECT_TRUE(received.empty());
}

TEST(HelperProcess, nothingIsSentToAServerOfAnotherUser)
{
    if (::getuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    test::TempHome home;
    std::filesystem::create_directories(home.dataFolder());
    std::filesystem::permissions(home.dataFolder(), std::filesystem::perms::owner_all);
    // The child writes a byte once it listens. Without that signal the helper could run too early,
    // find nobody there, and seem to have refused.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath().c_str());
    const pid_t server = ::fork();
    if (server == 0) {
        // Bound in our folder, but listening as someone else: that is whom the helper would be talking to.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding comes while still root, because the folder is closed to other users.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. Both precede listen(), since that call fixes the credentials a connecting client
        // is shown.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(3);
        if (::listen(fd, 4) != 0) ::_exit(4);
        (void)!::write(ready[1], "x", 1);
        // Waits for the helper to connect. A recv() of 0 means that it hung up without sending a
        // byte, the one outcome that ends with 0.
        const int client = ::accept(fd, nullptr, nullptr);
        char byte = 0;
        ::_exit(client >= 0 && ::recv(client, &byte, 1, 0) == 0 ? 0 : 5);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ChildProcess run({helper}, permissionPayload());
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.output(), "");
    // Codes 2 to 4 mean that the server could not be set up; 5 means that the accept failed or the
    // client did not simply close.
    int status = 0;
    ASSERT_EQ(::waitpid(server, &status, 0), server);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the server read bytes: " << WEXITSTATUS(status);
}
