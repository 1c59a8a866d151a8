#pragma once

#include <optional>

namespace skerrow {

/// The arithmetic of the scrub bar and the volume slider.
namespace MediaScrub {

/// x over the width within 0 … 1; 0 without a width or a finite x.
double fraction(double x, double width);
/// The seek target of a fraction: at most one second before the end; nothing without a usable duration.
std::optional<double> position(double fraction, double duration);
/// The centre of a knob on the bar, kept half a knob (or half the bar) from either end.
double edge(double fraction, double width, double knob);
int clampVolume(long long volume);

}  // namespace MediaScrub
}  // namespace skerrow
