// One look at a downloads folder of many files: the listing with its status reads, and the snapshot of it. The
// scan runs off the main thread at every change of the folder's entries, so its cost bounds how far behind a
// huge folder's card can fall.
#include "SkerrowKit/Features/Downloads/DownloadScan.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace skerrow;

namespace {

/// A folder of `count` finished files and a few running downloads, made once per size.
fs::path folderOf(int count)
{
    const fs::path folder = fs::temp_directory_path() /
                            ("brimlet-download-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    if (fs::exists(folder)) return folder;
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) std::ofstream(folder / ("file-" + std::to_string(i) + ".pdf")) << "x";
    for (int i = 0; i < 3; ++i) std::ofstream(folder / ("movie-" + std::to_string(i) + ".mkv.part")) << "x";
    return folder;
}

void scanFolder(benchmark::State& state)
{
    const fs::path folder = folderOf(static_cast<int>(state.range(0)));
    const Date now{static_cast<double>(::time(nullptr))};
    for (auto _ : state) benchmark::DoNotOptimize(DownloadScan::scan(folder.string(), now));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(folder);
}

void snapshotOfEntries(benchmark::State& state)
{
    const fs::path folder = folderOf(static_cast<int>(state.range(0)));
    const auto entries = DownloadScan::list(folder.string()).value_or(std::vector<DownloadScan::Entry>{});
    fs::remove_all(folder);
    const Date now{static_cast<double>(::time(nullptr))};
    for (auto _ : state) benchmark::DoNotOptimize(DownloadScan::snapshot(entries, now));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(scanFolder)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(snapshotOfEntries)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);
