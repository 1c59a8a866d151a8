#include "SkerrowKit/Features/Assistant/AskIsland.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace skerrow;

// The ask panel recomputes its local answer on every key press, on the main thread: each shape must stay far
// below one frame (16 ms) for questions up to 1,000 characters.
namespace {

std::string repeated(const std::string& piece, std::size_t length)
{
    std::string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

void answer(benchmark::State& state, const std::string& question)
{
    for (auto _ : state) benchmark::DoNotOptimize(AskIsland::quick(question, "pt_BR"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(question.size()));
}

}  // namespace

static void deepParentheses(benchmark::State& state)
{
    const auto depth = static_cast<std::size_t>(state.range(0));
    answer(state, std::string(depth, '(') + "1" + std::string(depth, ')'));
}
BENCHMARK(deepParentheses)->Arg(40)->Arg(100)->Arg(500);

static void longDigitRun(benchmark::State& state)
{
    answer(state, repeated("9", static_cast<std::size_t>(state.range(0))) + "+1");
}
BENCHMARK(longDigitRun)->Arg(190)->Arg(1000);

static void groupedDigits(benchmark::State& state)
{
    answer(state, "1" + repeated(".234", static_cast<std::size_t>(state.range(0))) + ",5*2");
}
BENCHMARK(groupedDigits)->Arg(190)->Arg(1000);

static void longSum(benchmark::State& state) { answer(state, repeated("12,5+", 1000) + "1"); }
BENCHMARK(longSum);

static void stackedExponents(benchmark::State& state) { answer(state, repeated("2^", 1000) + "2"); }
BENCHMARK(stackedExponents);

static void conversion(benchmark::State& state) { answer(state, "1.234,5 km em mi"); }
BENCHMARK(conversion);

// A sentence, which gets no local answer and goes to the model.
static void sentence(benchmark::State& state)
{
    answer(state, repeated("qual é a capital da França e quantos habitantes ela tem? ", 1000));
}
BENCHMARK(sentence);
