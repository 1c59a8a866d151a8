#include "SkerrowKit/Island/ActivityQueue.h"

#include <benchmark/benchmark.h>

using namespace skerrow;

namespace {

// One item of every kind, the notification with its card, half of them with an expiry still ahead.
ActivityQueue everyKind(Date now)
{
    ActivityQueue queue;
    for (auto kind : ActivityKinds::allCases) {
        const auto raw = ActivityKinds::rawValue(kind);
        ActivityItem item("id-" + std::to_string(raw), kind, "title", "detail", "mic.fill video.fill");
        if (raw % 2 == 0) item.expires = now + 60;
        if (kind == ActivityKind::notification) item.card = NotificationCard{"Ana", "Mensagem de voz (0:12)"};
        queue.upsert(std::move(item));
    }
    return queue;
}

}  // namespace

// The closed island lays out on every activity change.
static void layoutEveryKind(benchmark::State& state)
{
    const Date now{1000};
    const ActivityQueue queue = everyKind(now);
    const double room = static_cast<double>(state.range(0));
    for (auto _ : state) {
        ActivityLayout layout = queue.layout(now, room, 3);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(layoutEveryKind)->Arg(150)->Arg(100);

// Producers refresh their items under the same ids over and over.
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
