/*
 * These tests drive the service that edits Claude Code's settings.json and check both the file and
 * what the service says about it. Commands found in the file are run through the shell, so that
 * hook events and rate limits travel back to a live sessions service. The fixture connects the two
 * services by signals: errors from the settings side become the sessions service's last error, and
 * removing the status line clears the rate limits. Tests that write the file themselves either
 * call an action or ask for a refresh before they check the state.
 */
#include "Skerrow/Agents/ClaudeHookService.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/WallClock.h"

#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <chrono>
#include <thread>

using namespace skerrow;
using nlohmann::json;
using State = ClaudeHookSettings::StatusLineState;

namespace {

/// The hook settings beside a sessions service, wired as the composition root wires them.
class ClaudeHookServiceTest : public testing::Test {
protected:
    // The clocks are read when called, not when built: with scheduler.now() at 5 they give
    // 1773065132. Both start and scheduler are declared ahead of the objects holding these clocks,
    // so a call during construction finds them ready.
    ClaudeHookServiceTest()
        : desk(scheduler, [this] { return Date{start + scheduler.now()}; }),
          feeds(preferences, UserFolders::fromEnvironment(), scheduler,
                [this] { return Date{start + scheduler.now()}; }),
          sessions(
              preferences, UserFolders::fromEnvironment(), scheduler, [this] { return Date{start + scheduler.now()}; },
              desk, feeds.feeds()),
          service(UserFolders::fromEnvironment().home, ClaudeHookService::applicationHelperPath(),
                  [this] { return Date{start + scheduler.now()}; })
    {
        // Both signals lead from service to sessions. As service is declared last, it is destroyed
        // first and can't signal a sessions service that is gone.
        QObject::connect(&service, &ClaudeHookService::errorReported, &sessions, &SessionsService::reportError);
        QObject::connect(&service, &ClaudeHookService::statusLineRemoved, &sessions,
                         &SessionsService::forgetRateLimits);
    }

    // Reads the disk on each call, so a test sees what was really written. It throws when the file
    // is not valid JSON.
    json settings() const { return json::parse(test::readFile(settingsPath)); }

    /// Runs a command written into the settings file the way Claude Code does, with the payload on stdin.
    void runAsClaudeCode(const std::string& command, const std::string& payload)
    {
        test::ChildProcess child({"/bin/sh", "-c", command}, payload);
        ASSERT_TRUE(test::waitUntil([&] { return !child.running(); }));
        ASSERT_TRUE(child.finish());
        EXPECT_EQ(child.exitCode(), 0);
    }

    test::TempHome home;
    // Initialised from home, so it has to stay below it.
    std::filesystem::path settingsPath = home.path() / ".claude" / "settings.json";
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    const double start = 1'773'065'127;
    PermissionDesk desk;
    test::TestSessionFeeds feeds;
    SessionsService sessions;
    ClaudeHookService service;
};

}  // namespace

TEST_F(ClaudeHookServiceTest, theInstalledHookReachesTheRunningService)
{
    // The command written later must start the helper built with these tests, which is expected
    // beside the test program.
    EXPECT_EQ(QCoreApplication::applicationDirPath().toStdString() + "/brimlet-hook", BRIMLET_HOOK_PATH);
    EXPECT_TRUE(service.canInstall());
    sessions.start();
    EXPECT_FALSE(service.hooksInstalled());

    // The whole list is compared further down, so a repeated signal fails the test as surely as a
    // missing one.
    std::vector<bool> installedSignals;
    QObject::connect(&service, &ClaudeHookService::hooksInstalledChanged,
                     [&](bool installed) { installedSignals.push_back(installed); });
    service.installHooks();
    EXPECT_TRUE(service.hooksInstalled());
    EXPECT_TRUE(service.hooksUpToDate());
    EXPECT_TRUE(service.hooksError().isEmpty());
    EXPECT_EQ(installedSignals, std::vector<bool>{true});
    EXPECT_EQ(service.hooksPreview().toStdString(), test::readFile(settingsPath));

    const std::string command = settings()["hooks"]["PreToolUse"].back()["hooks"][0]["command"];
    runAsClaudeCode(command, test::readFixture("claude-code/events/PreToolUse/p_list.Bash.json"));
    // The event comes in after the helper has run; stopping here on failure keeps the index below
    // from reading an empty list.
    ASSERT_TRUE(test::waitUntil([&] { return !sessions.sessions().empty(); }));
    EXPECT_EQ(sessions.sessions()[0].id, "983dfa46-3586-4483-9602-e3f160c25fd9");

    service.uninstallHooks();
    EXPECT_FALSE(service.hooksInstalled());
    EXPECT_EQ(installedSignals, (std::vector<bool>{true, false}));
}

TEST_F(ClaudeHookServiceTest, theStatusLineReportsUntilItIsTakenOut)
{
    sessions.start();
    service.installStatusLine();
    EXPECT_EQ(service.statusLine(), State::ours);
    const std::string command = settings()["statusLine"]["command"];
    runAsClaudeCode(command, R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":41.6}}})");
    // The limits must have arrived first, or finding them cleared below would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return sessions.rateLimits().has_value(); }));

    int lineSignals = 0;
    QObject::connect(&service, &ClaudeHookService::statusLineChanged, [&] { ++lineSignals; });
    service.uninstallStatusLine();
    // There is no wait here: the removal signal runs forgetRateLimits before uninstallStatusLine
    // returns.
    EXPECT_FALSE(sessions.rateLimits()) << "cleared at once";
    EXPECT_EQ(service.statusLine(), State::none);
    EXPECT_EQ(lineSignals, 1);

    // Now the file holds a status line of the user's own. Installing has to leave it there and
    // report through the sessions service, while hooksError, which is about the hooks, stays
    // empty.
    test::writeFile(settingsPath, R"({"statusLine": {"command": "~/bin/line.sh", "type": "command"}})");
    service.installStatusLine();
    EXPECT_EQ(sessions.lastError().toStdString(),
              "Você já tem uma status line no Claude Code; o Brimlet não troca a dos outros.");
    EXPECT_TRUE(service.hooksError().isEmpty());
    EXPECT_EQ(settings()["statusLine"]["command"], "~/bin/line.sh");
}

TEST_F(ClaudeHookServiceTest, hookErrorsAreTheLastErrorToo)
{
    // An array is valid JSON but has no place for settings keys, so the install is refused and the
    // bytes stay as they were.
    test::writeFile(settingsPath, "[]");
    QStringList lastErrors;
    QObject::connect(&sessions, &SessionsService::lastErrorChanged, [&](const QString& text) { lastErrors << text; });
    service.installHooks();
    const QString refused = QString::fromStdString(
        "Não deu para ligar: o settings.json do Claude Code não é um JSON válido ou não pôde ser gravado. Nada foi "
        "alterado.");
    EXPECT_EQ(service.hooksError(), refused);
    EXPECT_EQ(test::readFile(settingsPath), "[]");

    test::writeFile(settingsPath, "{}");
    service.installHooks();
    EXPECT_TRUE(service.hooksError().isEmpty());
    // The successful second install reports an empty text, which clears the first error; hence two
    // changes, the refusal and then nothing.
    EXPECT_EQ(lastErrors, (QStringList{refused, QString()}));
}

TEST_F(ClaudeHookServiceTest, aLookOffTheMainThreadShowsTheFileUnlessAnActionCameFirst)
{
    // Another writer of Claude Code's settings, as the user's other tools are.
    ClaudeHookInstaller other(UserFolders::fromEnvironment().home, BRIMLET_HOOK_PATH, settlingOnWallClock());
    other.installHooks(Date{start});
    ASSERT_TRUE(other.hooksInstalled());
    int known = 0;
    QObject::connect(&service, &ClaudeHookService::known, [&] { ++known; });
    EXPECT_FALSE(service.isKnown());
    // The answer is delivered later, once this thread handles events again, so the checks right
    // below still see the old state.
    service.refreshInstalledInBackground();
    EXPECT_FALSE(service.hooksInstalled()) << "nothing is read on this thread";
    EXPECT_FALSE(service.isKnown());
    ASSERT_TRUE(test::waitUntil([&] { return service.hooksInstalled(); }));
    EXPECT_TRUE(service.isKnown());
    EXPECT_EQ(known, 1);

    // The look most likely read the hooks before they went; on a stalled machine it reads after, proving less.
    service.refreshInstalledInBackground();
    // Sleeping blocks this thread, so the look can read the file but its answer can't be delivered
    // yet. The hooks are then removed and the direct refresh reads the newer state first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.uninstallHooks(Date{start + 1});
    service.refreshInstalled();
    EXPECT_FALSE(service.hooksInstalled());
    // The condition is never true, so this runs to its time limit and gives the outdated answer
    // every chance to arrive. Without it the next check would pass too early.
    test::waitUntil([] { return false; }, 300);
    EXPECT_FALSE(service.hooksInstalled()) << "the look begun before the refresh is dropped";
    EXPECT_EQ(known, 1) << "only the first state read is announced as such";
}

TEST_F(ClaudeHookServiceTest, demonstrationStateStandsInUntilTheNextLook)
{
    std::vector<bool> installedSignals;
    QObject::connect(&service, &ClaudeHookService::hooksInstalledChanged,
                     [&](bool installed) { installedSignals.push_back(installed); });
    // No settings file exists in this test, so the true answers come from the fixture state alone.
    // The refresh reads the disk and turns both back to false, giving one signal each way.
    service.photoFixture(true);
    EXPECT_TRUE(service.hooksInstalled());
    EXPECT_TRUE(service.hooksUpToDate());
    service.refreshInstalled();
    EXPECT_FALSE(service.hooksInstalled());
    EXPECT_FALSE(service.hooksUpToDate());
    EXPECT_EQ(installedSignals, (std::vector<bool>{true, false}));
}

TEST_F(ClaudeHookServiceTest, hooksForAnotherProgramArePointedAtThisOneWithTheStatusLine)
{
    // The space in the folder name matters: the path has to be quoted inside the command and still
    // come back whole from namedHelper.
    const std::string old = "/home/ana/old clone/build/ci/bin/brimlet-hook";
    struct Case {
        const char* name;
        std::string statusLine;  ///< the file's status line command, empty for none
        std::string statusLineAfter;
    };
    const std::string theirs = "~/bin/line.sh";
    // A status line that runs the old helper is moved along with the hooks, someone else's is kept
    // word for word, and a missing one is not added.
    const Case cases[] = {
        {"ours", ClaudeHookSettings::statusLineCommand(old),
         ClaudeHookSettings::statusLineCommand(service.helperPath())},
        {"theirs", theirs, theirs},
        {"none", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = ClaudeHookSettings::install(std::string(R"({"model": "opus"})"),
                                                        ClaudeHookSettings::command(old));
        if (!c.statusLine.empty()) {
            json file = json::parse(bytes);
            file["statusLine"] = {{"type", "command"}, {"command", c.statusLine}};
            bytes = file.dump(2);
        }
        test::writeFile(settingsPath, bytes);
        // The file was written behind the service's back, so it has to look again before it can
        // name the old helper.
        service.refreshInstalled();
        EXPECT_TRUE(service.hooksInstalled());
        EXPECT_FALSE(service.hooksUpToDate());
        EXPECT_EQ(service.namedHelper(), old);

        int told = 0;
        const auto connection = QObject::connect(&service, &ClaudeHookService::namedHelperChanged, [&] { ++told; });
        const auto backupsBefore = test::namesIn(settingsPath.parent_path()).size();
        service.repointHooks();
        // The slot holds a reference to told, which ends with this round of the loop. Left
        // connected, it would write to a dead variable when the next round changes the named
        // helper.
        QObject::disconnect(connection);
        EXPECT_TRUE(service.hooksError().isEmpty());
        EXPECT_TRUE(service.hooksUpToDate());
        EXPECT_EQ(service.namedHelper(), service.helperPath());
        EXPECT_EQ(told, 1);
        const json after = settings();
        EXPECT_EQ(after["model"], "opus") << "the user's own settings stay";
        // The search covers the whole file, so the hooks and the status line are checked together.
        EXPECT_EQ(test::readFile(settingsPath).find(old), std::string::npos) << "nothing runs the old program";
        // The key is tested first because indexing a const json object with a missing key is
        // undefined. An absent status line counts as an empty command, as in the table.
        EXPECT_EQ(after.contains("statusLine") ? after["statusLine"]["command"].get<std::string>() : "",
                  c.statusLineAfter);
        EXPECT_GT(test::namesIn(settingsPath.parent_path()).size(), backupsBefore) << "a backup came first";
    }
}
