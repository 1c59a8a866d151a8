#pragma once

namespace skerrow {

/// The feedback numbers of the island's button style.
namespace ButtonFeedback {

inline constexpr double duration = 0.12;

inline constexpr double scale(bool pressed, bool reduceMotion) { return pressed && !reduceMotion ? 0.96 : 1.0; }
inline constexpr double opacity(bool pressed, bool enabled) { return pressed && enabled ? 0.7 : 1.0; }
/// Added to the label's colour components while the pointer is over an enabled button.
inline constexpr double brightness(bool hovered, bool enabled) { return hovered && enabled ? 0.12 : 0.0; }
/// One premultiplied colour component (0 to 255) of a label pixel of coverage `alpha`, raised by `brightness`:
/// it rises up to the pixel's own coverage.
inline constexpr int brightened(int component, int alpha, double brightness)
{
    const int raised = component + static_cast<int>(brightness * alpha + 0.5);
    return raised < alpha ? raised : alpha;
}

}  // namespace ButtonFeedback
}  // namespace skerrow
