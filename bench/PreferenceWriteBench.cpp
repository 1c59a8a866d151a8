#include "SkerrowKit/Support/PreferenceRoute.h"
#include "SkerrowKit/Support/Preferences.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace skerrow;

namespace {

/// One preference write, from the store to its reader, among `range(0)` readers of a key each: the cost of a
/// change must not grow with the readers that the change does not concern.
void writeOneKeyAmongReaders(benchmark::State& state)
{
    const auto readers = static_cast<int>(state.range(0));
    MemoryPreferences preferences;
    PreferenceRoute route;
    int reads = 0;
    for (int i = 0; i < readers; ++i) {
        route.on({"reader" + std::to_string(i) + "Enabled"}, [&reads, &preferences, i] {
            reads += preferences.boolean("reader" + std::to_string(i) + "Enabled").value_or(false);
        });
    }
    preferences.observe([&route](const std::vector<std::string>& keys) { route.changed(keys); });
    bool on = false;
    for (auto _ : state) {
        preferences.set("reader3Enabled", on = !on);
    }
    benchmark::DoNotOptimize(reads);
}

}  // namespace

BENCHMARK(writeOneKeyAmongReaders)->Arg(10)->Arg(30)->Arg(100)->Arg(1000);
