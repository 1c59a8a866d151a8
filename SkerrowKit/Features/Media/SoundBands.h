#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace skerrow {

/// The visualizer's bars from the player's sound: a Hann-windowed 1024-point transform folded into bands spaced
/// evenly in pitch from 60 Hz to 12 kHz, each read on a 60 dB scale, and smoothed so bars rise fast and fall slowly.
namespace SoundBands {

inline constexpr int barCount = 5;
inline constexpr std::size_t frameSize = 1024;

/// Whether any level shows: one above 0.05.
bool hasSignal(const std::vector<float>& levels);

/// One per stream, reused for every frame: its tables and scratch are made once. Not for concurrent use.
class Analyzer {
public:
    Analyzer();

    /// The 512 magnitudes of a frame of exactly `frameSize` samples (a full-scale sine on a bin gives 1 there);
    /// empty for any other length.
    const std::vector<float>& bands(const std::vector<float>& frame);
    /// One level from 0 to 1 per bar, lowest band first; zeros for fewer than `frameSize` samples or no rate.
    /// Only the first `frameSize` samples are read.
    std::vector<float> levels(const std::vector<float>& samples, float sampleRate, int bars);

private:
    std::vector<float> m_window;
    std::vector<std::complex<float>> m_twiddles;
    std::vector<std::size_t> m_reversed;
    std::vector<std::complex<float>> m_data;
    std::vector<float> m_frame;
    std::vector<float> m_magnitudes;
};

/// The one-shot form, which makes its tables anew: for occasional use.
std::vector<float> levels(const std::vector<float>& samples, float sampleRate, int bars);

/// Moves shown levels toward new ones: `rise` of the way up, `fall` of the way down, per step.
struct Smoother {
    std::vector<float> levels;
    float rise = 0.6f;
    float fall = 0.15f;

    Smoother(int bars, float rise, float fall);
    /// Values past either list's end are left alone.
    void push(const std::vector<float>& next);
    void reset();

    bool operator==(const Smoother&) const = default;
};

}  // namespace SoundBands

}  // namespace skerrow
