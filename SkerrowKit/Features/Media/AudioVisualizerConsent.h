#pragma once

#include <string_view>

namespace skerrow {

/// The user's word on the bands bars, which listen to the player's sound: "undecided", "allowed" or "declined".
namespace AudioVisualizerConsent {

inline constexpr std::string_view storageKey = "audioVisualizer";
inline constexpr std::string_view allowed = "allowed";
inline constexpr std::string_view declined = "declined";

}  // namespace AudioVisualizerConsent
}  // namespace skerrow
