/*
 * Turns a block of sound samples into a few bar heights. `Analyzer::levels` copies the first frame
 * into scratch, `bands` windows and transforms it into magnitudes, and each bar then takes the
 * loudest bin of its band on a decibel scale. The tables are built once in the constructor, while
 * the scratch buffers are overwritten by each frame, so the reference returned by `bands` holds
 * its values only until the next transform. `Smoother` is separate and keeps the heights between
 * steps.
 */
#include "SkerrowKit/Features/Media/SoundBands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skerrow::SoundBands {
namespace {

constexpr std::size_t half = frameSize / 2;
constexpr float floorMagnitude = 1e-9f;

std::size_t reversedBits(std::size_t value, int bits)
{
    std::size_t out = 0;
    for (int i = 0; i < bits; ++i) out = (out << 1) | ((value >> i) & 1);
    return out;
}

}  // namespace

bool hasSignal(const std::vector<float>& levels)
{
    return std::any_of(levels.begin(), levels.end(), [](float level) { return level > 0.05f; });
}

Analyzer::Analyzer()
    : m_window(frameSize),
      m_twiddles(frameSize / 2),
      m_reversed(frameSize),
      m_data(frameSize),
      m_frame(frameSize),
      m_magnitudes(half)
{
    const double tau = 2 * std::numbers::pi;
    for (std::size_t k = 0; k < frameSize; ++k) {
        m_window[k] = float(0.5 * (1 - std::cos(tau * double(k) / double(frameSize))));
        // Ten bits because 1024 is 2 to the 10th; a new `frameSize` needs a new bit count here.
        // Entry 1, for example, maps to 512.
        m_reversed[k] = reversedBits(k, 10);
    }
    for (std::size_t k = 0; k < frameSize / 2; ++k)
        m_twiddles[k] = std::polar(1.0f, float(-tau * double(k) / double(frameSize)));
}

const std::vector<float>& Analyzer::bands(const std::vector<float>& frame)
{
    static const std::vector<float> none;
    if (frame.size() != frameSize) return none;
    for (std::size_t k = 0; k < frameSize; ++k) m_data[m_reversed[k]] = {frame[k] * m_window[k], 0.0f};
    // Iterative radix-2 decimation in time.
    for (std::size_t length = 2; length <= frameSize; length *= 2) {
        // The twiddles are made for the full length, so shorter stages step through them: length 2
        // uses entry 0 alone, length 4 uses entries 0 and 256.
        const std::size_t stride = frameSize / length;
        for (std::size_t start = 0; start < frameSize; start += length) {
            for (std::size_t j = 0; j < length / 2; ++j) {
                // `odd` is held apart and the upper half written first, since both results need
                // the old value of the lower entry.
                const std::complex<float> odd = m_data[start + j + length / 2] * m_twiddles[j * stride];
                m_data[start + j + length / 2] = m_data[start + j] - odd;
                m_data[start + j] += odd;
            }
        }
    }
    // Scaled so a full-scale sine centred on a bin reads 1; entry 0 packs the DC and Nyquist terms.
    m_magnitudes[0] = std::hypot(m_data[0].real(), m_data[half].real()) / float(half / 2);
    for (std::size_t k = 1; k < half; ++k) m_magnitudes[k] = std::abs(m_data[k]) / float(half / 2);
    return m_magnitudes;
}

std::vector<float> Analyzer::levels(const std::vector<float>& samples, float sampleRate, int bars)
{
    if (bars <= 0) return {};
    std::vector<float> out(std::size_t(bars), 0.0f);
    if (samples.size() < frameSize || !(sampleRate > 0)) return out;
    m_frame.assign(samples.begin(), samples.begin() + frameSize);
    const std::vector<float>& magnitudes = bands(m_frame);
    const float binWidth = sampleRate * (1.0f / float(frameSize));
    for (int i = 0; i < bars; ++i) {
        const float lower = std::pow(200.0f, float(i) / float(bars)) * 60.0f;
        const float upper = std::pow(200.0f, float(i + 1) / float(bars)) * 60.0f;
        // Starting at bin 1 keeps the packed entry 0 out of the bars. At 48000 Hz a bin is 46.875
        // Hz wide, so the first of five bars, 60 to about 173 Hz, reads bins 1 to 3.
        const std::size_t low = std::max<std::size_t>(1, std::size_t(lower / binWidth));
        // A band wholly past the Nyquist frequency has no bins: it stays at 0.
        if (low >= half) continue;
        // The cap at 1e9 keeps the float within what the cast can hold, and the clamp gives even a
        // narrow band at least one bin.
        const std::size_t high = std::clamp<std::size_t>(std::size_t(std::min(upper / binWidth, 1e9f)), low, half - 1);
        const float peak = std::max(floorMagnitude, *std::max_element(magnitudes.begin() + std::ptrdiff_t(low),
                                                                      magnitudes.begin() + std::ptrdiff_t(high) + 1));
        // A peak of 1 is 0 dB and gives 1, 0.1 is -20 dB and gives about 0.67, and 0.001 or less
        // gives 0; the floor keeps log10 away from zero.
        out[std::size_t(i)] = std::clamp((20.0f * std::log10(peak) + 60.0f) / 60.0f, 0.0f, 1.0f);
    }
    return out;
}

std::vector<float> levels(const std::vector<float>& samples, float sampleRate, int bars)
{
    return Analyzer().levels(samples, sampleRate, bars);
}

Smoother::Smoother(int bars, float rise, float fall)
    : levels(std::size_t(std::max(0, bars)), 0.0f), rise(rise), fall(fall)
{
}

void Smoother::push(const std::vector<float>& next)
{
    // With a rise of 0.6, a bar at 0 heading for 1 goes to 0.6, then 0.84.
    for (std::size_t i = 0; i < std::min(levels.size(), next.size()); ++i)
        levels[i] += (next[i] - levels[i]) * (levels[i] < next[i] ? rise : fall);
}

void Smoother::reset() { std::fill(levels.begin(), levels.end(), 0.0f); }

}  // namespace skerrow::SoundBands
