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
