/*
 * Checks how the service writes its hook and status line into the settings file of Claude Code,
 * and that what it wrote works. The commands are read back from the file and run through a shell,
 * so the path covers the file, the helper program, the socket and the service. The service has to
 * be started before a command is run, while installing and its errors need no start. Success and
 * failure are read from the service's state and signals, and the file is compared to show what was
 * left alone.
 */
#include "Skerrow/Agents/SessionsService.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

using namespace skerrow;
using nlohmann::json;
using State = ClaudeHookSettings::StatusLineState;

namespace {

class SessionsServiceHooksTest : public testing::Test {
protected:
    SessionsServiceHooksTest()
        : service(preferences, UserFolders::fromEnvironment(), scheduler,
                  [this] { return Date{start + scheduler.now()}; })
    {
    }

    // Parsed anew at each call, so it shows the file as it is now; a file that is missing or not
    // JSON makes it throw.
    json settings() const { return json::parse(test::readFile(settingsPath)); }

    /// Runs a command written into the settings file the way Claude Code does, with the payload on stdin.
    void runAsClaudeCode(const std::string& command, const std::string& payload)
    {
        test::ChildProcess child({"/bin/sh", "-c", command}, payload);
        // The helper talks to a service that lives on this thread, so the thread keeps handling
        // events while the program runs and blocks in finish() only once it has ended.
        ASSERT_TRUE(test::waitUntil([&] { return !child.running(); }, 8000));
        ASSERT_TRUE(child.finish());
        EXPECT_EQ(child.exitCode(), 0);
    }

    test::TempHome home;
    // Built from `home`, which therefore has to be declared before it.
    std::filesystem::path settingsPath = home.path() / ".claude" / "settings.json";
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    const double start = 1'773'065'127;
    SessionsService service;
};

}  // namespace

TEST_F(SessionsServiceHooksTest, theInstalledHookReachesTheRunningService)
{
    // The service installs the helper that lies beside the running program. Here that is the test
    // program, so the build has to put the two in one folder.
    EXPECT_EQ(QCoreApplication::applicationDirPath().toStdString() + "/brimlet-hook", BRIMLET_HOOK_PATH);
    EXPECT_TRUE(service.canInstall());
    service.start();
    EXPECT_FALSE(service.hooksInstalled());

    std::vector<bool> installedSignals;
    QObject::connect(&service, &SessionsService::hooksInstalledChanged,
                     [&](bool installed) { installedSignals.push_back(installed); });
    service.installHooks();
    EXPECT_TRUE(service.hooksInstalled());
    EXPECT_TRUE(service.hooksUpToDate());
    EXPECT_TRUE(service.hooksError().isEmpty());
    // One change, one signal; the flag must not be announced again for each hook that is written.
    EXPECT_EQ(installedSignals, std::vector<bool>{true});
    // The preview is compared with the file as text, so spacing and the order of keys count too.
    EXPECT_EQ(service.hooksPreview().toStdString(), test::readFile(settingsPath));

    // Takes the last entry for the event, then the command exactly as it stands in the file,
    // quoting included.
    const std::string command = settings()["hooks"]["PreToolUse"].back()["hooks"][0]["command"];
    runAsClaudeCode(command, test::readFixture("claude-code/events/PreToolUse/p_list.Bash.json"));
    ASSERT_TRUE(test::waitUntil([&] { return !service.sessions().empty(); }));
    EXPECT_EQ(service.sessions()[0].id, "983dfa46-3586-4483-9602-e3f160c25fd9");

    service.uninstallHooks();
    EXPECT_FALSE(service.hooksInstalled());
    EXPECT_EQ(installedSignals, (std::vector<bool>{true, false}));
}

TEST_F(SessionsServiceHooksTest, theStatusLineReportsUntilItIsTakenOut)
{
    service.start();
    service.installStatusLine();
    EXPECT_EQ(service.statusLine(), State::ours);
    const std::string command = settings()["statusLine"]["command"];
    runAsClaudeCode(command, R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":41.6}}})");
    // With just the status line installed, a report still gets through: it does not depend on the
    // hooks.
    ASSERT_TRUE(test::waitUntil([&] { return service.rateLimits().has_value(); }));

    int lineSignals = 0;
    QObject::connect(&service, &SessionsService::statusLineChanged, [&] { ++lineSignals; });
    service.uninstallStatusLine();
    EXPECT_FALSE(service.rateLimits()) << "cleared at once";
    EXPECT_EQ(service.statusLine(), State::none);
    EXPECT_EQ(lineSignals, 1);

    // Someone else's status line is now in the file. Installing has to refuse, and the last check
    // shows that their command is still there.
    test::writeFile(settingsPath, R"({"statusLine": {"command": "~/bin/line.sh", "type": "command"}})");
    service.installStatusLine();
    EXPECT_EQ(service.lastError().toStdString(),
              "Você já tem uma status line no Claude Code; o Brimlet não troca a dos outros.");
    // The refusal belongs to the status line, so it appears as the last error but not as an error
    // of the hooks.
    EXPECT_TRUE(service.hooksError().isEmpty());
    EXPECT_EQ(settings()["statusLine"]["command"], "~/bin/line.sh");
}

TEST_F(SessionsServiceHooksTest, hookErrorsAreTheLastErrorToo)
{
    // Valid JSON, but an array where the settings need an object.
    test::writeFile(settingsPath, "[]");
    QStringList lastErrors;
    QObject::connect(&service, &SessionsService::lastErrorChanged, [&](const QString& text) { lastErrors << text; });
    service.installHooks();
    const QString refused = QString::fromStdString(
        "Não deu para ligar: o settings.json do Claude Code não é um JSON válido ou não pôde ser gravado. Nada foi "
        "alterado.");
    EXPECT_EQ(service.hooksError(), refused);
    EXPECT_EQ(test::readFile(settingsPath), "[]");

    test::writeFile(settingsPath, "{}");
    service.installHooks();
    EXPECT_TRUE(service.hooksError().isEmpty());
    // The later success is announced as well, with an empty text, so a message on screen can be
    // taken away.
    EXPECT_EQ(lastErrors, (QStringList{refused, QString()}));
}

TEST_F(SessionsServiceHooksTest, startingReadsWhatIsAlreadyInstalled)
{
    // Written without the service's help and before it starts, so start() has to read the state
    // from the file. The command is the current one, which makes the hooks up to date and not just
    // present.
    test::writeFile(settingsPath,
                    ClaudeHookSettings::install(std::nullopt, ClaudeHookSettings::command(BRIMLET_HOOK_PATH)));
    service.start();
    EXPECT_TRUE(service.hooksInstalled());
    EXPECT_TRUE(service.hooksUpToDate());
}
