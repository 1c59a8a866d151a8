// Every agent mode of the hook helper against a running sessions service, run by hand
// (build/bench/bench/HelperModesBench [--runs N]): the whole-process wall time of one event as each agent starts
// the helper, median and p95 over 300 runs (or N), beside /bin/true and one in-process exchange in the same run;
// the goal is a median within 1.5 x /bin/true, exchange included, as for Claude Code's mode.
#include "HookHelper/HookClient.h"
#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "bench/BenchHome.h"
#include "bench/ProcessTiming.h"
#include "bench/Verdict.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace skerrow;
using namespace skerrow::bench;

namespace {

/// The runs of each mode: 300, or the number after --runs.
int runsAsked(int argc, char** argv)
{
    // Only the exact form "--runs N" is taken; other arguments leave the default. atoi gives 0 for
    // text that is no number, and max raises that to 1, so there is at least one sample to
    // summarise.
    if (argc == 3 && std::string_view(argv[1]) == "--runs") return std::max(1, std::atoi(argv[2]));
    return 300;
}

// One way of starting the helper: argv holds the program and its arguments, input the text passed
// along to the run.
struct Mode {
    const char* name;
    std::vector<std::string> argv;
    std::string input;
};

// Codex gets its event as an argument and has an empty input; the others get theirs through the
// input. Each event has its own session id, so that main can tell afterwards which mode's event
// arrived.
std::vector<Mode> modes()
{
    const std::string helper = BRIMLET_HOOK_PATH;
    return {
        {"codex",
         {helper, "--codex", R"({"type":"agent-turn-complete","thread-id":"bench-1","cwd":"/tmp/bench"})"},
         ""},
        {"copilot", {helper, "--copilot", "agentStop"}, R"({"sessionId":"bench-2","cwd":"/tmp/bench"})"},
        {"cursor", {helper, "--cursor"}, R"({"hook_event_name":"stop","session_id":"bench-3","cwd":"/tmp/bench"})"},
        {"gemini",
         {helper, "--gemini"},
         R"({"hook_event_name":"AfterAgent","session_id":"bench-4","cwd":"/tmp/bench"})"},
        {"opencode", {helper, "--opencode"}, R"({"event":"session.idle","sessionID":"bench_5","cwd":"/tmp/bench"})"},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to come first: the folders below are taken from the environment it changes. Being first,
    // it is also destroyed last, after the service that uses them.
    const BenchHome home;
    const int runs = runsAsked(argc, argv);
    QCoreApplication app(argc, argv);
    MemoryPreferences preferences;
    MainScheduler scheduler;
    PermissionDesk desk(scheduler, systemNow);
    DiscoveryFeed discovery(preferences, UserFolders::fromEnvironment().home, scheduler, systemNow);
    GitPlaceCache gitPlaces(systemNow);
    RemoteBridge bridge(preferences, UserFolders::fromEnvironment(), systemNow);
    SessionsService service(preferences, UserFolders::fromEnvironment(), scheduler, systemNow, desk,
                            {discovery, gitPlaces, bridge});
    service.start();
    const std::string path = HookSocket::path(UserFolders::fromEnvironment());

    const std::vector<Mode> all = modes();
    std::vector<Summary> trueRuns, helperRuns, exchanges;
    // The timed runs block, so they have a thread of their own while the main thread stays in the
    // event loop.
    std::thread bench([&] {
        for (const Mode& mode : all) {
            std::vector<double> trueTimes, helperTimes, exchangeTimes;
            for (int i = 0; i < runs; ++i) {
                // The three kinds take turns within each round, so a slow spell of the machine
                // falls on all of them and the comparison stays fair.
                trueTimes.push_back(timedRun({"/bin/true"}, mode.input));
                helperTimes.push_back(timedRun(mode.argv, mode.input));
                const auto start = std::chrono::steady_clock::now();
                // The same socket without starting a process: set beside the helper's time, it
                // shows how much of that is the exchange.
                HookClient::exchange(path, R"({"hook_event_name":"Stop","session_id":"wall"})",
                                     std::chrono::milliseconds(5000), std::chrono::milliseconds(5000));
                exchangeTimes.push_back(milliseconds(std::chrono::steady_clock::now() - start));
            }
            // Added in the order of the modes, so index i means the same mode in all three lists
            // and in the report.
            trueRuns.push_back(summarise(trueTimes));
            helperRuns.push_back(summarise(helperTimes));
            exchanges.push_back(summarise(exchangeTimes));
        }
        // Queued, so the quit is handled by the main thread's loop, even if this thread finishes
        // before the loop has started.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    // From here on the bench thread is gone, and its results can be read without a lock.
    bench.join();

    // Every mode's event reached the board.
    bool allArrived = true;
    // An id on the board is the agent's name, a hyphen and the id the event carried: bench-3 sent
    // with --cursor is looked up as cursor-bench-3.
    for (const char* id :
         {"codex-bench-1", "copilot-bench-2", "cursor-bench-3", "gemini-bench-4", "opencode-bench_5"}) {
        const auto& sessions = service.sessions();
        if (std::none_of(sessions.begin(), sessions.end(), [&](const AgentSession& s) { return s.id == id; })) {
            std::printf("no session %s on the board\n", id);
            allArrived = false;
        }
    }
    service.suspend();

    bool met = true;
    std::printf("helper wall time per mode over %d runs (ms):\n", runs);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Measured against the /bin/true runs of the same mode: with a median of 0.800 ms there,
        // the helper may take 1.200 ms. One mode over its goal leaves met false for the rest of
        // the loop.
        const double goal = 1.5 * trueRuns[i].median;
        met = met && helperRuns[i].median <= goal;
        std::printf("  %-9s median %7.3f  p95 %7.3f   /bin/true %7.3f  exchange %7.3f  goal <= %.3f: %s\n", all[i].name,
                    helperRuns[i].median, helperRuns[i].p95, trueRuns[i].median, exchanges[i].median, goal,
                    verdict(helperRuns[i].median <= goal));
    }
    // A session that did not arrive fails the run in any case; a missed goal does so only where
    // givesVerdicts() is true.
    return allArrived && (met || !givesVerdicts()) ? 0 : 1;
}
