#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace skerrow {

/// How many of the five wanted stars the closed island shows.
namespace WantedLevel {

inline constexpr int maxStars = 5;
inline constexpr double usageCeiling = 95;

/// Working agents give up to three stars and a waiting agent two more; usage at the ceiling gives all five.
inline int stars(int working, bool needsYou, std::optional<double> usagePercent)
{
    if (usagePercent && std::isfinite(*usagePercent) && *usagePercent >= usageCeiling) return maxStars;
    const int count = std::min(working, 3) + (needsYou ? 2 : 0);
    return count < 0 ? 0 : count;
}

inline bool isMax(int stars) { return stars > 4; }

}  // namespace WantedLevel
}  // namespace skerrow
