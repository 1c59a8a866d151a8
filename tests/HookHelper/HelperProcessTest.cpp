#include "Skerrow/Agents/HookServer.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;

namespace {

const std::string helper = BRIMLET_HOOK_PATH;

std::string socketPath() { return HookSocket::path(UserFolders::fromEnvironment()); }

/// A stand-in for the app: a real hook server whose answer the test chooses.
class FakeApp {
public:
    explicit FakeApp(std::optional<PermissionDecision> answer)
        : m_server(socketPath(), HookSocket::maxMessage, "skerrow.hooks",
                   [this, answer](std::string message, std::shared_ptr<HookResponder> responder) {
                       {
                           std::lock_guard guard(m_lock);
                           m_messages.push_back(std::move(message));
                           m_arrived.notify_all();
                       }
                       if (answer) responder->reply(*answer);
                   })
    {
        m_server.start();
    }
    std::string message(std::size_t index = 0)
    {
        std::unique_lock guard(m_lock);
        m_arrived.wait_for(guard, 5s, [&] { return m_messages.size() > index; });
        return index < m_messages.size() ? m_messages[index] : std::string();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_messages;
    HookServer m_server;
};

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
    FakeApp app(std::nullopt);
    ChildProcess::Options options;
    options.environment = {{"TERM_PROGRAM", "vscode"}, {"CLAUDE_CODE_ENTRYPOINT", "cli"}};
    options.withTerminal = true;
    const std::string payload = test::readFixture("claude-code/events/Stop/i_manual_nothing.json");
    ChildProcess run({helper}, payload, options);
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.output(), "");

    auto expected = nlohmann::json::parse(payload);
    expected["skerrow_terminal"] = "com.microsoft.VSCode";
    expected["skerrow_entrypoint"] = "cli";
    // The controlling terminal, though stdin is the payload pipe.
    expected["skerrow_tty"] = run.terminal();
    EXPECT_EQ(nlohmann::json::parse(app.message()), expected);
}

TEST(HelperProcess, printsTheDecisionOnlyForAPermissionRequest)
{
    const std::string allowOutput =
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
    struct Case {
        const char* name;
        std::optional<PermissionDecision> answer;
        std::string payload;
        std::string output;
    };
    const Case cases[] = {
        {"allowed request", PermissionDecision::allow, permissionPayload(), allowOutput},
        {"request handed to the terminal", PermissionDecision::terminal, permissionPayload(), ""},
        {"request dropped", std::nullopt, permissionPayload(), ""},
        {"other event answered anyway", PermissionDecision::allow, R"({"hook_event_name":"Stop","session_id":"s1"})",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempHome home;
        FakeApp app(c.answer);
        ChildProcess run({helper}, c.payload);
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(run.output(), c.output);
    }
}

TEST(HelperProcess, statusLineForwardsTheReportAndPrintsTheLimits)
{
    test::TempHome home;
    FakeApp app(std::nullopt);
    const std::string report =
        R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":41.6},)"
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
    FakeApp app(PermissionDecision::allow);
    std::string oversized = permissionPayload();
    oversized.insert(oversized.size() - 1, ",\"pad\":\"" + std::string(HookSocket::maxMessage, 'x') + "\"");
    std::string tooDeep = permissionPayload();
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
