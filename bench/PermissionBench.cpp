#include "SkerrowKit/Agents/PermissionDiff.h"
#include "SkerrowKit/Agents/PermissionRisk.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

using namespace skerrow;

// A request is classified once, when it enters the queue: a long compound line of the kind agents write.
static void assessCompoundLine(benchmark::State& state)
{
    const std::string pieces[] = {
        "cd packages/web && ",
        "FOO=1 timeout 30 npm install --no-audit 2>&1 | tail -n 20; ",
        "git -C repo status --short && ",
        "find . -name '*.o' -exec rm {} + ; ",
        "sed -n '1,20p' src/main.ts | grep -v TODO > /tmp/out.txt; ",
        "bash -c 'git push --force-with-lease=main' ; ",
    };
    std::string line;
    for (std::size_t i = 0; line.size() < 4000; ++i) line += pieces[i % std::size(pieces)];
    line.resize(4000);
    const std::string detail = nlohmann::json{{"command", line}, {"timeout", 120000}}.dump();
    for (auto _ : state) benchmark::DoNotOptimize(PermissionRisk::assess("Bash", detail));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(assessCompoundLine);

// A request to write a whole 2,000-line file is previewed once, when it enters the queue.
static void previewLongWrite(benchmark::State& state)
{
    std::string content;
    for (int i = 0; i < 2000; ++i) {
        content += "    const value" + std::to_string(i) + " = compute(\"ação\", " + std::to_string(i) + ");\n";
    }
    const nlohmann::json input{{"file_path", "/home/dev/shop-api/src/generated.ts"}, {"content", content}};
    for (auto _ : state) benchmark::DoNotOptimize(PermissionDiff::parse("Write", input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(previewLongWrite);

// The shapes that once made the classifier read the rest of the line again at every nesting level: each of
// them should cost about what the compound line above costs per byte.
static void assessWorstShapes(benchmark::State& state)
{
    static const char* const shapes[] = {"bash -c ",
                                         "eval ",
                                         "sh -c 'bash -c ",
                                         "find . -exec ",
                                         "env nice -n 5 ",
                                         "'' ",
                                         "> ",
                                         "&>",
                                         "git status && ls -la | grep x; "};
    const std::string shape = shapes[state.range(0)];
    std::string line;
    while (line.size() < (1 << 20)) line += shape;
    state.SetLabel(shape);
    for (auto _ : state) benchmark::DoNotOptimize(PermissionRisk::shell(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(assessWorstShapes)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
