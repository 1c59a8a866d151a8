#pragma once

#include <string_view>

namespace skerrow {

class Preferences;

/// The banner sound's rule; the app plays the chime when it holds.
namespace ViceSound {

/// Text: the timer's sound, "none", "bell" or "soft".
inline constexpr std::string_view kindKey = "timerSoundKind";
/// Bool: the older switch of the timer's sound.
inline constexpr std::string_view enabledKey = "timerSound";

/// Silent when the timer-sound kind is "none"; plays for "bell" and "soft"; with no such kind the older Bool
/// decides, where anything but a stored false plays.
bool isEnabled(const Preferences& defaults);

}  // namespace ViceSound
}  // namespace skerrow
