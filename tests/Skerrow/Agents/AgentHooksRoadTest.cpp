/*
 * Each test takes one or two coding agents from installation to a visible session. A hook service
 * writes its agent's configuration into the temporary home, the test reads the command or plugin
 * back from that file, and a child process runs it with a payload. The helper then reports to the
 * sessions service started by the fixture, and the test waits for an id made of the agent's name
 * and its session id. Installing must come before reading the file, and the child must have exited
 * before its output is compared.
 */
#include "Skerrow/Agents/CodexHookService.h"
#include "Skerrow/Agents/CopilotHookService.h"
#include "Skerrow/Agents/CursorHookService.h"
#include "Skerrow/Agents/GeminiHookService.h"
#include "Skerrow/Agents/OpenCodePluginService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"

#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <algorithm>
#include <regex>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

/// The real sessions service on its socket in a temporary home, and each agent's hook installed by its service,
/// then run the way the agent runs it: the command from the file we wrote, the payload where the agent puts it.
class AgentHooksRoadTest : public testing::Test {
protected:
    // Members are built in declaration order, not in the order written here. The temporary home
    // comes first because the context, feeds and sessions read their folders from the environment,
    // and the scheduler precedes the objects that receive it.
    AgentHooksRoadTest()
        : context(AgentHookContext::forApplication(UserFolders::fromEnvironment())),
          desk(scheduler, [] { return Date{1773065127}; }),
          feeds(preferences, UserFolders::fromEnvironment(), scheduler, [] { return Date{1773065127}; }),
          sessions(
              preferences, UserFolders::fromEnvironment(), scheduler, [] { return Date{1773065127}; }, desk,
              feeds.feeds())
    {
        for (const char* folder : {".codex", ".cursor", ".gemini", ".copilot", "config/opencode"}) {
            fs::create_directories(home.path() / folder);
        }
        sessions.start();
    }
    // The destructor body runs while all members are still alive, so the service is suspended
    // before its desk, feeds and scheduler go.
    ~AgentHooksRoadTest() override { sessions.suspend(); }

    // A failed ASSERT leaves this helper but not the calling test, which carries on and then fails
    // on the file it reads next.
    void install(AgentHookService& service)
    {
        ASSERT_TRUE(service.canInstall());
        service.install();
        ASSERT_TRUE(service.lastError().isEmpty()) << service.lastError().toStdString();
    }

    /// Runs the agent's hook to its end; what it printed.
    std::string run(std::vector<std::string> argv, const std::string& input, test::ChildProcess::Options options = {})
    {
        test::ChildProcess child(std::move(argv), input, options);
        // The checks here are EXPECT because ASSERT returns without a value, which a function
        // returning a string can't do.
        EXPECT_TRUE(test::waitUntil([&] { return !child.running(); }));
        EXPECT_TRUE(child.finish());
        EXPECT_EQ(child.exitCode(), 0);
        return child.output();
    }

    /// Whether the board shows the session before long.
    bool onTheBoard(const std::string& id)
    {
        // The session may arrive after the helper has exited, so the list is fetched again on each
        // poll rather than once.
        return test::waitUntil([&] {
            const auto& all = sessions.sessions();
            return std::any_of(all.begin(), all.end(), [&](const AgentSession& s) { return s.id == id; });
        });
    }

    test::TempHome home;
    AgentHookContext context;
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    PermissionDesk desk;
    test::TestSessionFeeds feeds;
    SessionsService sessions;
};

}  // namespace

TEST_F(AgentHooksRoadTest, codexRunsOurNotifyLineWithTheNotificationAsItsLastArgument)
{
    CodexHookService service(context);
    install(service);
    const std::string line = test::readFile(home.path() / ".codex" / "config.toml");
    std::smatch match;
    // With notify = ["/a/hook", "b"], match[1] is /a/hook and match[2] is b; a third element would
    // not match. The matches point into line, so that string has to outlive them.
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"re(^notify = \["([^"]+)", "([^"]+)"\])re")));
    EXPECT_EQ(match[1], BRIMLET_HOOK_PATH);
    const std::string output = run(
        {match[1], match[2], test::readFixture("Agents/codex/notify-agent-turn-complete.json")}, "");
    EXPECT_EQ(output, "");
    EXPECT_TRUE(onTheBoard("codex-0199a213-81c0-7800-8aa1-bbab2a035a53"));
}

TEST_F(AgentHooksRoadTest, copilotRunsItsHookFileWithThePayloadOnStdin)
{
    CopilotHookService service(context);
    install(service);
    // The chosen entry is copied out of the parsed document. A reference would dangle, as the
    // document is a temporary that ends with this statement.
    const json hook = json::parse(
        test::readFile(home.path() / ".copilot" / "hooks" / "brimlet.json"))["hooks"]["sessionStart"][0];
    std::vector<std::string> argv = {hook["exec"]};
    for (const auto& argument : hook["args"]) argv.push_back(argument);
    test::ChildProcess::Options options;
    // Environment values must be JSON strings; get throws on another type and the test fails.
    for (const auto& [name, value] : hook["env"].items()) options.environment[name] = value.get<std::string>();
    EXPECT_EQ(run(argv, test::readFixture("Agents/copilot/sessionStart.json"), options), "");
    EXPECT_TRUE(onTheBoard("copilot-5f2c9a1e-7b4d-4e8a-9c21-0d3f6b8a1e77"));
}

TEST_F(AgentHooksRoadTest, cursorAndGeminiRunOurCommandThroughTheShellAndReadAnEmptyObject)
{
    CursorHookService cursor(context);
    install(cursor);
    const json cursorHooks = json::parse(test::readFile(home.path() / ".cursor" / "hooks.json"));
    // The shell splits and unquotes the command, so this also checks that the written quoting
    // survives.
    EXPECT_EQ(run({"/bin/sh", "-c", cursorHooks["hooks"]["sessionStart"][0]["command"]},
                  test::readFixture("Agents/cursor/sessionStart.json")),
              "{}");
    EXPECT_TRUE(onTheBoard("cursor-668320d2-2fd8-4888-b33c-2a466fec86e7"));

    GeminiHookService gemini(context);
    install(gemini);
    const json settings = json::parse(test::readFile(home.path() / ".gemini" / "settings.json"));
    // Gemini's entries sit one level deeper than Cursor's: the event holds groups, and each group
    // has its own hooks list.
    EXPECT_EQ(run({"/bin/sh", "-c", settings["hooks"]["SessionStart"][0]["hooks"][0]["command"]},
                  test::readFixture("Agents/gemini/SessionStart.json")),
              "{}");
    EXPECT_TRUE(onTheBoard("gemini-c0b0ab36-1f7e-4d2a-8e55-6a2f9d1c3b40"));
}

TEST_F(AgentHooksRoadTest, openCodeLoadsOurPluginWhichStartsTheHelper)
{
    OpenCodePluginService service(context);
    install(service);
    const fs::path plugin = home.path() / "config" / "opencode" / "plugins" / "brimlet.js";
    const fs::path driver = home.path() / "driver.mjs";
    // The driver plays the agent's part: it imports the plugin by its full path, then hands it a
    // session.created event. The .mjs ending makes Node treat it as a module, which the top-level
    // await needs.
    test::writeFile(driver, "const { BrimletPlugin } = await import(\"" + plugin.string() +
                                "\")\n"
                                "const hooks = await BrimletPlugin({ directory: \"/home/dev/shop-api\" })\n"
                                "await hooks.event({ event: { type: \"session.created\", properties: { info: "
                                "{ id: \"ses_6a0f2c1d9ffe\", directory: \"/home/dev/shop-api\" } } } })\n");
    run({NODE_EXECUTABLE, driver.string()}, "");
    EXPECT_TRUE(onTheBoard("opencode-ses_6a0f2c1d9ffe"));
}

TEST_F(AgentHooksRoadTest, payloadsTheConvertersRefuseNeverReachTheBoard)
{
    CursorHookService service(context);
    install(service);
    const json hooks = json::parse(test::readFile(home.path() / ".cursor" / "hooks.json"));
    const std::string command = hooks["hooks"]["stop"][0]["command"];
    // The three payloads are text that isn't JSON, an object without a session id, and an id with
    // an underscore. The helper still prints an empty object and exits with 0 for each.
    for (const std::string& payload : {std::string("not json"), std::string(R"({"hook_event_name":"stop"})"),
                                       std::string(R"({"hook_event_name":"stop","session_id":"a_b"})")}) {
        EXPECT_EQ(run({"/bin/sh", "-c", command}, payload), "{}") << payload;
    }
    // That something never arrives can't be waited for, so a good payload goes last as a marker.
    // Once cursor-after shows, a count of 1 means that none of the three before it made a session.
    EXPECT_EQ(run({"/bin/sh", "-c", command}, R"({"hook_event_name":"stop","session_id":"after"})"), "{}");
    ASSERT_TRUE(onTheBoard("cursor-after"));
    EXPECT_EQ(sessions.sessions().size(), 1u);
}
