#include "SkerrowKit/Features/Media/FrameReader.h"
#include "SkerrowKit/Features/Media/SoundBands.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace skerrow;

// One frame of the visualizer, as the tap runs it up to 30 times a second: a 1024-point transform folded into the
// five bars, then smoothed. At 30 frames a second, 3 % of a core leaves a frame 1 ms.
static void fiveBarsOfAFrame(benchmark::State& state)
{
    std::vector<float> frame(SoundBands::frameSize);
    for (std::size_t k = 0; k < frame.size(); ++k)
        frame[k] = 0.5f * std::sin(float(k) * 0.12f) + 0.25f * std::sin(float(k) * 0.7f);
    SoundBands::Analyzer analyzer;
    SoundBands::Smoother smoother(SoundBands::barCount, 0.6f, 0.15f);
    for (auto _ : state) {
        smoother.push(analyzer.levels(frame, 48000, SoundBands::barCount));
        benchmark::DoNotOptimize(smoother.levels.data());
    }
}
BENCHMARK(fiveBarsOfAFrame);

// One second of a player's stereo sound as the tap hears it: 48 kHz in the server's buffers of about a frame,
// collected, thinned to 30 analyses and smoothed. The goal is under 3 % of a core: 30 ms per iteration.
static void oneSecondOfStereoSound(benchmark::State& state)
{
    constexpr std::size_t rate = 48000;
    constexpr std::size_t perBuffer = 1024;
    std::vector<float> buffer(2 * perBuffer);
    for (std::size_t k = 0; k < perBuffer; ++k) {
        buffer[2 * k] = 0.5f * std::sin(float(k) * 0.12f);
        buffer[2 * k + 1] = 0.25f * std::sin(float(k) * 0.7f);
    }
    std::size_t sent = 0;
    FrameReader reader(float(rate), [&sent](const std::vector<float>& levels) {
        sent += levels.size();
        benchmark::DoNotOptimize(levels.data());
    });
    double now = 0;
    for (auto _ : state) {
        for (std::size_t played = 0; played < rate; played += perBuffer) {
            reader.appendInterleaved(buffer.data(), buffer.size(), 2, now);
            now += double(perBuffer) / double(rate);
        }
    }
    state.counters["analyses"] = double(sent / SoundBands::barCount) / double(state.iterations());
}
BENCHMARK(oneSecondOfStereoSound)->Unit(benchmark::kMillisecond);
