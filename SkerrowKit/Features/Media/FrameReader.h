#pragma once

#include "SkerrowKit/Features/Media/SoundBands.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace skerrow {

/// Turns one stream's samples into the bars' smoothed levels: collects samples until a frame is full, keeps the
/// latest frame, and analyses at most one frame every `interval` (those between are dropped). One per stream, on
/// that stream's thread; the time is passed in, in seconds of a steady clock.
class FrameReader {
public:
    using Levels = std::function<void(const std::vector<float>&)>;

    static constexpr double interval = 1.0 / 30;
    static constexpr float rise = 0.6f;
    static constexpr float fall = 0.15f;

    FrameReader(float sampleRate, Levels onLevels);

    /// Samples of one channel.
    void append(const float* samples, std::size_t count, double now);
    /// Interleaved samples of `channels` channels: only the first channel is read, and a trailing part frame
    /// is dropped.
    void appendInterleaved(const float* samples, std::size_t count, int channels, double now);
    /// A new stream of the same sound: what was collected and the smoothed levels start again from nothing.
    void restart();
    float sampleRate() const { return m_rate; }

private:
    void collected(double now);

    std::vector<float> m_buffer;
    std::vector<float> m_frame;
    SoundBands::Smoother m_smoother;
    SoundBands::Analyzer m_analyzer;
    std::optional<double> m_lastSent;
    float m_rate;
    Levels m_onLevels;
};

}  // namespace skerrow
