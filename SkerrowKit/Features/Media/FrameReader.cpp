#include "SkerrowKit/Features/Media/FrameReader.h"

#include <algorithm>

namespace skerrow {

FrameReader::FrameReader(float sampleRate, Levels onLevels)
    : m_frame(SoundBands::frameSize),
      m_smoother(SoundBands::barCount, rise, fall),
      m_rate(sampleRate),
      m_onLevels(std::move(onLevels))
{
    // About one frame and one server buffer: the collection never grows past what a frame needs.
    m_buffer.reserve(4 * SoundBands::frameSize);
}

void FrameReader::append(const float* samples, std::size_t count, double now)
{
    m_buffer.insert(m_buffer.end(), samples, samples + count);
    collected(now);
}

void FrameReader::appendInterleaved(const float* samples, std::size_t count, int channels, double now)
{
    const std::size_t stride = channels > 1 ? std::size_t(channels) : 1;
    const std::size_t frames = count / stride;
    for (std::size_t k = 0; k < frames; ++k) m_buffer.push_back(samples[k * stride]);
    collected(now);
}

void FrameReader::restart()
{
    m_buffer.clear();
    m_smoother.reset();
}

void FrameReader::collected(double now)
{
    if (m_buffer.size() < SoundBands::frameSize) return;
    // Only the latest frame counts; older samples are dropped with the rest.
    std::copy(m_buffer.end() - std::ptrdiff_t(SoundBands::frameSize), m_buffer.end(), m_frame.begin());
    m_buffer.clear();
    if (m_lastSent && now - *m_lastSent < interval) return;
    m_lastSent = now;
    m_smoother.push(m_analyzer.levels(m_frame, m_rate, SoundBands::barCount));
    if (m_onLevels) m_onLevels(m_smoother.levels);
}

}  // namespace skerrow
