#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace skerrow {

/// The alert at the end of a countdown period, synthesised from a few sine partials and written as a 16-bit mono
/// 44.1 kHz WAV file image in memory.
enum class TimerSound { bell, soft, none };

namespace TimerSounds {

inline constexpr std::string_view key = "timerSoundKind";
inline constexpr int sampleRate = 44100;
/// The RIFF header before the samples.
inline constexpr std::size_t headerSize = 44;

std::string_view rawValue(TimerSound sound);
/// Exactly "bell", "soft" or "none".
std::optional<TimerSound> fromRawValue(std::string_view raw);
/// A known stored choice wins; otherwise the older on/off switch: absent or true rings the bell, false is silent.
TimerSound resolve(std::optional<std::string_view> raw, std::optional<bool> legacyOn);

/// Each within ±0.6; empty for `none`.
std::vector<float> samples(TimerSound sound);
/// The whole WAV file; none for `none`.
std::optional<std::vector<std::uint8_t>> wavData(TimerSound sound);

}  // namespace TimerSounds
}  // namespace skerrow
