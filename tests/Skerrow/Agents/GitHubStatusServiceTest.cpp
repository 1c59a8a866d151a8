/*
 * Runs the service against a fake gh script and checks when it starts the tool, which badges it
 * publishes and what it hands to the child process. Environment variables choose the script's
 * behaviour, and each run adds a line to a "runs" file in the temporary home. The schedule and the
 * service's clock move only by hand, while the child processes take real time. A test therefore
 * advances the scheduler to make a check due and then waits for the runs to end.
 */
#include "Skerrow/Agents/GitHubStatusService.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace skerrow;
using GitHubStatus::Badge;
namespace fs = std::filesystem;

namespace {

// The badge that pr-view-ci-failed.json must produce; the next one belongs to
// pr-view-approved-running.json.
const Badge ciFailed{"PR #42 · CI falhou", "xmark.circle.fill", ActivityTone::danger,
                     "PR #42: Corrige o login com SSO"};
const Badge approvedRunning{"PR #7 · aprovado, CI rodando", "checkmark.circle.fill", ActivityTone::success,
                            "PR #7: Cache de sessões"};

/// The service with the fake tool of the fixtures, a hand-moved clock and folders in a temporary home.
class GitHubStatusServiceTest : public testing::Test {
protected:
    GitHubStatusServiceTest()
    {
        fs::create_directories(home.path() / "bin");
        fs::copy_file(test::fixturePath("GitHub/fake-gh.sh"), tool);
        // The copy is made executable here, so the test does not depend on the mode of the fixture
        // file.
        fs::permissions(tool, fs::perms::owner_all);
        setVariable("GH_FAKE_DIR", home.path().string());
        setVariable("GH_FAKE_JSON", test::fixturePath("GitHub/pr-view-ci-failed.json"));
        // In "gate" mode a run waits until a file of this name appears in the fake tool's folder.
        // Tests create that file to let the run end.
        setVariable("GH_FAKE_GATE", "open");
        mode("json");
        // The flag is read through this callback, so changing it tells the service nothing; a test
        // calls refresh() afterwards.
        service.isIslandOpen = [this] { return islandOpen; };
        QObject::connect(&service, &GitHubStatusService::badgesChanged, [this] { ++published; });
    }
    ~GitHubStatusServiceTest() override
    {
        // Variables belong to the whole process, so each gets its first value back, or is removed
        // if it had none, before the next test runs.
        for (const auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

    /// Sets (or, with nothing, removes) a variable of this process until the test ends.
    void setVariable(const std::string& name, std::optional<std::string> value)
    {
        // Only the first call for a name saves the old value. A second mode() would otherwise save
        // the first one's value as the original.
        if (!saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    void mode(const std::string& name) { setVariable("GH_FAKE_MODE", name); }

    std::string folder(const std::string& name)
    {
        const fs::path path = home.path() / "src" / name;
        fs::create_directories(path);
        return path.string();
    }
    static AgentSession session(std::string cwd, AgentState state = AgentState::working,
                                std::optional<std::string> remoteHost = std::nullopt)
    {
        AgentSession made;
        // The id is built before cwd is moved from. Sessions with the same folder and host share
        // an id whatever their state.
        made.id = cwd + remoteHost.value_or("");
        made.cwd = std::move(cwd);
        made.state = state;
        made.remoteHost = std::move(remoteHost);
        return made;
    }

    /// How the fake tool notes a run in `folder` with the tool's fixed arguments.
    static std::string runOf(const std::string& folder)
    {
        // The folder stands before the bar and is not among the arguments, so a comparison with
        // this line also proves that no folder name was passed to the tool.
        return folder + "|pr view --json number,title,reviewDecision,statusCheckRollup";
    }
    /// Each run of the fake tool: its folder and its arguments.
    std::vector<std::string> runs() const
    {
        // Before the first run the file does not exist; the stream then fails to open and the list
        // is empty.
        std::ifstream log(home.path() / "runs");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    /// Lets the runs under way end and be recorded.
    void settle()
    {
        // Waits in real time, because advancing the scheduler does not make a child process
        // finish. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(test::waitUntil([&] { return service.runsUnderWay() == 0; })) << "a run never ended";
    }
    /// One due check of every session's folder, a whole interval after the last.
    void nextInterval()
    {
        scheduler.advance(GitHubStatus::interval);
        settle();
    }

    test::TempHome home;
    const fs::path tool = home.path() / "bin" / "gh";
    std::map<std::string, std::optional<std::string>> saved;
    test::ManualScheduler scheduler;
    bool islandOpen = false;
    int published = 0;
    // Declared last, so it is destroyed first, while the scheduler, the tool path and the flag its
    // callbacks use still exist. The clock adds the scheduler's time to a fixed base, so one
    // advance moves both the checks and the age of a badge.
    GitHubStatusService service{scheduler, [this] { return Date{1'800'000'000 + scheduler.now()}; },
                                GitHubStatusService::Tool{[this] { return tool.string(); }}};
};

}  // namespace

TEST_F(GitHubStatusServiceTest, publishesTheBadgeOfEachFolderOnce)
{
    const std::string shop = folder("shop");
    // Two sessions in one folder, to show that checks go by folder and not by session.
    service.setSessions({session(shop), session(shop, AgentState::idle)});
    service.start();
    settle();
    EXPECT_EQ(runs(), std::vector<std::string>{runOf(shop)});
    EXPECT_EQ(service.badges(), (std::map<std::string, Badge>{{shop, ciFailed}}));
    EXPECT_EQ(service.badge(session(shop, AgentState::idle)), ciFailed);
    // The same path on another machine is a different folder, so the badge found here does not
    // apply to it.
    EXPECT_EQ(service.badge(session(shop, AgentState::working, "Mac do Ana")), std::nullopt);
    EXPECT_EQ(published, 1);

    // However often the sessions change, a folder is checked once per interval.
    for (int i = 0; i < 20; ++i) service.setSessions({session(shop)});
    // One second short of the interval, so the only run is still the one from the start. The
    // single second added below makes the next check due.
    scheduler.advance(GitHubStatus::interval - 1);
    settle();
    EXPECT_EQ(runs().size(), 1u);

    setVariable("GH_FAKE_JSON", test::fixturePath("GitHub/pr-view-approved-running.json"));
    scheduler.advance(1);
    settle();
    EXPECT_EQ(runs().size(), 2u);
    EXPECT_EQ(service.badges().at(shop), approvedRunning);
    EXPECT_EQ(published, 2);

    nextInterval();
    EXPECT_EQ(runs().size(), 3u);
    EXPECT_EQ(published, 2) << "an unchanged badge is not published again";
}

TEST_F(GitHubStatusServiceTest, runsOnlyWhileWantedAndForLocalFolders)
{
    const std::string shop = folder("shop");
    const std::string theirs = folder("theirs");
    service.setSessions({session(shop)});
    EXPECT_TRUE(runs().empty()) << "not started";

    // Neither session is a reason to run while the island is closed: one is idle and the other,
    // though working, is remote.
    service.setSessions({session(shop, AgentState::idle), session(theirs, AgentState::working, "Mac do Ana")});
    service.start();
    scheduler.advance(GitHubStatus::interval * 3);
    EXPECT_EQ(service.runsUnderWay(), 0u) << "island closed and every local session idle";

    islandOpen = true;
    // Opening the island makes the idle session's folder worth checking, and the refresh does so
    // without waiting for the interval.
    service.refresh();
    settle();
    EXPECT_EQ(runs(), std::vector<std::string>{runOf(shop)}) << "a session of another machine never causes a run";
    EXPECT_FALSE(service.badge(session(shop, AgentState::idle, "Mac do Ana")));

    // Without the tool nothing runs and nothing changes.
    GitHubStatusService missing{scheduler, [] { return Date{0}; },
                                GitHubStatusService::Tool{[] { return std::nullopt; }, 1.0}};
    // With the island open and a working session, only the absent tool can keep this service from
    // running.
    missing.isIslandOpen = [] { return true; };
    missing.setSessions({session(shop)});
    missing.start();
    EXPECT_EQ(missing.runsUnderWay(), 0u);
    EXPECT_TRUE(missing.badges().empty());

    // No local session at all: the checks are forgotten, the badges stay until a check replaces them.
    service.setSessions({});
    EXPECT_EQ(service.badges().size(), 1u);
    service.stop();
    EXPECT_TRUE(service.badges().empty());
    EXPECT_FALSE(service.isStarted());
}

TEST_F(GitHubStatusServiceTest, atMostTwoRunsAtOnce)
{
    mode("gate");
    const std::vector<std::string> folders = {folder("a"), folder("b"), folder("c")};
    service.setSessions({session(folders[0]), session(folders[1]), session(folders[2])});
    service.start();
    // The third folder is left waiting; both running tools are held at the gate, so the count
    // cannot drop by itself.
    EXPECT_EQ(service.runsUnderWay(), 2u);
    // A run counts as under way before the script has noted itself, so the file needs a wait of
    // its own.
    ASSERT_TRUE(test::waitUntil([&] { return runs().size() == 2; }));
    service.refresh();
    EXPECT_EQ(service.runsUnderWay(), 2u);

    test::writeFile(home.path() / "open", "");
    settle();
    EXPECT_EQ(runs().size(), 2u) << "a finished run starts nothing by itself";
    EXPECT_EQ(service.badges().size(), 2u);

    service.refresh();
    // Folders a and b were checked within the interval, so only c is due. The gate file still
    // exists and lets its run through.
    EXPECT_EQ(service.runsUnderWay(), 1u);
    settle();
    EXPECT_EQ(runs().back(), runOf(folders[2]));
    EXPECT_EQ(service.badges().size(), 3u);
}

TEST_F(GitHubStatusServiceTest, failuresKeepTheLastGoodBadgeUntilItIsStale)
{
    const std::string shop = folder("shop");
    service.setSessions({session(shop)});
    service.start();
    settle();
    ASSERT_EQ(service.badges().at(shop), ciFailed);

    // Four failed checks of every kind within 600 s of the good one keep it; the fifth, at 600 s, clears it.
    for (const char* failing : {"error", "exit2", "garbage", "big"}) {
        SCOPED_TRACE(failing);
        mode(failing);
        // With checks 120 s apart, these four fail at 120, 240, 360 and 480 s after the good one.
        nextInterval();
        EXPECT_EQ(service.badges().at(shop), ciFailed);
    }
    mode("error");
    nextInterval();
    EXPECT_TRUE(service.badges().empty());
    // One good check, four failures that kept the badge and the fifth that cleared it.
    EXPECT_EQ(runs().size(), 6u);

    mode("json");
    nextInterval();
    EXPECT_EQ(service.badges().at(shop), ciFailed);
    // This is an answer and not a failure, so the 600 s of grace do not apply.
    mode("nopr");
    nextInterval();
    EXPECT_TRUE(service.badges().empty()) << "no pull request: the badge goes at once";
}

TEST_F(GitHubStatusServiceTest, stopsAToolThatHangsOrLeavesHelpersBehind)
{
    // A real deadline, short for the test.
    GitHubStatusService hasty{scheduler, [this] { return Date{1'800'000'000 + scheduler.now()}; },
                              GitHubStatusService::Tool{[this] { return tool.string(); }, 2.0}};
    hasty.isIslandOpen = [] { return true; };
    const std::string shop = folder("shop");
    hasty.setSessions({session(shop)});
    for (const char* stuck : {"hang", "orphan"}) {
        SCOPED_TRACE(stuck);
        // Without this, the second round could read the process number left by the first and pass
        // on a process already gone.
        fs::remove(home.path() / "pid");
        mode(stuck);
        // The first round begins with the start of the service, the second with the next due
        // check.
        if (hasty.isStarted()) scheduler.advance(GitHubStatus::interval);
        else hasty.start();
        ASSERT_TRUE(test::waitUntil([&] { return hasty.runsUnderWay() == 0; }));
        ASSERT_TRUE(fs::exists(home.path() / "pid"));
        const pid_t pid = std::stoi(test::readFile(home.path() / "pid"));
        // A signalled process takes a moment to disappear, so its end is polled for instead of
        // checked once.
        EXPECT_TRUE(test::waitUntil([&] { return test::processEnded(pid); }))
            << "the tool's group outlived the deadline";
        EXPECT_TRUE(hasty.badges().empty());
        EXPECT_EQ(hasty.runsUnderWay(), 0u);
    }
    // One run for each round: a tool stopped at its deadline is not tried again before the next
    // interval.
    EXPECT_EQ(runs().size(), 2u);
}

TEST_F(GitHubStatusServiceTest, runsBegunBeforeAStopAreNeverRecorded)
{
    // The service logs a line as a run ends. Waiting for the lines works where settle() would not:
    // further down a newer run keeps the count at 1 while the old one ends.
    test::CategoryLog finished("com.vardel.brimlet.github");
    mode("gate");
    const std::string shop = folder("shop");
    service.setSessions({session(shop)});

    // Stopped while it runs: its end publishes nothing.
    setVariable("GH_FAKE_GATE", "one");
    service.start();
    service.stop();
    test::writeFile(home.path() / "one", "");
    ASSERT_TRUE(test::waitUntil([&] { return finished.lines().size() == 1; }));
    EXPECT_TRUE(service.badges().empty());
    EXPECT_EQ(service.runsUnderWay(), 0u);

    // Started again meanwhile: the old run's end neither records its badge nor frees the new run's folder.
    setVariable("GH_FAKE_GATE", "two");
    service.start();
    service.stop();
    // A child keeps the environment it was launched with, so the run already going still waits for
    // "two" and only the next one waits for "three".
    setVariable("GH_FAKE_GATE", "three");
    setVariable("GH_FAKE_JSON", test::fixturePath("GitHub/pr-view-approved-running.json"));
    service.start();
    test::writeFile(home.path() / "two", "");
    ASSERT_TRUE(test::waitUntil([&] { return finished.lines().size() == 2; }));
    // The old run has ended but the new one still holds the folder, which is why the refresh below
    // starts nothing.
    EXPECT_EQ(service.runsUnderWay(), 1u);
    EXPECT_TRUE(service.badges().empty());
    service.refresh();
    EXPECT_EQ(service.runsUnderWay(), 1u) << "never two runs for one folder";

    test::writeFile(home.path() / "three", "");
    settle();
    EXPECT_EQ(service.badges(), (std::map<std::string, Badge>{{shop, approvedRunning}}));
    // Three runs were begun, and only the last one published.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(runs().size(), 3u);
}

TEST_F(GitHubStatusServiceTest, theToolGetsACleanEnvironment)
{
    mode("env");
    setVariable("SECRET_X", "hunter2");
    setVariable("GITHUB_TOKEN", "ghp_test");
    setVariable("GH_HOST", "github.example.com");
    // This name and XGH_NOT must not get through: the GH_ prefix counts only in capitals and at
    // the start of the name.
    setVariable("gh_lower", "no");
    setVariable("XGH_NOT", "no");
    setVariable("LANG", "pt_BR.UTF-8");
    // The tool must not see this search path, nor the NO_COLOR value set next; both are replaced
    // by fixed ones in the expected set.
    setVariable("PATH", (home.path() / "bin").string() + ":/usr/bin");
    setVariable("NO_COLOR", "0");
    // Removed so that the exact comparison below does not depend on what the machine running the
    // test has set.
    for (const char* name : {"LC_ALL", "TMPDIR", "SSH_AUTH_SOCK", "USER", "LOGNAME"}) setVariable(name, std::nullopt);
    service.setSessions({session(folder("shop"))});
    service.start();
    settle();
    ASSERT_EQ(service.badges().size(), 1u);

    std::set<std::string> environment;
    std::istringstream lines(test::readFile(home.path() / "env"));
    for (std::string line; std::getline(lines, line);) environment.insert(line);
    const std::set<std::string> expected = {
        "HOME=" + home.path().string(),
        "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
        "LANG=pt_BR.UTF-8",
        "GITHUB_TOKEN=ghp_test",
        "GH_HOST=github.example.com",
        "GH_FAKE_DIR=" + home.path().string(),
        "GH_FAKE_JSON=" + test::fixturePath("GitHub/pr-view-ci-failed.json"),
        "GH_FAKE_MODE=env",
        "GH_FAKE_GATE=open",
        "PATH=/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/usr/bin:/bin",
        "GH_PROMPT_DISABLED=1",
        "GH_NO_UPDATE_NOTIFIER=1",
        "GH_SPINNER_DISABLED=1",
        "GIT_TERMINAL_PROMPT=0",
        "NO_COLOR=1",
    };
    // Equality of the whole sets also fails on a variable too many, not only on a missing one; the
    // order of the lines does not matter.
    EXPECT_EQ(environment, expected);
}

TEST_F(GitHubStatusServiceTest, folderNamesAreNeverRunAndBadFoldersNeverChecked)
{
    // The name holds command substitutions, a separator, quotes and a wildcard. Any shell that
    // expanded it would leave a "pwned" file behind.
    const std::string odd = folder("$(touch pwned); `touch pwned2` a;b 'c\"d\" *");
    const std::string gone = folder("gone");
    fs::remove(gone);
    islandOpen = true;
    // The relative path, the empty one and the removed folder are skipped without holding up the
    // last, valid one.
    service.setSessions({session("relative/shop"), session(""), session(gone), session(odd)});
    service.start();
    settle();
    EXPECT_EQ(runs(), std::vector<std::string>{runOf(odd)});
    EXPECT_EQ(service.badges().size(), 1u);
    // These are the folders a command run by mistake would most likely have had as its working
    // folder.
    for (const fs::path& where : {fs::current_path(), home.path(), home.path() / "src", fs::path(odd)}) {
        EXPECT_FALSE(fs::exists(where / "pwned") || fs::exists(where / "pwned2")) << where;
    }

    // The folder that was gone is looked for again on every refresh.
    fs::create_directories(gone);
    // No time has passed, so the folder checked before is not due again and the only new run is
    // for the one just created.
    service.refresh();
    settle();
    EXPECT_EQ(runs().back(), runOf(gone));
}
