#include "SkerrowKit/Island/ActivityQueue.h"

#include <benchmark/benchmark.h>

using namespace skerrow;

// A queue with one item of every kind, refreshed the way producers do it: the same ids over and over.
static void upsertEveryKind(benchmark::State& state)
{
    ActivityQueue queue;
    for (auto _ : state) {
        for (auto kind : ActivityKinds::allCases) {
            queue.upsert(ActivityItem("id-" + std::to_string(ActivityKinds::rawValue(kind)), kind, "title"));
        }
        benchmark::DoNotOptimize(queue.items().data());
    }
}
BENCHMARK(upsertEveryKind);
