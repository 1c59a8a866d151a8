// The real helper's --help, --version and unknown options: what each prints where, its exit code, and that none
// of them reaches the app, even with a hook event waiting on stdin.
#include "SkerrowKit/Config/CommandLine.h"
#include "tests/HookHelper/FakeApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::FakeApp;

TEST(HelperCommandLine, answersOnItsOwnStreamsWithoutReachingTheApp)
{
    test::TempHome home;
    FakeApp app(PermissionDecision::allow);
    const std::string event = test::readFixture("claude-code/events/PermissionRequest/i_manual_nothing.Bash.json");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string output;
        std::string error;
    };
    const Case cases[] = {
        {{"--help"}, 0, CommandLine::helperUsage(), ""},
        {{"-h"}, 0, CommandLine::helperUsage(), ""},
        {{"--version"}, 0, CommandLine::versionText("brimlet-hook"), ""},
        {{"--bogus"}, 2, "", "brimlet-hook: opção desconhecida: --bogus (brimlet-hook --help mostra as opções)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> words = {BRIMLET_HOOK_PATH};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess run(words, event, {.keepInputOpen = true, .captureErrorOutput = true});
        ASSERT_TRUE(run.finish(10s));
        EXPECT_EQ(run.exitCode(), c.code);
        EXPECT_EQ(run.output(), c.output);
        EXPECT_EQ(run.errorOutput(), c.error);
    }
    // The same event without an option does reach it: the fake app would have seen the ones above.
    ChildProcess hook({BRIMLET_HOOK_PATH}, event);
    ASSERT_TRUE(hook.finish(10s));
    EXPECT_NE(app.message(), "");
    EXPECT_EQ(app.count(), 1u);
}
