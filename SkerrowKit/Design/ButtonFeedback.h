#pragma once

namespace skerrow {

/// The feedback numbers of the island's button style.
namespace ButtonFeedback {

inline constexpr double duration = 0.12;

inline constexpr double scale(bool pressed, bool reduceMotion) { return pressed && !reduceMotion ? 0.96 : 1.0; }
inline constexpr double opacity(bool pressed, bool enabled) { return pressed && enabled ? 0.7 : 1.0; }
/// Added to the label's colour components while the pointer is over an enabled button.
inline constexpr double brightness(bool hovered, bool enabled) { return hovered && enabled ? 0.12 : 0.0; }

}  // namespace ButtonFeedback
}  // namespace skerrow
