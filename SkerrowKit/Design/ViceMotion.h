#pragma once

#include <cmath>
#include <numbers>

namespace skerrow {

/// The two periodic curves of the season looks.
namespace ViceMotion {

inline constexpr double sunPeriod = 4;
inline constexpr double sunPeak = 1.03;
inline constexpr double starPeriod = 1.6;

/// The sun breathes from 1 at whole periods to `sunPeak` halfway between.
inline double sunScale(double time, bool reduceMotion)
{
    if (reduceMotion) return 1;
    return 1 + (sunPeak - 1) * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * time / sunPeriod));
}

/// The glow of the wanted stars at their maximum: between 0.55 and 1.
inline double starPulse(double time, bool reduceMotion)
{
    if (reduceMotion) return 1;
    return 0.775 + 0.225 * std::cos(2 * std::numbers::pi * time / starPeriod);
}

}  // namespace ViceMotion
}  // namespace skerrow
