/*
 * Runs the sessions service with its own feeds in a throwaway home: running agent processes, Codex
 * logs, git branches, the remote bridge's socket, tmux jumps and demonstration data. Input arrives
 * through files, child processes and sockets, and the outcome is read from the published session
 * list and the permission desk. The service's clock is a scheduler moved by hand, but the work
 * behind a result takes real time, so a test advances the clock first and then waits for the
 * result. start() comes before the rest, and discovery also needs a policy with the island open.
 */
#include "Skerrow/Agents/SessionsService.h"

#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Support/Calendar.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"
#include "tests/support/ServedExchange.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace skerrow;
namespace fs = std::filesystem;
using test::ChildProcess;

namespace {

// The policy under which discovery runs. A default PollingPolicy{} stands for the closed island in
// these tests.
PollingPolicy open() { return PollingPolicy{.islandOpen = true}; }

// Members are built in the order they are declared, and that order matters: the temporary home has
// to be in place before UserFolders::fromEnvironment() is read for the service, and the desk has
// to exist before the service that refers to it. Destruction runs the other way, so the service
// goes before its desk, scheduler and home.
class SessionsServiceFeedsTest : public testing::Test {
protected:
    // The desk and the service get the same clock, so that moving the scheduler ages requests and
    // sessions together. The spy is connected here, before any start(), and therefore counts from
    // the first discovery run.
    SessionsServiceFeedsTest()
        : desk(scheduler, [this] { return now(); }),
          service(
              preferences, UserFolders::fromEnvironment(), scheduler, [this] { return now(); }, desk),
          discoveries(&service, &SessionsService::discoveryFinished)
    {
    }

    /// Flips one of the feeds' switches as the preferences' route tells the service.
    void setFeed(std::string_view key, bool on)
    {
        // The new value is stored before the service is told, because the service looks the
        // switches up during that call.
        preferences.set(key, on);
        service.preferencesChanged();
    }

    /// Lets the next discovery run finish: `after` seconds of the service's clock pass first (0 for the run that
    /// opening the island starts).
    void discovery(double after)
    {
        // The count is taken before the clock moves, so a run that ends during advance() still
        // counts. A run must be under way or fall due within `after`, or the wait ends in a
        // failure after ten seconds. A failed ASSERT leaves this helper but not the test that
        // called it.
        const auto before = discoveries.count();
        scheduler.advance(after);
        ASSERT_TRUE(test::waitUntil([&] { return discoveries.count() > before; }, 10000));
    }

    // Whole seconds of the machine's time at the start of the test plus what the scheduler has
    // been advanced by; real time passing does not move it.
    Date now() const { return Date{start + scheduler.now()}; }

    // The pointer leads into the service's own published list. Use it before anything can publish
    // again, and look the session up anew after each event, wait or advance.
    const AgentSession* session(const std::string& id) const
    {
        for (const auto& s : service.sessions()) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }
    bool hasSession(const std::string& id) const { return session(id) != nullptr; }
    /// The sessions of this test's folders: agents of other tests and of the machine may run meanwhile.
    std::vector<AgentSession> ownSessions() const
    {
        std::vector<AgentSession> own;
        for (const auto& s : service.sessions()) {
            // The added slash makes this a test for folders below the home: with the home at
            // /tmp/h1, a session in /tmp/h12/work is left out. Sessions known from events are kept
            // wherever their folder is, since those can only have come in through this test's
            // sockets or logs.
            if (s.cwd.starts_with(home.path().string() + "/") || !s.isDiscovered) own.push_back(s);
        }
        return own;
    }

    /// A copy of a harmless program named like the agent, running in `folder`.
    std::unique_ptr<ChildProcess> agentProcess(const fs::path& folder, ChildProcess::Options options = {})
    {
        const fs::path bin = home.path() / "bin";
        fs::create_directories(bin);
        // Copied once and shared by later agents of the same test, because Linux refuses to write
        // over a program file that is being executed.
        if (!fs::exists(bin / "claude")) fs::copy_file("/bin/sleep", bin / "claude");
        fs::create_directories(folder);
        // The shell changes folder and then replaces itself through exec, so child->pid() is the
        // agent's own process and kill() hits the agent, not a shell around it. The paths stand in
        // single quotes and so must not contain one. Left alone, the program ends by itself after
        // 120 seconds.
        auto child = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/bin/sh", "-c",
                                     "cd '" + folder.string() + "' && exec '" + (bin / "claude").string() + "' 120"},
            "", options);
        // Scanned only once it runs the agent's program in its folder.
        const std::string proc = "/proc/" + std::to_string(child->pid());
        // Until exec has happened, exe still points to the shell, and a scan at that moment would
        // miss the agent. The links in /proc hold resolved paths, so the comparison needs a home
        // without symbolic links in its path. A failed read gives an empty path and the wait goes
        // on. EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(test::waitUntil([&] {
            std::error_code error;
            return fs::read_symlink(proc + "/exe", error) == bin / "claude" &&
                   fs::read_symlink(proc + "/cwd", error) == folder;
        }));
        return child;
    }

    /// One event on the hook socket, while the service takes it on this thread.
    void sendHookEvent(const std::string& message)
    {
        // What is checked is that the exchange took place: an empty reply passes as well, as it is
        // what an ordinary event gets.
        ASSERT_TRUE(test::servedExchange(HookSocket::path(UserFolders::fromEnvironment()), message));
    }

    test::TempHome home;
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    // Taken from the machine's clock so that the modification times of files on disk can be
    // compared with the service's time.
    const double start = static_cast<double>(::time(nullptr));
    PermissionDesk desk;
    SessionsService service;
    QSignalSpy discoveries;
};

/// The transcript folder of a working folder, as the agent names it.
fs::path projectFolder(const fs::path& home, const fs::path& cwd)
{
    // Each byte that is not a letter or digit becomes a dash: /tmp/h_1/work gives -tmp-h-1-work.
    // Different folders can therefore share one name, such as /tmp/a-b and /tmp/a/b. The cast is
    // needed because isalnum() is undefined for negative values, which a plain char above 127 can
    // have.
    std::string name = cwd.string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    }
    return home / ".claude" / "projects" / name;
}

}  // namespace

TEST_F(SessionsServiceFeedsTest, aRunningAgentProcessIsDiscoveredWhileTheIslandIsOpen)
{
    const fs::path work = home.path() / "work";
    fs::create_directories(projectFolder(home.path(), work));
    // The file's name without its extension is the id that the session is expected to get. Its one
    // empty object records no activity, which is what the step text below reports.
    test::writeFile(projectFolder(home.path(), work) / "7f3e-session.jsonl", "{}\n");
    auto agent = agentProcess(work);
    service.start();
    service.setPolicy(open());

    // The first run starts as the island opens.
    discovery(0);
    // Asserted, not just expected, because the pointer fetched next is used without another check.
    ASSERT_TRUE(hasSession("7f3e-session"));
    const AgentSession* found = session("7f3e-session");
    EXPECT_TRUE(found->isDiscovered);
    EXPECT_EQ(found->state, AgentState::idle);
    EXPECT_EQ(found->step, "Aberta · sem atividade ainda");
    EXPECT_EQ(found->cwd, work.string());
    EXPECT_FALSE(service.needsAttention());
    EXPECT_FALSE(service.isWorking());

    // A hook event of the same session stands in for it.
    sendHookEvent(R"({"hook_event_name":"UserPromptSubmit","session_id":"7f3e-session","cwd":")" + work.string() +
                  R"(","prompt":"oi"})");
    // The session is there both before and after the event, so the wait has to look at
    // isDiscovered to see that the event took effect.
    ASSERT_TRUE(test::waitUntil([&] { return hasSession("7f3e-session") && !session("7f3e-session")->isDiscovered; }));
    // Discovery and the hook both know this id; the list has to show one entry for it and not one
    // from each source.
    EXPECT_EQ(std::count_if(service.sessions().begin(), service.sessions().end(),
                            [](const AgentSession& s) { return s.id == "7f3e-session"; }),
              1);

    // The process is gone before SessionEnd is sent. That the session still shows afterwards
    // proves that it comes from the kept result of the last run, which the end of the hook session
    // uncovers again.
    agent->kill();
    ASSERT_TRUE(agent->finish());
    sendHookEvent(R"({"hook_event_name":"SessionEnd","session_id":"7f3e-session","cwd":"/x"})");
    EXPECT_TRUE(hasSession("7f3e-session") && session("7f3e-session")->isDiscovered) << "found until the next run";
    // The next run, ten seconds on, no longer finds the process.
    discovery(10);
    EXPECT_TRUE(ownSessions().empty());
}

TEST_F(SessionsServiceFeedsTest, discoveryStopsWithTheIslandAndALateResultChangesNothing)
{
    const fs::path work = home.path() / "closed";
    auto agent = agentProcess(work);
    service.start();
    ASSERT_EQ(scheduler.pending(), 1u) << "only the prune timer while the island is closed";
    service.setPolicy(open());
    // Closed right away: the run under way finishes, but its result is dropped.
    service.setPolicy(PollingPolicy{});
    ASSERT_EQ(scheduler.pending(), 1u);
    // A run whose result is dropped still reports that it finished, which gives the test a
    // definite moment at which to look at the list.
    discovery(0);
    EXPECT_TRUE(service.sessions().empty());
    // Sixty seconds would hold six runs at the ten-second interval, so a timer left armed would
    // show in the count.
    scheduler.advance(60);
    EXPECT_EQ(discoveries.count(), 1) << "no run while closed";

    service.setPolicy(open());
    discovery(0);
    // Filtered to this test's folders, because the scan covers the whole machine and may find an
    // agent someone is really using.
    const auto own = ownSessions();
    ASSERT_EQ(own.size(), 1u);
    // With no transcript to name it, the session is named after its process: pid 4321 gives
    // proc-4321. The start time can be compared exactly because the clock has not moved since the
    // run began.
    EXPECT_EQ(own[0].id, "proc-" + std::to_string(agent->pid()));
    EXPECT_EQ(own[0].startedAt, now()) << "without a transcript, the time of the run";
    service.suspend();
    EXPECT_TRUE(service.sessions().empty());
}

TEST_F(SessionsServiceFeedsTest, codexLogsAreShownWhileTheirPreferenceIsOn)
{
    // The folder is worked out from the service's clock and calendar, the way the log reader does
    // it, so that the log lies under a day it looks at.
    const auto day = CodexSessionLog::dayFolders(now(), Calendar::current()).front();
    const fs::path folder = home.path() / ".codex" / "sessions" / day;
    fs::create_directories(folder);
    const fs::path log = folder / "rollout-1.jsonl";
    // The first line supplies id and folder, the second puts the session to work; the id is
    // published with codex- in front.
    test::writeFile(log, R"({"type":"session_meta","payload":{"id":"c0dex-1","cwd":"/w/api"}})"
                         "\n"
                         R"({"type":"event_msg","payload":{"type":"task_started"}})"
                         "\n");
    // Sets the modification time to one minute before the test's start and leaves the access time
    // alone. As written, the file could be newer than the service's clock, since `start` has lost
    // its fraction of a second.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(start) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
    service.start();
    service.setPolicy(open());
    discovery(0);
    EXPECT_FALSE(hasSession("codex-c0dex-1")) << "off by default";

    // Switching it on starts a run.
    setFeed(CodexSessionLog::enabledKey, true);
    discovery(0);
    ASSERT_TRUE(hasSession("codex-c0dex-1"));
    EXPECT_EQ(session("codex-c0dex-1")->state, AgentState::working);
    EXPECT_EQ(session("codex-c0dex-1")->cwd, "/w/api");

    // No discovery() follows: the sessions have to go within the call itself, without waiting for
    // another run.
    setFeed(CodexSessionLog::enabledKey, false);
    EXPECT_FALSE(hasSession("codex-c0dex-1")) << "gone at once";
}

TEST_F(SessionsServiceFeedsTest, theGitPlaceOfASessionsFolderIsReadAndKeptFifteenSeconds)
{
    const fs::path repo = home.path() / "repo";
    fs::create_directories(repo);
    // The settings given with -c make the commit work without a configured user and fix the first
    // branch's name as main, whatever this machine's defaults are. The lambda returns nothing,
    // which the ASSERTs inside it require.
    const auto git = [&](std::vector<std::string> arguments) {
        std::vector<std::string> argv = {
            "/usr/bin/git",           "-C", repo.string(), "-c", "user.name=T", "-c", "user.email=t@example.com", "-c",
            "init.defaultBranch=main"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess child(argv, "", {.environment = {{"GIT_CONFIG_NOSYSTEM", "1"}}});
        ASSERT_TRUE(child.finish());
        ASSERT_EQ(child.exitCode(), 0);
    };
    git({"init", "-q"});
    git({"commit", "-q", "--allow-empty", "-m", "first"});
    service.start();
    // The src folder is never created, and the branch is expected all the same.
    const std::string event = R"({"hook_event_name":"Stop","session_id":"g1","cwd":")" + (repo / "src").string() +
                              R"("})";
    sendHookEvent(event);
    // The place is read in the background and may arrive after the session itself, so both are
    // awaited.
    ASSERT_TRUE(test::waitUntil([&] { return hasSession("g1") && session("g1")->gitPlace; }));
    EXPECT_EQ(session("g1")->gitPlace, (GitPlace{"main", std::nullopt}));

    git({"checkout", "-q", "-b", "feature/x"});
    // Fourteen seconds after the first read the kept answer still counts, although the branch has
    // changed and a new event came in.
    scheduler.advance(14);
    sendHookEvent(event);
    // This wait is meant to fail: it gives a wrong second read 300 milliseconds to show itself.
    EXPECT_FALSE(test::waitUntil([&] { return session("g1")->gitPlace->branch != "main"; }, 300))
        << "read again within 15 s";
    std::vector<std::string> published;
    QObject::connect(&service, &SessionsService::sessionsChanged, [&](const std::vector<AgentSession>& sessions) {
        published.push_back(sessions.at(0).gitPlace->branch.value_or(""));
    });
    // 14 + 1 reaches the fifteen seconds, so the next event has the folder read again.
    scheduler.advance(1);
    sendHookEvent(event);
    ASSERT_TRUE(test::waitUntil([&] { return session("g1")->gitPlace->branch == "feature/x"; }));
    // The event may be published with the old place while the new one is read, or together with it when the read
    // is quick; never with nothing in between.
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), "feature/x");
    for (std::size_t i = 0; i + 1 < published.size(); ++i) EXPECT_EQ(published[i], "main") << i;
}

TEST_F(SessionsServiceFeedsTest, theRemoteBridgeShowsForwardedSessionsAndNeverAnswers)
{
    service.start();
    // A local session is put in first so that the order of the two kinds can be checked further
    // down.
    sendHookEvent(R"({"hook_event_name":"Stop","session_id":"local","cwd":"/here"})");
    const std::string socket = service.vpsSocketPath();
    EXPECT_EQ(socket, (home.dataFolder() / "vps.sock").string());
    EXPECT_FALSE(fs::exists(socket)) << "off by default";
    setFeed(VPSBridge::enabledKey, true);
    test::expectOwnerOnlySocket(socket);

    // The server's end of the tunnel: the script on the server, with its socket reaching ours.
    const fs::path server = home.path() / "server";
    fs::create_directories(server / ".brimlet");
    test::writeFile(server / ".brimlet" / "brimlet-hook", VPSBridge::linuxScript());
    fs::permissions(server / ".brimlet" / "brimlet-hook", fs::perms::owner_all);
    fs::create_symlink(socket, server / ".brimlet" / "hook.sock");
    // The script finds the socket below HOME, which is why HOME is the made-up server folder and
    // hook.sock there links to the service's socket. It has to end with success and print nothing
    // even for a permission request, so no decision reaches the agent on the server.
    const auto runScript = [&](const std::string& payload) {
        ChildProcess script({"/bin/sh", (server / ".brimlet" / "brimlet-hook").string()}, payload,
                            {.environment = {{"HOME", server.string()}}});
        EXPECT_TRUE(script.finish());
        EXPECT_EQ(script.exitCode(), 0);
        EXPECT_EQ(script.output(), "");
    };
    runScript(R"({"hook_event_name":"PermissionRequest","session_id":"abc-1","cwd":"/home/dev/shop-api",)"
              R"("tool_name":"Bash","tool_input":{"command":"ls"}})");
    ASSERT_TRUE(test::waitUntil([&] { return hasSession("vps:abc-1"); }));
    const AgentSession* remote = session("vps:abc-1");
    EXPECT_EQ(remote->remoteHost, "VPS");
    // Of the remote path just the last part is kept, under /vps: /home/dev/shop-api becomes
    // /vps/shop-api. The folder cannot be mistaken for one on this machine.
    EXPECT_EQ(remote->cwd, "/vps/shop-api");
    EXPECT_EQ(remote->state, AgentState::waiting);
    EXPECT_TRUE(desk.pendingPermissions().empty()) << "a remote request is never held";
    EXPECT_FALSE(service.needsAttention());

    const std::string stop = R"({"hook_event_name":"Stop","session_id":"big","cwd":"/x","message":")";
    // The filling makes the message exactly 65537 bytes: the opening text, 65537 less that text
    // less 2 letters, and the 2 closing characters.
    runScript(stop + std::string(65537 - stop.size() - 2, 'a') + "\"}");  // dropped by the script
    const std::string over = R"({"hook_event_name":"Stop","session_id":"over","cwd":"/x","message":")";
    // The same size sent past the script, so the socket has to enforce the limit itself. Depending
    // on when it closes, the sender sees an empty reply or a failed exchange, and value_or lets
    // both pass.
    EXPECT_EQ(test::RawSocket::exchange(socket, over + std::string(65537 - over.size() - 2, 'a') + "\"}").value_or(""),
              "")
        << "over the cap: given up by the socket";
    EXPECT_EQ(test::RawSocket::exchange(socket, R"({"hook_event_name":"Stop","session_id":"direct","cwd":"/x"})"), "")
        << "closed without a reply";
    // This was the last message sent; waiting for it gives the two long ones before it time to
    // turn up, so that their absence means something.
    ASSERT_TRUE(test::waitUntil([&] { return hasSession("vps:direct"); }));
    EXPECT_FALSE(hasSession("vps:big"));
    EXPECT_FALSE(hasSession("vps:over"));
    std::vector<std::string> order;
    for (const auto& s : service.sessions()) order.push_back(s.id);
    EXPECT_EQ(order, (std::vector<std::string>{"local", "vps:abc-1", "vps:direct"})) << "after the local ones";

    setFeed(VPSBridge::enabledKey, false);
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(hasSession("vps:abc-1"));

    // Switched on while suspended: opened by the next start.
    service.suspend();
    // The switch is only stored at this point; the socket must not appear before start().
    setFeed(VPSBridge::enabledKey, true);
    EXPECT_FALSE(fs::exists(socket));
    service.start();
    EXPECT_TRUE(fs::exists(socket));
}

/// A private tmux server whose socket lives in the test's home, as the app looks for it.
class PrivateTmux {
public:
    // The variable is set in this process because the service runs here and has to look in the
    // same folder. It holds for the object's lifetime, so the object must outlive the jumps.
    explicit PrivateTmux(const fs::path& folder) : m_folder(folder)
    {
        fs::create_directories(m_folder);
        fs::permissions(m_folder, fs::perms::owner_all);
        ::setenv("TMUX_TMPDIR", m_folder.c_str(), 1);
    }
    ~PrivateTmux()
    {
        // The server detaches from the command that started it and would live on after the test,
        // so it is ended while its folder still exists.
        run({"kill-server"});
        ::unsetenv("TMUX_TMPDIR");
    }
    std::string run(std::vector<std::string> arguments) const
    {
        // A socket name of its own keeps the user's tmux out of it, and an empty configuration
        // keeps the defaults, among them that windows are counted from 0.
        arguments.insert(arguments.begin(), {"/usr/bin/tmux", "-L", "skerrowtest", "-f", "/dev/null"});
        ChildProcess child(arguments, "", {.environment = {{"TMUX_TMPDIR", m_folder.string()}, {"TMUX", {}}}});
        EXPECT_TRUE(child.finish());
        return child.output();
    }

private:
    fs::path m_folder;
};

TEST_F(SessionsServiceFeedsTest, theJumpSelectsTheTmuxWindowOfTheSessionsTerminal)
{
    const PrivateTmux server(home.path() / "tmux");
    const auto tmux = [&](std::vector<std::string> arguments) { return server.run(std::move(arguments)); };
    // Makes windows 0, 1 and 2, with 2 current as the newest. Window 1 is the target because
    // neither the first nor the current one would prove that the jump did anything.
    tmux({"new-session", "-d", "-s", "main", "-x", "80", "-y", "24"});
    tmux({"new-window", "-t", "main"});
    tmux({"new-window", "-t", "main"});
    const std::string second = tmux({"display", "-p", "-t", "main:1", "#{pane_tty}"});
    ASSERT_FALSE(second.empty());
    // tmux ends its answer with a newline, which is not part of the terminal's name.
    const std::string tty = second.substr(0, second.find('\n'));

    QSignalSpy jumped(&service, &SessionsService::jumped);
    service.jump(TerminalJump::Target{std::nullopt, tty, "/w"});
    ASSERT_TRUE(test::waitUntil([&] { return jumped.count() == 1; }, 10000));
    EXPECT_EQ(tmux({"display", "-p", "-t", "main", "#{window_index}"}), "1\n");
    EXPECT_TRUE(service.lastError().isEmpty());

    // A terminal that no pane has. The jump still reports its end, so the same signal is awaited
    // and lastError() tells success from failure.
    service.jump(TerminalJump::Target{std::nullopt, "/dev/pts/9999", "/w"});
    ASSERT_TRUE(test::waitUntil([&] { return jumped.count() == 2; }, 10000));
    EXPECT_EQ(service.lastError(), QString::fromUtf8("Não deu para escolher a aba no terminal. Rode o agente dentro do "
                                                     "tmux para o Brimlet achar o painel, ou abra a aba à mão."));
}

TEST_F(SessionsServiceFeedsTest, demonstrationDataStandsInUntilTheNextPublish)
{
    service.start();
    AgentSession asking;
    asking.id = "demo-1";
    asking.state = AgentState::waiting;
    AgentSession busy;
    busy.id = "demo-2";
    busy.state = AgentState::working;
    std::vector<AgentHookEvent> requests;
    for (const char* command : {"ls", "pwd", "make"}) {
        requests.push_back(*AgentHookEvent::parse(
            std::string(R"({"hook_event_name":"PermissionRequest","session_id":"demo-1","tool_name":"Bash",)") +
            R"("tool_input":{"command":")" + command + R"("}})"));
    }
    const RateLimits limits{.fiveHour = RateLimits::Window{42, std::nullopt}};

    // Replaces the published values directly, without any socket or helper, so the requests have
    // no connection behind them that an answer could go to.
    service.photoFixture({asking, busy}, requests, limits);

    EXPECT_EQ(service.sessions(), (std::vector<AgentSession>{asking, busy}));
    std::vector<std::string> ids;
    for (const auto& request : desk.pendingPermissions()) ids.push_back(request.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"foto-0", "foto-1", "foto-2"}));
    EXPECT_EQ(desk.pendingPermissions()[2].detail, "make");
    EXPECT_EQ(service.rateLimits(), limits);
    EXPECT_TRUE(service.needsAttention());
    EXPECT_TRUE(service.isWorking());
    desk.answer({"foto-1", PermissionDecision::deny});
    EXPECT_EQ(desk.pendingPermissions().size(), 3u) << "nothing real to answer";

    // One real event is enough: the list is published from the board again, which knows nothing of
    // the demonstration sessions, and the made-up requests leave the desk with them.
    sendHookEvent(R"({"hook_event_name":"Stop","session_id":"real","cwd":"/w"})");
    ASSERT_EQ(service.sessions().size(), 1u);
    EXPECT_EQ(service.sessions()[0].id, "real");
    EXPECT_TRUE(desk.pendingPermissions().empty());
    EXPECT_FALSE(service.needsAttention());
    EXPECT_FALSE(service.isWorking());
}

TEST_F(SessionsServiceFeedsTest, aRemoteBridgeSocketThatCannotOpenIsReportedAndTriedAgainWhenSwitchedOnAgain)
{
    service.start();
    const fs::path socket = service.vpsSocketPath();
    // A folder with something in it stands where the socket should go, so it cannot be removed
    // like a leftover socket file.
    fs::create_directories(socket / "in-the-way");
    setFeed(VPSBridge::enabledKey, true);
    EXPECT_TRUE(service.lastError().startsWith(QString::fromUtf8("Não deu para abrir o canal do VPS (")))
        << service.lastError().toStdString();
    EXPECT_FALSE(service.vpsServer());
    EXPECT_EQ(test::takeWarnings().size(), 1);

    fs::remove_all(socket);
    // The path is clear by now, but a change of another preference is no reason to try again: the
    // switch still has the value the service last acted on. Switching off and on is what makes a
    // new attempt.
    preferences.set("unrelated", 1);
    service.preferencesChanged();
    EXPECT_FALSE(service.vpsServer()) << "still remembered as on";
    setFeed(VPSBridge::enabledKey, false);
    setFeed(VPSBridge::enabledKey, true);
    EXPECT_TRUE(service.vpsServer());
    test::expectOwnerOnlySocket(socket);
}

TEST_F(SessionsServiceFeedsTest, remoteSessionsArePrunedWithTheHookBoard)
{
    service.start();
    setFeed(VPSBridge::enabledKey, true);
    EXPECT_EQ(test::RawSocket::exchange(service.vpsSocketPath(), R"({"hook_event_name":"Stop","session_id":"r1"})"),
              "");
    ASSERT_TRUE(test::waitUntil([&] { return hasSession("vps:r1"); }));
    // 1740 + 60 seconds make the 1800 of half an hour; the session has to survive the first part
    // and go at the second.
    scheduler.advance(1740);
    EXPECT_TRUE(hasSession("vps:r1"));
    scheduler.advance(60);
    EXPECT_FALSE(hasSession("vps:r1")) << "silent for 30 minutes";
}
