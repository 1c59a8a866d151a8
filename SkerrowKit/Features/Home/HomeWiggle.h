#pragma once

namespace skerrow {

/// How the cards of an edited Home rock: a swing of 0.6 degrees either way every 0.26 seconds, taken from one
/// shared clock, so that all cards of the same phase swing together and flipped ones against them.
namespace HomeWiggle {

inline constexpr double amplitude = 0.6;
inline constexpr double period = 0.26;

/// The angle in degrees at `seconds` on the shared clock.
double angle(double seconds, bool flip);

}  // namespace HomeWiggle
}  // namespace skerrow
