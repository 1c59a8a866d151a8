// The hook road end to end, run by hand (build/bench/bench/HookRoadBench):
// 1. the helper's whole-process wall time for a tool event and for a turn's end (the one that looks up the
//    terminal) against a running sessions service, median and p95 over 300 runs, beside /bin/true and one
//    in-process exchange on the same socket, run in turn so that all see the same machine; the goal is a median
//    within 1.5 x that of /bin/true for both;
// 2. the service's throughput for 10,000 events sent back to back by 8 concurrent clients, every one applied,
//    with 10 and with 10,000 live sessions on the board: the goal is about the same rate at both.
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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace skerrow;
using namespace skerrow::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int runs = 300;
constexpr int clients = 8;
constexpr int eventsPerClient = 1250;
constexpr int boardSizes[] = {10, 10000};

std::string promptEvent(int session)
{
    return R"({"hook_event_name":"UserPromptSubmit","session_id":"live-)" + std::to_string(session) +
           R"(","cwd":"/tmp/bench","prompt":"oi"})";
}

std::string toolEvent(int client, int index)
{
    return R"({"hook_event_name":"PreToolUse","session_id":"bench-)" + std::to_string(client) +
           R"(","cwd":"/tmp/bench","tool_name":"Bash","tool_input":{"command":"echo )" + std::to_string(index) +
           R"("}})";
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    MemoryPreferences preferences;
    MainScheduler scheduler;
    PermissionDesk desk(scheduler, systemNow);
    DiscoveryFeed discovery(preferences, UserFolders::fromEnvironment().home, scheduler, systemNow);
    GitPlaceCache gitPlaces(systemNow);
    RemoteBridge bridge(preferences, UserFolders::fromEnvironment(), systemNow);
    SessionsService service(preferences, UserFolders::fromEnvironment(), scheduler, systemNow, desk,
                            {discovery, gitPlaces, bridge});
    std::atomic<int> published{0};
    std::atomic<std::size_t> liveSessions{0};
    QObject::connect(&service, &SessionsService::sessionsChanged, [&](const std::vector<AgentSession>& sessions) {
        liveSessions = sessions.size();
        ++published;
    });
    service.start();
    const std::string path = HookSocket::path(UserFolders::fromEnvironment());

    bool allApplied = true;
    std::vector<double> throughputSeconds;
    Summary trueRun, toolRun, stopRun, exchange;
    std::thread bench([&] {
        const std::string tool = R"({"hook_event_name":"PreToolUse","session_id":"wall","cwd":"/tmp/bench",)"
                                 R"("tool_name":"Bash","tool_input":{"command":"ls"}})";
        const std::string stop = R"({"hook_event_name":"Stop","session_id":"wall","cwd":"/tmp/bench"})";
        std::vector<double> trueTimes, toolTimes, stopTimes, exchangeTimes;
        for (int i = 0; i < runs; ++i) {
            trueTimes.push_back(timedRun({"/bin/true"}, stop));
            toolTimes.push_back(timedRun({BRIMLET_HOOK_PATH}, tool));
            stopTimes.push_back(timedRun({BRIMLET_HOOK_PATH}, stop));
            const auto start = Clock::now();
            HookClient::exchange(path, stop, std::chrono::milliseconds(5000), std::chrono::milliseconds(5000));
            exchangeTimes.push_back(milliseconds(Clock::now() - start));
        }
        trueRun = summarise(trueTimes);
        toolRun = summarise(toolTimes);
        stopRun = summarise(stopTimes);
        exchange = summarise(exchangeTimes);

        for (const int boardSize : boardSizes) {
            // The clients' sessions, "wall" and sessions of their own fill the board up to its size.
            const auto send = [&path](const std::string& message) {
                HookClient::exchange(path, message, std::chrono::milliseconds(10000), std::chrono::milliseconds(10000));
            };
            for (int client = 0; client < clients; ++client) send(toolEvent(client, -1));
            for (int session = 0; session < boardSize - clients - 1; ++session) send(promptEvent(session));
            const auto filling = Clock::now();
            while (liveSessions.load() < static_cast<std::size_t>(boardSize) &&
                   Clock::now() - filling < std::chrono::seconds(60)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }

            // One session per client; every event gives its session a new step, so each one is published once.
            const int before = published.load();
            const auto start = Clock::now();
            std::vector<std::thread> senders;
            for (int client = 0; client < clients; ++client) {
                senders.emplace_back([client, &path] {
                    for (int index = 0; index < eventsPerClient; ++index) {
                        if (!HookClient::exchange(path, toolEvent(client, index), std::chrono::milliseconds(10000),
                                                  std::chrono::milliseconds(10000))) {
                            std::fprintf(stderr, "client %d: event %d not delivered\n", client, index);
                        }
                    }
                });
            }
            for (auto& sender : senders) sender.join();
            const int expected = before + clients * eventsPerClient;
            while (published.load() < expected && Clock::now() - start < std::chrono::seconds(60)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            throughputSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            if (published.load() != expected) allApplied = false;
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    bench.join();

    const std::string lastStep = "Rodando echo " + std::to_string(eventsPerClient - 1);
    for (const auto& session : service.sessions()) {
        if (session.id.rfind("bench-", 0) == 0 && session.step != lastStep) allApplied = false;
    }
    service.suspend();

    std::printf("helper wall time over %d runs (ms):\n", runs);
    std::printf("  /bin/true          median %7.3f  p95 %7.3f\n", trueRun.median, trueRun.p95);
    std::printf("  one exchange       median %7.3f  p95 %7.3f\n", exchange.median, exchange.p95);
    std::printf("  brimlet-hook PreToolUse  median %7.3f  p95 %7.3f\n", toolRun.median, toolRun.p95);
    std::printf("  brimlet-hook Stop        median %7.3f  p95 %7.3f\n", stopRun.median, stopRun.p95);
    const double toolRatio = toolRun.median / trueRun.median;
    const double stopRatio = stopRun.median / trueRun.median;
    const bool helperMet = toolRatio <= 1.5 && stopRatio <= 1.5;
    std::printf("  goal: median <= 1.5 x /bin/true: %.2f x and %.2f x, %s\n", toolRatio, stopRatio, verdict(helperMet));
    const int events = clients * eventsPerClient;
    for (std::size_t i = 0; i < throughputSeconds.size(); ++i) {
        std::printf("throughput at %5d sessions: %d events from %d clients in %.3f s (%.0f events/s)\n", boardSizes[i],
                    events, clients, throughputSeconds[i], events / throughputSeconds[i]);
    }
    std::printf("every event applied: %s\n", allApplied ? "yes" : "NO, EVENTS LOST");
    return allApplied && (helperMet || !givesVerdicts()) ? 0 : 1;
}
