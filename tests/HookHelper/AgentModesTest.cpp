/*
 * Runs the real helper program once per agent mode and checks it from both ends: what the agent
 * sees (exit code and stdout) and what the app receives. The table in modes() drives most tests,
 * and argv() turns a row into a command line. FakeApp stands in for the app and counts the
 * messages that reach it. The rule behind the tests is that the agent gets status 0 and its usual
 * output whether or not a message was sent.
 */
#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "tests/HookHelper/FakeApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::FakeApp;

namespace {

const std::string helper = BRIMLET_HOOK_PATH;

/// One agent's mode as the agent starts it: the arguments after the helper, where the payload goes, what it reads.
struct Mode {
    const char* name;
    std::vector<std::string> arguments;
    // When true, argv() appends the payload as the last argument and the tests give the child an
    // empty stdin; when false, the payload goes to stdin.
    bool payloadAsArgument;
    std::string fixture;
    // The exact stdout the agent must get, also when the payload is unusable or the app is absent:
    // "{}" for Cursor and Gemini, nothing for the others.
    std::string output;
    std::string expected;  ///< the event the app receives, without the helper's own keys
};

const std::vector<Mode>& modes()
{
    // The expected events show the common form: each session id gets its agent's prefix, and the
    // agent's own hook name becomes a shared one, as BeforeTool becomes PreToolUse. Codex is the
    // only row that passes its payload as an argument.
    static const std::vector<Mode> all = {
        {"Codex",
         {"--codex"},
         true,
         "Agents/codex/notify-agent-turn-complete.json",
         "",
         R"({"hook_event_name":"Stop","session_id":"codex-0199a213-81c0-7800-8aa1-bbab2a035a53","cwd":"/home/dev/shop-api"})"},
        {"Copilot",
         {"--copilot", "preToolUse"},
         false,
         "Agents/copilot/preToolUse.json",
         "",
         R"({"hook_event_name":"PreToolUse","session_id":"copilot-5f2c9a1e-7b4d-4e8a-9c21-0d3f6b8a1e77",)"
         R"("cwd":"/home/dev/shop-api","tool_name":"Bash","tool_input":{"command":"npm test -- orders"}})"},
        {"Cursor",
         {"--cursor"},
         false,
         "Agents/cursor/stop.json",
         "{}",
         R"({"hook_event_name":"Stop","session_id":"cursor-668320d2-2fd8-4888-b33c-2a466fec86e7",)"
         R"("cwd":"/home/dev/shop-api"})"},
        {"Gemini",
         {"--gemini"},
         false,
         "Agents/gemini/BeforeTool.json",
         "{}",
         R"({"hook_event_name":"PreToolUse","session_id":"gemini-c0b0ab36-1f7e-4d2a-8e55-6a2f9d1c3b40",)"
         R"("cwd":"/home/dev/shop-api","tool_name":"Bash","tool_input":{"command":"npm test -- orders"}})"},
        {"OpenCode",
         {"--opencode"},
         false,
         "Agents/opencode/tool.execute.before.json",
         "",
         R"({"hook_event_name":"PreToolUse","session_id":"opencode-ses_6a0f2c1d9ffeAbCdEf12345678",)"
         R"("cwd":"/home/dev/shop-api","tool_name":"Bash","tool_input":{"command":"npm test -- orders"}})"},
    };
    return all;
}

// For Codex this gives the helper, --codex and the payload; for Copilot the helper, --copilot and
// preToolUse, with the payload left for the caller to put on stdin.
std::vector<std::string> argv(const Mode& mode, const std::string& payload)
{
    std::vector<std::string> out = {helper};
    out.insert(out.end(), mode.arguments.begin(), mode.arguments.end());
    if (mode.payloadAsArgument) out.push_back(payload);
    return out;
}

}  // namespace

TEST(HelperAgentModes, eachAgentsPayloadReachesTheAppAsOneHookEvent)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        test::TempHome home;
        FakeApp app(std::nullopt);
        const std::string payload = test::readFixture(mode.fixture);
        ChildProcess::Options options;
        // The helper reports where the agent runs: this variable leads to the terminal identifier
        // expected below, and the child's own terminal to the expected tty.
        options.environment = {{"TERM_PROGRAM", "vscode"}};
        options.withTerminal = true;
        ChildProcess run(argv(mode, payload), mode.payloadAsArgument ? "" : payload, options);
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(run.output(), mode.output);

        auto expected = nlohmann::json::parse(mode.expected);
        expected["skerrow_terminal"] = "com.microsoft.VSCode";
        expected["skerrow_tty"] = run.terminal();
        // Comparing parsed JSON ignores the order of keys but still fails on a missing or an extra
        // one.
        EXPECT_EQ(nlohmann::json::parse(app.message()), expected);
        EXPECT_EQ(app.count(), 1u);
    }
}

TEST(HelperAgentModes, aPayloadItCannotUseIsNotSentAndTheAgentStillGetsItsAnswer)
{
    // The payload is built by a function of the mode, so a case can start from that agent's valid
    // fixture and spoil one thing in it.
    struct Bad {
        const char* name;
        std::function<std::string(const Mode&)> payload;
    };
    const Bad payloads[] = {
        {"not JSON", [](const Mode&) { return std::string("{\"session_id\": "); }},
        {"an array", [](const Mode&) { return std::string("[]"); }},
        {"no session",
         [](const Mode& m) {
             auto json = nlohmann::json::parse(test::readFixture(m.fixture));
             // Holds the spellings of the session key across the agents, and cwd. Erasing a key
             // that isn't there does nothing, so one list serves all the fixtures.
             for (const char* key : {"session_id", "conversation_id", "sessionId", "sessionID", "thread-id", "cwd"})
                 json.erase(key);
             return json.dump();
         }},
        {"larger than the agent's converter takes",
         [](const Mode& m) {
             auto json = nlohmann::json::parse(test::readFixture(m.fixture));
             // The padding alone is as long as the limit, so the JSON around it takes the payload
             // over. OpenCode has a limit of its own; the other modes tried here use the Cursor
             // constant.
             json["pad"] = std::string(
                 m.name == std::string("OpenCode") ? OpenCodePlugin::maxPayload : CursorHooks::maxPayload, 'x');
             return json.dump();
         }},
    };
    for (const Mode& mode : modes()) {
        for (const Bad& bad : payloads) {
            SCOPED_TRACE(std::string(mode.name) + ": " + bad.name);
            // Codex's argument is bounded by the system; its stdin fallback is tried below.
            if (mode.payloadAsArgument && std::string(bad.name).starts_with("larger")) continue;
            // A new home and app for each pair make the count of 0 below speak for this payload
            // alone.
            test::TempHome home;
            FakeApp app(std::nullopt);
            const std::string payload = bad.payload(mode);
            ChildProcess run(argv(mode, payload), mode.payloadAsArgument ? "" : payload);
            ASSERT_TRUE(run.finish());
            EXPECT_EQ(run.exitCode(), 0);
            EXPECT_EQ(run.output(), mode.output);
            EXPECT_EQ(app.count(), 0u);
        }
    }
}

TEST(HelperAgentModes, codexWithoutAnArgumentReadsStdinAndCopilotNeedsTheHookName)
{
    test::TempHome home;
    FakeApp app(std::nullopt);
    ChildProcess codex({helper, "--codex"}, test::readFixture("Agents/codex/notify-agent-turn-complete.json"));
    ASSERT_TRUE(codex.finish());
    EXPECT_THAT(app.message(0), testing::HasSubstr("\"codex-0199a213-81c0-7800-8aa1-bbab2a035a53\""));

    for (const char* name : {"", "errorOccurred"}) {
        std::vector<std::string> arguments = {helper, "--copilot"};
        // The empty name stands for a call without any hook name, so no argument is added;
        // errorOccurred is passed on as a name that must lead to no message.
        if (*name) arguments.push_back(name);
        ChildProcess copilot(arguments, test::readFixture("Agents/copilot/sessionStart.json"));
        ASSERT_TRUE(copilot.finish());
        EXPECT_EQ(copilot.exitCode(), 0);
    }
    // The one message is the Codex event from above, so neither Copilot run sent anything.
    EXPECT_EQ(app.count(), 1u);
}

TEST(HelperAgentModes, withoutTheAppEveryModeEndsWithItsAnswer)
{
    // No FakeApp is created in this test, so nothing is there to take the message, and the helper
    // must still finish normally.
    test::TempHome home;
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        const std::string payload = test::readFixture(mode.fixture);
        ChildProcess run(argv(mode, payload), mode.payloadAsArgument ? "" : payload);
        ASSERT_TRUE(run.finish());
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(run.output(), mode.output);
    }
}

TEST(HelperAgentModes, everyModeKeepsTheHelpersSafeguards)
{
    namespace fs = std::filesystem;
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        const std::string payload = test::readFixture(mode.fixture);
        // The agent's own arguments only: Codex falls back to stdin without its notification argument.
        std::vector<std::string> onStdin = {helper};
        onStdin.insert(onStdin.end(), mode.arguments.begin(), mode.arguments.end());
        test::TempHome home;
        FakeApp app(std::nullopt);

        ChildProcess::Options open;
        // The payload is written in full but the end of input never comes, so the helper has to
        // stop waiting by itself. The 10 seconds are the test's patience, not the helper's own
        // limit.
        open.keepInputOpen = true;
        ChildProcess stuck(onStdin, payload, open);
        ASSERT_TRUE(stuck.finish(10s)) << "the helper still waits for the end of its input";
        EXPECT_EQ(stuck.exitCode(), 0);
        EXPECT_EQ(stuck.output(), mode.output);

        // Opens the data folder to the group, which must keep the helper from sending. It comes
        // after the first run, so that run sends nothing because of its open input and not because
        // of the permissions.
        fs::permissions(home.dataFolder(), fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
        ChildProcess shared(argv(mode, payload), mode.payloadAsArgument ? "" : payload);
        ASSERT_TRUE(shared.finish());
        EXPECT_EQ(shared.exitCode(), 0);
        EXPECT_EQ(shared.output(), mode.output);
        // Covers both runs: neither the one with open input nor the one with the shared folder may
        // reach the app.
        EXPECT_EQ(app.count(), 0u);
    }
}
