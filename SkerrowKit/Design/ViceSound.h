#pragma once

namespace skerrow {

class Preferences;

/// The banner sound's rule; the app plays the chime when it holds.
namespace ViceSound {

/// Silent when the timer-sound kind ("timerSoundKind") is "none"; plays for "bell" and "soft"; with no such kind
/// the older Bool "timerSound" decides, where anything but a stored false plays.
bool isEnabled(const Preferences& defaults);

}  // namespace ViceSound
}  // namespace skerrow
