#pragma once

#include <optional>
#include <string_view>

namespace skerrow {

/// The user's word on the visualizer's bars, which listen to the player's own sound.
enum class AudioVisualizerConsent { undecided, allowed, declined };

namespace AudioVisualizerConsents {

/// Its raw value is stored here; a missing one means undecided.
inline constexpr std::string_view storageKey = "audioVisualizer";

std::string_view rawValue(AudioVisualizerConsent consent);
/// Nothing for a word that is none of the raw values (the match is case-sensitive).
std::optional<AudioVisualizerConsent> fromRawValue(std::string_view raw);
/// What a stored value means: undecided when missing or unknown.
AudioVisualizerConsent stored(std::optional<std::string_view> raw);
/// The question is offered while undecided, playing and without reduced motion.
bool shouldAsk(AudioVisualizerConsent consent, bool playing, bool reduceMotion);
/// The bars listen only when allowed, playing, seen and without reduced motion.
bool shouldListen(AudioVisualizerConsent consent, bool playing, bool visible, bool reduceMotion);

}  // namespace AudioVisualizerConsents
}  // namespace skerrow
