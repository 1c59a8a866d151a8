/*
 * Checks how sessions are found without a hook event: from running agent processes and, when the
 * preference allows it, from Codex logs. Each test starts the fixture's service, opens the island
 * through its policy, lets a discovery run finish and then looks at the published sessions.
 * Closing the island, suspending the service or switching the preference off has to take effect
 * without waiting for another run.
 */
#include "Skerrow/Agents/DiscoveryFeed.h"

#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Support/Calendar.h"
#include "tests/Skerrow/Agents/SessionFeedsFixture.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

class DiscoveryFeedTest : public SessionFeedsFixture {};

PollingPolicy open() { return PollingPolicy{.islandOpen = true}; }

/// The transcript folder of a working folder, as the agent names it.
fs::path projectFolder(const fs::path& home, const fs::path& cwd)
{
    // Every byte that is not a letter or digit becomes a dash, the slashes included: "/tmp/h/work"
    // gives "-tmp-h-work".
    std::string name = cwd.string();
    for (char& c : name) {
        // The cast matters because isalnum is undefined for the negative values a plain char can
        // hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    }
    return home / ".claude" / "projects" / name;
}

}  // namespace

TEST_F(DiscoveryFeedTest, aRunningAgentProcessIsDiscoveredWhileTheIslandIsOpen)
{
    const fs::path work = home.path() / "work";
    fs::create_directories(projectFolder(home.path(), work));
    // The file's name without its extension is the id the discovered session must carry.
    writeFile(projectFolder(home.path(), work) / "7f3e-session.jsonl", "{}\n");
    auto agent = agentProcess(work);
    service.start();
    service.setPolicy(open());

    // The first run starts as the island opens.
    discovery(0);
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
    // The session is looked up anew on each poll, and its presence is tested first because the
    // second half dereferences it.
    ASSERT_TRUE(waitUntil([&] { return hasSession("7f3e-session") && !session("7f3e-session")->isDiscovered; }));
    EXPECT_EQ(std::count_if(service.sessions().begin(), service.sessions().end(),
                            [](const AgentSession& s) { return s.id == "7f3e-session"; }),
              1);

    agent->kill();
    // The process is gone before its hook session ends, so what shows up next can only come from
    // the last run's result.
    ASSERT_TRUE(agent->finish());
    sendHookEvent(R"({"hook_event_name":"SessionEnd","session_id":"7f3e-session","cwd":"/x"})");
    EXPECT_TRUE(hasSession("7f3e-session") && session("7f3e-session")->isDiscovered) << "found until the next run";
    // The next run, ten seconds on, no longer finds the process.
    discovery(10);
    EXPECT_TRUE(ownSessions().empty());
}

TEST_F(DiscoveryFeedTest, discoveryStopsWithTheIslandAndALateResultChangesNothing)
{
    const fs::path work = home.path() / "closed";
    auto agent = agentProcess(work);
    service.start();
    ASSERT_EQ(scheduler.pending(), 0u) << "no timer while the island is closed";
    service.setPolicy(open());
    // Closed right away: the run under way finishes, but its result is dropped.
    service.setPolicy(PollingPolicy{});
    ASSERT_EQ(scheduler.pending(), 0u);
    discovery(0);
    EXPECT_TRUE(service.sessions().empty());
    // Sixty seconds would cover several ten-second intervals, yet the count stays at the one run
    // begun before closing.
    scheduler.advance(60);
    EXPECT_EQ(discoveries.count(), 1) << "no run while closed";

    service.setPolicy(open());
    discovery(0);
    const auto own = ownSessions();
    ASSERT_EQ(own.size(), 1u);
    // No transcript folder was made for this working folder, so the id falls back to the process
    // number.
    EXPECT_EQ(own[0].id, "proc-" + std::to_string(agent->pid()));
    EXPECT_EQ(own[0].startedAt, now()) << "without a transcript, the time of the run";
    service.suspend();
    EXPECT_TRUE(service.sessions().empty());
}

TEST_F(DiscoveryFeedTest, codexLogsAreShownWhileTheirPreferenceIsOn)
{
    const auto day = CodexSessionLog::dayFolders(now(), Calendar::current()).front();
    const fs::path folder = home.path() / ".codex" / "sessions" / day;
    fs::create_directories(folder);
    const fs::path log = folder / "rollout-1.jsonl";
    writeFile(log, R"({"type":"session_meta","payload":{"id":"c0dex-1","cwd":"/w/api"}})"
                   "\n"
                   R"({"type":"event_msg","payload":{"type":"task_started"}})"
                   "\n");
    // The log is dated 60 s before the fixture's start instead of keeping the moment it was
    // written, so its age does not depend on the machine's clock.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(start) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
    service.start();
    service.setPolicy(open());
    discovery(0);
    EXPECT_FALSE(hasSession("codex-c0dex-1")) << "off by default";

    // Switching it on starts a run.
    setCodexLogs(true);
    discovery(0);
    ASSERT_TRUE(hasSession("codex-c0dex-1"));
    // The last event is a task_started with nothing after it, which reads as a turn still going
    // on.
    EXPECT_EQ(session("codex-c0dex-1")->state, AgentState::working);
    EXPECT_EQ(session("codex-c0dex-1")->cwd, "/w/api");

    setCodexLogs(false);
    // No discovery run comes between the switch and this check, so the sessions have to be dropped
    // by the preference change itself.
    EXPECT_FALSE(hasSession("codex-c0dex-1")) << "gone at once";
}
