// The hook road end to end, run by hand (build/bench/bench/HookRoadBench):
// 1. the helper's whole-process wall time for a non-permission event against a running sessions service, median
//    and p95 over 300 runs, beside /bin/true and one in-process exchange on the same socket, run in turn so that
//    both see the same machine; the goal is a median within 1.5 x that of /bin/true;
// 2. the service's throughput for 10,000 events sent back to back by 8 concurrent clients, every one applied.
#include "HookHelper/HookClient.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "SkerrowKit/Agents/HookSocket.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace skerrow;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int runs = 300;
constexpr int clients = 8;
constexpr int eventsPerClient = 1250;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Summary {
    double median = 0;
    double p95 = 0;
};

Summary summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double share) {
        const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size()))) - 1;
        return samples[std::min(index, samples.size() - 1)];
    };
    return {at(0.5), at(0.95)};
}

/// Runs a program with `input` on its stdin and waits for it; the wall time in milliseconds.
double timedRun(const std::string& program, const std::string& input)
{
    int in[2];
    if (::pipe(in) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) std::abort();
    ::close(in[0]);
    [[maybe_unused]] const auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double elapsed = milliseconds(Clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);
    return elapsed;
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
    // /bin/true ends without reading its stdin.
    std::signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/bhr-XXXXXX";
    const std::filesystem::path home = ::mkdtemp(pattern);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);

    QCoreApplication app(argc, argv);
    MemoryPreferences preferences;
    MainScheduler scheduler;
    SessionsService service(preferences, UserFolders::fromEnvironment(), scheduler, [] {
        return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
    });
    std::atomic<int> published{0};
    QObject::connect(&service, &SessionsService::sessionsChanged, [&published] { ++published; });
    service.start();
    const std::string path = HookSocket::path(UserFolders::fromEnvironment());

    bool allApplied = false;
    double throughputSeconds = 0;
    Summary trueRun, helperRun, exchange;
    std::thread bench([&] {
        const std::string stop = R"({"hook_event_name":"Stop","session_id":"wall","cwd":"/tmp/bench"})";
        std::vector<double> trueTimes, helperTimes, exchangeTimes;
        for (int i = 0; i < runs; ++i) {
            trueTimes.push_back(timedRun("/bin/true", stop));
            helperTimes.push_back(timedRun(BRIMLET_HOOK_PATH, stop));
            const auto start = Clock::now();
            HookClient::exchange(path, stop, std::chrono::milliseconds(5000), std::chrono::milliseconds(5000));
            exchangeTimes.push_back(milliseconds(Clock::now() - start));
        }
        trueRun = summarise(trueTimes);
        helperRun = summarise(helperTimes);
        exchange = summarise(exchangeTimes);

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
        throughputSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        allApplied = published.load() == expected;
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    bench.join();

    const std::string lastStep = "Rodando echo " + std::to_string(eventsPerClient - 1);
    for (const auto& session : service.sessions()) {
        if (session.id.rfind("bench-", 0) == 0 && session.step != lastStep) allApplied = false;
    }
    service.suspend();
    std::filesystem::remove_all(home);

    std::printf("helper wall time over %d runs (ms):\n", runs);
    std::printf("  /bin/true          median %7.3f  p95 %7.3f\n", trueRun.median, trueRun.p95);
    std::printf("  one exchange       median %7.3f  p95 %7.3f\n", exchange.median, exchange.p95);
    std::printf("  brimlet-hook Stop  median %7.3f  p95 %7.3f\n", helperRun.median, helperRun.p95);
    const double ratio = helperRun.median / trueRun.median;
    std::printf("  goal: median <= 1.5 x /bin/true: %.2f x, %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    const int events = clients * eventsPerClient;
    std::printf("throughput: %d events from %d clients in %.3f s (%.0f events/s), %s\n", events, clients,
                throughputSeconds, events / throughputSeconds, allApplied ? "all applied" : "EVENTS LOST");
    return allApplied ? 0 : 1;
}
