/*
 * Picks an alert sound from stored settings, synthesises it as float samples and packs those into
 * a WAV image. Each tone is a sum of sines under one envelope, and a sound can append several
 * tones to the same buffer. The silent choice yields no samples, which the packing step turns into
 * no data.
 */
#include "SkerrowKit/Features/Timer/TimerSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace skerrow::TimerSounds {

std::string_view rawValue(TimerSound sound)
{
    switch (sound) {
    case TimerSound::bell: return "bell";
    case TimerSound::soft: return "soft";
    case TimerSound::none: return "none";
    }
    return "none";
}

std::optional<TimerSound> fromRawValue(std::string_view raw)
{
    for (const TimerSound sound : {TimerSound::bell, TimerSound::soft, TimerSound::none}) {
        if (rawValue(sound) == raw) return sound;
    }
    return std::nullopt;
}

TimerSound resolve(std::optional<std::string_view> raw, std::optional<bool> legacyOn)
{
    if (raw) {
        // Text that matches no sound counts as no choice, so the older switch below decides.
        if (const auto sound = fromRawValue(*raw)) return *sound;
    }
    return legacyOn.value_or(true) ? TimerSound::bell : TimerSound::none;
}

namespace {

struct Partial {
    double frequency;
    double amplitude;
};

constexpr double fadeOut = 0.02;
constexpr double gain = 0.6;

/// One tone: a linear attack and an exponential decay from the first sample, faded out over its last 20 ms.
void render(std::vector<float>& into, double duration, std::initializer_list<Partial> partials, double decay,
            double attack)
{
    const auto n = static_cast<std::size_t>(duration * sampleRate);
    double sum = 0;
    for (const auto& partial : partials) sum += partial.amplitude;
    into.reserve(into.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The attack factor climbs from 0 to 1: with an attack of 0.04, the sample at 0.01 s is
        // scaled by 0.25.
        double envelope = std::exp(-decay * t) * std::min(t / attack, 1.0);
        const double g = (duration - t) / fadeOut;
        // g drops below 1 only inside the fade; 10 ms before the end it is 0.5.
        if (g < 1) envelope *= g;
        double wave = 0;
        for (const auto& partial : partials) {
            wave += partial.amplitude * std::sin(2 * std::numbers::pi * partial.frequency * t);
        }
        // Dividing by the summed amplitudes keeps the wave within ±1, so gain alone sets the
        // limit.
        into.push_back(static_cast<float>(wave * (envelope * gain) / sum));
    }
}

void putLE(std::vector<std::uint8_t>& data, std::uint32_t value, int bytes)
{
    // Lowest byte first on any machine: 44100 is 0xAC44, written in four bytes as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& data, std::string_view text)
{
    data.insert(data.end(), text.begin(), text.end());
}

}  // namespace

std::vector<float> samples(TimerSound sound)
{
    std::vector<float> out;
    switch (sound) {
    case TimerSound::bell: render(out, 1.6, {{880, 1.0}, {1320, 0.5}, {2217, 0.3}, {2960, 0.15}}, 3.2, 0.004); break;
    case TimerSound::soft:
        render(out, 0.7, {{523.25, 1.0}, {1046.5, 0.15}}, 4, 0.04);
        // render appends, so this second tone starts right where the first has faded out.
        render(out, 0.9, {{659.25, 1.0}, {1318.5, 0.15}}, 3.5, 0.04);
        break;
    case TimerSound::none: break;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> wavData(TimerSound sound)
{
    const std::vector<float> pcm = samples(sound);
    if (pcm.empty()) return std::nullopt;
    const auto dataBytes = static_cast<std::uint32_t>(2 * pcm.size());
    std::vector<std::uint8_t> data;
    data.reserve(headerSize + dataBytes);
    putText(data, "RIFF");
    // The RIFF size excludes its own first 8 bytes, hence 44 - 8 = 36 plus the samples.
    putLE(data, 36 + dataBytes, 4);
    putText(data, "WAVEfmt ");
    // The format chunk has a fixed order: its size, PCM, one channel, sample rate, bytes per
    // second, bytes per frame, bits per sample.
    putLE(data, 16, 4);
    putLE(data, 1, 2);
    putLE(data, 1, 2);
    putLE(data, sampleRate, 4);
    putLE(data, sampleRate * 2, 4);
    putLE(data, 2, 2);
    putLE(data, 16, 2);
    putText(data, "data");
    putLE(data, dataBytes, 4);
    for (const float x : pcm) {
        // NaN and anything from 1 up saturate; -32768 never occurs.
        const double v = x < 1 ? std::max(static_cast<double>(x), -1.0) * 32767 : 32767;
        // Going through the signed type keeps the two's complement bits: -0.6 becomes -19660.
        putLE(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::trunc(v))), 2);
    }
    return data;
}

}  // namespace skerrow::TimerSounds
