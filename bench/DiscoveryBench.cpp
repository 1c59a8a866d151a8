// One discovery pass, as the sessions service runs it every ten seconds while the island is open, must stay far
// below a frame's worth of a worker thread: goal, under 20 ms for each of the scans below.
#include "Skerrow/Agents/CodexSessionScanner.h"
#include "Skerrow/Platform/ProcessScanner.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/SessionDiscovery.h"
#include "bench/BenchHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A made-up /proc of 2,000 processes of this user, 20 of them interactive agents in five folders whose
/// transcript folders hold 40 transcripts each; one in ten of the rest is a print-mode agent run.
struct ProcessFixture {
    bench::BenchHome home;
    const fs::path root = fs::path(std::getenv("HOME")) / "proc";

    ProcessFixture()
    {
        write(root / "stat", "cpu 1 2 3\nbtime 1760000000\n");
        for (int pid = 1; pid <= 2000; ++pid) {
            const fs::path folder = root / std::to_string(pid);
            const bool agent = pid % 100 == 0;
            const bool printMode = pid % 10 == 0 && !agent;
            const std::string cwd = "/home/dev/project" + std::to_string(pid % 5);
            fs::create_directories(folder);
            fs::create_symlink(agent || printMode ? "/home/dev/.local/bin/claude" : "/usr/bin/bash", folder / "exe");
            fs::create_symlink(cwd, folder / "cwd");
            write(folder / "cmdline", agent       ? std::string("claude\0--resume\0", 16)
                                      : printMode ? std::string("claude\0-p\0hi\0", 13)
                                                  : std::string("bash\0-l\0", 8));
            write(folder / "stat", std::to_string(pid) + " (x) S 1 1 1 34816 1 0 0 0 0 0 0 0 0 0 20 0 1 0 " +
                                       std::to_string(pid * 10) + " 1 1\n");
        }
        for (int project = 0; project < 5; ++project) {
            const fs::path transcripts = fs::path(std::getenv("HOME")) / ".claude" / "projects" /
                                         ("-home-dev-project" + std::to_string(project));
            for (int i = 0; i < 40; ++i) write(transcripts / ("t" + std::to_string(i) + ".jsonl"), "{}\n");
        }
    }
};

}  // namespace

static void discoverInTwoThousandProcesses(benchmark::State& state)
{
    const ProcessFixture fixture;
    const std::string home = std::getenv("HOME");
    const auto transcripts = [&home](const std::string& folder) { return ProcessScanner::transcripts(home, folder); };
    std::size_t found = 0;
    for (auto _ : state) {
        const auto sessions = SessionDiscovery::sessions(ProcessScanner::scan(fixture.root, ::getuid()), transcripts,
                                                         Date{1'760'000'000});
        found = sessions.size();
        benchmark::DoNotOptimize(sessions);
    }
    state.counters["sessions"] = static_cast<double>(found);
}
BENCHMARK(discoverInTwoThousandProcesses)->Unit(benchmark::kMillisecond);

// The same over the machine's own /proc, whatever runs there.
static void discoverInThisMachine(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ProcessScanner::scan());
}
BENCHMARK(discoverInThisMachine)->Unit(benchmark::kMillisecond);

// A Codex log folder of 1,000 logs of the last day, spread over the week's folders, from 4 KiB to 1 MiB.
static void readAThousandCodexLogs(benchmark::State& state)
{
    const bench::BenchHome home;
    const Date now = bench::systemNow();
    const Calendar calendar = Calendar::current();
    const auto days = CodexSessionLog::dayFolders(now, calendar);
    const fs::path root = fs::path(std::getenv("HOME")) / ".codex" / "sessions";
    const std::string line = R"({"type":"response_item","payload":{"type":"message","text":"lorem ipsum dolor"}})"
                             "\n";
    for (int i = 0; i < 1000; ++i) {
        std::string bytes = R"({"type":"session_meta","payload":{"id":"s)" + std::to_string(i) +
                            R"(","cwd":"/w/p"}})"
                            "\n";
        const std::size_t size = std::size_t{4096} << (i % 9);
        while (bytes.size() < size) bytes += line;
        bytes += R"({"type":"event_msg","payload":{"type":"task_complete"}})"
                 "\n";
        // The folders of the last day only: older ones hold nothing that counts.
        write(root / days[i % 2] / ("rollout-" + std::to_string(i) + ".jsonl"), bytes);
    }
    for (auto _ : state) {
        const auto files = CodexSessionScanner::scan(std::getenv("HOME"), now, calendar);
        const auto sessions = CodexSessionLog::sessions(files, now);
        benchmark::DoNotOptimize(sessions);
    }
}
BENCHMARK(readAThousandCodexLogs)->Unit(benchmark::kMillisecond);
